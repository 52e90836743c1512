// What a crew recorded and has not saved (a stack of shots, a shot whose save
// failed, a stack whose save failed) meets every boundary that would end it
// with one question: Cancel keeps everything, No discards it and goes on, Yes
// saves it and goes on. Driven by the keys, the key panel, the window and
// the commands, with the simulated recorder and the default settings.
#include <string>
#include <vector>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/keypanel/touch_panel.h"
#include "acquisition/start_menus.h"
#include "acquisition_fixture.h"
#include "app/command_ids.h"
#include "app/document.h"
#include "app/record_install.h"
#include "filelist/commands/filelist_command_ids.h"
#include "assembly/application.h"
#include "core/dialogs/generic_dialogs.h"
#include "platform/text.h"
#include "core/record_facts.h"
#include "platform/files/file.h"
#include "saved_records.h"

namespace acqtest {

namespace unsaved_recording_test {

enum class Held { kStack, kFailedShot, kFailedStack };

const char* NameOf(Held held) {
  switch (held) {
    case Held::kStack: return "a stack";
    case Held::kFailedShot: return "a shot whose save failed";
    default: return "a stack whose save failed";
  }
}

// A boundary as the crew meets it: what is answered before the question
// about the recording, the user's action, what comes after it when the
// boundary is passed, and whether it was.
struct Boundary {
  const char* name;
  std::function<void()> before;
  std::function<void()> act;
  std::function<void()> after;
  std::function<bool()> passed;
};

}  // namespace unsaved_recording_test

class UnsavedRecording : public AcquisitionTest {
 protected:
  using Held = unsaved_recording_test::Held;

