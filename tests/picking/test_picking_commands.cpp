// The first-arrival picking commands: pick files and first-arrival files in
// and out of the view, deleting picks, registering, automatic picking of
// the shown record, and amplitude reading.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/auto_pick_params.h"
#include "app/command_ids.h"
#include "assembly/menus.h"
#include "core/settings_section.h"
#include "picking/amplitude/amp_read.h"
#include "picking/commands/dlg_automatic_picking.h"
#include "picking/mute/dlg_mute.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "picking_fixture.h"

namespace {

using pickingtest::PickingTest;

// Drives the picking commands as a user would and checks what they leave in the view's picks, the
// registered data set, the mouse mode and the files. A test loads traces, queues the answers for
// file and message dialogs, and then runs the command, so the answers have to be queued first.
// Saving and registering carry shown picks into g_PickDataSet, and opening a file carries them
// back. The amplitude mode is a global that outlives a test, so the fixture clears it before and
// after. Later tests cover amplitude reading, the apparent velocity mute and the toolbar.
class PickingCommandsTest : public PickingTest {
 protected:
  void SetUp() override {
    PickingTest::SetUp();
    g_bAmplitudePicks = 0;
  }
  void TearDown() override {
    g_bAmplitudePicks = 0;
    PickingTest::TearDown();
  }
  // Four traces with picks 10, 11, 12 and 13 ms, flag 2.
  void LoadPicked() {
    // Loading comes first, because the picks are then written straight into the arrays that belong
    // to the loaded traces.
    LoadMarked(4);
    for (int i = 0; i < 4; ++i) {
      parameter.pf_pick[i] = 10.0f + i;
      parameter.pi_pick_flag[i] = 2;
    }
  }
  // Copies the first n picks, so a test can compare them with a plain list.
  std::vector<float> Picks(int n) const { return {parameter.pf_pick, parameter.pf_pick + n}; }
};

// Every save writes the picks shown, the first one after start too (a
// first save that wrote an empty file and said it was saved lost them).
TEST_F(PickingCommandsTest, EverySaveWritesThePicksShown) {
  LoadPicked();
  // The name without an extension must get .vs added, while again.VS further down already has one
  // in capitals and must not become again.VS.vs.
  ui().QueueFile(File("line"));
  Run(ID_SAVE_PICK_FILE);
  EXPECT_EQ(ui().LastMessage(), "Traveltime data file for Dremlin has been saved");
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  EXPECT_EQ(g_PickDataSet.shots[0].fTime, (std::vector<float>{10, 11, 12, 13}));
  const std::string first = ReadText(File("line.vs"));
  // The 29 characters are the first two lines. Kind 0 marks traveltimes, there is one shot, and
  // receivers 1 m apart give the spacing 1.0.
  EXPECT_EQ(first.substr(0, 29), "1996 0 3.000000\n0 1 1.000000\n") << first;
  EXPECT_NE(first.find("-1.000000 4 0.000000\n0.000000 10.000000 2 \n"), std::string::npos) << first;

  parameter.pf_pick[1] = 21.0f;
  ui().QueueFile(File("again.VS"));
  Run(ID_SAVE_PICK_FILE);
  // The source has not moved, so the second save replaces the registered shot and the count stays
  // 1.
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  EXPECT_EQ(g_PickDataSet.shots[0].fTime, (std::vector<float>{10, 21, 12, 13}));
  const std::string text = ReadText(File("again.VS"));
  EXPECT_NE(text.find("1.000000 21.000000 2 \n"), std::string::npos) << text;
  EXPECT_FALSE(std::ifstream(File("again.VS.vs")).good());
}

TEST_F(PickingCommandsTest, SavingInAmplitudeModeWritesAnAmplitudeKind) {
  LoadPicked();
  g_bAmplitudePicks = 1;
  // SavePickFile returns 0 on success and 1 on failure, the reverse of the readers in these tests,
  // which return 0 when they refuse.
  ASSERT_EQ(view->SavePickFile(File("amp.vs")), 0);
  // Amplitude mode turns the kind at the start of the second line from 0 into 10.
  EXPECT_EQ(ReadText(File("amp.vs")).substr(0, 19), "1996 0 3.000000\n10 ");
  EXPECT_EQ(view->SavePickFile(home.Path("missing/folder/x.vs")), 1);
  EXPECT_EQ(ui().LastMessage(), "Cannot open a file !");
}

TEST_F(PickingCommandsTest, OpeningAPickFileFillsTheShownShotsPicksAndKeepsShotsWithoutPicks) {
  LoadMarked(4);
  parameter.ClearPicks();
  // Three shots are announced: the shown one at -1.0, another at 5.0, and one at 8.0 with no picks
  // that must still be counted.
  WriteText("shots.vs",
            "1996 7 3.0\n0 3 1.0\n-1.0 2 0.0\n1.0 5.5 2 \n3.0 7.25 1 \n"
            "5.0 1 0.0\n1.0 9.0 1 \n8.0 0 0.0\n0 0 \n 0 \n 0 0 \n");
  ui().QueueFile(File("shots.vs"));
  Run(ID_OPEN_PICK_FILE);
  EXPECT_EQ(ui().LastMessage(), "File has been read !");
  EXPECT_EQ(g_PickDataSet.ShotCount(), 3);
  EXPECT_EQ(g_PickDataSet.bHasData, 1);
  EXPECT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
  // Picks are matched by receiver position, not by order. Receivers 1.0 and 3.0 reach traces 1 and
  // 3, and the traces between them stay unpicked.
  EXPECT_EQ(Picks(4), (std::vector<float>{kNoPick, 5.5f, kNoPick, 7.25f}));
  EXPECT_EQ(parameter.pi_pick_flag[1], 2);
}

TEST_F(PickingCommandsTest, ABadPickFileIsRefusedNamingTheLineAndChangesNothing) {
  LoadPicked();
  // Registering first gives the data set a shot of its own, so the loop can prove that a refused
  // file leaves both the registered and the shown picks alone.
  Run(ID_REGISTER_FIRST_BREAK_PICKS);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  const std::vector<std::string> bad = {
      "1996 7 3.0\n0 1 1.0\n-1.0 1 0.0\n1.0 abc 2 \n",
      "1996 7 3.0\n0 1 1.0\n-1.0 1 0.0\n1.0 \n",
      "1996 7 3.0\n0 1 1.0\n-1.0 1 0.0\n1.0 nan 1 \n",
      "1996 7 3.0\n0 5000 1.0\n",
  };
  for (const std::string& text : bad) {
    WriteText("bad.vs", text);
    ui().QueueFile(File("bad.vs"));
    Run(ID_OPEN_PICK_FILE);
    EXPECT_NE(ui().LastMessage().find("bad.vs"), std::string::npos) << ui().LastMessage();
    EXPECT_EQ(g_PickDataSet.ShotCount(), 1);
    EXPECT_EQ(g_PickDataSet.shots[0].fTime.size(), 4u);
    EXPECT_EQ(Picks(4), (std::vector<float>{10, 11, 12, 13}));
  }
}

TEST_F(PickingCommandsTest, AnAmplitudePickFileTurnsAmplitudeModeOnAndFindsTheSampleOfEachAmplitude) {
  LoadMarked(2);  // trace 1 holds 1000 + j at sample j
  // Kind 10 marks the values as amplitudes. The time is not in the file, so it is found by
  // searching the trace: 1005 is the value at sample 5.
  WriteText("amp.vs", "1996 7 3.0\n10 1 1.0\n-1.0 1 0.0\n1.0 1005.0 1 \n");
  ASSERT_EQ(view->ReadPickFileIntoView(File("amp.vs")), 1);
  EXPECT_EQ(g_bAmplitudePicks, 1);
  EXPECT_EQ(g_nMouseMode, kMouseAmplitudeReading);
  EXPECT_FLOAT_EQ(parameter.pf_pick[1], 1005.0f);
  EXPECT_FLOAT_EQ(view->m_AmplitudeReadings->time[1], 5.0f);  // sample 5 of 1 ms
}

TEST_F(PickingCommandsTest, OpeningWithoutTracesAsksForAWaveformFileFirst) {
  // The file none.vs is not created here; the message shows that missing traces are reported ahead
  // of a missing file.
  EXPECT_EQ(view->ReadPickFileIntoView(File("none.vs")), 0);
  EXPECT_EQ(ui().LastMessage(), "Open a waveform data file before the Dremlin file !");
}

TEST_F(PickingCommandsTest, FirstArrivalFilesGoOutAndComeBackWithTheCurrentQuality) {
  LoadPicked();
  // A value below 1 is included because it is written in exponent form, 5.000000e-01, and must
  // read back as 0.5.
  parameter.pf_pick[2] = 0.5f;
  ui().QueueFile(File("arrivals.txt"));
  Run(ID_SAVE_FIRST_ARRIVAL_FILE);
  EXPECT_EQ(ui().LastMessage(), "First arrival file has been saved");
  EXPECT_EQ(ReadText(File("arrivals.txt")),
            " 0.000000 10.000000 0.000000 \n 1.000000 11.000000 0.000000 \n"
            " 2.000000 5.000000e-01 0.000000 \n 3.000000 13.000000 0.000000 \n");
  // The picks are cleared so that the values compared below can come from the file alone. Its rows
  // hold no quality, so the one chosen by the command, 3, is given to the picks read.
  parameter.ClearPicks();
  Run(ID_TRAVELTIME_QUALITY_3);
  EXPECT_EQ(Query(ID_TRAVELTIME_QUALITY_3).m_check, 1);
  ui().QueueFile(File("arrivals.txt"));
  Run(ID_OPEN_FIRST_ARRIVAL_FILE);
  EXPECT_EQ(ui().LastMessage(), "First arrival file has beem read !");
  EXPECT_EQ(Picks(4), (std::vector<float>{10, 11, 0.5f, 13}));
  EXPECT_EQ(parameter.pi_pick_flag[0], 3);
  EXPECT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);

