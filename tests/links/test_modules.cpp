// External modules: the exchange files round trip through a module run in
// a folder of its own; malformed output is refused and memory kept;
// registration and deletion keep slots, count and menu in step.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/test_view_env.h"
#include "links/external_modules.h"
#include "links/links_command_ids.h"
#include "links_test_env.h"
#include "platform/paths.h"

namespace {

using namespace linkstest;
namespace fs = std::filesystem;

// Runs the fake module on a small record and checks what comes back in traces, headers, messages
// and the temporary folder. The first fixture fills the store and steers the child process through
// environment variables, which it inherits; a run is either taken over whole or refused with the
// store as it was. The second fixture attaches a main frame to a fake host and follows registered
// modules through the count, the menu and the profile.
class ModuleTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    linkstest::UsePrivateBlockNames();
    viewtest::ViewTest::SetUp();
    temp = File("tmp");
    platform::MakeFolders(temp);
    // The run folder is made under TMPDIR, so an empty folder of the test's own lets TempEmpty see
    // anything a run leaves behind.
    setenv("TMPDIR", temp.c_str(), 1);
    moduleLog = File("module.log");
    setenv("MARLOCK_FAKE_MODULE_LOG", moduleLog.c_str(), 1);
    // Three traces of four samples at 0.5 ms.
    parameter.i_number_of_traces = 3;
    parameter.i_max_samples = 4;
    parameter.f_sampling_ms = 0.5f;
    for (int i = 0; i < 3; ++i) {
      CHeader& h = g_TraceStore.pHeaders[i];
      h.i_channel = i + 1;
      h.i_receiver = 100 * i;
      h.f_receiver = static_cast<float>(h.i_receiver);
      h.i_source = -100;
      h.i_component = 1;
      // The header gives the interval in microseconds: 500 is the 0.5 ms set in parameter above.
      h.f_sampling = 500.0f;
      h.i_samples = 4;
      // Each value tells its place: trace i, sample j holds 10 * i + j - 1.5, so S(2, 3) is 20 + 3
      // - 1.5 = 21.5, the largest of the record.
      for (int j = 0; j < 4; ++j) g_TraceStore.ppData[i][j] = static_cast<float>(i * 10 + j) - 1.5f;
    }
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    viewtest::ViewTest::TearDown();
  }
  int RunModule(const char* mode) {
    setenv("MARLOCK_FAKE_MODULE_MODE", mode, 1);
    // Through the leave step, as the module commands run it.
    int result = 0;
    // The result is passed out through the capture; it stays 0 if the leave step does not run the
    // callback.
    view->ReplaceRecordShown([&] { result = view->RunExternalModule(Tool("fake_module")); });
    return result;
  }
  bool TempEmpty() const { return fs::is_empty(temp); }

  std::string temp, moduleLog;
};

TEST_F(ModuleTest, ExchangeFilesRoundTrip) {
  std::vector<float*> rows = {g_TraceStore.ppData[0], g_TraceStore.ppData[1], g_TraceStore.ppData[2]};
  std::string error;
  ASSERT_TRUE(WriteModuleExchangeFiles(temp, 3, 4, 0.5f, g_TraceStore.pHeaders, rows.data(), &error)) << error;
  // The 59 characters are the count line (15), the whole line of the first trace (37) and the
  // first 7 of the second trace's line.
  EXPECT_EQ(testsupport::ReadFileBytes(temp + "/tmp_header.txt").substr(0, 59),
            " 3 4 0.500000 \n 1 0 -100 0 1 0.000000 500.000000 4 \n 2 100 ");
  EXPECT_EQ(testsupport::ReadFileBytes(temp + "/tmp.txt").substr(0, 24), " -1.500000 \n -0.500000 \n");
  CModuleExchange back;
  ASSERT_TRUE(ReadModuleExchangeFiles(temp, 64, 1024, back, &error)) << error;
  EXPECT_EQ(back.nTraces, 3);
  EXPECT_EQ(back.nSamples, 4);
  EXPECT_EQ(back.headers[2].i_receiver, 200);
  EXPECT_EQ(back.headers[2].f_receiver, 200.0f);
  // The samples come back in one flat array, trace after trace: index 11 is 2 * 4 + 3, the last
  // sample of the last trace.
  EXPECT_EQ(back.samples[11], 21.5f);
}