  // Two shots stacked in Pre-view; Esc stops and asks "Save to HDD?": No
  // holds the stack, Yes on a full disk holds it unsaved. One shot in stack
  // mode No saved on a full disk.
  void Hold(Held held) {
    if (held == Held::kFailedShot) {
      a().setPRM.stk_flg = kStackNo;
      ShootByEnter();
      FullDisk full(4096);
      Key(VK_RETURN);  // Save to HDD? Yes
      ASSERT_EQ(view->m_bUnsavedRecord, 1);
      return;
    }
    a().setPRM.stk_flg = kStackPreview;
    for (int shot = 0; shot < 2; ++shot) {
      ShootByEnter();
      Key(VK_RETURN);  // Stack ? Yes
      Key(VK_RETURN);  // Continue: armed again
    }
    ASSERT_EQ(a().nStackCount, 2);
    ui().QueueDialog(CDlgMyMessageBox::IDD, held == Held::kStack ? IDCANCEL : IDOK);  // Save to HDD?
    if (held == Held::kStack) {
      Key(VK_ESCAPE);
    } else {
      FullDisk full(4096);
      Key(VK_ESCAPE);
      ASSERT_EQ(view->m_bUnsavedRecord, 1);
    }
    ASSERT_EQ(a().nStackCount, 2);
    ASSERT_EQ(a().bArmed, 0);
  }
  void Keys(std::initializer_list<int> keys) {
    for (int vk : keys) Key(vk);
  }
  void Panel(std::initializer_list<int> buttons) {
    for (int b : buttons) ASSERT_TRUE(view->m_pTouchPanel->PressPanelButton(b));
  }
  std::vector<unsaved_recording_test::Boundary> Boundaries() {
    const std::string line = g_pSurveyLine ? g_pSurveyLine->LineIdText() : std::string();
    auto newLine = [line] { return g_pSurveyLine->LineIdText() != line; };
    auto exited = [this] { return ui().frameHost->destroyed; };
    auto confirm = [this] { ui().QueueAnswer(IDOK); };
    auto menu = [this] { ui().QueueDialog(CDlgKVDMenu::IDD, IDOK); };
    auto ended = std::make_shared<bool>(false);
    // Pre-view and No stacking, radios 1138 and 1139: the one not in use.
    const int mode = g_pAcquisition && a().setPRM.stk_flg == kStackNo ? kStackPreview : kStackNo;
    DialogResponse otherMode;
    otherMode.templateId = CDlgDataAcquisition::IDD;
    otherMode.values[CDlgDataAcquisition::IDC_STACK_FIRST + int{kStackPreview}] = mode == kStackPreview ? 1 : 0;
    otherMode.values[CDlgDataAcquisition::IDC_STACK_FIRST + int{kStackNo}] = mode == kStackNo ? 1 : 0;
    return {
        {"Shift+F1 new line by keys", confirm, [this] { Keys({VK_SHIFT, VK_F1}); }, menu, newLine},
        {"Shift+F1 new line on the panel", confirm,
         [this] { Panel({CDlgTouchPanel::IDC_SHIFT, CDlgTouchPanel::IDC_NOISE}); }, menu, newLine},
        {"Shift+F4 exit by keys", nullptr, [this] { Keys({VK_SHIFT, VK_F4}); }, nullptr, exited},
        {"Shift+F4 exit on the panel", nullptr,
         [this] { Panel({CDlgTouchPanel::IDC_SHIFT, CDlgTouchPanel::IDC_DISK}); }, nullptr, exited},
        {"the window's close box", confirm, [this] { frame->OnClose(); }, nullptr, exited},
        {"the session's end", nullptr, [this, ended] { *ended = frame->OnQueryEndSession(true); }, nullptr,
         [ended] { return *ended; }},
        {"F2 another stack mode", [this, otherMode] { ui().QueueDialog(otherMode); }, [this] { Key(VK_F2); },
         nullptr, [this, mode] { return a().setPRM.stk_flg == mode; }},
    };
  }
};

// Every boundary, with each answer, for each kind of unsaved recording, each
// on another of the library's recorders.
TEST_F(UnsavedRecording, EveryBoundaryAsksAndCancelKeepsEverything) {
  using namespace unsaved_recording_test;
  const std::pair<Held, Kind> kinds[] = {
      {Held::kStack, Kind::Plain}, {Held::kFailedShot, Kind::XP24}, {Held::kFailedStack, Kind::XP}};
  for (const auto& [held, kind] : kinds)
    for (std::size_t b = 0; b < Boundaries().size(); ++b)
      for (const int answer : {IDCANCEL, IDNO, IDYES}) {
        TearDown();
        SetUp();
        StartAcquisition(kind);
        ASSERT_NO_FATAL_FAILURE(Hold(held));
        const Boundary boundary = Boundaries()[b];
        SCOPED_TRACE(std::string(NameOf(held)) + " at " + boundary.name + ", answer " + std::to_string(answer));
        const auto record = Shown();
        const int id = a().NextID;
        const std::string file =
            DataFile(platform::Format("rl%s%04d.sg2", g_pSurveyLine->LineIdText().c_str(), id));
        ui().messages.clear();
        if (boundary.before) boundary.before();
        ui().QueueAnswer(answer);
        if (answer != IDCANCEL && boundary.after) boundary.after();
        boundary.act();
        const auto asked = std::count_if(ui().messages.begin(), ui().messages.end(), [](const ShownMessage& m) {
          return m.style == static_cast<unsigned>(MB_YESNOCANCEL);
        });
        std::string said;
        for (const ShownMessage& m : ui().messages) said += "[" + m.text + "] ";
        EXPECT_EQ(asked, 1) << said;
        EXPECT_EQ(ui().PendingDialogs(), 0u);
        EXPECT_EQ(ui().PendingAnswers(), 0u) << said;
        EXPECT_EQ(boundary.passed(), answer != IDCANCEL);
        EXPECT_EQ(platform::FileExists(file), answer == IDYES);
        if (answer == IDYES) {
          EXPECT_TRUE(ReadSaved(file).rows == record) << said;
        }
        if (answer == IDCANCEL) {
          EXPECT_TRUE(Shown() == record);
          EXPECT_EQ(a().nStackCount, held == Held::kFailedShot ? 0 : 2);
          EXPECT_EQ(view->m_bUnsavedRecord, held == Held::kStack ? 0 : 1);
          EXPECT_EQ(a().NextID, id);
        } else {
          EXPECT_EQ(a().nStackCount, 0);
          EXPECT_EQ(view->m_bUnsavedRecord, 0);
        }
      }
}

// The next shot ends a shot whose save failed (F1 and F3 ask), never a
// stack: F3 arms at once and the next hit is added to the shots before.
TEST_F(UnsavedRecording, TheNextShotGoesOnWithAStack) {
  for (const Kind kind : {Kind::Plain, Kind::XP24}) {
    TearDown();
    SetUp();
    StartAcquisition(kind);
    ASSERT_NO_FATAL_FAILURE(Hold(Held::kStack));
    ui().messages.clear();
    ShootByEnter();
    EXPECT_TRUE(ui().messages.empty());
    ASSERT_EQ(view->m_bStackBoxOpen, 1);
    Key(VK_RETURN);  // Stack ? Yes
    EXPECT_EQ(a().nStackCount, 3);
  }
}


// The program as the crew starts it (ONKVD, the simulated recorder, default
// settings): one shot taken without stacking, its "Save to HDD?" open. Menu
// commands go through the program's router, as the window sends them.
class UnsavedRecordingInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAcquisitionGlobals();
    SetFamilyInt("LanguageRegister", 1);
    SetFamilyInt("Language", 0);
    SetFamilyInt("UnitRegister", 1);
    ui().QueueDialog(CDlgKVDMenu::IDD, IDOK);  // general data acquisition
    app = std::make_unique<CMarlock95App>();
    ASSERT_TRUE(app->InitInstance({"DataAcquisition", "ONKVD"}));
    ASSERT_TRUE(a().EnsureLibrary(true));
    sim.Set("reset", 1);
    sim.Set("stepped", 1);
    a().setPRM.stk_flg = kStackNo;
    Key(VK_F3);
    ASSERT_TRUE(RunUntil([&] { return a().MonitorLoop()->PassesDrawn() >= 2; }));
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return View().m_bStackBoxOpen == 1; }));
  }
  void TearDown() override {
    app.reset();
    ResetAcquisitionGlobals();
  }

  // "Save to HDD?" Yes under a file-size limit below the record's size: the
  // program's start made a write beyond it a failed write.
  void FailTheSave() {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    Key(VK_RETURN);
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_EQ(View().m_bUnsavedRecord, 1);
  }

  CMarlock95View& View() const { return *app->View(); }
  CAcquisition& a() const { return *g_pAcquisition; }
  platform::ScriptedUi& ui() const { return scoped.ui; }
  void Key(int vk) { View().OnKeyDown(vk, 1, 0); }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      if (a().MonitorLoop()) ui().FireTimer(a().MonitorLoop(), CMonitorLoop::kPollTimerId);
      ui().FireTimer(&View(), kAcquisitionTimerId);
    }
    return done();
  }
  std::vector<std::vector<float>> Shown() const {
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < parameter.i_number_of_traces; ++i)
      rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + g_TraceStore.pHeaders[i].i_samples);
    return rows;
  }
  int Asked() const {
    return static_cast<int>(std::count_if(ui().messages.begin(), ui().messages.end(), [](const ShownMessage& m) {
      return m.style == static_cast<unsigned>(MB_YESNOCANCEL);
    }));
  }
  std::string ShotFile() const {
    return platform::JoinPath(home.Path("Data"), "rl" + g_pSurveyLine->LineIdText() + "0001.sg2");
  }

  testsupport::TempHome home;
  mutable platform::ScopedScriptedUi scoped;
  std::unique_ptr<CMarlock95App> app;
  SimulatedRecorder sim;
};

