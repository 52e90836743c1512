// Automatic folder processing: which files count as written completely,
// without listing the folder when nothing changed; reading the newest
// records; the CDP stack of a folder; the traveltime program's argument
// vector; the view's timer-driven processing.
#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "batch/automatic/auto_folder.h"
#include "batch/automatic/automatic_processing.h"
#include "batch/automatic/new_file_tracker.h"
#include "batch/commands/batch_command_ids.h"
#include "app/command_ids.h"
#include "core/settings_section.h"
#include "batch_fixture.h"
#include "filelist/group/file_list.h"
#include "links/links_test_env.h"
#include "picking/pick_data_set.h"
#include "support/store_state.h"
#include "support/view_harness.h"

using batchtest::BatchTest;
using batchtest::MakeRecord;
using batchtest::WriteRecord;

namespace {

namespace fs = std::filesystem;

// Sets a file's (or folder's) modification time to `seconds` after 1970.
void SetTime(const std::string& path, long seconds) {
  // Entry 0 is the access time and entry 1 the modification time, both given in whole seconds with
  // no nanoseconds.
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // The assertion ends only this helper when it fails, and the test that called it runs on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A record of 32 samples at 1 ms whose values tell which file they come from: trace t, sample j
// holds mark + t + j/100, so sample 0 of trace 0 is the mark itself.
batchtest::Record Shot(int traces, float mark) {
  return MakeRecord(traces, 32, 1000.0f, [mark](int t, int j) { return mark + t + j / 100.0f; });
}

// The parameter is handed to Start: true asks for file events, false for checks of the folder
// alone.
class TrackerTest : public BatchTest, public ::testing::WithParamInterface<bool> {
 protected:
  // A folder with one old record, its time set back so that any change of
  // the folder is seen whatever the clock's resolution.
  std::string OldFolder() {
    const std::string folder = File("watched");
    WriteRecord(folder + "/old001.sg2", Shot(2, 0.0f));
    // This has to follow the write, because adding a file to the folder renews the folder's own
    // modification time.
    SetTime(folder, 1000000);
    return folder;
  }
};

}  // namespace

// Follows one tracker through the life of several files: old ones are passed over, a new one is
// given out exactly once, and a growing one waits.
TEST_P(TrackerTest, AFileIsTakenOnceItIsWrittenWholeAndStill) {
  const std::string folder = OldFolder();
  CNewFileTracker tracker;
  // Start takes note of what is in the folder, so old001.sg2 must be written before it and the new
  // records after it.
  ASSERT_TRUE(tracker.Start(folder, GetParam()));
  EXPECT_EQ(tracker.UsesEvents(), GetParam());
  EXPECT_TRUE(tracker.Check().empty()) << "files there at the start are old";
  WriteRecord(folder + "/new002.sg2", Shot(3, 1.0f));
  // A name that begins with a dot is never reported: the check that returns new002.sg2 returns
  // nothing else.
  testsupport::WriteFileBytes(folder + "/.hidden003.sg2", "x");
  EXPECT_TRUE(tracker.Check().empty()) << "it must stay as it is for one check";
  EXPECT_EQ(tracker.Check(), std::vector<std::string>{"new002.sg2"});
  EXPECT_TRUE(tracker.Check().empty()) << "taken once";
  // (The folder's time set back again, so that the next file is seen
  // whatever the clock's resolution.)
  SetTime(folder, 1000001);
  // The folder's time differs from the one last seen, yet a file already given out does not come
  // back.
  EXPECT_TRUE(tracker.Check().empty());
  // A record that grows between checks is not taken.
  {
    // The stream stays open for the whole block, so the file is both unfinished and still growing
    // at each of the three checks.
    std::ofstream growing(folder + "/grow004.sg2", std::ios::binary);
    // Without the flush the bytes could wait in the stream's buffer and the size on disk would not
    // change; with it the checks meet 100, 200 and 300 bytes.
    growing << std::string(100, 'a') << std::flush;
    EXPECT_TRUE(tracker.Check().empty());
    growing << std::string(100, 'b') << std::flush;
    EXPECT_TRUE(tracker.Check().empty());
    growing << std::string(100, 'c') << std::flush;
    EXPECT_TRUE(tracker.Check().empty());
  }
  // Once it stays as it is (and, with events, once it was closed).
  std::vector<std::string> taken = tracker.Check();
  // The results of two checks are joined, because the check that gives the file out may differ
  // between the two modes. The comparison still demands that it comes once only.
  for (const std::string& name : tracker.Check()) taken.push_back(name);
  EXPECT_EQ(taken, std::vector<std::string>{"grow004.sg2"});
}

// Listings counts how often the folder was read, so an equal count after five checks shows that an
// idle check does without a listing.
TEST_P(TrackerTest, NothingIsListedWhileNothingChanges) {
  const std::string folder = OldFolder();
  CNewFileTracker tracker;
  ASSERT_TRUE(tracker.Start(folder, GetParam()));
  const int atStart = tracker.Listings();
  for (int k = 0; k < 5; ++k) tracker.Check();
  EXPECT_EQ(tracker.Listings(), atStart);
  // A folder that does not exist makes Start fail. This comes last because it uses the same
  // tracker again.
  EXPECT_FALSE(tracker.Start(File("no such folder"), GetParam()));
}

// Each TEST_P above runs twice, first with events and then without. The run with events also
// requires that the tracker really got them, as UsesEvents must equal the parameter.
INSTANTIATE_TEST_SUITE_P(EventsAndChecks, TrackerTest, ::testing::Values(true, false));

// Size alone cannot tell a pause from the end of writing; with events the tracker waits until the
// writer has closed the file.
TEST_F(BatchTest, AFileHeldOpenForWritingIsNotTakenWithEvents) {
  const std::string folder = File("held");
  platform::MakeFolders(folder);
  CNewFileTracker tracker;
  ASSERT_TRUE(tracker.Start(folder));
  // The rest of the test has a meaning only with events, so it stops here if they are not to be
  // had.
  ASSERT_TRUE(tracker.UsesEvents());
  {
    std::ofstream writer(folder + "/rec005.sg2", std::ios::binary);
    writer << std::string(1000, 'x') << std::flush;
    // The writer pauses: still, but not finished.
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(tracker.Check().empty()) << k;
  }
  // The closing brace above closed the file. The first check after that still holds it back, and
  // the second gives it out.
  EXPECT_TRUE(tracker.Check().empty());
  EXPECT_EQ(tracker.Check(), std::vector<std::string>{"rec005.sg2"});
}

TEST_F(BatchTest, TheNewestRecordsAreReadInNameOrder) {
  const std::string folder = File("records");
  // Record k has k + 1 traces and the mark 10k, so the trace count and the first sample each tell
  // which file was read.
  for (int k = 1; k <= 3; ++k) {
    const std::string path = folder + platform::Format("/shot%d.sg2", k);
    WriteRecord(path, Shot(k + 1, 10.0f * k));
    // Times one second apart are set by hand, since files written in quick succession could carry
    // the same time.
    SetTime(path, 2000000 + k);
  }
  // These two are later than every shot file but are not of the kind looked for, so a choice by
  // time alone would pick one of them.
  WriteRecord(folder + "/list.xml", Shot(1, 0.0f));
  WriteRecord(folder + "/shot9.8hd", Shot(7, 90.0f));
  SetTime(folder + "/list.xml", 3000000);
  SetTime(folder + "/shot9.8hd", 3000000);
  // A stamp of 0 lies before all the files, so the first call takes the newest of them.
  std::int64_t stamp = 0;
  std::string name;
  CTraceStore& s = g_TraceStore;
  // The traces of shot3.sg2 are counted: 3 + 1 = 4.
  EXPECT_EQ(ReadLatestFolderFile(folder, s.ppData, s.pHeaders, stamp, name), 4);
  EXPECT_EQ(name, "shot3.sg2");
  // The stamp is the file's modification time in nanoseconds, here 2000003 seconds times 10^9. The
  // next call compares the files with it.
  EXPECT_EQ(stamp, 2000003LL * 1000000000LL);
  EXPECT_FLOAT_EQ(s.ppData[0][0], 30.0f);
  // Nothing newer: nothing read.
  EXPECT_EQ(ReadLatestFolderFile(folder, s.ppData, s.pHeaders, stamp, name), 0);
  // A damaged newest file leaves the last good one, and its count.
  testsupport::WriteFileBytes(folder + "/shot5.sg2", "damaged");
  WriteRecord(folder + "/shot4.sg2", Shot(2, 40.0f));
  // shot4.sg2 was written after the damaged file, so its time is set to one second before it. That
  // makes shot5.sg2 the first choice and shot4.sg2 the one to fall back on.
  SetTime(folder + "/shot4.sg2", 2000004);
  SetTime(folder + "/shot5.sg2", 2000005);
  // The stamp still stands at shot3.sg2, so both new files are later than it; the damaged one is
  // passed over and the two traces of shot4.sg2 are returned.
  EXPECT_EQ(ReadLatestFolderFile(folder, s.ppData, s.pHeaders, stamp, name), 2);
  EXPECT_EQ(name, "shot4.sg2");
  EXPECT_FLOAT_EQ(s.ppData[0][0], 40.0f);
}

TEST_F(BatchTest, TheFolderIsStackedAsAFileGroup) {
  const std::string folder = File("line");
  filelist_test::WriteLine(folder);
  // Both position switches are turned on for each file type before the stack is made, as the group
  // is a global and may hold other values.
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) g_FileList.apply_source_position[r] = g_FileList.apply_receiver_position[r] = 1;
  // Starting at -1 shows that the call itself sets the count.
  int count = -1;
  CTraceStore& s = g_TraceStore;
  ASSERT_EQ(AutoCdpStackFolder(g_FileList, folder, 1.0f, nullptr, count, s.ppData, s.pHeaders), 1);
  EXPECT_EQ(g_FileList.nFiles, filelist_test::kShots);
  // One stacked trace comes from each CDP, up to the number of traces the store can hold.
  EXPECT_EQ(count, std::min(g_FileList.nCdp, s.nMaxTraces));
  EXPECT_GT(count, 0);
  // Nothing in this test makes this folder, and the result is then 0 instead of 1.
  EXPECT_EQ(AutoCdpStackFolder(g_FileList, File("empty"), 1.0f, nullptr, count, s.ppData, s.pHeaders), 0);
}

