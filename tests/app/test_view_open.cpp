// Opening SEG-2 shot records through the File menu: traces and headers in
// the store, appending, cancelling, refused files, Undo and Redo.
#include "app/command_ids.h"
#include "app/test_view_env.h"
#include "display/commands/axis_dialog.h"
#include "display/commands/display_commands_ids.h"
#include "platform/files/file.h"
#include "platform/paths.h"

using namespace viewtest;
using platform::IDCANCEL;
using platform::IDOK;

// Shot::Headers stores positions in hundredths of a metre, so a first receiver of 2.5 m at 1 m
// spacing is read back as 250, 350 and so on, and the source at -1.25 m as -125.
TEST_F(ViewTest, OpenPutsTracesAndHeadersInTheStore) {
  Shot shot;
  shot.firstReceiver = 2.5f;
  shot.source = -1.25f;
  shot.Write(File("line.sg2"));
  OpenNew(File("line.sg2"));

  ASSERT_EQ(Count(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(H(i).i_receiver, 250 + 100 * i);
    EXPECT_EQ(H(i).i_source, -125);
    EXPECT_EQ(H(i).i_samples, 200);
    EXPECT_FLOAT_EQ(H(i).f_sampling, 250.0f);
    // Every 17th sample is compared, from 0 to 187, which samples the length of each trace without
    // 2,400 checks.
    for (int j = 0; j < 200; j += 17) EXPECT_FLOAT_EQ(S(i, j), shot.Sample(i, j));
  }
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.25f);
  EXPECT_EQ(parameter.i_max_samples, 200);
  EXPECT_EQ(parameter.i_traces_shown, 12);
  // The end of the time axis follows from the record: 200 samples at 250 microseconds, or 0.25 ms,
  // make 50 ms. The last receiver below is 2.5 m plus 11 steps of 1 m, so 13.5 m.
  EXPECT_FLOAT_EQ(parameter.f_time_end, 50.0f);
  EXPECT_FLOAT_EQ(parameter.f_first_receiver, 2.5f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 13.5f);
  EXPECT_EQ(parameter.i_data_kind, kDataWaveform);
  EXPECT_EQ(parameter.cs_data_title, "line.sg2");
  EXPECT_EQ(g_csDataFolder, home.Home());
  EXPECT_EQ(view->bExtensionSeg2, 1);
  EXPECT_EQ(g_nLoadCount, 1);
  // The next open dialog offers *.sg2 first.
  ui().QueueCancelFile();
  // This run is cancelled and reads nothing. It serves to make the program ask for a file again,
  // so that the name it offers can be looked at.
  Run(32771);
  EXPECT_EQ(ui().fileDialogs.back().initialName, "*.sg2");
  EXPECT_TRUE(ui().dialogErrors.empty());
}

// File a has receivers at 0 to 11 m and file b at 0.5 to 11.5 m, so the 24 traces mix completely
// once they are sorted, and a plain append without the sort would fail from the second trace on.
TEST_F(ViewTest, AppendPutsTheFileBehindTheTracesAndSetsItsSource) {
  Shot a;
  a.Write(File("a.dat"));
  Shot b;
  b.firstReceiver = 0.5f;  // interleaves with a after the sort
  b.seed = 2.0f;
  b.Write(File("b.dat"));
  OpenNew(File("a.dat"));
  ASSERT_EQ(Count(), 12);

  ui().QueueFile(File("b.dat"));
  // Control 1120 chooses appending, where 1119 takes the file as new data. Dialog 143 then asks
  // for the shot location, so both answers are queued in that order before the command runs.
  ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
  ui().QueueDialog({143, {{1000, "7.5"}}, {{1106, 1}}, nullptr, IDOK});
  Run(32771);

  ASSERT_EQ(Count(), 24);
  EXPECT_TRUE(ui().dialogErrors.empty());
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(H(i).i_receiver, 50 * i) << i;  // sorted by receiver
    // Odd traces come from b. Its file says -1 m like a's, so 750 shows that the typed 7.5 m
    // replaced the source in the headers, while a's traces keep -100.
    EXPECT_EQ(H(i).i_source, i % 2 ? 750 : -100) << i;
  }
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 11.5f);
}

TEST_F(ViewTest, CancelledShotLocationLeavesTheCountAsItWas) {
  Shot a;
  a.Write(File("a.dat"));
  a.Write(File("b.dat"));
  OpenNew(File("a.dat"));
  ui().QueueFile(File("b.dat"));
  ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
  // Appending is already chosen here, so cancelling the location must still drop all of b.dat: 12
  // traces stay, not 24.
  ui().QueueDialog(143, IDCANCEL);
  Run(32771);
  EXPECT_EQ(Count(), 12);
}