// A save beyond the file-size limit fails as on a full disk (the program
// runs on, the shot stays in memory, no temporary file is left); File > Open
// asks about the shot: Cancel keeps it, a file refused after No gives it
// back, and Yes saves it later with the time of its shot.
TEST_F(UnsavedRecordingInTheProgram, AFileSizeLimitFailsTheSaveAndFileOpenAsksAboutTheShot) {
  const auto shot = Shown();
  ASSERT_TRUE(parameter.record_facts && parameter.record_facts->info);
  const CRecordInfo shotTime = *parameter.record_facts->info;
  ASSERT_NO_FATAL_FAILURE(FailTheSave());
  const std::string file = ShotFile();
  EXPECT_FALSE(platform::FileExists(file));
  for (const auto& entry : std::filesystem::directory_iterator(home.Path("Data")))
    EXPECT_EQ(entry.path().filename().string().find(".marlock-output-"), std::string::npos) << entry.path();

  const char* samples = std::getenv("MARLOCK_SAMPLES_DIR");
  ASSERT_NE(samples, nullptr);
  const std::string sample = platform::JoinPath(samples, "sample.sg2");
  const std::string refused = home.Path("refused.sg2");
  std::ofstream(refused) << "not a waveform file";
  ui().messages.clear();
  // No, then the file is refused: the shot is held as before.
  ui().QueueAnswer(IDNO);
  ui().QueueFile(refused);
  EXPECT_TRUE(app->OnCommand(ID_FILE_OPEN));
  EXPECT_EQ(View().m_bUnsavedRecord, 1);
  // Cancel: nothing is opened.
  ui().QueueAnswer(IDCANCEL);
  EXPECT_TRUE(app->OnCommand(ID_FILE_OPEN));
  EXPECT_EQ(View().m_bUnsavedRecord, 1);
  EXPECT_TRUE(Shown() == shot);
  EXPECT_EQ(ui().PendingAnswers(), 0u);
  // Yes, a moment later: saved with its shot's time, then the file opens.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ui().QueueAnswer(IDYES);
  ui().QueueFile(sample);
  EXPECT_TRUE(app->OnCommand(ID_FILE_OPEN));
  EXPECT_EQ(ui().PendingAnswers(), 0u);
  EXPECT_EQ(View().m_bUnsavedRecord, 0);
  EXPECT_EQ(parameter.cs_data_title, "sample.sg2");
  ASSERT_TRUE(platform::FileExists(file));
  EXPECT_TRUE(ReadSaved(file).rows == shot);
  CRecordInfo saved;
  platform::CFile in;
  ASSERT_TRUE(in.Open(file, platform::CFile::modeRead));
  std::vector<CHeader> headers(64);
  CSeg2File().ReadSeg2(in, nullptr, headers.data(), {.headersOnly = true, .info = &saved}, UserReport());
  EXPECT_EQ(saved.t_acquisition, shotTime.t_acquisition);
  EXPECT_EQ(saved.i_acquisition_ms, shotTime.i_acquisition_ms);
  EXPECT_EQ(Asked(), 3);
}