  // The second row lacks its third column. The whole file is refused, the message contains the row
  // number 2, and the valid first row must not reach trace 0.
  WriteText("short.txt", "0.0 1.0 2.0\n1.0 2.0\n");
  EXPECT_EQ(view->ReadFirstArrivalFileIntoView(File("short.txt")), 0);
  EXPECT_NE(ui().LastMessage().find("2"), std::string::npos);
  EXPECT_EQ(Picks(4), (std::vector<float>{10, 11, 0.5f, 13}));
}

TEST_F(PickingCommandsTest, DeleteAllPicksAsksFirst) {
  LoadPicked();
  Run(ID_REGISTER_FIRST_BREAK_PICKS);
  g_nMouseMode = kMouseFirstArrivalPicking;
  EXPECT_TRUE(Enabled(ID_DELETE_ALL_PICKS));
  // Answering no has to leave both copies alone, the registered shot and the shown picks;
  // answering yes clears both.
  ui().QueueAnswer(platform::IDNO);
  Run(ID_DELETE_ALL_PICKS);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 1);
  EXPECT_EQ(Picks(4), (std::vector<float>{10, 11, 12, 13}));
  ui().QueueAnswer(platform::IDYES);
  Run(ID_DELETE_ALL_PICKS);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 0);
  EXPECT_EQ(Picks(4), (std::vector<float>{kNoPick, kNoPick, kNoPick, kNoPick}));  // no pick left, none drawn
}

