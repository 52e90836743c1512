// Acquisition end to end with the simulated recorder through the scripted
// user: noise monitor, arming, triggers by Enter and by level, receiving,
// stacking, saving, and what happens on Esc, a full disk and answers that
// decline.
#include <algorithm>
#include <iterator>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition_fixture.h"
#include "app/command_ids.h"
#include "batch/commands/batch_command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "saved_records.h"
#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/procedure_command_ids.h"
#include "acquisition/start_menus.h"
#include "acquisition/survey_line.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/state_lifetimes.h"
#include "filelist/group/file_list.h"
#include "core/record_info.h"
#include "platform/files/file.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/recording_canvas.h"
#include "support/user_report.h"


namespace acqtest {




// The traces of a SEG-2 file whose descriptors say "STACK <count>".
int TracesStacked(const std::string& path, int count) {
  const std::string bytes = testsupport::ReadFileBytes(path);
  const std::string key = "STACK " + std::to_string(count) + std::string(1, '\0');
  int found = 0;
  for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) ++found;
  return found;
}

class AcquisitionFlow : public AcquisitionTest {};

TEST_F(AcquisitionFlow, NoiseMonitorDrawsLiveChannelsIntoTheBackingImage) {
  StartAcquisition();
  ui().viewHost->clientCalls.clear();
  Key(VK_F1);
  EXPECT_EQ(a().bMonitoring, 1);
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_TRUE(ui().TimerActive(view.get(), kAcquisitionTimerId));
  ASSERT_NE(loop(), nullptr);
  EXPECT_TRUE(loop()->Running());
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Pass());
  EXPECT_EQ(a().setFLG.status, kFlagMonitoring);
  EXPECT_EQ(loop()->PassesDrawn(), 10);
  // The pens moved ten steps to the right, one line per drawn channel each.
  EXPECT_EQ(loop()->Pen(0).x, a().m_nMonitorLeft + static_cast<int>(10 * 24 * a().fTimeScale));
  int lines = 0;
  for (const auto& call : ui().viewHost->clientCalls)
    if (call.kind == CanvasCall::Line) ++lines;
  EXPECT_GE(lines, 10 * 13);  // 12 channels and the auxiliary one
  // Esc stops it; the recorder is told.
  Key(VK_ESCAPE);
  EXPECT_EQ(a().bMonitoring, 0);
  EXPECT_FALSE(loop()->Running());
  EXPECT_FALSE(ui().TimerActive(view.get(), kAcquisitionTimerId));
  EXPECT_EQ(sim.Get("mode"), 0.0);
}

// The simulated recorder says so while it drives the recorder: in the
// window's title and in the first status pane in the user's language, and
// in the notes of every record it saves in the file's words, "SIMULATED
// RECORDER", in both languages.
TEST_F(AcquisitionFlow, ASimulatedRecorderSaysSoOnTheScreenAndInItsRecords) {
  for (const Kind kind : {Kind::Plain, Kind::XP24})
    for (const int language : {0, 1}) {
      TearDown();
      SetUp();
      g_iLanguage = language;
      StartAcquisition(kind);
      a().bUseModelessDialog = 0;
      a().setPRM.stk_flg = kStackNo;
      ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // Save to HDD? Yes
      const int id = a().NextID;
      ShootByEnter();
      const std::string name = kind == Kind::Plain ? "simulated 16-bit recorder, libmarlock_simrec_kvd.so"
                                                   : "simulated 24-bit XP24 recorder, libmarlock_simrec_xp24.so";
      EXPECT_EQ(ui().frameHost->title,
                language ? "Marlock - 模擬収録装置（地震計なし）" : "Marlock - SIMULATED RECORDER (no seismograph)")
          << name;
      ASSERT_GE(ui().frameHost->panes.size(), 8u);
      EXPECT_EQ(ui().frameHost->panes[0].text, language ? "模擬" : "SIMULATED") << name;
      std::ifstream in(DataFile(platform::Format("rl%s%04d.sg2", g_pSurveyLine->LineIdText().c_str(), id)),
                       std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(bytes.find("SIMULATED RECORDER (" + name + "): no seismograph, synthetic shots"), std::string::npos)
          << name;
    }
}

// The acquisition commands take the view's timer from automatic processing,
// and Esc ends it, as Option > Automatic processing > Stop does.
TEST_F(AcquisitionFlow, AcquisitionCommandsAndEscEndAutomaticProcessing) {
  StartAcquisition();
  std::filesystem::create_directories(home.Path("watched"));
  for (const int key : {VK_F1, VK_F3, VK_ESCAPE}) {
    ui().QueueFolder(home.Path("watched"));
    ASSERT_TRUE(view->m_commands.Execute(ID_AUTOMATIC_SHOW_LAST_FILE));
    ASSERT_TRUE(view->IsAutomaticProcessingRunning()) << key;
    Key(key);
    EXPECT_FALSE(view->IsAutomaticProcessingRunning()) << key;
    EXPECT_EQ(ui().frameHost->icon, 0) << key;
  }
}

TEST_F(AcquisitionFlow, EnterTriggersTheArmedRecorderAndTheRecordIsSaved) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackNo;
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // "Save to HDD?" Yes(Enter)
  ShootByEnter();
  EXPECT_EQ(sim.Get("records_made"), 1.0);
  EXPECT_EQ(parameter.i_number_of_traces, 13);  // 12 channels and the auxiliary trace
  const std::string path = DataFile("rlaa0001.sg2");
  ASSERT_TRUE(FileExists(path)) << ui().LastMessage();
  EXPECT_EQ(a().NextID, 2);
  int stored = 0;
  CSettingsSection().GetInt("NextID", stored);
  EXPECT_EQ(stored, 2);
  // The file holds what is shown, sample for sample.
  const SavedRecord saved = ReadSaved(path);
  ASSERT_EQ(saved.count, 13);
  EXPECT_EQ(saved.rows, Shown());
  EXPECT_EQ(TracesStacked(path, 1), 13);  // one shot
  EXPECT_EQ(saved.headers[0].i_samples, 1024);
  EXPECT_FLOAT_EQ(saved.headers[0].f_sampling, 1000.0f);
  EXPECT_EQ(saved.headers[3].i_receiver, 300);
  EXPECT_EQ(saved.headers[3].i_source, -50);
  // A moving-out first arrival: the near channel peaks before the far one.
  auto peakAt = [&](int trace) {
    const auto& row = saved.rows[static_cast<std::size_t>(trace)];
    return std::max_element(row.begin(), row.end(), [](float x, float y) { return std::fabs(x) < std::fabs(y); }) -
           row.begin();
  };
  EXPECT_LT(peakAt(0), peakAt(11));
  // The library was stopped and the view's timer killed.
  EXPECT_EQ(a().bMonitoring, 0);
  EXPECT_FALSE(ui().TimerActive(view.get(), kAcquisitionTimerId));
}

