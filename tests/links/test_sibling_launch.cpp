// Starting the sibling programs through the fake sibling: where the program
// is looked for, the argument vector, the blocks it reads, the locate loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/test_view_env.h"
#include "links/links_command_ids.h"
#include "links/lumisk_link.h"
#include "processing/processing_command_ids.h"
#include "app/command_ids.h"
#include "links/sibling_launch.h"
#include "links_test_env.h"
#include "platform/paths.h"
#include "platform/ipc/shared_memory.h"

namespace {

using namespace linkstest;
namespace fs = std::filesystem;

// Starts a fake sibling in place of the real programs and checks what it was given: argument
// words, working folder and shared block. The fake runs as its own process and reports through the
// log named in the environment, so a test waits for that log before comparing anything. SetUp
// names the log, clears the variables that ask for block or file copies, and moves to an empty
// work folder. Tests on a missing program queue the user's answer to the file dialog first.
class SiblingTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    UsePrivateBlockNames();
    RemoveBlocks({"MyData"});
    viewtest::ViewTest::SetUp();
    log = File("sibling.log");
    setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
    unsetenv("MARLOCK_FAKE_SIBLING_BLOCKS");
    unsetenv("MARLOCK_FAKE_SIBLING_FILES");
    work = File("work");
    platform::MakeFolders(work);
    platform::SetCurrentFolder(work);
  }
  void TearDown() override {
    viewtest::ViewTest::TearDown();
    RemoveBlocks({"MyData"});
  }
  std::string log, work;
};

TEST_F(SiblingTest, GraphViewerGetsArgumentVectorAndBlock) {
  setenv("MARLOCK_FAKE_SIBLING_BLOCKS", "MyData", 1);
  ASSERT_NE(g_pLumiskLink, nullptr);
  g_pLumiskLink->m_csPath = Tool("fake_sibling");
  float x[2] = {10.0f, 20.0f}, y[2] = {0.5f, -0.5f};
  // The block is filled before the launch, because the viewer finds its data there when it starts.
  ASSERT_TRUE(g_pLumiskLink->PutCurve1024(2, x, y, "Frequency (Hz)", "Phase difference"));
  ASSERT_TRUE(g_pLumiskLink->Launch("PhaseDifference", "1024"));
  std::string record = WaitForFile(log);
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(RecordedArgs(record), (std::vector<std::string>{"-Marlock95", "-PhaseDifference", "-1024"}));
  EXPECT_NE(record.find("cwd " + work), std::string::npos) << record;
  EXPECT_NE(record.find("block MyData 205152"), std::string::npos) << record;
  std::string seen = testsupport::ReadFileBytes(log + ".MyData.bin");
  ASSERT_EQ(seen.size(), 205152u);
  std::int32_t n;
  std::memcpy(&n, seen.data(), 4);
  EXPECT_EQ(n, 2);
  float x1;
  // Offset 8 is the second x: 4 bytes of count plus one float.
  std::memcpy(&x1, seen.data() + 8, 4);
  EXPECT_EQ(x1, 20.0f);
  EXPECT_STREQ(seen.data() + 8276, "Phase difference");
  EXPECT_TRUE(ui().messages.empty());
}