namespace {

// Opens the view on a store of 64 traces by 4096 samples and drives its automatic processing by
// hand.
class AutomaticViewTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override { OpenView(64, 4096); }
  void TearDown() override { DestroyView(); }
  // Fires the timer at once instead of waiting for it, so the tests do not depend on real time.
  // The result is false when no such timer is running.
  bool Tick() { return ui().FireTimer(view->m_pAutomaticProcessing.get(), CAutomaticProcessing::kTimerId); }
};

}  // namespace

TEST_F(AutomaticViewTest, ShowLastFileShowsEachNewRecordOnceItIsWritten) {
  const std::string folder = File("acq");
  WriteRecord(folder + "/old001.sg2", Shot(2, 0.0f));
  Run(ID_AUTOMATIC_SHOW_LAST_FILE);  // no folder chosen: nothing starts
  EXPECT_FALSE(view->IsAutomaticProcessingRunning());
  // The answer to the folder question is queued before the command, which asks for it while it
  // runs.
  ui().QueueFolder(folder);
  Run(ID_AUTOMATIC_SHOW_LAST_FILE);
  ASSERT_TRUE(view->IsAutomaticProcessingRunning());
  EXPECT_TRUE(Enabled(ID_AUTOMATIC_STOP));
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Count(), 0) << "the record there at the start is not shown";
  WriteRecord(folder + "/new002.sg2", Shot(5, 7.0f));
  ASSERT_TRUE(Tick());
  // Two ticks are needed: the first meets the new file and the second finds it unchanged and shows
  // it.
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Count(), 5);
  EXPECT_FLOAT_EQ(S(0, 0), 7.0f);
  // One is counted for each tick, and three were fired since the start.
  EXPECT_EQ(view->m_pAutomaticProcessing->nSeconds, 3);
  Run(ID_AUTOMATIC_STOP);
  EXPECT_FALSE(view->IsAutomaticProcessingRunning());
  EXPECT_FALSE(Enabled(ID_AUTOMATIC_STOP));
}