TEST_F(PickingCommandsTest, RegisterMergesTheShownPicksAsTheShotOfTheCurrentSource) {
  LoadPicked();
  EXPECT_TRUE(Enabled(ID_REGISTER_FIRST_BREAK_PICKS));
  Run(ID_REGISTER_FIRST_BREAK_PICKS);
  // The source location of the traces is corrected: their picks are that
  // shot's.
  for (int i = 0; i < Count(); ++i) g_TraceStore.pHeaders[i].i_source = 3000;
  parameter.pf_pick[0] = 4.0f;
  Run(ID_REGISTER_FIRST_BREAK_PICKS);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 2);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fSource, -1.0f);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fTime[0], 10.0f);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[1].fSource, 30.0f);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[1].fTime[0], 4.0f);
}

// "Pick time of maximum amplitude" sits in Pick first arrivals > Option; on
// waveforms it picks the time of each trace's largest sample.
TEST_F(PickingCommandsTest, PickTimeOfMaximumAmplitudeIsAPickingOption) {
  for (int id : {IDR_MAINFRAME, IDR_COMPLETE_MENU}) {
    for (int language : {0, 1}) {
      platform::MenuResource menu = LoadMenuResource(id, language);
      // The popup that holds the command must be the same object as the one holding the symbol
      // command, in both menus and both languages.
      const platform::MenuItem* option = menu.FindPopupOf(ID_PICK_MAXIMUM_AMPLITUDE_TIME);
      ASSERT_NE(option, nullptr) << id << " " << language;
      EXPECT_EQ(option, menu.FindPopupOf(ID_CHANGE_TRAVELTIME_SYMBOL)) << id << " " << language;
    }
  }
  EXPECT_FALSE(Enabled(ID_PICK_MAXIMUM_AMPLITUDE_TIME));
  // Each trace is 1 except for a -5 at sample 4, 6 or 8. Finding it proves that size counts
  // without regard to sign.
  Load(3, 32, 1000.0f, [](int i, int j) { return j == 4 + 2 * i ? -5.0f : 1.0f; });
  ASSERT_TRUE(Enabled(ID_PICK_MAXIMUM_AMPLITUDE_TIME));
  Run(ID_PICK_MAXIMUM_AMPLITUDE_TIME);
  EXPECT_EQ(Picks(3), (std::vector<float>{4, 6, 8}));
  EXPECT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
}

