// Start-up, modes, the main frame and shutdown, driven with the scripted Ui.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "acquisition/acquisition.h"
#include "acquisition/controller_link.h"
#include "acquisition/survey_line.h"
#include "assembly/application.h"
#include "app/command_ids.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/message_link.h"
#include "core/settings_section.h"
#include "platform/paths.h"
#include "platform/settings/settings_store.h"
#include "app/view.h"
#include "support/file_lock_holder.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "app_harness.h"
#include "platform/compiler_reports.h"

using namespace platform;

namespace {

MARLOCK_BEGIN_IGNORING_STRING_COPY_REPORTS
void ResetModeGlobals() {
  apptest::ResetProgramGlobals();
  g_hwndController.clear();
  g_bControllerGreeted = 0;
  g_csControllerName.clear();
}
MARLOCK_END_IGNORING_STRING_COPY_REPORTS

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModeGlobals();
    // A small trace store keeps the tests light.
    WriteProfileInt("General", "MAXTRACES", 32);
    WriteProfileInt("General", "MAX_SAMPLE", 2048);
  }
  void TearDown() override {
    app.reset();
    ResetModeGlobals();
  }
  // Not the first start: the language and unit were registered before.
  void RegisterLanguage(int language) {
    SetFamilyInt("LanguageRegister", 1);
    SetFamilyInt("Language", language);
    SetFamilyInt("UnitRegister", 1);
  }
  bool Start(std::vector<std::string> args) {
    app = std::make_unique<CMarlock95App>();
    return app->InitInstance(args);
  }
  FakeFrameHost& Frame() { return *scoped.ui.frameHost; }

  testsupport::TempHome home;
  ScopedScriptedUi scoped;
  std::unique_ptr<CMarlock95App> app;
};

TEST_F(StartupTest, NoCommandLineIsOfficeModeWithPlainBackEnd) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(g_bAcquisitionMode, 0);
  ASSERT_NE(g_pAcquisition, nullptr);
  EXPECT_STREQ(g_pAcquisition->BackEndName(), "CAcquisition");
  EXPECT_EQ(app->m_iTitleKind, 0);
  EXPECT_TRUE(app->m_dlgTitle.HasWindow());
  EXPECT_EQ(Frame().show, ShowState::Minimized);
  EXPECT_EQ(app->Frame()->MenuId(), 128);
  EXPECT_EQ(Frame().panes.size(), 12u);
  EXPECT_EQ(Frame().panes[8].text, "KANA");
}