TEST_F(AutomaticViewTest, RefractionAnalysisStartsTheTraveltimeProgramFromTheCurrentFolder) {
  const std::string log = File("sibling.log");
  // Set before the command runs, because a started program inherits the environment as it is at
  // that moment.
  setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
  // The blank in the name checks that a folder path with blanks is kept whole.
  const std::string work = File("My Survey");
  platform::MakeFolders(work + "/acq");
  platform::SetCurrentFolder(work);
  view->m_csDremlinPath = linkstest::Tool("fake_sibling");
  ui().QueueFolder(work + "/acq");
  Run(ID_AUTOMATIC_REFRACTION_ANALYSIS);
  ASSERT_TRUE(view->IsAutomaticProcessingRunning());
  // The program runs as a process of its own, so its log is waited for before the arguments are
  // compared.
  EXPECT_EQ(linkstest::RecordedArgs(linkstest::WaitForFile(log)), (std::vector<std::string>{"-Marlock95", "-AUTOMATIC"}));
  std::string folder;
  ASSERT_TRUE(GetFamilyString("CurrentFolderPath", folder));
  // The folder passed on is the current folder, not the acq folder chosen for watching.
  EXPECT_EQ(folder, work);
  unsetenv("MARLOCK_FAKE_SIBLING_LOG");
}