TEST_F(PickingCommandsTest, AutomaticPickingFindsTheOnsetsAddsTheTriggerDelayAndEntersPickingMode) {
  const int onset = 300;
  std::uint32_t state = 7;
  Load(6, 1024, 250.0f, [&](int i, int j) {
    // A fixed starting state makes the noise the same on each run. It stays within 0.01 either
    // way, against a signal of amplitude 2.
    state = state * 1664525u + 1013904223u;
    const float noise = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.02f;
    const int start = onset + 20 * i;
    return j < start ? noise : noise + std::sin(0.3f * static_cast<float>(j - start)) * 2.0f;
  });
  for (int i = 0; i < 6; ++i) g_TraceStore.pHeaders[i].f_delay = 4000.0f;  // 4 ms
  view->ITriggerPlot = 1;
  view->m_AutoPickParams->PICKBPF = 0;
  Run(ID_PICK_FIRST_BREAKS_AUTOMATICALLY);
  EXPECT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
  for (int i = 0; i < 6; ++i) {
    // Samples are 0.25 ms apart and the delay adds 4 ms, so trace 0 is expected at 300 x 0.25 + 4
    // = 79 ms and trace 5 at 104 ms.
    EXPECT_NEAR(parameter.pf_pick[i], (onset + 20 * i) * 0.25f + 4.0f, 0.5f) << i;
    EXPECT_EQ(parameter.pi_pick_flag[i], 1);
  }
}