// A library that hands over words wider than its recorder's 16 bits: the
// record is not taken, and the message names the channel, the sample and
// the count; nothing is shown as the record, saved or numbered.
TEST_F(AcquisitionFlow, CountsBeyondTheRecordersWidthAreRefusedAndNothingIsSaved) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackNo;
  sim.Set("wide_counts", 1);
  Key(VK_F3);
  ASSERT_EQ(a().bArmed, 1);
  ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return MessageShown("beyond its range"); })) << ui().LastMessage();
  EXPECT_TRUE(MessageShown("The recorder gave the count 1073741824 at sample 6 of channel 1, beyond its range of "
                           "-32768 to 32767: the record is not taken."));
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  EXPECT_FALSE(FileExists(DataFile("rlaa0001.sg2")));
  EXPECT_EQ(a().NextID, 1);
  EXPECT_EQ(a().nStackCount, 0);
}

TEST_F(AcquisitionFlow, LevelTriggerFiresOnTheHammerHitAndNotOnNoise) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackNo;
  a().TriggerMode = kSignalTriggerMode;
  a().SignalTriggerLevel = 10.0f;
  Key(VK_F3);
  for (int i = 0; i < 100; ++i) Pass();
  EXPECT_EQ(sim.Get("trigger_calls"), 0.0) << "noise alone must not trigger";
  EXPECT_EQ(a().bTriggerReceived, 0);
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);
  sim.Hit();
  ASSERT_TRUE(RunUntil([&] { return a().bRecordReady == 1; }));
  EXPECT_GE(sim.Get("trigger_calls"), 1.0);
  EXPECT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
}

TEST_F(AcquisitionFlow, InstrumentTriggerLevelTakesTheHammerSwitch) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackNo;
  a().TriggerMode = 3;  // 300 mV: the recorder's own trigger
  a().setPRM.trig_level = 3;
  Key(VK_F3);
  Pass();
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDCANCEL);  // "Save to HDD?" No
  sim.Hit();
  ASSERT_TRUE(RunUntil([&] { return a().bRecordReady == 1; }));
  EXPECT_EQ(sim.Get("trigger_calls"), 1.0);
  // "No" drops the record: nothing saved, nothing shown.
  EXPECT_FALSE(FileExists(DataFile("rlaa0001.sg2")));
  EXPECT_EQ(parameter.i_number_of_traces, 0);
  EXPECT_EQ(a().NextID, 1);
}

TEST_F(AcquisitionFlow, EscAbortsAnArmedRecorderCleanly) {
  StartAcquisition();
  Key(VK_F3);
  for (int i = 0; i < 5; ++i) Pass();
  ASSERT_EQ(a().setFLG.status, kFlagArmed);
  Key(VK_ESCAPE);
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(a().bMonitoring, 0);
  EXPECT_EQ(a().bTriggerReceived, 0);
  EXPECT_FALSE(loop()->Running());
  EXPECT_FALSE(ui().TimerActive(loop(), CMonitorLoop::kPollTimerId));
  EXPECT_FALSE(ui().TimerActive(view.get(), kAcquisitionTimerId));
  EXPECT_EQ(sim.Get("mode"), 0.0);
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_FALSE(std::filesystem::exists(DataFile("rlaa0001.sg2")));
  // Enter now runs the procedure's step, it does not trigger.
  Key(VK_RETURN);
  EXPECT_EQ(sim.Get("trigger_calls"), 0.0);
}

TEST_F(AcquisitionFlow, ThreeShotsStackIntoTheSavedFileEqualToTheShownStack) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackPreview;  // modeless questions (the default)
  std::vector<std::vector<float>> sum;
  for (int shot = 0; shot < 3; ++shot) {
    ShootByEnter();
    ASSERT_EQ(view->m_bStackBoxOpen, 1);
    ASSERT_EQ(view->m_pStackBox->m_csMessage, "Stack ?");
    const auto record = Shown();
    if (sum.empty()) sum = record;
    else
      for (std::size_t i = 0; i < sum.size(); ++i)
        for (std::size_t j = 0; j < sum[i].size(); ++j) sum[i][j] += record[i][j];
    Key(VK_RETURN);  // stack
    EXPECT_EQ(a().nStackCount, shot + 1);
    ASSERT_EQ(view->m_pStackBox->m_csMessage, "Continue(Enter) or Save(Esc) ?");
    if (shot < 2) Key(VK_RETURN);  // continue: armed again
  }
  EXPECT_EQ(Shown(), sum);
  Key(VK_ESCAPE);  // save
  EXPECT_EQ(view->m_bStackBoxOpen, 0);
  EXPECT_EQ(a().nStackCount, 0);
  const SavedRecord saved = ReadSaved(DataFile("rlaa0001.sg2"));
  ASSERT_EQ(saved.count, 13);
  EXPECT_EQ(saved.rows, Shown());
  EXPECT_EQ(saved.rows, sum);
  // Every trace says it sums three shots.
  EXPECT_EQ(TracesStacked(DataFile("rlaa0001.sg2"), 3), 13);
  EXPECT_FALSE(FileExists(DataFile("rlaa0002.sg2")));
  EXPECT_EQ(a().NextID, 2);
}