// Every command that would put another record or list in place of a shot
// whose save failed, enabled now (its menu rule), asks the one question
// before it reads or asks anything: Cancel keeps the shot as it was.
TEST_F(UnsavedRecordingInTheProgram, EveryRecordReplacingCommandAsksAndCancelKeepsTheShot) {
  ASSERT_NO_FATAL_FAILURE(FailTheSave());
  const auto shot = Shown();
  int commands = 0;
  for (int id = 1; id < 0x10000; ++id) {
    if (!app->ReplacesShownRecord(id) || !View().CommandLeavesRecord(id) || !app->OnUpdateCommand(id).m_enabled) continue;
    SCOPED_TRACE(id);
    ++commands;
    ui().messages.clear();
    ui().fileDialogs.clear();
    ui().QueueAnswer(IDCANCEL);
    EXPECT_TRUE(app->OnCommand(id));
    EXPECT_EQ(Asked(), 1);
    EXPECT_TRUE(ui().fileDialogs.empty()) << "a file was asked for after Cancel";
    EXPECT_EQ(ui().messages.size(), 1u) << ui().LastMessage();
    EXPECT_EQ(ui().PendingAnswers(), 0u);
    EXPECT_EQ(View().m_bUnsavedRecord, 1);
    EXPECT_TRUE(Shown() == shot);
  }
  EXPECT_GE(commands, 10);
  // Start new processing after No: the shot is gone, nothing is saved.
  ui().QueueAnswer(IDNO);
  ui().QueueAnswer(IDOK);  // "All data ... will be erased"
  EXPECT_TRUE(app->OnCommand(ID_START_NEW_PROCESSING));
  EXPECT_EQ(parameter.i_number_of_traces, 0);
  EXPECT_EQ(View().m_bUnsavedRecord, 0);
  EXPECT_FALSE(platform::FileExists(ShotFile()));
}

// A stack of shots and a file list opened in place of the line (Group >
// Open file list): Cancel reads nothing; after No a list refused, or the
// confirmation of Start new processing cancelled, gives the stack back as
// it was.
TEST_F(UnsavedRecordingInTheProgram, ARefusedReplacingGivesTheStackBack) {
  Key(VK_ESCAPE);  // Save to HDD? No: the shot is dropped
  a().setPRM.stk_flg = kStackPreview;
  for (int shot = 0; shot < 2; ++shot) {
    Key(VK_F3);
    ASSERT_TRUE(RunUntil([&] { return a().MonitorLoop()->PassesDrawn() >= 2; }));
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return View().m_bStackBoxOpen == 1; }));
    Key(VK_RETURN);  // Stack ? Yes
    Key(VK_RETURN);  // Continue: armed again
  }
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDCANCEL);  // Save to HDD? No
  Key(VK_ESCAPE);
  ASSERT_EQ(a().nStackCount, 2);
  const auto stack = Shown();
  const std::string list = home.Path("damaged.xml");
  std::ofstream(list) << "<line><file>";
  for (const int answer : {IDCANCEL, IDNO}) {
    SCOPED_TRACE(answer);
    ui().messages.clear();
    ui().fileDialogs.clear();
    ui().QueueAnswer(answer);
    if (answer == IDNO) ui().QueueFile(list);
    ASSERT_TRUE(app->OnCommand(ID_OPEN_FILE_LIST));
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(ui().messages.size() > 1, answer == IDNO);  // the list's refusal
    EXPECT_EQ(ui().fileDialogs.size(), answer == IDNO ? 1u : 0u);
    EXPECT_EQ(a().nStackCount, 2);
    EXPECT_TRUE(Shown() == stack);
  }
  ui().QueueAnswer(IDNO);
  ui().QueueAnswer(IDCANCEL);  // "All data ... will be erased"
  ASSERT_TRUE(app->OnCommand(ID_START_NEW_PROCESSING));
  EXPECT_EQ(a().nStackCount, 2);
  EXPECT_TRUE(Shown() == stack);
}

}  // namespace acqtest