// The spectra of three components: traces whose codes are not 1, 2 and 3
// get them after an undo snapshot, and only when the viewer starts.
TEST_F(SiblingTest, ThreeComponentSpectraNumberTheComponentsOnlyWhenTheViewerStarts) {
  Load(3, 256, 1000.0f, [](int i, int j) { return std::sin(0.1f * (i + 1) * j); });
  // The same code 7 on all three traces is none of 1, 2 or 3, so the command has to number them
  // itself.
  for (int i = 0; i < 3; ++i) g_TraceStore.pHeaders[i].i_component = 7;
  // The viewer cannot be started and the user does not locate it.
  g_pLumiskLink->m_csPath = "/nonexistent/Lumisk.exe";
  ui().QueueCancelFile();
  // The command counts as run even though no viewer started, yet the codes stay at 7 and no undo
  // snapshot is taken.
  ASSERT_TRUE(Run(ID_SHOW_AMPLITUDE_SPECTRA_3C));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(H(i).i_component, 7) << i;
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  // It starts: the components are numbered, and Undo gives the codes back.
  g_pLumiskLink->m_csPath = Tool("fake_sibling");
  ASSERT_TRUE(Run(ID_SHOW_AMPLITUDE_SPECTRA_3C));
  EXPECT_EQ(RecordedArgs(WaitForFile(log)),
            (std::vector<std::string>{"-Marlock95", "-StrongGroundMotionThreeComponent", "-8192ThreeComponents"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(H(i).i_component, i + 1) << i;
  ASSERT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // The snapshot was taken before numbering, so one Undo brings the 7s back.
  Run(ID_EDIT_UNDO_TRACES);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(H(i).i_component, 7) << i;
}

// Three ways of starting a program are compared by the words that arrive, each with a leading
// dash. The second goes through the menu command, so its bool result is turned into 1 or 0 like
// the others.
TEST_F(SiblingTest, TwoDimensionalDisplayAndTraveltimeProgramWords) {
  struct Case {
    std::function<int()> launch;
    std::vector<std::string> args;
  } cases[] = {
      {[this] { return view->LaunchGastrel("FK2D"); }, {"-Marlock95", "-FK2D"}},
      {[this] { return Run(ID_SHOW_TRAVELTIME_CURVE) ? 1 : 0; }, {"-Marlock95", "-MANUAL"}},
      // A folder with blanks stays one argument.
      {[this] { return view->LaunchDremlin(work + "/My Survey"); }, {"-Marlock95", "-" + work + "/My Survey"}},
  };
  view->m_csGastrelPath = Tool("fake_sibling");
  view->m_csDremlinPath = Tool("fake_sibling");
  for (auto& c : cases) {
    // The old log is removed first, otherwise WaitForFile would return the record of the previous
    // case.
    std::remove(log.c_str());
    ASSERT_EQ(c.launch(), 1);
    EXPECT_EQ(RecordedArgs(WaitForFile(log)), c.args);
  }
  std::string folder;
  // Launching also leaves the current folder in the family settings, where the sibling programs
  // can read it.
  ASSERT_TRUE(GetFamilyString("CurrentFolderPath", folder));
  EXPECT_EQ(folder, work);
}

TEST_F(SiblingTest, NeverLooksInTheCurrentFolder) {
  // A program of the right name in the current folder is not taken.
  fs::copy_file(Tool("fake_sibling"), work + "/Lumisk.exe");
  fs::copy_file(Tool("fake_sibling"), work + "/Lumisk");
  EXPECT_EQ(FindSiblingProgram("", LumiskProgram()), "");
  EXPECT_EQ(FindSiblingProgram("Lumisk.exe", LumiskProgram()), "");
  // rfind with position 0 only tests the beginning of the text, so npos means the candidate does
  // not start with the work folder.
  for (const auto& c : SiblingCandidates("Lumisk.exe", LumiskProgram())) EXPECT_EQ(c.rfind(work, 0), std::string::npos) << c;
  // The configured path first, then the program's folder, then the family's
  // default location under the home folder.
  auto candidates = SiblingCandidates("/opt/q/Quintar.exe", QuintarProgram());
  // At least five entries are required before indexes up to 3 are used; the order of the list is
  // the order of the search.
  ASSERT_GE(candidates.size(), 5u);
  EXPECT_EQ(candidates[0], "/opt/q/Quintar.exe");
  EXPECT_EQ(candidates[1], platform::JoinPath(platform::ProgramFolder(), "Quintar.exe"));
  EXPECT_EQ(candidates[3], home.Home() + "/Program Files/Korvane/Quintar.exe");
  platform::MakeFolders(home.Home() + "/Program Files/Korvane");
  // Copied without the .exe ending although the configured name has it, so the search must also
  // try the plain name.
  fs::copy_file(Tool("fake_sibling"), home.Home() + "/Program Files/Korvane/Quintar");
  EXPECT_EQ(FindSiblingProgram("/opt/q/Quintar.exe", QuintarProgram()), home.Home() + "/Program Files/Korvane/Quintar");
}

TEST_F(SiblingTest, CancelledLocateKeepsTheConfiguredPath) {
  std::string path = "/nonexistent/Lumisk.exe";
  ui().QueueCancelFile();
  // The argument text is split at blanks into separate words. The path is passed by reference and
  // changed only when a program starts, so cancelling leaves it alone.
  EXPECT_FALSE(LaunchSibling(path, LumiskProgram(), SiblingArguments(" -Marlock95 -TotalSemblance -1024")));
  EXPECT_EQ(path, "/nonexistent/Lumisk.exe");
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].text, "Can not execute Lumisk. Please set the location of Lumisk.exe");
  ASSERT_EQ(ui().fileDialogs.size(), 1u);
  EXPECT_EQ(ui().fileDialogs[0].initialName, "Lumisk.exe");
}

TEST_F(SiblingTest, LocateLoopRepeatsUntilAProgramStarts) {
  std::string path = "/nonexistent/Gastrel.exe";
  // The first choice does not exist either, so the loop must report it and ask again; the second
  // choice starts.
  ui().QueueFile("/also/missing/Gastrel.exe");
  ui().QueueFile(Tool("fake_sibling"));
  EXPECT_TRUE(LaunchSibling(path, GastrelProgram(), SiblingArguments(" -Marlock95 -WFFT")));
  // One message is for the configured path and one for the first chosen file. Only the path that
  // started is kept, not the failed choice in between.
  EXPECT_EQ(ui().messages.size(), 2u);
  EXPECT_EQ(ui().LastMessage(), "Can not launch Gastrel. ");
  EXPECT_EQ(path, Tool("fake_sibling"));
  EXPECT_EQ(RecordedArgs(WaitForFile(log)), (std::vector<std::string>{"-Marlock95", "-WFFT"}));
}

}  // namespace