TEST_F(AcquisitionFlow, ModalStackingAsksStackThenContinueOrSave) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackPreview;
  ui().QueueAnswer(IDOK);      // Stack ?
  ui().QueueAnswer(IDOK);      // Continue
  Key(VK_F3);
  Pass();
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return a().nStackCount == 1; }));
  EXPECT_EQ(a().bArmed, 1);    // armed again
  ui().QueueAnswer(IDOK);      // Stack ?
  ui().QueueAnswer(IDCANCEL);  // Save
  Pass();                      // the recorder is armed again
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return a().nStackCount == 0 && a().bArmed == 0; }));
  EXPECT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  EXPECT_EQ(ui().PendingAnswers(), 0u);
}

TEST_F(AcquisitionFlow, DecliningTheFirstStackDoesNotSaveAnOldStackAgain) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackPreview;
  // A first stack is saved.
  ui().QueueAnswer(IDOK);
  ui().QueueAnswer(IDCANCEL);
  ShootByEnter();
  ASSERT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  // The next record is not stacked: nothing is saved, the old stack is not shown.
  ui().QueueAnswer(IDCANCEL);  // Stack ? No
  ShootByEnter();
  EXPECT_EQ(ui().PendingAnswers(), 0u);
  EXPECT_FALSE(FileExists(DataFile("rlaa0002.sg2")));
  EXPECT_EQ(parameter.i_number_of_traces, 0);
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_EQ(a().NextID, 2);
}

TEST_F(AcquisitionFlow, ANewStackStartsFromNothing) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackPreview;
  // Stack 1: 16 channels of 2048 samples, saved.
  a().setPRM.disp_ch = 5;
  a().setPRM.m_size = 1;
  ShootByEnter();
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  ASSERT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  // Stack 2: 12 channels of 1024 samples, one record: exactly that record.
  a().setPRM.disp_ch = 4;
  a().setPRM.m_size = 0;
  ShootByEnter();
  const auto record = Shown();
  Key(VK_RETURN);
  EXPECT_EQ(Shown(), record);
  // Nothing of the first stack is left beyond the record's samples or traces.
  for (int i = 0; i < 17; ++i)
    for (int j = 1024; j < 2048; ++j) ASSERT_EQ(g_TraceStore.ppDataStack[i][j], 0.0f) << i << " " << j;
  for (int i = 13; i < 17; ++i) ASSERT_EQ(g_TraceStore.ppDataStack[i][0], 0.0f);
  Key(VK_ESCAPE);
  EXPECT_EQ(ReadSaved(DataFile("rlaa0002.sg2")).rows, record);
}

TEST_F(AcquisitionFlow, ASecondRecordWaitsWhileTheQuestionAboutTheFirstIsOpen) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackNo;  // modeless "Save to HDD?"
  ShootByEnter();
  ASSERT_EQ(view->m_bStackBoxOpen, 1);
  const auto first = Shown();
  // Arming is refused while the question is open; the record stays.
  Key(VK_F3);
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(Shown(), first);
  // A record the recorder delivers meanwhile waits for the answer.
  a().bArmed = 1;
  a().bTriggerReceived = 1;
  for (int i = 0; i < 5; ++i) view->OnTimer(kAcquisitionTimerId);
  EXPECT_EQ(Shown(), first);
  EXPECT_EQ(a().bTriggerReceived, 1);
  Key(VK_RETURN);  // save the first one
  ASSERT_EQ(SavedRecord(ReadSaved(DataFile("rlaa0001.sg2"))).rows, first);
  // Then the waiting record is taken and asked about in its turn.
  view->OnTimer(kAcquisitionTimerId);
  EXPECT_EQ(a().bTriggerReceived, 0);
  EXPECT_EQ(view->m_bStackBoxOpen, 1);
  Key(VK_RETURN);
  EXPECT_TRUE(FileExists(DataFile("rlaa0002.sg2")));
  EXPECT_EQ(a().NextID, 3);
}

TEST_F(AcquisitionFlow, AutoStackingNeverAsksAndStaysArmed) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackAuto;
  Key(VK_F3);
  for (int shot = 1; shot <= 3; ++shot) {
    Pass();
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return a().nStackCount == shot; }));
    EXPECT_EQ(a().bArmed, 1);
    EXPECT_EQ(a().bMonitoring, 1);
  }
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_EQ(view->m_bStackBoxOpen, 0);
  // Esc stops and offers the stack.
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);
  Key(VK_ESCAPE);
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
}