TEST_F(StartupTest, FirstStartRegistersLanguageAndUnit) {
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(g_iLanguage, 0);
  EXPECT_EQ(g_bHalbrookMode, 1);
  EXPECT_EQ(g_csUnit, "m");
  int v = -1;
  EXPECT_TRUE(GetFamilyInt("LanguageRegister", v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(GetVoskSettingInt("Language", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(GetFamilyInt("UnitRegister", v));
  EXPECT_EQ(v, 1);
  std::string unit;
  CSettingsSection().GetString("UNIT", unit);
  EXPECT_EQ(unit, "m");
  EXPECT_EQ(app->Frame()->MenuId(), 285);  // Halbrook menu on first start
}

struct SwitchCase {
  std::vector<std::string> args;
  int acquisition, kvd, xp, xp24, networked, halbrook, microtremor;
  const char* backEnd;
};

TEST(ModeSwitches, TableOfCommandLines) {
  const SwitchCase cases[] = {
      {{}, 0, 0, 0, 0, 0, 0, 0, "CAcquisition"},
      {{"ONKVDXP24"}, 0, 1, 1, 1, 0, 0, 0, "CAcquisitionXP24"},
      {{"ONKVDXP"}, 0, 1, 1, 0, 0, 0, 0, "CAcquisitionXP"},
      {{"ONKVD"}, 0, 1, 0, 0, 0, 0, 0, "CAcquisition"},
      {{"DataAcquisition", "ONPELLOW"}, 1, 1, 0, 0, 1, 0, 0, "CAcquisitionPellow"},
      {{"-Halbrook"}, 0, 0, 0, 0, 0, 1, 0, "CAcquisition"},
      {{"VOSKSW", "ONKVD"}, 1, 1, 0, 0, 0, 1, 0, "CAcquisition"},
      {{"MTOSKA", "ONKVD"}, 1, 0, 0, 0, 0, 0, 1, "CAcquisition"},
      // Case matters, and switches inside a path do not count.
      {{"dataacquisition"}, 0, 0, 0, 0, 0, 0, 0, "CAcquisition"},
      {{"/data/ONKVDXP24/DataAcquisition.sg2"}, 0, 0, 0, 0, 0, 0, 0, "CAcquisition"},
  };
  for (const auto& c : cases) {
    ResetModeGlobals();
    CMarlock95App::ScanModeSwitches(c.args);
    delete g_pAcquisition;
    g_pAcquisition = nullptr;
    CMarlock95App::CreateAcquisitionBackEnd();
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(g_bAcquisitionMode, c.acquisition) << what;
    EXPECT_EQ(g_bKVDInstrument, c.kvd) << what;
    EXPECT_EQ(g_bKVDXP, c.xp) << what;
    EXPECT_EQ(g_bKVDXP24, c.xp24) << what;
    EXPECT_EQ(g_bNetworkedRecorder, c.networked) << what;
    EXPECT_EQ(g_bHalbrookMode, c.halbrook) << what;
    EXPECT_EQ(g_bMicrotremorMode, c.microtremor) << what;
    EXPECT_STREQ(g_pAcquisition->BackEndName(), c.backEnd) << what;
  }
  delete g_pAcquisition;
  g_pAcquisition = nullptr;
  ResetModeGlobals();
}

TEST_F(StartupTest, PathContainingSwitchWordsOpensAsAFile) {
  RegisterLanguage(0);
  std::string path = home.Path("DataAcquisition/ONKVD.sg2");
  // The file does not exist: the open fails, which ends the start-up.
  EXPECT_FALSE(Start({path}));
  EXPECT_EQ(app->m_strFileToOpen, path);
  EXPECT_EQ(g_bAcquisitionMode, 0);
  EXPECT_EQ(g_bKVDInstrument, 0);
}

// A damaged file named on the command line ends the start-up, as a file the
// program cannot open does, but never without saying why (the other damages
// of these files take the same open: test_bad_values_at_entry.cpp).
TEST_F(StartupTest, ADamagedFileOnTheCommandLineSaysWhyBeforeTheStartEnds) {
  RegisterLanguage(0);
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"zeros.mtn", std::string(2048, '\0'), "only zero bytes"},
      {"short.8hd", std::string(20, '\1'), "fewer than the 32 bytes of a trace header"},
  };
  for (const auto& c : cases) {
    const std::string path = home.Path(c.name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    scoped.ui.messages.clear();
    EXPECT_FALSE(Start({path})) << c.name;
    bool said = false;
    for (const auto& m : scoped.ui.messages) said = said || m.text.find(c.why) != std::string::npos;
    EXPECT_TRUE(said) << c.name << ": " << scoped.ui.LastMessage();
    app.reset();
  }
}

TEST_F(StartupTest, TitleDialogStaysAtLeastTwoSeconds) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  scoped.ui.AdvanceTime(1999);
  EXPECT_TRUE(app->OnIdle(0));
  EXPECT_TRUE(app->m_dlgTitle.HasWindow());
  EXPECT_EQ(Frame().show, ShowState::Minimized);
  scoped.ui.AdvanceTime(1);
  EXPECT_FALSE(app->OnIdle(1));
  EXPECT_FALSE(app->m_dlgTitle.HasWindow());
  EXPECT_EQ(Frame().show, ShowState::Normal);
}

TEST_F(StartupTest, NetworkedAcquisitionShowsItsTitleAndRecorderMenu) {
  RegisterLanguage(0);
  scoped.ui.QueueDialog(252);  // CDlgKVDMenu, OK
  ASSERT_TRUE(Start({"DataAcquisition", "ONPELLOW"}));
  // The back-end asks for the recorder first and makes the data folder.
  ASSERT_FALSE(scoped.ui.messages.empty());
  EXPECT_EQ(scoped.ui.messages.front().text, "Turn on the Tarvex");
  EXPECT_TRUE(platform::FolderExists(home.Path("Data")));
  EXPECT_EQ(app->m_iTitleKind, 2);
  EXPECT_TRUE(app->m_dlgTitlePS.HasWindow());
  ASSERT_FALSE(scoped.ui.shownDialogs.empty());
  EXPECT_EQ(scoped.ui.shownDialogs.front(), 252);
  ASSERT_NE(g_pSurveyLine, nullptr);
  EXPECT_EQ(g_pSurveyLine->m_iType, 1);  // the stored default choice
  EXPECT_EQ(app->Frame()->MenuId(), 297);
  // The full menu in acquisition mode starts with "Data acquisition (&D)".
  ASSERT_FALSE(app->Frame()->Menu().top.empty());
  EXPECT_EQ(app->Frame()->Menu().top.front().text, "Data acquisition (&D)");
}

// The networked back-end reads the machine's language again before it
// asks for the recorder.
TEST_F(StartupTest, NetworkedRecorderAsksForTheRecorderInTheMachinesLanguage) {
  RegisterLanguage(1);
  SetVoskSettingInt("Language", 1);
  scoped.ui.QueueDialog(252);
  ASSERT_TRUE(Start({"DataAcquisition", "ONPELLOW"}));
  ASSERT_FALSE(scoped.ui.messages.empty());
  EXPECT_EQ(scoped.ui.messages.front().text, "Tarvexの電源を入れて下さい");
}

TEST_F(StartupTest, PcMenuChoiceZeroLeavesAcquisitionMode) {
  RegisterLanguage(0);
  DialogResponse r;
  r.templateId = 275;
  r.values[1001] = 1;  // "Working without menu"
  scoped.ui.QueueDialog(r);
  ASSERT_TRUE(Start({"DataAcquisition"}));
  EXPECT_EQ(g_bAcquisitionMode, 0);
  EXPECT_EQ(app->m_iTitleKind, 1);
}

TEST_F(StartupTest, WindowRectangleIsClamped) {
  RegisterLanguage(0);
  WriteProfileInt("General", "WindowX", 500);
  WriteProfileInt("General", "WindowY", -5);
  WriteProfileInt("General", "WindowW", 300);
  WriteProfileInt("General", "WindowH", 5000);
  ASSERT_TRUE(Start({}));
  Rect r = Frame().rect;
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.Width(), 768);
  EXPECT_EQ(r.Height(), 2000);
}

TEST_F(StartupTest, JapaneseKeepsTemplateMenuAndToolbar) {
  RegisterLanguage(1);
  WriteProfileInt("General", "COMPLETEMENU2010", 1);
  ASSERT_TRUE(Start({"Halbrook"}));
  EXPECT_EQ(g_iLanguage, 1);
  EXPECT_EQ(app->Frame()->MenuId(), 128);
  EXPECT_EQ(app->Frame()->ToolbarId(), 128);
  EXPECT_EQ(app->Frame()->Menu().top.front().text, "ファイル(&F)");
}

TEST_F(StartupTest, CompleteMenuListsAtMostSixModules) {
  RegisterLanguage(0);
  WriteProfileInt("General", "COMPLETEMENU2010", 1);
  WriteProfileInt("general", "NModule", 9);
  WriteProfileString("general", "Module1", "my filter");
  ASSERT_TRUE(Start({}));
  const auto& menu = app->Frame()->Menu();
  EXPECT_EQ(menu.top.front().text, "File (&F)");
  const MenuItem* module = nullptr;
  for (const auto& m : menu.top)
    if (m.text == "Module") module = &m;
  ASSERT_NE(module, nullptr);
  std::vector<MenuItem> modules;
  for (const auto& item : module->items)
    if (item.id >= ID_MODULE_FIRST && item.id <= ID_MODULE_LAST) modules.push_back(item);
  ASSERT_EQ(modules.size(), 6u);
  EXPECT_EQ(modules[0].text, "module 0");
  EXPECT_EQ(modules[1].text, "my filter");
  EXPECT_EQ(modules[5].id, ID_MODULE_LAST);
}

TEST_F(StartupTest, ExitAsksAndCancelKeepsRunning) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  scoped.ui.QueueAnswer(IDCANCEL);
  app->OnCommand(ID_APP_EXIT);
  ASSERT_FALSE(scoped.ui.messages.empty());
  EXPECT_EQ(scoped.ui.LastMessage(), "Are you sure you want to exit?");
  EXPECT_FALSE(Frame().destroyed);
  scoped.ui.QueueAnswer(IDOK);
  app->OnCommand(ID_APP_EXIT);
  EXPECT_TRUE(Frame().destroyed);
  EXPECT_TRUE(scoped.ui.m_quit);
}