TEST_F(ViewTest, CancelInTheFileDialogChangesNothing) {
  Shot shot;
  shot.Write(File("a.dat"));
  OpenNew(File("a.dat"));
  const std::string folder = g_csDataFolder;
  const float first = S(3, 10);

  ui().QueueCancelFile();
  Run(32771);
  EXPECT_EQ(Count(), 12);
  EXPECT_EQ(g_csDataFolder, folder);
  EXPECT_EQ(S(3, 10), first);
  // Nothing is written for a cancelled save either.
  ui().QueueCancelFile();
  Run(33083);
  ui().QueueCancelFile();
  Run(33173);
  // A save that went ahead with a file pattern as its name would leave a file called exactly that.
  // The name is meant literally: a.dat is in the same folder and must not count as a match.
  EXPECT_FALSE(platform::FileExists(File("*.dat")));
  EXPECT_FALSE(platform::FileExists("*.*"));
}

TEST_F(ViewTest, RefusedFileKeepsTheTracesInMemory) {
  Shot shot;
  shot.Write(File("good.dat"));
  OpenNew(File("good.dat"));
  // A SEG-2 file cut in the middle of its samples.
  std::string bytes = testsupport::ReadFileBytes(File("good.dat"));
  // The first half keeps the start of a real SEG-2 file, so this file fails later in the reading
  // than junk.dat, which has no valid start at all. Both must leave the old record whole.
  testsupport::WriteFileBytes(File("cut.dat"), bytes.substr(0, bytes.size() / 2));
  testsupport::WriteFileBytes(File("junk.dat"), std::string(4000, 'x'));
  const std::size_t before = ui().messages.size();

  for (const char* name : {"cut.dat", "junk.dat"}) {
    OpenNew(File(name));
    EXPECT_EQ(Count(), 12) << name;
    EXPECT_EQ(H(5).i_receiver, 500) << name;
    EXPECT_FLOAT_EQ(S(5, 20), shot.Sample(5, 20)) << name;
  }
  // Each refusal has to tell the user something, so two files add at least two messages.
  EXPECT_GE(ui().messages.size(), before + 2);
}

TEST_F(ViewTest, SameReceiverTracesTakeDefaultPositionsWhenTheUserSaysSo) {
  Shot shot;
  // With no spacing all 12 receivers lie at 3 m, which is what brings up dialog 224.
  shot.spacing = 0.0f;
  shot.firstReceiver = 3.0f;
  shot.Write(File("same.dat"));
  ui().QueueFile(File("same.dat"));
  ui().QueueDialog({224, {}, {{1200, 1}}, nullptr, IDOK});
  Run(32771);
  ASSERT_EQ(Count(), 12);
  // The default positions start at 0 m and go up by 1 m. They do not start from the 3 m in the
  // file.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(H(i).i_receiver, 100 * i);
}

// The records differ in trace count (12 and 6) and in seed, so both the headers' count and the
// samples show which one is in memory. Sample 7 of trace 2 is -0.57 in a and -1.71 in b.
TEST_F(ViewTest, UndoBringsBackThePreviousRecordAndRedoTheNewOne) {
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO_TRACES));
  Shot a;
  a.Write(File("a.dat"));
  Shot b;
  b.traces = 6;
  b.seed = 3.0f;
  b.Write(File("b.dat"));
  OpenNew(File("a.dat"));
  OpenNew(File("b.dat"));
  ASSERT_EQ(Count(), 6);
  EXPECT_TRUE(Enabled(ID_EDIT_UNDO_TRACES));
  EXPECT_FALSE(Enabled(ID_EDIT_REDO_TRACES));

  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 12);
  EXPECT_FLOAT_EQ(S(2, 7), a.Sample(2, 7));
  EXPECT_TRUE(Enabled(ID_EDIT_REDO_TRACES));

  Run(ID_EDIT_REDO_TRACES);
  EXPECT_EQ(Count(), 6);
  EXPECT_FLOAT_EQ(S(2, 7), b.Sample(2, 7));
  EXPECT_FALSE(Enabled(ID_EDIT_REDO_TRACES));
}