TEST_F(AcquisitionFlow, AFullDiskKeepsTheShotInMemoryAndSaysSo) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackNo;
  ShootByEnter();
  const auto record = Shown();
  const int filesBefore = g_FileList.nFiles;
  {
    FullDisk full(4096);
    Key(VK_RETURN);  // Save
  }
  EXPECT_TRUE(MessageShown("stays in memory"));
  EXPECT_FALSE(FileExists(DataFile("rlaa0001.sg2")));
  EXPECT_EQ(Shown(), record);
  EXPECT_EQ(a().NextID, 1);
  EXPECT_EQ(g_FileList.nFiles, filesBefore);
  // F1 and F3 ask before the unsaved shot goes: Cancel keeps it; Yes on a
  // disk still full keeps it too and arms nothing.
  ui().QueueAnswer(IDCANCEL);
  Key(VK_F1);
  EXPECT_EQ(a().bMonitoring, 0);
  EXPECT_EQ(Shown(), record);
  {
    FullDisk full(4096);
    ui().QueueAnswer(IDYES);
    Key(VK_F3);
  }
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(Shown(), record);
  EXPECT_EQ(std::count_if(ui().messages.begin(), ui().messages.end(),
                          [](const ShownMessage& m) { return m.style == static_cast<unsigned>(MB_YESNOCANCEL); }),
            2);
  // With room again Disk > Save current data saves the same record under
  // the same number; F1 then starts without asking.
  DialogResponse disk;
  disk.templateId = CDlgDisk::IDD;
  disk.action = [](CDialog& d) { d.PressButton(CDlgDisk::IDC_ACTION_FIRST + CDlgDisk::kSaveCurrentData); };
  ui().QueueDialog(disk);
  EXPECT_TRUE(view->m_commands.Execute(ID_ACQUISITION_DISK));
  EXPECT_EQ(ReadSaved(DataFile("rlaa0001.sg2")).rows, record);
  EXPECT_EQ(a().NextID, 2);
  const std::size_t asked = ui().messages.size();
  Key(VK_F1);
  EXPECT_EQ(a().bMonitoring, 1);
  EXPECT_EQ(ui().messages.size(), asked);
  Key(VK_ESCAPE);
  // The next shot fails too; No to F3's question discards it and arms.
  ShootByEnter();
  {
    FullDisk full(4096);
    Key(VK_RETURN);
  }
  ASSERT_EQ(view->m_bUnsavedRecord, 1);
  ui().QueueAnswer(IDNO);
  Key(VK_F3);
  EXPECT_EQ(a().bArmed, 1);
  EXPECT_EQ(view->m_bUnsavedRecord, 0);
  EXPECT_FALSE(FileExists(DataFile("rlaa0002.sg2")));
}

// A new survey line (Shift+F1, the KVD menu) does not drop a shot whose save
// failed without the question F1 and F3 ask: Cancel stays on the line with
// the shot, No discards it, Yes saves it under the line it was shot on.
TEST_F(AcquisitionFlow, ANewLineAsksAboutAShotThatCouldNotBeSaved) {
  struct Case {
    int answer;
    bool newLine, saved;
  } cases[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    StartAcquisition();
    a().setPRM.stk_flg = kStackNo;
    const std::string line = g_pSurveyLine->LineIdText();
    const std::string file = DataFile(platform::Format("rl%s%04d.sg2", line.c_str(), a().NextID));
    ShootByEnter();
    const auto record = Shown();
    {
      FullDisk full(4096);
      Key(VK_RETURN);  // Save: the disk is full
    }
    ASSERT_EQ(view->m_bUnsavedRecord, 1);
    ui().messages.clear();
    ui().QueueAnswer(IDOK);  // Are you sure to go new survey line ?
    ui().QueueAnswer(c.answer);
    if (c.newLine) ui().QueueDialog(CDlgKVDMenu::IDD, IDOK);
    Key(VK_SHIFT);
    Key(VK_F1);
    ASSERT_EQ(ui().messages.size(), 2u) << ui().LastMessage();
    EXPECT_EQ(ui().messages[1].style, static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_EQ(g_pSurveyLine->LineIdText() != line, c.newLine);
    EXPECT_EQ(FileExists(file), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadSaved(file).rows, record);
    }
    if (!c.newLine) {
      EXPECT_EQ(Shown(), record);
    }
    EXPECT_EQ(view->m_bUnsavedRecord, c.newLine ? 0 : 1);
    TearDown();
    SetUp();
  }
}

// A new survey line asks about a stack of the line before (manual re-arm,
// a hit stacked and not saved); discarded, it goes into no record of the
// new line, which starts with an empty stack.
TEST_F(AcquisitionFlow, ANewLineStartsWithAnEmptyStack) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackManualRearm;  // modeless questions (the default)
  ShootByEnter();
  Key(VK_RETURN);  // Stack ? Yes
  ASSERT_EQ(a().nStackCount, 1);
  ASSERT_EQ(view->m_pStackBox->m_csMessage, "Save to HDD and finish stacking?");
  Key(VK_ESCAPE);  // not yet: the stack stays for the next hit
  ASSERT_EQ(a().nStackCount, 1);
  const std::string before = g_pSurveyLine->LineIdText();
  ui().QueueAnswer(IDOK);  // Are you sure to go new survey line ?
  ui().QueueAnswer(IDNO);  // The stack of 1 shot(s) has not been saved: discard it
  ui().QueueDialog(CDlgKVDMenu::IDD, IDOK);
  Key(VK_SHIFT);
  Key(VK_F1);
  EXPECT_TRUE(MessageShown("The stack of 1 shot(s) has not been saved."));
  ASSERT_NE(g_pSurveyLine->LineIdText(), before);
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_EQ(view->m_bShowingStack, 0);
  // Nothing the list or the job before owned is left at the new line.
  for (const Lifetime l : {Lifetime::kFileList, Lifetime::kJob}) {
    std::string held;
    for (const std::string& name : view->m_lifetimes.NotFresh(l)) held += name + " ";
    EXPECT_TRUE(held.empty()) << "left over at a new line: " << held;
  }
  const std::string file =
      DataFile(platform::Format("rl%s%04d.sg2", g_pSurveyLine->LineIdText().c_str(), a().NextID));
  ShootByEnter();
  const auto hit = Shown();
  Key(VK_RETURN);  // Stack ? Yes
  EXPECT_EQ(a().nStackCount, 1);
  EXPECT_EQ(Shown(), hit);
  Key(VK_RETURN);  // Save to HDD and finish stacking? Yes
  ASSERT_TRUE(FileExists(file));
  EXPECT_EQ(ReadSaved(file).rows, hit);
}