// The bundled sample, opened as the user opens it and picked with the
// default set-up: every trace is picked where its first arrival starts
// (direct wave at 400 m/s from the source at -1 m, the refraction at
// 1500 m/s under 3 m beyond the crossover), the near traces included.
TEST_F(PickingCommandsTest, AutomaticPickingPicksTheFirstArrivalsOfTheBundledSample) {
  // The samples folder comes from the environment; without the variable the test fails instead of
  // being skipped.
  const char* samples = std::getenv("MARLOCK_SAMPLES_DIR");
  ASSERT_NE(samples, nullptr);
  ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, platform::IDOK});  // as new data
  ASSERT_TRUE(doc->OnOpenDocument(std::string(samples) + "/sample.sg2"));
  ASSERT_EQ(parameter.i_number_of_traces, 24);
  Run(ID_PICK_FIRST_BREAKS_AUTOMATICALLY);
  // The delay of the refracted wave, 2 x 3 m x cos(critical angle) / 400 m/s, is about 14.46 ms.
  // Direct and refracted arrivals then meet near 7.9 m, so offsets 1 to 7 m follow the direct wave
  // and those from 8 m on the refraction.
  const double intercept = 2.0 * 3.0 * std::cos(std::asin(400.0 / 1500.0)) / 400.0;
  for (int i = 0; i < 24; ++i) {
    const double offset = i + 1.0;
    const double arrival = 1000.0 * std::min(offset / 400.0, offset / 1500.0 + intercept);  // ms
    EXPECT_NEAR(parameter.pf_pick[i], arrival, 1.0) << "trace " << i;
  }
}

TEST_F(PickingCommandsTest, TheSetUpDialogStoresThePickerSettingsAndCancelKeepsThem) {
  Answer(CDlgAutomaticPicking::IDD, {{CDlgAutomaticPicking::IDC_CENTER_FREQUENCY, "40"},
                                     {CDlgAutomaticPicking::IDC_NUMBER_OF_CHECKING, "3"},
                                     {CDlgAutomaticPicking::IDC_PORTION, "5"}},
         {{CDlgAutomaticPicking::IDC_BPF, 0}});
  Run(ID_AUTOMATIC_PICKING_SETUP);
  EXPECT_FLOAT_EQ(view->m_AutoPickParams->PICKFREQENCY, 40.0f);
  EXPECT_EQ(view->m_AutoPickParams->PICKNCHECK, 3);
  EXPECT_EQ(view->m_AutoPickParams->PICKPORTION, 5);
  EXPECT_EQ(view->m_AutoPickParams->PICKBPF, 0);
  Answer(CDlgAutomaticPicking::IDD, {{CDlgAutomaticPicking::IDC_PORTION, "9"}}, {}, platform::IDCANCEL);
  Run(ID_AUTOMATIC_PICKING_SETUP);
  EXPECT_EQ(view->m_AutoPickParams->PICKPORTION, 5);
  // This time the dialog is confirmed, yet a portion of 0 is not accepted and the earlier 5 stays.
  Answer(CDlgAutomaticPicking::IDD, {{CDlgAutomaticPicking::IDC_PORTION, "0"}});
  Run(ID_AUTOMATIC_PICKING_SETUP);
  EXPECT_EQ(view->m_AutoPickParams->PICKPORTION, 5);  // out of range: refused in the dialog
}