TEST_F(ModuleTest, MalformedExchangeFilesAreRefused) {
  struct Case {
    const char* name;
    std::string header, data;
  } cases[] = {
      {"more traces than the store holds", " 65 4 0.5 \n", " 1 \n"},
      {"more samples than the store holds", " 1 2000 0.5 \n 1 0 0 0 1 0 500 4 \n", " 1 \n"},
      {"data too short for the counts", " 2 4 0.5 \n 1 0 0 0 1 0 500 4 \n 2 0 0 0 1 0 500 4 \n", " 1 \n 2 \n"},
      {"missing header", " 2 1 0.5 \n 1 0 0 0 1 0 500 1 \n", " 1 \n 2 \n"},
      {"trace claims too many samples", " 1 2 0.5 \n 1 0 0 0 1 0 500 9 \n", " 1 \n 2 \n"},
      {"zero interval", " 1 1 0 \n 1 0 0 0 1 0 500 1 \n", " 1 \n"},
      {"not numbers", " x y z \n", ""},
      {"sample text broken", " 1 3 0.5 \n 1 0 0 0 1 0 500 3 \n", " 1 \n abc \n 3 \n"},
  };
  for (const Case& c : cases) {
    testsupport::WriteFileBytes(temp + "/tmp_header.txt", c.header);
    testsupport::WriteFileBytes(temp + "/tmp.txt", c.data);
    CModuleExchange back;
    std::string error;
    // The limits passed are 64 traces and 1024 samples, so a count of 65 is just one too many. In
    // the short data case 2 traces of 4 samples need 8 values and the file has 2.
    EXPECT_FALSE(ReadModuleExchangeFiles(temp, 64, 1024, back, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST_F(ModuleTest, ModuleRunsInItsOwnFolderAndChangesTheTraces) {
  ASSERT_EQ(RunModule("double"), 1);
  std::string log = testsupport::ReadFileBytes(moduleLog);
  EXPECT_NE(log.find("cwd " + temp + "/marlock-module-"), std::string::npos) << log;
  EXPECT_NE(log.find("arg 1 3\narg 2 4\narg 3 0.500000\n"), std::string::npos) << log;
  EXPECT_EQ(S(2, 3), 2.0f * 21.5f);
  // This receiver was 100 before the run, so the header file is read back as well as the samples.
  EXPECT_EQ(H(1).i_receiver, 200);
  EXPECT_EQ(H(1).f_receiver, 200.0f);
  // The maximum is taken from the new samples: 2 * 21.5 = 43.
  EXPECT_FLOAT_EQ(parameter.f_max_amplitude, 43.0f);
  // The receiver range runs over the trace numbers 1 to 3 here, not over the receiver positions in
  // the headers.
  EXPECT_EQ(parameter.f_first_receiver, 1.0f);
  EXPECT_EQ(parameter.f_last_receiver, 3.0f);
  // The end time is 4 samples * 0.5 ms = 2 ms, one interval past the last sample at 1.5 ms.
  EXPECT_EQ(parameter.f_time_end, 2.0f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_EQ(g_nLoadCount, 1);
  EXPECT_EQ(ui().LastMessage(), "0.000000 2.000000");
  EXPECT_TRUE(TempEmpty());  // exchange files and folder gone
}

TEST_F(ModuleTest, UnchangedFilesGiveTheSameTraces) {
  ASSERT_EQ(RunModule("identity"), 1);
  EXPECT_EQ(S(1, 2), 10.5f);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(ui().LastMessage(), "0.000000 2.000000");
}

TEST_F(ModuleTest, MalformedModuleOutputLeavesMemoryAsItWas) {
  for (const char* mode : {"oversized", "short"}) {
    // Without clearing, the message of the first mode would satisfy the check for the second.
    ui().messages.clear();
    EXPECT_EQ(RunModule(mode), 0) << mode;
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(S(2, 3), 21.5f);
    // A refused run must not leave an undo step, as there is no change to take back.
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
    EXPECT_TRUE(MessageShown("can not be read")) << mode;
    EXPECT_TRUE(TempEmpty()) << mode;
  }
}

// A module that fails (non-zero exit) or gives samples that are not numbers
// leaves the traces as they were, and says why.
TEST_F(ModuleTest, FailedOrNonFiniteModuleOutputIsRefusedWithAMessage) {
  struct Case {
    const char* mode;
    const char* message;
  } cases[] = {{"fail", "exit code 3"}, {"nan", "Line 7 of tmp.txt: \"nan\" is not a number a float holds."}};
  for (const Case& c : cases) {
    ui().messages.clear();
    EXPECT_EQ(RunModule(c.mode), 0) << c.mode;
    EXPECT_EQ(S(2, 3), 21.5f) << c.mode;
    EXPECT_EQ(S(1, 2), 10.5f) << c.mode;
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0) << c.mode;
    EXPECT_TRUE(MessageShown(c.message)) << c.mode << ": " << ui().LastMessage();
    EXPECT_TRUE(TempEmpty()) << c.mode;
  }
  // In the exchange files themselves: non-finite header values too.
  testsupport::WriteFileBytes(temp + "/tmp_header.txt", " 1 1 0.5 \n 1 0 0 0 1 inf 500 1 \n");
  // The data file is good, one sample for a count of one, so the refusal has to come from the
  // "inf" in the header.
  testsupport::WriteFileBytes(temp + "/tmp.txt", " 1 \n");
  CModuleExchange back;
  std::string error;
  EXPECT_FALSE(ReadModuleExchangeFiles(temp, 64, 1024, back, &error));
  EXPECT_NE(error.find("not a number"), std::string::npos) << error;
}

TEST_F(ModuleTest, FineSamplingSetsThePlotScales) {
  struct Case {
    float dt;
    // The limit lies between the two intervals: 0.01 ms sets both scales anew, 0.02 ms leaves them
    // alone.
    bool changed;
  } cases[] = {{0.01f, true}, {0.02f, false}};
  for (const Case& c : cases) {
    parameter.f_sampling_ms = c.dt;
    // Both scales are reset for each case, since the first one leaves 100 and 50 behind.
    parameter.plotscale = 20.0f;
    parameter.hscale = 1.0f;
    ASSERT_EQ(RunModule("identity"), 1);
    EXPECT_EQ(parameter.plotscale, c.changed ? 100.0f : 20.0f) << c.dt;
    EXPECT_EQ(parameter.hscale, c.changed ? 50.0f : 1.0f) << c.dt;
  }
}

// A user who cancels the wait after a few passes of the message loop.
class CancellingUi : public platform::ScriptedUi {
 public:
  void PumpMessages() override {
    // The equality presses Cancel on one pass only. The loop walks a copy of the list, because a
    // dialog that closes may drop out of modeless meanwhile.
    if (++passes == 3)
      for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless)) d->PressButton(platform::IDCANCEL);
  }
  int passes = 0;
};

TEST_F(ModuleTest, CancelStopsTheModuleAndKeepsTheTraces) {
  CancellingUi cancelling;
  platform::Ui* previous = platform::SetUi(&cancelling);
  // This mode keeps the module running, so that the cancel on the third pass still finds it at
  // work.
  setenv("MARLOCK_FAKE_MODULE_MODE", "sleep", 1);
  int result = view->RunExternalModule(Tool("fake_module"));
  // The earlier UI goes back before the checks: a failed ASSERT or a later call must not meet a
  // pointer to the local one.
  platform::SetUi(previous);
  EXPECT_EQ(result, 0);
  EXPECT_GE(cancelling.passes, 3);
  EXPECT_EQ(cancelling.LastMessage(), "The module was cancelled. The traces are unchanged.");
  EXPECT_EQ(S(2, 3), 21.5f);
  EXPECT_TRUE(TempEmpty());
}

class ModuleMenuTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    linkstest::UsePrivateBlockNames();
    // The flag is global, so it is set before the frame builds its menu and cleared again in
    // TearDown.
    g_bCompleteMenu = 1;
    viewtest::ViewTest::SetUp();
    frame = std::make_unique<CMainFrame>(nullptr);
    frame->AttachHost(&host);
    ASSERT_EQ(frame->OnCreate(), 0);
    view->SetFrame(frame.get());
  }
  void TearDown() override {
    g_bCompleteMenu = 0;
    // The view lets go of the frame here, while the frame still exists; the fixture destroys it
    // only after TearDown.
    view->SetFrame(nullptr);
    viewtest::ViewTest::TearDown();
  }
  // Texts of the registered modules in the menu, in order.
  std::vector<std::string> ModuleItems() {
    std::vector<std::string> texts;
    // FindPopupOf points into this copy, which therefore has to live as long as the loop below.
    platform::MenuResource menu = host.menu;
    platform::MenuItem* module = menu.FindPopupOf(ID_EXECUTABLE_MODULE);
    // A marker entry keeps a missing menu from passing for one without modules, which gives an
    // empty list.
    if (!module) return {{"<no Module menu>"}};
    for (const auto& item : module->items)
      if (item.id >= ID_MODULE_FIRST && item.id <= ID_MODULE_LAST) texts.push_back(item.text);
    return texts;
  }
  platform::FakeFrameHost host;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ModuleMenuTest, RegisterUpToSixThenDeleteTheLast) {
  ASSERT_EQ(view->m_Modules.nModule, 0);
  for (int i = 0; i < 6; ++i) {
    // The path is queued first, as the answer to the file dialog the command opens.
    ui().QueueFile(platform::Format("/opt/modules/m%d", i));
    Run(ID_MODULE_REGISTRATION);
  }
  EXPECT_EQ(view->m_Modules.nModule, 6);
  EXPECT_EQ(ModuleItems().size(), 6u);
  EXPECT_EQ(ModuleItems()[5], "/opt/modules/m5");
  // A seventh is refused without a file dialog.
  const std::size_t dialogs = ui().fileDialogs.size();
  Run(ID_MODULE_REGISTRATION);
  EXPECT_EQ(ui().LastMessage(), "No more module can be registered !");
  EXPECT_EQ(ui().fileDialogs.size(), dialogs);
  EXPECT_EQ(view->m_Modules.nModule, 6);
  // Delete module removes the module it names in the menu: the last one.
  Run(ID_DELETE_MODULE);
  EXPECT_EQ(view->m_Modules.nModule, 5);
  EXPECT_EQ(ModuleItems(), (std::vector<std::string>{"/opt/modules/m0", "/opt/modules/m1", "/opt/modules/m2",
                                                     "/opt/modules/m3", "/opt/modules/m4"}));
  EXPECT_EQ(GetProfileInt("General", "NModule", -1), 5);
  // The profile slots count from 0, so Module4 is the fifth and last module left.
  EXPECT_EQ(GetProfileString("General", "Module4", ""), "/opt/modules/m4");
  EXPECT_FALSE(Enabled(ID_MODULE_FIRST + 5));
  EXPECT_TRUE(Enabled(ID_MODULE_FIRST + 4));
  // The items follow the module commands in the Module menu.
  platform::MenuResource menu = host.menu;
  platform::MenuItem* module = menu.FindPopupOf(ID_EXECUTABLE_MODULE);
  ASSERT_NE(module, nullptr);
  ASSERT_GE(module->items.size(), 6u);
  // Index 5 means that five entries of the menu come before the first registered module.
  EXPECT_EQ(module->items[5].id, ID_MODULE_FIRST);
  // Five more deletions take the count from 5 to 0, where the delete command turns itself off.
  for (int i = 0; i < 5; ++i) Run(ID_DELETE_MODULE);
  EXPECT_EQ(view->m_Modules.nModule, 0);
  EXPECT_TRUE(ModuleItems().empty());
  EXPECT_FALSE(Enabled(ID_DELETE_MODULE));
}

}  // namespace