TEST_F(ViewTest, SecondFileLoadsThePicksOfItsShot) {
  Shot a;
  // Picks belong to a shot by its source position, so the file and the pick set must both say 4 m.
  // The picks at receivers 2 and 3 m then fall on traces 2 and 3.
  a.source = 4.0f;
  a.Write(File("a.dat"));
  CShotPicks picks;
  picks.fSource = 4.0f;
  picks.fReceiver = {2.0f, 3.0f};
  picks.fTime = {11.0f, 12.5f};
  picks.iFlag = {1, 2};
  g_PickDataSet.shots.push_back(picks);
  g_PickDataSet.bHasData = 1;

  OpenNew(File("a.dat"));  // the first file loads no picks
  EXPECT_LT(parameter.pf_pick[2], 0.0f);  // no pick
  OpenNew(File("a.dat"));
  EXPECT_FLOAT_EQ(parameter.pf_pick[2], 11.0f);
  EXPECT_FLOAT_EQ(parameter.pf_pick[3], 12.5f);
  EXPECT_EQ(parameter.pi_pick_flag[3], 2);
  // Trace 4 stands at 4 m, where the set has no pick, and takes flag 3.
  EXPECT_EQ(parameter.pi_pick_flag[4], 3);
}

TEST_F(ViewTest, StartNewProcessingAsksFirst) {
  Shot a;
  a.Write(File("a.dat"));
  OpenNew(File("a.dat"));
  EXPECT_TRUE(Enabled(ID_START_NEW_PROCESSING));
  // The first answer refuses and the second agrees, so the record may go only after the second.
  ui().QueueAnswer(IDCANCEL);
  Run(ID_START_NEW_PROCESSING);
  EXPECT_EQ(Count(), 12);
  ui().QueueAnswer(IDOK);
  Run(ID_START_NEW_PROCESSING);
  EXPECT_EQ(Count(), 0);
}

// The first and last receiver of the traces in memory after the document
// opens a file and after it appends one, with the distance range fixed in
// "Axis configuration..." (the paint then leaves the extent as the append
// set it), for lines near the origin, beyond 1 km, beyond 100 km on either
// side and beyond 10,000 km (the reader accepts positions up to 20,000 km).
TEST_F(ViewTest, ReceiverExtentIsTheSmallestAndLargestPositionAfterOpenAndAppend) {
  struct Case {
    const char* name;
    float firstReceiver;
    float spacing;
  };
  const Case cases[] = {
      {"near the origin", 2.0f, 1.0f},
      {"beyond 1 km", 1500.0f, 10.0f},
      {"beyond 100 km", 150000.0f, 10.0f},
      {"below -100 km", -250000.0f, 10.0f},
      {"beyond 10,000 km", 15000000.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the range fixed, and opening a record has to set the extent afresh.
    parameter.b_fixed_range = 0;
    Shot a;
    a.firstReceiver = c.firstReceiver;
    a.spacing = c.spacing;
    a.Write(File("a.sg2"));
    Shot b = a;
    // File b goes on where a stops, so only the last receiver may move. Near the origin a covers 2
    // to 13 m and b 14 to 25 m, which is 2 + 23 * 1. On the negative line both ends stay below
    // zero, so an extent that began at 0 would show.
    b.firstReceiver = c.firstReceiver + 12 * c.spacing;
    b.Write(File("b.sg2"));
    // The first case starts with an empty store, so the question about new data or appending comes
    // up from the second case on. An answer is queued only then.
    if (Count() > 0) ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, IDOK});
    ASSERT_TRUE(doc->OnOpenDocument(File("a.sg2")));
    ASSERT_EQ(Count(), 12);
    EXPECT_FLOAT_EQ(parameter.f_first_receiver, c.firstReceiver);
    EXPECT_FLOAT_EQ(parameter.f_last_receiver, c.firstReceiver + 11 * c.spacing);

    // Accepting the dialog as it stands is enough to fix the range, which the check two lines down
    // makes sure of before the append.
    ui().QueueDialog(CDlgManual::IDD, IDOK);
    Run(ID_AXIS_CONFIGURATION);
    ASSERT_EQ(parameter.b_fixed_range, 1);
    ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
    ui().QueueDialog({143, {{1000, "7.5"}}, {{1106, 1}}, nullptr, IDOK});
    ASSERT_TRUE(doc->OnOpenDocument(File("b.sg2")));
    ASSERT_EQ(Count(), 24);
    EXPECT_FLOAT_EQ(parameter.f_first_receiver, c.firstReceiver);
    EXPECT_FLOAT_EQ(parameter.f_last_receiver, c.firstReceiver + 23 * c.spacing);
  }
}