TEST(AmplitudeReading, MaximumAndFirstPeakAfterATime) {
  // A mode below 0 is the test's own marker for ReadMaximumAmplitude; 0 and 1 are passed on to
  // ReadAmplitudeAfterTime.
  struct Case {
    std::vector<float> x;
    float arrival;
    int mode;
    float amplitude, time;
  };
  // Samples are 2 ms apart. In the first row -5 and 5 tie in size, and the earlier one at index 2
  // wins, giving 5 at 4 ms. In the last row -7 at index 2 gives 7 at 4 ms.
  const std::vector<Case> cases = {
      // Maximum: first of equal maxima; all zero: 0 at count x dt.
      {{0, 3, -5, 5, 1}, -1, -1, 5, 4},
      {{0, 0, 0}, -1, -1, 0, 6},
      // First turn of the smoothed slope after the arrival time.
      {{0, 1, 2, 3, 2, 1, 0, -1, -2, -1, 0}, 1.0f, 0, 3, 6},
      // An arrival beyond the trace: |x(0)| at 0.
      {{-0.5f, 1, 2, 3, 2, 1, 0, -1}, 100.0f, 0, 0.5f, 0},
      // Mode 1: the largest within 500 ms of the arrival.
      {{0, 1, -7, 3, 2, 1, 0, -1}, 2.0f, 1, 7, 4},
  };
  for (const Case& c : cases) {
    // Both results start at -1, which no case expects, so an output that is left unset fails.
    float amplitude = -1.0f, time = -1.0f;
    if (c.mode < 0)
      CAmpRead::ReadMaximumAmplitude(c.x.data(), &amplitude, &time, static_cast<int>(c.x.size()), 2.0f);
    else
      CAmpRead::ReadAmplitudeAfterTime(c.x.data(), 2.0f, &amplitude, &time, static_cast<int>(c.x.size()), c.arrival,
                                       c.mode);
    EXPECT_FLOAT_EQ(amplitude, c.amplitude);
    EXPECT_FLOAT_EQ(time, c.time);
  }
}

TEST_F(PickingCommandsTest, UseFileReadsArrivalTimesOnceAndTheAmplitudesAfterThem) {
  // Both traces are silent up to sample 10 and then swing with amplitude 1 and 2, so the arrivals
  // of 9 ms in the file lie just before the motion.
  Load(2, 32, 1000.0f, [](int i, int j) { return j < 10 ? 0.0f : std::sin(0.4f * (j - 10)) * (i + 1); });
  WriteText("arrivals.vs", "2000 7 3.0\n0 1 1.0\n-1.0 2 0.0\n0.0 9.0 1 1.0\n1.0 9.0 1 1.0\n");
  ui().QueueFile(File("arrivals.vs"));
  Run(ID_AMPLITUDE_USE_FILE);
  EXPECT_EQ(g_nMouseMode, kMouseAmplitudeReading);
  EXPECT_EQ(g_bAmplitudePicks, 1);
  EXPECT_FLOAT_EQ(view->m_AmplitudeReadings->arrival[1], 9.0f);
  // The shown pick now holds an amplitude; the arrival time read from the file is kept apart in
  // m_AmplitudeReadings.
  const float first = parameter.pf_pick[1];
  EXPECT_GT(first, 0.9f);
  EXPECT_GT(view->m_AmplitudeReadings->time[1], 9.0f);
  const std::size_t dialogs = ui().fileDialogs.size();
  // The arrivals of the first run are reused. Reading them again from the shown picks would take
  // amplitudes for times, so the result has to stay the same.
  Run(ID_AMPLITUDE_USE_FILE);  // no second question
  EXPECT_EQ(ui().fileDialogs.size(), dialogs);
  EXPECT_FLOAT_EQ(parameter.pf_pick[1], first);

  Run(ID_READ_MAXIMUM_AMPLITUDE);
  // The largest sample of trace 1 is 2 x sin(1.6), about 1.999, at sample 14, hence the tolerance.
  EXPECT_NEAR(parameter.pf_pick[1], 2.0f, 0.01f);
}

}  // namespace