// The prompt line speaks of the record shown and goes with it: "Trigger
// received" at a new line, "Saved: ..." at Undo to the record before and,
// at the Disk dialog, once the saved file is no longer there.
TEST_F(AcquisitionFlow, ThePromptLineGoesWithWhatItSpeaksOf) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackNo;
  ShootByEnter();
  EXPECT_EQ(a().m_csPrompt, "Trigger received");
  Key(VK_ESCAPE);  // Save to HDD? No
  ui().QueueAnswer(IDOK);  // Are you sure to go new survey line ?
  ui().QueueDialog(CDlgKVDMenu::IDD, IDOK);
  Key(VK_SHIFT);
  Key(VK_F1);
  EXPECT_EQ(a().m_csPrompt, "");

  ShootByEnter();
  Key(VK_RETURN);  // saved
  const auto first = Shown();
  ShootByEnter();
  Key(VK_RETURN);  // saved
  EXPECT_EQ(a().m_csPrompt.rfind("Saved: ", 0), 0u) << a().m_csPrompt;
  // Undo to the first shot (the first level holds the second as taken).
  Key(VK_F8);
  Key(VK_F8);
  ASSERT_TRUE(Shown() == first);
  EXPECT_EQ(a().m_csPrompt, "");

  ShootByEnter();
  Key(VK_RETURN);
  const std::string saved = a().m_csPrompt.substr(std::string("Saved: ").size());
  ASSERT_TRUE(FileExists(saved)) << a().m_csPrompt;
  // The day's copy leaves the line's records where they are: the text stays.
  view->cMODrive = home.Path("usb");
  std::filesystem::create_directories(view->cMODrive);
  DialogResponse records;
  records.templateId = CDlgDisk::IDD;
  records.button = IDCANCEL;
  records.action = [](CDialog& d) { d.PressKey(VK_RETURN); };  // "Copy all today waveform files"
  ui().QueueDialog(records);
  ui().QueueAnswer(IDYES);  // copy them?
  Key(VK_F4);
  ASSERT_TRUE(FileExists(saved));
  EXPECT_EQ(a().m_csPrompt, "Saved: " + saved);
  // Moved away meanwhile (by hand), the text goes with the Disk dialog.
  std::filesystem::rename(saved, home.Path("moved.sg2"));
  ui().QueueDialog(CDlgDisk::IDD, IDCANCEL);
  Key(VK_F4);
  EXPECT_EQ(a().m_csPrompt, "");
}

// A line ID typed in the measuring conditions names the line's records with
// any character a file name takes ('-', '_', digits, a date): each record is
// listed, numbered by its own four digits, and the list's commands work on
// them. An ID that cannot name a file ('/') is refused in the dialog.
TEST_F(AcquisitionFlow, LineIdsOfAnyFileNameCharacterAreListedAndNumbered) {
  for (const std::string id : {"L-A", "line_3", "L12", "2024-05-01", "a/b"}) {
    SCOPED_TRACE(id);
    TearDown();
    SetUp();
    StartAcquisition();
    const std::string before = g_pSurveyLine->LineIdText();
    DialogResponse conditions;
    conditions.templateId = CDlgDataAcquisition::IDD;
    conditions.texts[CDlgDataAcquisition::IDC_LINE_ID] = id;
    ui().QueueDialog(conditions);
    ui().dialogErrors.clear();
    Key(VK_F2);
    if (id == "a/b") {
      ASSERT_EQ(ui().dialogErrors.size(), 1u);
      EXPECT_NE(ui().dialogErrors[0].find("names the line's files"), std::string::npos) << ui().dialogErrors[0];
      ui().dialogErrors.clear();
      EXPECT_EQ(g_pSurveyLine->LineIdText(), before);
      continue;
    }
    ASSERT_EQ(g_pSurveyLine->LineIdText(), id);
    a().setPRM.stk_flg = kStackNo;
    g_FileList.nFiles = 0;
    const int first = a().NextID;
    for (int record = first; record <= first + 1; ++record) {
      ShootByEnter();
      Key(VK_RETURN);  // Save to HDD? Yes
      EXPECT_TRUE(FileExists(DataFile(platform::Format("rl%s%04d.sg2", id.c_str(), record))));
    }
    ASSERT_EQ(g_FileList.nFiles, 2);
    EXPECT_EQ(g_FileList.Record(0).id, first);
    EXPECT_EQ(g_FileList.Record(1).id, first + 1);
    platform::CCmdUI geometry(ID_SET_UP_GEOMETRY);
    view->m_commands.UpdateUi(geometry);
    EXPECT_TRUE(geometry.m_enabled);
  }
}

// Automatic shift stack: a shot hit late is moved onto the stack before it
// is added (reference channel 11); without it the late shot stays late.
TEST_F(AcquisitionFlow, AutomaticShiftAlignsEachRecordToTheStack) {
  for (const int shift : {1, 0}) {
    StartAcquisition();
    a().setPRM.stk_flg = kStackPreview;
    a().bAutomaticShift = shift;
    a().iReferenceChannel = 11;
    ShootByEnter();
    const std::vector<float> first = Shown()[11];
    Key(VK_RETURN);  // stack
    Key(VK_RETURN);  // continue
    sim.Set("shot_delay_ms", 8.0);  // 8 samples at 1 ms
    ShootByEnter();
    auto peak = [](const std::vector<float>& row) {
      return std::max_element(row.begin(), row.end(), [](float x, float y) { return std::fabs(x) < std::fabs(y); }) -
             row.begin();
    };
    // (The peak of a noisy record is found within a sample or two.)
    EXPECT_NEAR(peak(Shown()[11]) - peak(first), shift ? 0 : 8, 2) << shift;
    Key(VK_RETURN);  // stack
    EXPECT_EQ(a().nStackCount, 2);
    if (shift) { EXPECT_NEAR(peak(Shown()[11]) - peak(first), 0, 2); }
    Key(VK_ESCAPE);  // save
    TearDown();
    SetUp();
  }
}