// File > Exit while another program keeps the profile locked: the
// settings of the end are written while the window is still there, so the
// question about them (Retry tries again, Cancel gives them up) stands over
// the window; after Cancel the end asks nothing more.
TEST_F(StartupTest, ExitWhileTheSettingsFileIsLockedAsksOverTheWindow) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  const std::string profile = home.ProfileFile();
  const pid_t holder = testsupport::HoldFileLock(profile, -1);
  ASSERT_GT(holder, 0);
  std::vector<bool> overTheWindow;
  scoped.ui.onMessage = [&](const ShownMessage&) { overTheWindow.push_back(!Frame().destroyed); };
  const std::size_t before = scoped.ui.messages.size();
  scoped.ui.QueueAnswer(IDOK);      // Are you sure you want to exit?
  scoped.ui.QueueAnswer(IDRETRY);   // still locked: asked again
  scoped.ui.QueueAnswer(IDCANCEL);  // given up
  app->OnCommand(ID_APP_EXIT);
  EXPECT_TRUE(Frame().destroyed);
  ASSERT_EQ(scoped.ui.messages.size(), before + 3);
  EXPECT_EQ(scoped.ui.messages[before].text, "Are you sure you want to exit?");
  for (std::size_t k = before + 1; k < before + 3; ++k) {
    EXPECT_NE(scoped.ui.messages[k].text.find(profile + ": another program keeps the file locked"), std::string::npos)
        << scoped.ui.messages[k].text;
    EXPECT_EQ(scoped.ui.messages[k].style & 0xF, static_cast<unsigned>(MB_RETRYCANCEL));
  }
  EXPECT_EQ(overTheWindow, std::vector<bool>(3, true));
  app->ExitInstance();
  EXPECT_EQ(scoped.ui.messages.size(), before + 3) << scoped.ui.LastMessage();
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