namespace {

TEST(ApparentVelocityMute, KeepsTheWindowBetweenTheFastAndTheSlowArrival) {
  struct Case {
    float minVelocity, maxVelocity, taper;
    std::vector<std::pair<int, float>> expected;  // sample, factor
  };
  // Receiver 10 m from the source, 1 ms a sample: 10 ms at 1 km/s, 20 ms at 0.5 km/s.
  const std::vector<Case> cases = {
      {0.5f, 1.0f, 10.0f, {{0, 0.0f}, {5, 0.5f}, {10, 1.0f}, {19, 1.0f}, {25, 0.5f}, {30, 0.0f}, {63, 0.0f}}},
      {0.5f, 1.0f, 0.0f, {{9, 0.0f}, {10, 1.0f}, {19, 1.0f}, {20, 0.0f}}},
      {0.0f, 1.0f, 0.0f, {{9, 0.0f}, {10, 1.0f}, {63, 1.0f}}},
  };
  for (const Case& c : cases) {
    CHeader h;
    h.i_receiver = 1000;
    h.i_source = 0;
    h.f_sampling = 1000.0f;
    h.i_samples = 64;
    std::vector<float> x(64, 1.0f);
    // The record is ordered minimum velocity, maximum velocity, taper.
    const float record[3] = {c.minVelocity, c.maxVelocity, c.taper};
    MuteApparentVelocity(x.data(), h, record, 0);
    for (const auto& [j, factor] : c.expected) EXPECT_FLOAT_EQ(x[j], factor) << c.taper << " " << j;
  }
}

TEST_F(PickingCommandsTest, TheApparentVelocityMuteTakesTheSnapshotAndCancelChangesNothing) {
  Load(3, 64, 1000.0f, [](int, int) { return 1.0f; });  // receivers 0, 1, 2 m; source -1 m
  Answer(CDlgMuteApparentVelocity::IDD, {{CDlgMuteApparentVelocity::IDC_MIN_VELOCITY, "0.1"},
                                         {CDlgMuteApparentVelocity::IDC_MAX_VELOCITY, "0.2"}},
         {}, platform::IDCANCEL);
  Run(ID_MUTE_APPARENT_VELOCITY);
  // The snapshot count shows that cancelling leaves no undo step behind; the confirmed run below
  // adds exactly one.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(S(2, 0), 1.0f);
  Answer(CDlgMuteApparentVelocity::IDD, {{CDlgMuteApparentVelocity::IDC_MIN_VELOCITY, "0.1"},
                                         {CDlgMuteApparentVelocity::IDC_MAX_VELOCITY, "0.2"}});
  Run(ID_MUTE_APPARENT_VELOCITY);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // Trace 2 is 3 m from the source: fast arrival 15 ms, slow 30 ms, taper 30 ms.
  EXPECT_FLOAT_EQ(S(2, 0), 0.5f);
  // The leading ramp runs from -15 to 15 ms, so sample 0 is halfway up. Sample 20 lies inside the
  // window, and 45 is halfway down the ramp from 30 to 60 ms.
  EXPECT_FLOAT_EQ(S(2, 20), 1.0f);
  EXPECT_FLOAT_EQ(S(2, 45), 0.5f);
}

// The traveltime quality buttons are on the toolbar's picking row only, with
// their prompts as tips, in every menu and toolbar the program chooses.
TEST(PickingToolbar, TheTraveltimeQualityIsOnThePickingRowOnly) {
  for (int id : {IDR_MAINFRAME, IDR_COMPLETE_MENU}) {
    const platform::ToolbarResource toolbar = LoadToolbarResource(id);
    std::vector<std::string> tips;
    // Buttons are gathered by the range of the quality ids and in row order, so a missing,
    // repeated or misplaced button changes the list.
    for (const platform::ToolButton& b : toolbar.secondRow)
      if (b.id >= ID_TRAVELTIME_QUALITY_1 && b.id <= ID_TRAVELTIME_QUALITY_3) tips.push_back(b.tooltip);
    EXPECT_EQ(tips, (std::vector<std::string>{"Set traveltime quality to 1 ", "Set traveltime quality to 2",
                                              "Set traveltime quality to 3"}))
        << id;
    for (const platform::ToolButton& b : toolbar.buttons) EXPECT_NE(b.id, ID_TRAVELTIME_QUALITY_1) << id;
    for (int language : {0, 1}) {
      const std::vector<int> inMenu = LoadMenuResource(id, language).CommandIds();
      for (int q : {ID_TRAVELTIME_QUALITY_1, ID_TRAVELTIME_QUALITY_2, ID_TRAVELTIME_QUALITY_3})
        EXPECT_EQ(std::count(inMenu.begin(), inMenu.end(), q), 0) << id << " " << language;
    }
  }
}

}  // namespace