// Saved records carry the document's GPS fix; without a fix they say that
// they have no geographic position.
TEST_F(AcquisitionFlow, SavedRecordsCarryTheDocumentsGpsFix) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackNo;
  a().bAutomaticRearm = 1;
  a().bUseModelessDialog = 0;
  auto coordinates = [&](const std::string& name) {
    std::vector<std::vector<float>> storage(32, std::vector<float>(16401));
    std::vector<float*> rows;
    for (auto& r : storage) rows.push_back(r.data());
    std::vector<CHeader> headers(32);
    std::vector<CHeaderXY> xy(32);
    std::string note;
    CRecordInfo info;
    platform::CFile file;
    EXPECT_TRUE(file.Open(DataFile(name), platform::CFile::modeRead));
    EXPECT_EQ(CSeg2File().ReadSeg2(file, rows.data(), headers.data(),
                                   {.coordinates = xy.data(), .note = &note, .info = &info}, UserReport()),
              13);
    return xy;
  };
  Key(VK_F3);
  Pass();
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return FileExists(DataFile("rlaa0001.sg2")); }));
  EXPECT_EQ(coordinates("rlaa0001.sg2")[5].f_latitude, kNoGeographicPosition);
  // A fix handed over by another program of the family.
  SetFamilyString("GPS_Latitude", "35.250000");
  SetFamilyString("GPS_Longitude", "139.500000");
  SetFamilyInt("GPS_Active", 1);
  view->StartGpsStatusTimer();  // as the first paint in acquisition mode does
  ASSERT_TRUE(ui().FireTimer(view.get(), kGpsStatusTimerId));
  Pass();
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return FileExists(DataFile("rlaa0002.sg2")); }));
  const std::vector<CHeaderXY> xy = coordinates("rlaa0002.sg2");
  for (int i : {0, 12}) {
    EXPECT_FLOAT_EQ(xy[i].f_latitude, 35.25f) << i;
    EXPECT_FLOAT_EQ(xy[i].f_longitude, 139.5f) << i;
  }
}

// The library's recorders have 24 inputs and the hammer on row 24: a
// 48-channel code left in the settings records those 24 and the hammer.
TEST_F(AcquisitionFlow, FortyEightChannelsLeftInTheSettingsRecordTheHammerAsTheAuxiliaryTrace) {
  CSettingsSection().PutInt("setPRM.disp_ch", 7);
  StartAcquisition();
  EXPECT_EQ(a().setPRM.disp_ch, 6);
  a().setPRM.stk_flg = kStackNo;
  ShootByEnter();
  const auto record = Shown();
  ASSERT_EQ(record.size(), 25u);
  // The auxiliary trace is the hammer's 10 ms pulse: one level, then nothing.
  const std::vector<float>& aux = record[24];
  const float level = *std::max_element(aux.begin(), aux.end());
  EXPECT_GT(level, 0.0f);
  EXPECT_EQ(std::count(aux.begin(), aux.end(), level), 10);
  EXPECT_EQ(std::count(aux.begin(), aux.end(), 0.0f), static_cast<long>(aux.size()) - 10);
  EXPECT_NE(record[23], aux);
}

// A status the library should not give after a trigger is reported, and the
// recorder is stopped, instead of waiting for ever.
TEST_F(AcquisitionFlow, AnUnknownStatusAfterTheTriggerIsReported) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackNo;
  sim.Set("done_status", 77);
  Key(VK_F3);
  ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return MessageShown("77"); }, 50));
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(a().bMonitoring, 0);
  EXPECT_FALSE(loop()->Running());
  EXPECT_EQ(sim.Get("mode"), 0.0);
}

TEST_F(AcquisitionFlow, StartingTheMonitorDiscardsTheTracesInMemory) {
  StartAcquisition();
  parameter.i_number_of_traces = 5;
  Key(VK_F1);
  EXPECT_EQ(parameter.i_number_of_traces, 0);
  // F3 while monitoring restarts the loop armed; F3 while armed does nothing.
  Pass();
  Key(VK_F3);
  EXPECT_EQ(a().bArmed, 1);
  EXPECT_EQ(a().setFLG.status, kFlagStartArmed);
  Pass();
  EXPECT_EQ(a().setFLG.status, kFlagArmed);
  Key(VK_F3);
  EXPECT_EQ(a().setFLG.status, kFlagArmed);
}

// A record opened between shots and picked is left as any record is: F3
// files its shown picks under its shot before the monitor takes the screen.
TEST_F(AcquisitionFlow, PicksOfARecordOpenedBetweenShotsAreFiledWhenF3Arms) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackNo;
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // "Save to HDD?" Yes(Enter)
  ShootByEnter();
  ASSERT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  ui().QueueFile(DataFile("rlaa0001.sg2"));
  ui().QueueDialog(CDlgOpenStatus::IDD);  // a new record
  ASSERT_TRUE(view->m_commands.Execute(ID_FILE_OPEN_SEG2));
  ASSERT_EQ(parameter.i_number_of_traces, 13);
  g_PickDataSet.Reset();
  ASSERT_TRUE(view->m_commands.Execute(ID_PICK_FIRST_BREAKS_MANUALLY));
  for (int i = 0; i < 12; ++i) {
    parameter.pf_pick[i] = 40.0f + static_cast<float>(i);
    parameter.pi_pick_flag[i] = 1;
  }
  Key(VK_F3);
  EXPECT_EQ(a().bArmed, 1);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fSource, -0.5f);
  ASSERT_EQ(g_PickDataSet.shots[0].fTime.size(), 12u);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fTime[3], 43.0f);
  Key(VK_ESCAPE);
}