TEST_F(StartupTest, ExitFromControllerAsksNothing) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  std::size_t before = scoped.ui.messages.size();
  app->View()->OnCopyData("ExitMarlock");
  EXPECT_EQ(scoped.ui.messages.size(), before);
  EXPECT_TRUE(Frame().destroyed);
}

TEST_F(StartupTest, SettingsWrittenBackAtExit) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  Frame().rect = Rect{20, 30, 20 + 900, 30 + 600};
  app->ExitInstance();
  EXPECT_EQ(GetProfileInt("General", "WindowX", 0), 20);
  EXPECT_EQ(GetProfileInt("General", "WindowW", 0), 900);
  EXPECT_EQ(GetProfileInt("General", "WindowH", 0), 600);
}

// An exit writes every settings file it changes once: one rewrite (and one
// sync) of the profile for all its values, also on a fresh profile, at the
// close (File > Exit) and at the end of the program together.
TEST_F(StartupTest, AnExitRewritesEachSettingsFileOnce) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  const std::string profile = home.ProfileFile();
  std::filesystem::remove(profile);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, std::filesystem::path(profile).parent_path().c_str(), IN_MOVED_TO), 0);
  scoped.ui.QueueAnswer(IDOK);  // Are you sure you want to exit?
  app->OnCommand(ID_APP_EXIT);
  ASSERT_TRUE(Frame().destroyed);
  app->ExitInstance();
  int rewrites = 0;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      if (e->len && std::string(e->name) == "General.ini") ++rewrites;
      p += sizeof(inotify_event) + e->len;
    }
  close(watch);
  EXPECT_EQ(rewrites, 1) << profile;
  EXPECT_GT(GetProfileInt("General", "WindowW", 0), 0);
}