TEST_F(AutomaticViewTest, ExitStopsAutomaticProcessingWhateverTheAnswer) {
  ui().QueueFolder(File("acq"));
  platform::MakeFolders(File("acq"));
  Run(ID_AUTOMATIC_SHOW_LAST_FILE);
  ASSERT_TRUE(view->IsAutomaticProcessingRunning());
  // File > Exit: the frame's question follows; the program is still there.
  Run(ID_APP_EXIT);
  EXPECT_FALSE(view->IsAutomaticProcessingRunning());
  // The timer is gone as well, so no later tick can reach the processing.
  EXPECT_FALSE(Tick());
}

namespace {

// Three shots into 12 receivers written into the folder as the file group,
// its trace table built: weak noise, then a strong wave arriving 40 ms +
// 4 ms per metre of offset after the shot.
void ListRefractionLine(const std::string& folder) {
  std::vector<std::string> names;
  for (int k = 0; k < 3; ++k) {
    // A fixed seed for each shot gives the same noise in every run, while the three shots differ
    // from one another.
    unsigned seed = 17u + k;
    // The sources stand at 0, 600 and 1200 cm, which is 0, 6 and 12 m.
    const int source = 600 * k;
    batchtest::Record r = MakeRecord(12, 400, 1000.0f, [&](int t, int j) {
      // The seed is captured by reference and runs on from sample to sample and trace to trace;
      // unsigned arithmetic wraps around without error.
      seed = seed * 1103515245u + 12345u;
      // Ten bits of the seed, 0 to 1023, are scaled to about -1 to 1 and then to a hundredth of
      // that, far below the wave.
      const float noise = 0.01f * (static_cast<float>((seed >> 16) & 1023) / 512.0f - 1.0f);
      // The sample index equals milliseconds here. For the source at 600 cm, trace 2 lies 400 cm
      // away and gets 40 + 4 * 400 / 100 = 56.
      const int arrival = 40 + 4 * std::abs(100 * t - source) / 100;
      return j < arrival ? noise : noise + static_cast<float>(std::sin(0.5 * (j - arrival)) * std::exp(-(j - arrival) / 40.0));
    }, 0, source);
    names.push_back(platform::Format("shot%d.sg2", k + 1));
    ASSERT_TRUE(WriteRecord(folder + "/" + names.back(), r));
  }
  filelist_test::ListLine(g_FileList, names, folder);
  // The geometry has to be built before the gathers' traces are loaded from it.
  ASSERT_GE(g_FileList.BuildGeometry(nullptr, 0), 1);
  g_FileList.LoadGatherTraces(nullptr, 0);
}

}  // namespace