TEST_F(AcquisitionFlow, Xp24SignalTriggerFiresOnTwentyFourBitValues) {
  StartAcquisition(Kind::XP24);
  EXPECT_EQ(sim.Get("bits"), 24.0);
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackNo;
  a().TriggerMode = kSignalTriggerMode;
  a().SignalTriggerLevel = 10.0f;
  Key(VK_F3);
  for (int i = 0; i < 50; ++i) Pass();
  EXPECT_EQ(sim.Get("trigger_calls"), 0.0);
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);
  sim.Hit();
  ASSERT_TRUE(RunUntil([&] { return a().bRecordReady == 1; }));
  EXPECT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  const SavedRecord saved = ReadSaved(DataFile("rlaa0001.sg2"));
  ASSERT_EQ(saved.count, 13);
  EXPECT_EQ(saved.headers[0].i_gain, 32);  // gain code 1 of the 24-bit recorder
}

TEST_F(AcquisitionFlow, ManualRearmKeepsStackingUntilTheUserSaves) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackManualRearm;
  ShootByEnter();
  const auto first = Shown();
  Key(VK_RETURN);  // Stack ?
  ASSERT_EQ(view->m_pStackBox->m_csMessage, "Save to HDD and finish stacking?");
  Key(VK_ESCAPE);  // not yet
  EXPECT_EQ(a().nStackCount, 1);
  EXPECT_FALSE(FileExists(DataFile("rlaa0001.sg2")));
  ShootByEnter();  // re-armed by hand
  auto sum = Shown();
  for (std::size_t i = 0; i < sum.size(); ++i)
    for (std::size_t j = 0; j < sum[i].size(); ++j) sum[i][j] += first[i][j];
  Key(VK_RETURN);  // Stack ?
  Key(VK_RETURN);  // Save and finish
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_EQ(ReadSaved(DataFile("rlaa0001.sg2")).rows, sum);
}

TEST_F(AcquisitionFlow, ModalManualRearmAsksStackInEnglishInBothLanguages) {
  StartAcquisition();
  g_iLanguage = 1;
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackManualRearm;
  ui().QueueAnswer(IDOK);                                // Stack ?
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDCANCEL);     // do not save yet
  ShootByEnter();
  ASSERT_FALSE(ui().messages.empty());
  EXPECT_EQ(ui().messages.front().text, "Stack ?");
  EXPECT_EQ(a().nStackCount, 1);
  EXPECT_FALSE(FileExists(DataFile("rlaa0001.sg2")));
}

TEST_F(AcquisitionFlow, EscOffersAStackForSavingAndOnlyStopsWithoutOne) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackPreview;
  for (int shot = 0; shot < 2; ++shot) {
    ui().QueueAnswer(IDOK);  // Stack ?
    ui().QueueAnswer(IDOK);  // Continue
    if (shot == 0) Key(VK_F3);
    Pass();
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return a().nStackCount == shot + 1 && a().bArmed == 1; }));
  }
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // Save to HDD? Yes
  Key(VK_ESCAPE);
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  EXPECT_EQ(a().nStackCount, 0);
  const SavedRecord saved = ReadSaved(DataFile("rlaa0001.sg2"));
  EXPECT_EQ(saved.rows, Shown());
  // Armed again with nothing stacked: Esc only stops.
  Key(VK_F3);
  Pass();
  const std::size_t shown = ui().shownDialogs.size();
  Key(VK_ESCAPE);
  EXPECT_EQ(ui().shownDialogs.size(), shown);
  EXPECT_EQ(a().bArmed, 0);
}

// Esc while armed: a stack whose "Save to HDD?" is declined stays, the next
// record adds to it and the saved file holds all three; with automatic
// re-arm and nothing stacked the recorder's channels come back.
TEST_F(AcquisitionFlow, EscKeepsADeclinedStackAndBringsTheChannelsBackAfterAutomaticRearm) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackPreview;  // modeless questions (the default)
  std::vector<std::vector<float>> sum;
  auto add = [&] {
    const auto record = Shown();
    if (sum.empty()) sum = record;
    else
      for (std::size_t i = 0; i < sum.size(); ++i)
        for (std::size_t j = 0; j < sum[i].size(); ++j) sum[i][j] += record[i][j];
  };
  for (int shot = 0; shot < 2; ++shot) {
    if (shot == 0) Key(VK_F3);
    Pass();
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return view->m_bStackBoxOpen == 1; }));
    add();
    Key(VK_RETURN);  // stack
    Key(VK_RETURN);  // continue: armed again
  }
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDCANCEL);  // Save to HDD? No(Esc)
  Key(VK_ESCAPE);
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(a().nStackCount, 2);
  EXPECT_FALSE(FileExists(DataFile("rlaa0001.sg2")));
  ShootByEnter();
  add();
  Key(VK_RETURN);  // stack
  EXPECT_EQ(a().nStackCount, 3);
  Key(VK_ESCAPE);  // save
  EXPECT_EQ(ReadSaved(DataFile("rlaa0001.sg2")).rows, sum);

  a().setPRM.stk_flg = kStackNo;
  a().bAutomaticRearm = 1;
  a().fFirstReceiver = 5.0f;
  Key(VK_F3);
  Pass();
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return FileExists(DataFile("rlaa0002.sg2")); }));
  ASSERT_EQ(a().bArmed, 1);
  Key(VK_ESCAPE);
  EXPECT_EQ(a().bArmed, 0);
  ASSERT_EQ(parameter.i_number_of_traces, 13);  // 12 channels and the auxiliary one
  EXPECT_EQ(g_TraceStore.pHeaders[3].i_receiver, 300);
  EXPECT_EQ(g_TraceStore.pHeaders[3].i_source, 0);
  EXPECT_EQ(g_TraceStore.pHeaders[3].i_samples, 1024);
}