TEST_F(StartupTest, AMaximisedWindowStartsMaximisedAtItsNormalPlace) {
  RegisterLanguage(0);
  scoped.ui.workArea = Rect{0, 0, 1366, 768};
  ASSERT_TRUE(Start({}));
  scoped.ui.AdvanceTime(2000);
  app->OnIdle(0);
  EXPECT_EQ(Frame().show, ShowState::Normal);
  // The user moves the window partly off the screen, maximises it (its frame
  // then reaches past the screen's edges) and ends the program.
  Frame().normalRect = Rect{1000, 40, 1000 + 900, 40 + 600};
  Frame().rect = Rect{-1, -1, 1367, 773};
  Frame().show = ShowState::Maximized;
  app->ExitInstance();
  EXPECT_EQ(GetProfileInt("General", "WindowX", 0), 1366 - 900);
  EXPECT_EQ(GetProfileInt("General", "WindowY", 0), 40);
  EXPECT_EQ(GetProfileInt("General", "WindowW", 0), 900);
  EXPECT_EQ(GetProfileInt("General", "WindowH", 0), 600);
  EXPECT_EQ(GetProfileInt("General", "bWindowMaximized", 0), 1);
  // The next start places the window there and shows it maximised when the
  // title goes.
  app.reset();
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(Frame().rect, (Rect{200, 40, 200 + 900, 40 + 600}));  // the start-up's clamp
  scoped.ui.AdvanceTime(2000);
  app->OnIdle(0);
  EXPECT_EQ(Frame().show, ShowState::Maximized);
  // Ended as a normal window, it starts as one.
  Frame().show = ShowState::Normal;
  Frame().rect = Rect{10, 20, 10 + 800, 20 + 560};
  app->ExitInstance();
  EXPECT_EQ(GetProfileInt("General", "bWindowMaximized", 1), 0);
  EXPECT_EQ(GetProfileInt("General", "WindowX", 0), 10);
}

TEST_F(StartupTest, ControllerGreetingOverTheBus) {
  RegisterLanguage(0);
  ASSERT_TRUE(Start({}));
  ASSERT_NE(g_pMessageBus, nullptr);
  auto controller = MessageBus::Open("Pellow");
  ASSERT_TRUE(controller);
  std::vector<BusMessage> received;
  controller->SetHandler([&](const BusMessage& m) {
    received.push_back(m);
    return 0;
  });

  // The controller introduces itself with its endpoint; it runs on its own
  // thread while the program's endpoint is served by the Ui's event loop.
  auto greet = [&](MessageBus& from, std::int64_t* result) {
    BusMessage hello;
    hello.kind = MessageKind::Registered;
    hello.name = "COMUNICATION";
    hello.wParam = 0;
    hello.bytes = from.Id();
    std::atomic<bool> done{false};
    bool sent = false;
    std::thread t([&] {
      sent = from.Send(g_pMessageBus->Id(), hello, result, 5000);
      for (int i = 0; i < 10; ++i) from.Poll(20);
      done = true;
    });
    while (!done) {
      scoped.ui.PollDescriptors();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    t.join();
    return sent;
  };
  std::int64_t result = -1;
  ASSERT_TRUE(greet(*controller, &result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_hwndController, controller->Id());
  EXPECT_EQ(g_bControllerGreeted, 1);
  bool gotBroadcast = false, gotHello = false;
  for (const auto& m : received) {
    if (m.kind == MessageKind::Registered && m.name == "COMUNICATION") gotBroadcast = true;
    if (m.kind == MessageKind::CopyData && m.bytes == "HelloFromKorvane") gotHello = true;
  }
  EXPECT_TRUE(gotBroadcast);
  EXPECT_TRUE(gotHello);

  // A second greeting does not replace the controller.
  auto other = MessageBus::Open("Other");
  ASSERT_TRUE(other);
  ASSERT_TRUE(greet(*other, nullptr));
  EXPECT_EQ(g_hwndController, controller->Id());
}

}  // namespace