TEST_F(BatchTest, EverySourceGatherIsPickedIntoThePickDataSet) {
  // A failed assertion in the helper would only leave the helper; this wrapper stops the test too.
  ASSERT_NO_FATAL_FAILURE(ListRefractionLine(File("refraction")));
  CPickDataSet picks;
  std::vector<float> times(64);
  std::vector<std::int32_t> flags(64);
  CTraceStore& s = g_TraceStore;
  // The 5.0f is added to each picked time, which is why the expected times below are 5 ms later
  // than the arrivals.
  EXPECT_EQ(AutoPickAllSources(g_FileList, picks, s.ppData, s.pHeaders, 5.0f, times.data(), flags.data(),
                               CAutoPickParams()),
            1);
  ASSERT_EQ(picks.ShotCount(), 3);
  for (int k = 0; k < 3; ++k) {
    const CShotPicks& shot = picks.shots[static_cast<std::size_t>(k)];
    EXPECT_FLOAT_EQ(shot.fSource, 6.0f * k);
    ASSERT_EQ(shot.fTime.size(), 12u) << k;
    for (std::size_t t = 0; t < 12; ++t) {
      // The arrival is worked out from the receiver stored with the pick, so the order of the
      // receivers does not matter. At 2 m from the source it is 40 + 4 * 2 = 48 ms, and a pick
      // from 49 to 57 passes.
      const float arrival = 40.0f + 4.0f * std::fabs(shot.fReceiver[t] - shot.fSource);
      EXPECT_NEAR(shot.fTime[t], arrival + 5.0f, 4.0f) << k << " " << t;
    }
  }
}

namespace {

class GroupPickingViewTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    OpenView(64, 4096);
    filelist_test::ResetGroup(g_FileList);
  }
  void TearDown() override {
    // The file group is a global that outlives the view, so it is emptied for the next test before
    // the view goes.
    filelist_test::ResetGroup(g_FileList);
    DestroyView();
  }
};

}  // namespace

TEST_F(GroupPickingViewTest, EverySourceIsPickedWithProgressAndCancelChangesNothing) {
  Load(5, 100, 1000.0f, [](int i, int j) { return static_cast<float>(100 * i + j); });
  // The picks 7 to 11 belong to the traces in memory and must survive a cancelled run.
  for (int i = 0; i < 5; ++i) parameter.pf_pick[i] = 7.0f + i;
  ASSERT_NO_FATAL_FAILURE(ListRefractionLine(File("refraction")));
  ASSERT_TRUE(Enabled(ID_GROUP_PICK_FIRST_ARRIVALS));
  // A shot picked before, elsewhere on the line.
  CHeader receiver;
  receiver.i_receiver = 300;
  // The source at 100 m is none of the line's 0, 6 and 12 m, so this shot stays a separate one
  // when the line is picked.
  receiver.i_source = 10000;
  float time = 12.5f;
  std::int32_t flag = 2;
  g_PickDataSet.MergePicks(&receiver, 1, &time, &flag, 0);
  // Taken after all the preparations, so that any difference later comes from the cancelled
  // command.
  const testsupport::StoreState before = testsupport::StoreState::Take();
  const std::vector<float> picksBefore(parameter.pf_pick, parameter.pf_pick + 5);
  const int mode = g_nMouseMode;

  testsupport::CancellingUi cancelling;
  // SetUi returns the interface in use until now, which is put back right after the command so
  // that the second run is not cancelled.
  platform::Ui* previous = platform::SetUi(&cancelling);
  Run(ID_GROUP_PICK_FIRST_ARRIVALS);
  platform::SetUi(previous);
  EXPECT_TRUE(testsupport::StoreState::Take() == before);
  EXPECT_EQ(std::vector<float>(parameter.pf_pick, parameter.pf_pick + 5), picksBefore);
  EXPECT_EQ(g_nMouseMode, mode);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1) << "the gathers picked before Cancel are taken out again";
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fTime[0], 12.5f);

  Run(ID_GROUP_PICK_FIRST_ARRIVALS);
  // The shot picked before and the three of the line.
  EXPECT_EQ(g_PickDataSet.ShotCount(), 4);
  // The whole run costs a single undo step, however many gathers it goes through.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
  // The current gather is shown with its picks.
  ASSERT_EQ(Count(), 12);
  // Headers hold centimetres, while the slope of 4 ms is per metre. No 5 ms are added to the
  // expected times here, unlike in the test of AutoPickAllSources.
  const float source = H(0).i_source / 100.0f;
  for (int t = 0; t < 12; ++t)
    EXPECT_NEAR(parameter.pf_pick[t], 40.0f + 4.0f * std::fabs(H(t).i_receiver / 100.0f - source), 4.0f) << t;
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 5);
  // Trace 1, sample 3 of the first record is 100 * 1 + 3 = 103, so the samples came back along
  // with the count.
  EXPECT_EQ(S(1, 3), 103.0f);
}