// After a shot the status panes keep the acquisition layout in the plain
// recorder's and the XP recorders' windows (no pane of the office layout's
// widths, so every text stays whole), and they show the stack mode in
// force: Pre-view once F2 chose it.
TEST_F(AcquisitionFlow, StatusPanesKeepTheAcquisitionLayoutAfterEachShot) {
  for (const Kind kind : {Kind::Plain, Kind::XP}) {
    if (kind != Kind::Plain) {
      TearDown();
      SetUp();
    }
    StartAcquisition(kind);
    a().setPRM.stk_flg = kStackNo;  // the default again (the first run stored Pre-view)
    const std::string name = kind == Kind::Plain ? "plain" : "XP";
    ShootByEnter();
    const int saved = a().NextID;
    Key(VK_RETURN);  // the modeless "Save to HDD?": yes
    ASSERT_GT(parameter.i_number_of_traces, 0) << name;
    // The panes follow the save at once: the next record's ID.
    EXPECT_EQ(ui().frameHost->panes[1].text.rfind(platform::Format("Next ID=%d(", saved + 1), 0), 0u)
        << name << " " << ui().frameHost->panes[1].text;
    RecordingCanvas record(Rect{0, 0, 2500, -1800});
    view->OnDraw(record);
    const auto& panes = ui().frameHost->panes;
    ASSERT_GE(panes.size(), 8u) << name;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(panes[static_cast<std::size_t>(i)].pixels, 0) << name << " pane " << i;
    EXPECT_EQ(panes[0].text, "SIMULATED") << name;
    EXPECT_EQ(panes[1].text.rfind("Next ID=", 0), 0u) << name << " " << panes[1].text;
    EXPECT_EQ(panes[5].text, "Stack mode=No") << name;
    EXPECT_EQ(panes[7].text.rfind("Batt.=", 0), 0u) << name;
    EXPECT_EQ(panes[4].text, "# of stack=0") << name;
    DialogResponse settings;
    settings.templateId = CDlgDataAcquisition::IDD;
    settings.action = [](CDialog& d) {
      for (int vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_LEFT, VK_RETURN}) d.PressKey(vk);
    };
    ui().QueueDialog(settings);
    Key(VK_F2);
    ASSERT_EQ(a().setPRM.stk_flg, kStackPreview) << name;
    RecordingCanvas again(Rect{0, 0, 2500, -1800});
    view->OnDraw(again);
    EXPECT_EQ(ui().frameHost->panes[5].text, "Stack mode=Pre-view") << name;
    EXPECT_EQ(ui().frameHost->panes[0].pixels, 0) << name;
  }
}

// The "Saved: ..." prompt over a record whose plot reaches the prompt's row
// (a low window) leaves the plot's frame whole: its bottom line and the
// time lines under the prompt are drawn again.
TEST_F(AcquisitionFlow, TheSavedPromptLeavesTheRecordsFrameWhole) {
  StartAcquisition();
  ShootByEnter();
  RecordingCanvas record(Rect{0, 0, 2500, -1800});
  view->OnDraw(record);  // the record and its frame
  ASSERT_FALSE(view->m_timeGridLines.empty());
  const int bottom = view->m_timeGridLines.front().bottom;
  a().nPromptLineY = -bottom - 20;  // the prompt's band crosses the frame's bottom line
  ui().viewHost->clientCalls.clear();
  Key(VK_RETURN);  // the modeless "Save to HDD?": yes
  ASSERT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  const auto& calls = ui().viewHost->clientCalls;
  auto saved = std::find_if(calls.begin(), calls.end(),
                            [](const CanvasCall& c) { return c.kind == CanvasCall::Text && c.text.rfind("Saved: ", 0) == 0; });
  ASSERT_NE(saved, calls.end());
  auto fill = std::find_if(std::make_reverse_iterator(saved), calls.rend(), [](const CanvasCall& c) {
    return c.kind == CanvasCall::FillRect && c.color == platform::Rgb(255, 255, 255);
  });
  ASSERT_NE(fill, calls.rend());
  const int left = std::min(fill->points[0].x, fill->points[1].x), right = std::max(fill->points[0].x, fill->points[1].x);
  bool bottomLine = false;
  int timeLines = 0;
  for (auto c = fill.base(); c != saved; ++c) {
    if (c->kind != CanvasCall::Line) continue;
    if (c->points[0].y == bottom && c->points[1].y == bottom && std::min(c->points[0].x, c->points[1].x) <= left + 2)
      bottomLine = true;
    if (c->points[0].x == c->points[1].x) ++timeLines;
  }
  EXPECT_TRUE(bottomLine);
  int crossing = 0;
  for (const auto& line : view->m_timeGridLines) crossing += line.x >= left && line.x <= right ? 1 : 0;
  EXPECT_EQ(timeLines, crossing);
  EXPECT_GT(crossing, 0);
}

// With the modal questions and with the modeless box of the defaults alike.
TEST_F(AcquisitionFlow, AutomaticRearmSavesAndArmsAgainWithoutAsking) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackNo;
  a().bAutomaticRearm = 1;
  Key(VK_F3);
  for (const int modeless : {0, 1}) {
    a().bUseModelessDialog = modeless;
    const std::string file = DataFile(modeless ? "rlaa0002.sg2" : "rlaa0001.sg2");
    Pass();
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return FileExists(file); })) << modeless;
    EXPECT_EQ(a().bArmed, 1) << modeless;
    EXPECT_FALSE(view->RecordQuestionOpen()) << modeless;
  }
  EXPECT_TRUE(ui().shownDialogs.empty());
}

TEST_F(AcquisitionFlow, ContinuousMeasurementAnswersTheSaveQuestionItself) {
  StartAcquisition();
  a().bUseModelessDialog = 0;
  a().setPRM.stk_flg = kStackNo;
  a().bContinuousMeasurement = 1;
  ShootByEnter();
  EXPECT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  EXPECT_TRUE(ui().shownDialogs.empty());
}

}  // namespace acqtest
