// The networked recorder: the blocks' layout and parameter words, the noise
// worker, and whole shots through the stand-in controller program in tools/
// over the real message bus and shared blocks.
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <regex>
#include <fstream>
#include <sstream>
#include <thread>

#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/controller_link.h"
#include "acquisition/networked/controller_session.h"
#include "acquisition/networked/networked_link.h"
#include "acquisition/networked/pellow_blocks.h"
#include "acquisition_fixture.h"
#include "noise_passes.h"
#include "saved_records.h"
#include "app/message_link.h"
#include "core/dialogs/generic_dialogs.h"
#include "formats/seg2/seg2_file.h"
#include "links/links_test_env.h"
#include "platform/ipc/message_bus.h"
#include "platform/ipc/process.h"
#include "support/recording_canvas.h"
#include "platform/ipc/shared_memory.h"
#include "support/shared_blocks.h"

namespace netrec_test {

using namespace std::chrono_literals;

// ---- The words and tables -------------------------------------------------

TEST(NetworkedRecorderWords, PreTriggerTimeWord) {
  struct Case {
    bool off, signal;
    int nPre, samples;
    float intervalUs;
    float seconds;
  } cases[] = {
      {true, false, 450, 1024, 125.0f, 0.0f},       // pre-trigger off
      {false, false, 450, 1024, 125.0f, -0.032f},   // samples / 4 = 256 at 125 µs
      {false, false, 450, 512, 1000.0f, -0.128f},   // 128 samples
      {false, false, 450, 2048, 125.0f, -0.032f},   // 512 is more than 255: 256
      {false, true, 900, 1024, 500.0f, -0.45f},     // signal trigger: the pre-trigger count
  };
  for (const Case& c : cases)
    EXPECT_NEAR(pellow::PreTriggerSeconds(c.off, c.signal, c.nPre, c.samples, c.intervalUs), c.seconds, 1e-6)
        << c.samples << " " << c.intervalUs;
}

TEST(NetworkedRecorderWords, TablesAndChannelCounts) {
  EXPECT_FLOAT_EQ(pellow::IntervalOfCode(0), 20.833f);
  EXPECT_FLOAT_EQ(pellow::IntervalOfCode(10), 16000.0f);
  EXPECT_EQ(pellow::TriggerLevelOfCode(10), 96);
  EXPECT_EQ(pellow::TriggerLevelOfCode(6), 8);
  EXPECT_EQ(pellow::DefaultPreTrigger(4), 1800);
  EXPECT_EQ(pellow::DefaultPreTrigger(6), 450);
  const int counts[][3] = {{64, 48, 48}, {4, 48, 8}, {24, 48, 24}, {24, 12, 12}, {-3, 48, 8}};
  for (const auto& c : counts) EXPECT_EQ(pellow::ChannelCountFromBlock(c[0], c[1]), c[2]) << c[0];
  EXPECT_DOUBLE_EQ(CAcquisitionPellow::SignalThreshold(10.0f), 32768.0);
  EXPECT_DOUBLE_EQ(CAcquisitionPellow::SignalThreshold(500.0f), 327680.0);
  const pellow::ControllerWords w = pellow::ParseControllerWords("ResumeAcq()FoundNumberOfChannels");
  EXPECT_TRUE(w.resume && w.foundChannels);
  EXPECT_FALSE(w.copied || w.exit || w.withoutSeismograph);
  EXPECT_EQ(pellow::ControllerArguments(true), (std::vector<std::string>{"-MARLOCK", "-SHOW_MAIN_WINDOW"}));
}

// The state word of the noise block sets the status and the flags; a
// finished record (4) clears the armed flag, so the trigger branch waits for
// the controller's word.
class NetworkedRecorderStateTest : public acqtest::AcquisitionTest {};

TEST_F(NetworkedRecorderStateTest, StateWordsAndSignalTrigger) {
  auto* p = new CAcquisitionPellow();
  g_pAcquisition = p;
  struct Case {
    int state, status, armed, recording;
  } cases[] = {{1, 5, 0, 0}, {2, 15, 1, 0}, {3, 15, 0, 1}, {4, 23, 0, 0}, {0, 0, 1, 0}, {9, 0, 1, 0}};
  for (const Case& c : cases) {
    p->bArmed = 1;
    p->bRecording = 0;
    p->ApplyNoiseState(c.state);
    EXPECT_EQ(p->setFLG.status, c.status) << c.state;
    EXPECT_EQ(p->bArmed, c.armed) << c.state;
    EXPECT_EQ(p->bRecording, c.recording) << c.state;
  }
  p->SignalTriggerLevel = 10.0f;  // 32768 counts
  p->bRecording = 0;
  const float quiet[3] = {100.0f, -32767.0f, 32767.5f};
  EXPECT_EQ(p->CheckSignalTriggerRow(quiet, 3), 0);
  EXPECT_EQ(p->bRecording, 0);
  const float loud[3] = {100.0f, -32768.0f, 5.0f};
  EXPECT_EQ(p->CheckSignalTriggerRow(loud, 3), 1);
  EXPECT_EQ(p->bRecording, 1);
  EXPECT_EQ(p->CheckSignalTriggerRow(loud, 3), 0);  // recording already: fires once
}

// ---- Whole shots through the stand-in controller ----------------------------

class NetworkedRecorderTest : public acqtest::AcquisitionTest {
 protected:
  void SetUp() override {
    // The recorder's blocks of this process are its own: no other run of
    // the tests on the machine shares them.
    linkstest::UsePrivateBlockNames();
    acqtest::AcquisitionTest::SetUp();
    m_log = home.Path("controller.log");
    setenv("MARLOCK_FAKE_PELLOW_LOG", m_log.c_str(), 1);
  }
  void TearDown() override {
    if (bus && !g_hwndController.empty()) {
      platform::BusMessage close;
      close.kind = platform::MessageKind::Close;
      bus->Send(g_hwndController, close);
    }
    if (Pellow() && Pellow()->Session() && Pellow()->Session()->ControllerPid() > 0)
      platform::WaitProgram(Pellow()->Session()->ControllerPid(), [this] {
        bus->Poll(10);
        return true;
      });
    if (Pellow()) Pellow()->StopNoiseMonitor();
    g_pMessageBus = nullptr;
    g_hwndController.clear();
    g_bControllerGreeted = 0;
    g_csControllerName.clear();
    for (const char* v : {"MARLOCK_FAKE_PELLOW_LOG", "MARLOCK_FAKE_PELLOW_DIE", "MARLOCK_FAKE_PELLOW_SHOTS", "MARLOCK_FAKE_PELLOW_CHANNELS",
                          "MARLOCK_FAKE_PELLOW_REVERSED", "MARLOCK_FAKE_PELLOW_NOISE_NAN", "MARLOCK_FAKE_PELLOW_MARKS",
                          "MARLOCK_FAKE_PELLOW_SAMPLE_WORD", "MARLOCK_FAKE_PELLOW_SHOT_VALUE"})
      unsetenv(v);
    acqtest::AcquisitionTest::TearDown();
    bus.reset();
  }

  CAcquisitionPellow* Pellow() const { return dynamic_cast<CAcquisitionPellow*>(g_pAcquisition); }

  // Networked-recorder mode with the stand-in controller as the configured
  // controller; the bus routed as the application routes it.
  // kDefaults keeps the program's recording settings as a new user has them.
  static constexpr int kDefaults = -1;
  void StartNetworked(int stackMode, bool initDevice = true) {
    g_bAcquisitionMode = 1;
    g_bKVDInstrument = 1;
    g_bKVDXP = 1;
    g_bNetworkedRecorder = 1;
    CSettingsSection().PutString("PellowControllerPath", linkstest::Tool("fake_pellow_controller"));
    g_pAcquisition = new CAcquisitionPellow();
    g_pSurveyLine = new CSurveyLine();
    g_pSurveyLine->m_iType = 1;
    g_pSurveyLine->CreateProcedure();
    frame = std::make_unique<CMainFrame>(nullptr);
    doc = std::make_unique<CMarlock95Doc>();
    view = std::make_unique<CMarlock95View>(doc.get());
    doc->SetView(view.get());
    view->SetFrame(frame.get());
    ASSERT_TRUE(ui().CreateMainWindow(*frame, *view));
    if (stackMode != kDefaults) {
      a().setPRM.stk_flg = static_cast<std::uint8_t>(stackMode);
      a().setPRM.m_size = 0;  // 1024 samples
      a().setPRM.rate = 3;    // 125 µs
      a().TriggerMode = 0;
      a().bUseModelessDialog = 1;
    }
    bus = platform::MessageBus::Open("Marlock");
    ASSERT_TRUE(bus);
    g_pMessageBus = bus.get();
    bus->SetHandler([this](const platform::BusMessage& m) -> std::int64_t {
      if (m.kind == platform::MessageKind::Registered && m.name == kCommunicationMessage) {
        if (!AcceptsControllerGreeting(m)) return 0;
        return frame->OnCommunication(m.wParam, m.bytes.empty() ? m.sender : m.bytes);
      }
      if (m.kind == platform::MessageKind::CopyData) return view->OnControllerCopyData(m);
      return 0;
    });
    if (!initDevice) return;
    a().InitDevice(nullptr);
    ASSERT_GT(Pellow()->Session()->ControllerPid(), 0) << ui().LastMessage();
  }

  // Serves the bus and the noise poll until the condition holds (deadline 60 s).
  bool Serve(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      bus->Poll(20);
      if (Pellow()->m_bNoisePollRunning) ui().FireTimer(Pellow(), CAcquisitionPellow::kNoisePollTimerId);
    }
    return true;
  }
  std::string Log() const {
    std::ifstream in(m_log);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Ready() const { return !g_hwndController.empty() && !a().m_bControllerNotReady && Pellow()->nPellowChanneles > 0; }
  // The controller ready, and the noise monitor (F1) past its first passes.
  void Monitor(int passes) {
    ASSERT_TRUE(Serve([this] { return Ready() && g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
    Key(platform::VK_F1);
    ASSERT_TRUE(Serve([&] { return Pellow()->m_nNoisePass >= passes; })) << Log();
  }
  void ArmAndTrigger() {
    ASSERT_TRUE(Serve([] { return g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
    view->ArmAndMonitor(0);
    ASSERT_TRUE(Serve([this] { return a().setFLG.status == 15 && Pellow()->m_nNoisePass > 0; })) << Log();
    Key(platform::VK_RETURN);  // Enter triggers while armed
  }
  // Pre-view stacking: the monitor, a shot stacked (Enter) and the recorder
  // armed again (Enter to continue).
  void StackFirstShot() {
    StartNetworked(kStackPreview);
    ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
    view->StartNoiseMonitor(0);
    ArmAndTrigger();
    ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
    Key(platform::VK_RETURN);  // stack
    Key(platform::VK_RETURN);  // continue: armed again
    ASSERT_EQ(a().nStackCount, 1);
  }
  // The traces of a saved record (none when there is none).
  std::vector<std::vector<float>> SavedTraces(const std::string& name) const {
    return acqtest::ReadSaved(DataFile(name)).rows;
  }
  std::vector<float> SavedFirstTrace(const std::string& name) const {
    const auto traces = SavedTraces(name);
    return traces.empty() ? std::vector<float>{} : traces[0];
  }

  std::unique_ptr<platform::MessageBus> bus;
  std::string m_log;
};


// Start, handshake, monitor, arm, trigger, receive, stack two shots, save.
TEST_F(NetworkedRecorderTest, RecordsStacksAndSavesThroughTheController) {
  StartNetworked(kStackPreview);
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  EXPECT_EQ(g_hwndController, platform::Format("Pellow-%d", Pellow()->Session()->ControllerPid()));
  EXPECT_EQ(Pellow()->nPellowChanneles, 24);
  EXPECT_NE(Log().find("started -MARLOCK"), std::string::npos) << Log();
  EXPECT_NE(Log().find("got " + std::string(pellow::kGreeting)), std::string::npos) << Log();

  // The noise monitor: the worker copies, the interface draws.
  view->StartNoiseMonitor(0);
  ASSERT_TRUE(a().bMonitoring);
  ASSERT_TRUE(Serve([] { return g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  ASSERT_TRUE(Serve([this] { return Pellow()->m_nNoisePass >= 2; })) << Log();
  EXPECT_EQ(Pellow()->NoiseRows()->rows, 24);
  EXPECT_EQ(a().setFLG.status, kFlagMonitoring);
  // The status panes show the battery of the noise blocks, though the
  // screen was drawn before the first block came.
  ASSERT_GE(ui().frameHost->panes.size(), 8u);
  EXPECT_EQ(ui().frameHost->panes[7].text, "Batt.=12.4V");
  EXPECT_NE(Log().find("got SetupSamplingTime"), std::string::npos);
  EXPECT_NE(Log().find("got SetupTriggerOption"), std::string::npos);
  std::int32_t samplesWord = 0;
  Pellow()->Session()->WaveformBlock().ReadAt(pellow::kWaveSamplesOffset, &samplesWord, 4);
  EXPECT_EQ(samplesWord, 1024);

  // First shot: stacked (Enter), continue (Enter) re-arms.
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
  EXPECT_FALSE(a().bMonitoring);
  EXPECT_FALSE(Pellow()->Session()->Worker().Running());
  ASSERT_EQ(parameter.i_number_of_traces, 24);
  EXPECT_EQ(g_TraceStore.pHeaders[0].i_samples, 1024);
  EXPECT_FLOAT_EQ(g_TraceStore.pHeaders[0].f_sampling, 125.0f);
  const std::vector<float> first(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + 1024);
  Key(platform::VK_RETURN);
  Key(platform::VK_RETURN);
  EXPECT_EQ(a().nStackCount, 1);
  ASSERT_TRUE(a().bMonitoring);

  // Second shot: stacked, then saved (Esc).
  ASSERT_TRUE(Serve([] { return g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  ASSERT_TRUE(Serve([this] { return a().setFLG.status == 15 && Pellow()->m_nNoisePass > 0; })) << Log();
  Key(platform::VK_RETURN);
  ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
  const std::vector<float> second(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + 1024);
  Key(platform::VK_RETURN);
  Key(platform::VK_ESCAPE);
  EXPECT_EQ(a().nStackCount, 0);
  const std::vector<float> saved = SavedFirstTrace("rlaa0001.sg2");
  ASSERT_EQ(saved.size(), 1024u);
  for (std::size_t k = 0; k < saved.size(); k += 97) EXPECT_NEAR(saved[k], first[k] + second[k], 1e-5) << k;
}

// Stack mode Auto, chosen in the measuring conditions (F2) over the
// program's defaults: the monitor keeps running and the controller is armed
// again after each record, so Enter triggers shot after shot without a
// question; Esc offers the stack, whose one file holds the three shots.
TEST_F(NetworkedRecorderTest, AutoStackingArmsTheControllerAgainAfterEachRecord) {
  StartNetworked(kDefaults);
  ASSERT_TRUE(Serve([this] { return Ready() && g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  acqtest::DialogResponse settings;
  settings.templateId = CDlgDataAcquisition::IDD;
  settings.action = [](platform::CDialog& d) {
    for (int vk : {platform::VK_DOWN, platform::VK_DOWN, platform::VK_DOWN, platform::VK_DOWN, platform::VK_DOWN,
                   platform::VK_RIGHT, platform::VK_RETURN})
      d.PressKey(vk);
  };
  ui().QueueDialog(settings);
  Key(platform::VK_F2);
  ASSERT_EQ(a().setPRM.stk_flg, kStackAuto);
  ASSERT_EQ(a().bUseModelessDialog, 1);
  ASSERT_TRUE(Serve([] { return g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  const std::size_t dialogs = ui().shownDialogs.size();

  Key(platform::VK_F3);
  for (int shot = 1; shot <= 3; ++shot) {
    ASSERT_TRUE(Serve([this] { return a().bArmed == 1 && a().setFLG.status == 15 && Pellow()->m_nNoisePass > 0; }))
        << shot << "\n" << Log();
    Key(platform::VK_RETURN);  // Enter triggers
    ASSERT_TRUE(Serve([&] { return a().nStackCount == shot; })) << shot << "\n" << Log();
    EXPECT_EQ(a().bMonitoring, 1) << shot;
    EXPECT_TRUE(Pellow()->Session()->Worker().Running()) << shot;
    EXPECT_FALSE(view->RecordQuestionOpen()) << shot;
  }
  EXPECT_EQ(ui().shownDialogs.size(), dialogs);
  std::size_t arms = 0;
  for (std::size_t at = Log().find("got Arm\n"); at != std::string::npos; at = Log().find("got Arm\n", at + 1)) ++arms;
  EXPECT_GE(arms, 4u) << Log();  // F3 and once after each record

  ui().QueueDialog(CDlgMyMessageBox::IDD, platform::IDOK);  // Save to HDD? Yes
  Key(platform::VK_ESCAPE);
  EXPECT_EQ(a().bMonitoring, 0);
  EXPECT_EQ(a().nStackCount, 0);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path("Data")))
    files += entry.path().extension() == ".sg2" ? 1 : 0;
  EXPECT_EQ(files, 1);
  // The three shots' first arrivals (amplitudes 1.01, 1.02 and 1.03) add up.
  const std::vector<float> saved = SavedFirstTrace("rlaa0001.sg2");
  ASSERT_FALSE(saved.empty());
  float peak = 0.0f;
  for (float v : saved) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 3.06f, 0.05f);
}

// A second program in networked-recorder mode while this one's session
// runs: it says that a recorder session is running and stays out, at its
// first paint and at its F1 alike: no controller of its own, the blocks
// neither written nor removed; this program monitors on with its own
// controller.
TEST_F(NetworkedRecorderTest, ASecondProgramStaysOutOfTheRunningSession) {
  StartNetworked(kStackNo);
  Monitor(2);
  const int controller = Pellow()->Session()->ControllerPid();
  const std::string blocks[2] = {
      "/dev/shm" + platform::SharedMemory::SystemName(CSharedBlock::SharedName(pellow::kWaveformBlockName)),
      "/dev/shm" + platform::SharedMemory::SystemName(CSharedBlock::SharedName(pellow::kNoiseBlockName))};
  {
    // The other program's back-end: its screen's not-ready flag is its own.
    CAcquisitionPellow second;
    const int notReady = g_pAcquisition->m_bNotReadyForAcquisition;
    const std::size_t before = ui().messages.size();
    second.InitDevice(nullptr);  // its first paint
    ASSERT_EQ(ui().messages.size(), before + 1);
    EXPECT_NE(ui().messages.back().text.find("A recorder session is running"), std::string::npos)
        << ui().messages.back().text;
    second.RunMonitorLoop(nullptr, nullptr, 0);  // its F1
    EXPECT_EQ(ui().messages.size(), before + 2);
    EXPECT_EQ(second.bMonitoring, 0);
    EXPECT_LE(second.Session()->ControllerPid(), 0);
    EXPECT_FALSE(second.Session()->BlocksMapped());
    EXPECT_EQ(g_pAcquisition->m_bNotReadyForAcquisition, notReady);
  }
  for (const std::string& block : blocks) EXPECT_TRUE(std::filesystem::exists(block)) << block;
  const int passes = Pellow()->m_nNoisePass;
  ASSERT_TRUE(Serve([&] { return Pellow()->m_nNoisePass >= passes + 2; })) << Log();
  EXPECT_EQ(a().bMonitoring, 1);
  EXPECT_EQ(Pellow()->Session()->ControllerPid(), controller);
  EXPECT_EQ(Log().find("started -MARLOCK", Log().find("started -MARLOCK") + 1), std::string::npos) << Log();
}

// Blocks an earlier session left behind (its program ended without
// removing them) are used, and left there at the end: this program did not
// make them.
TEST_F(NetworkedRecorderTest, BlocksLeftBehindAreUsedAndNotRemoved) {
  {
    platform::SharedMemory waveform, noise;
    ASSERT_TRUE(waveform.Create(CSharedBlock::SharedName(pellow::kWaveformBlockName), pellow::kWaveformBlockSize));
    ASSERT_TRUE(noise.Create(CSharedBlock::SharedName(pellow::kNoiseBlockName), pellow::kNoiseBlockSize));
  }  // its program ends without removing them
  StartNetworked(kStackNo);
  Monitor(2);
  EXPECT_FALSE(Pellow()->Session()->WaveformBlock().Created());
  TearDown();  // this program ends
  SetUp();
  platform::SharedMemory probe;
  EXPECT_TRUE(probe.Open(CSharedBlock::SharedName(pellow::kNoiseBlockName), pellow::kNoiseBlockSize));
  testsupport::RemoveSharedBlock(pellow::kWaveformBlockName);
  testsupport::RemoveSharedBlock(pellow::kNoiseBlockName);
}

// A shot taken leaves the prompt "Trigger received" under it, and saved at
// "Save to HDD?" it moves the screen on to the record to come,
// also when the procedure's box about the next source (here: the line
// completed) was shown during the save and had the screen painted then:
// the screen is drawn again after the next ID moved on, with the record at
// the time scale it was shown at, and its top row names the next ID the
// status pane shows.
TEST_F(NetworkedRecorderTest, AfterASaveTheScreenNamesTheNextRecord) {
  StartNetworked(kStackNo);
  g_pSurveyLine->m_iType = 3;  // 2D surface-wave method
  g_pSurveyLine->CreateProcedure();
  a().setPRM.stk_flg = kStackNo;
  Monitor(1);
  Key(platform::VK_ESCAPE);
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
  // The recorder is no longer armed: the prompt under the record says so.
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(a().m_csPrompt, "Trigger received");
  platform::RecordingCanvas shown(platform::Rect{0, 0, 3000, -2000});
  view->OnDraw(shown);
  const float timeScale = parameter.hscale;
  const std::size_t boxes = ui().messages.size();
  ui().onMessage = [this](const platform::ShownMessage&) { ui().viewHost->invalidations = 0; };
  Key(platform::VK_RETURN);
  ui().onMessage = nullptr;
  ASSERT_TRUE(platform::FileExists(DataFile("rl" + g_pSurveyLine->LineIdText() + "0001.sg2")));
  ASSERT_GT(ui().messages.size(), boxes);
  ASSERT_EQ(a().NextID, 2);
  EXPECT_GT(ui().viewHost->invalidations, 0);
  const std::string next = g_pSurveyLine->m_pProcedure->GetNextIdText();
  EXPECT_EQ(next.rfind("Next ID=2(", 0), 0u) << next;
  ui().viewHost->clientCalls.clear();
  platform::RecordingCanvas screen(platform::Rect{0, 0, 3000, -2000});
  view->OnDraw(screen);
  // The record is drawn again at the time scale it was shown at.
  EXPECT_FLOAT_EQ(parameter.hscale, timeScale);
  const auto& drawn = ui().viewHost->clientCalls;
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const platform::CanvasCall& c) { return c.text == next; }))
      << next;
}

// The prompts of the networked recorder's monitor come in the language
// chosen, as those of the other recorders do: the noise monitor's, the
// armed recorder's and the trigger's.
TEST_F(NetworkedRecorderTest, TheMonitorsPromptsAreInTheLanguageChosen) {
  struct Case {
    int language;
    const char *monitoring, *armed, *triggered;
  } cases[] = {{0, "Press F3 to trigger", "Ready for trigger:No(Cancel) Yes(Enter)", "Trigger received"},
               {1, "F3キーでトリガー待ちになります", "トリガー待ち：中止(Esc) トリガー(Enter)", "トリガーを受けました"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    StartNetworked(kStackNo);
    g_iLanguage = c.language;
    Monitor(1);
    EXPECT_EQ(a().m_csPrompt, c.monitoring);
    Key(platform::VK_ESCAPE);
    ASSERT_TRUE(Serve([] { return g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
    view->ArmAndMonitor(0);
    ASSERT_TRUE(Serve([this] { return a().setFLG.status == 15 && Pellow()->m_nNoisePass > 0; })) << Log();
    EXPECT_EQ(a().m_csPrompt, c.armed);
    Key(platform::VK_RETURN);  // Enter triggers while armed
    ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
    EXPECT_EQ(a().m_csPrompt, c.triggered);
    Key(platform::VK_ESCAPE);  // not saved
    g_iLanguage = 0;
    TearDown();
    SetUp();
  }
}

// The controller ends; F1 starts a new one, which greets and reports its
// readiness as the first did, and the monitor runs on it. A controller
// that cannot be started is named with the reason, at each F1 and F3.
TEST_F(NetworkedRecorderTest, AfterTheControllerEndedF1StartsANewOne) {
  StartNetworked(kStackNo);
  Monitor(1);
  const int first = Pellow()->Session()->ControllerPid();
  kill(first, SIGKILL);
  ASSERT_TRUE(Serve([this] { return MessageShown("controller program has ended"); })) << Log();
  EXPECT_EQ(a().bMonitoring, 0);
  Key(platform::VK_F1);
  const int second = Pellow()->Session()->ControllerPid();
  EXPECT_NE(second, first);
  ASSERT_GT(second, 0) << ui().LastMessage();
  ASSERT_TRUE(Serve([this] { return Ready() && g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  EXPECT_EQ(g_hwndController, platform::Format("Pellow-%d", second));
  Key(platform::VK_F1);
  ASSERT_TRUE(Serve([this] { return Pellow()->m_nNoisePass >= 2; })) << Log();
  // F3 arms on it, and a shot is saved.
  Key(platform::VK_ESCAPE);
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
  Key(platform::VK_RETURN);
  EXPECT_TRUE(platform::FileExists(DataFile("rlaa0001.sg2")));

  // This controller ends too (the program has seen it end), and no program
  // can be started in its place.
  kill(second, SIGKILL);
  ASSERT_TRUE(Serve([this] { return !Pellow()->Session()->ControllerAlive(); }));
  CSettingsSection().PutString("PellowControllerPath", home.Path("no-such-controller"));
  Pellow()->m_csControllerPath = home.Path("no-such-controller");
  for (const int key : {platform::VK_F1, platform::VK_F3}) {
    const std::size_t before = ui().messages.size();
    Key(key);
    ASSERT_EQ(ui().messages.size(), before + 1) << key;
    EXPECT_NE(ui().messages.back().text.find("controller program cannot be started"), std::string::npos)
        << ui().messages.back().text;
    EXPECT_EQ(a().bMonitoring, 0);
    EXPECT_EQ(a().bArmed, 0);
  }
}

// Records the controller announces while a question is open are all kept
// and asked about in turn.
TEST_F(NetworkedRecorderTest, ShotsArrivingDuringAQuestionAreAllSaved) {
  setenv("MARLOCK_FAKE_PELLOW_SHOTS", "2", 1);
  StartNetworked(kStackNo);
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  view->StartNoiseMonitor(0);
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] { return Log().find("sent CopiedToSharedMemory 1\nsent CopiedToSharedMemory 1") !=
                                    std::string::npos; }))
      << Log();
  ASSERT_TRUE(view->RecordQuestionOpen());
  EXPECT_EQ(Pellow()->Session()->QueuedRecords(), 1u);
  const float firstShown = g_TraceStore.ppData[0][200];
  Key(platform::VK_RETURN);  // saves the first, then asks about the second
  ASSERT_TRUE(view->RecordQuestionOpen());
  EXPECT_EQ(Pellow()->Session()->QueuedRecords(), 0u);
  Key(platform::VK_RETURN);
  const std::vector<float> one = SavedFirstTrace("rlaa0001.sg2");
  const std::vector<float> two = SavedFirstTrace("rlaa0002.sg2");
  ASSERT_EQ(one.size(), 1024u);
  ASSERT_EQ(two.size(), 1024u);
  EXPECT_FLOAT_EQ(one[200], firstShown);
  EXPECT_NE(one, two);
}

// The controller ends in the middle of a shot: the program says so, stops
// monitoring and keeps the stack it has; closing the window asks about it,
// and Cancel keeps it and the program.
TEST_F(NetworkedRecorderTest, ControllerDyingMidShotKeepsTheStack) {
  setenv("MARLOCK_FAKE_PELLOW_DIE", "2", 1);
  StackFirstShot();
  const float stacked = g_TraceStore.ppDataStack[3][300];
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] { return MessageShown("controller program has ended"); })) << Log();
  EXPECT_NE(Log().find("dying mid-shot"), std::string::npos);
  EXPECT_FALSE(a().bMonitoring);
  EXPECT_FALSE(a().bArmed);
  EXPECT_FALSE(Pellow()->Session()->Worker().Running());
  EXPECT_EQ(a().nStackCount, 1);
  EXPECT_EQ(g_TraceStore.ppDataStack[3][300], stacked);
  // Nothing is sent to the controller that is gone.
  EXPECT_TRUE(g_hwndController.empty());
  ui().QueueAnswer(platform::IDOK);      // Are you sure you want to exit?
  ui().QueueAnswer(platform::IDCANCEL);  // The stack of 1 shot(s) has not been saved.
  frame->OnClose();
  EXPECT_TRUE(MessageShown("The stack of 1 shot(s) has not been saved."));
  EXPECT_FALSE(ui().frameHost->destroyed);
  EXPECT_EQ(a().nStackCount, 1);
  EXPECT_EQ(g_TraceStore.ppDataStack[3][300], stacked);
}

// Another program of this user cannot take the controller's place: its
// greeting and its words are ignored.
TEST_F(NetworkedRecorderTest, ForeignSenderIsIgnored) {
  StartNetworked(kStackNo);
  const platform::LaunchResult foreign =
      platform::StartProgram(linkstest::Tool("fake_pellow_controller"), {"--foreign", bus->Id()});
  ASSERT_TRUE(foreign.started);
  EXPECT_EQ(platform::WaitProgram(foreign.pid, [this] {
              bus->Poll(10);
              return true;
            }),
            0);
  const std::string log = Log();
  for (const char* word : {"FoundNumberOfChannels", "CopiedToSharedMemory", "UseMarlockWithoutSeismograph", "ExitMarlock"})
    EXPECT_NE(log.find(platform::Format("foreign %s 1 0", word)), std::string::npos) << log;
  EXPECT_EQ(g_bAcquisitionMode, 1);
  EXPECT_EQ(g_bNetworkedRecorder, 1);
  EXPECT_EQ(Pellow()->Session()->QueuedRecords(), 0u);
  // The real controller is greeted all the same.
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  EXPECT_EQ(g_hwndController, platform::Format("Pellow-%d", Pellow()->Session()->ControllerPid()));
  // A copy-data message with another dwData is refused even from the controller.
  platform::BusMessage m;
  m.kind = platform::MessageKind::CopyData;
  m.dwData = 1;
  m.bytes = "ExitMarlock";
  m.sender = g_hwndController;
  m.senderUid = static_cast<std::uint32_t>(getuid());
  m.senderPid = Pellow()->Session()->ControllerPid();
  EXPECT_EQ(view->OnControllerCopyData(m), 0);
  EXPECT_EQ(g_bAcquisitionMode, 1);
}

// The recorder writes its slabs in the order of the cables: with the second
// cable laid backwards every trace is still at its receiver, and a held
// channel is zero in a new stack.
TEST_F(NetworkedRecorderTest, RecordsFromAReversedCableComeInReceiverOrderWithAHeldChannel) {
  setenv("MARLOCK_FAKE_PELLOW_REVERSED", "01", 1);
  StartNetworked(kStackNo);
  a().iCableChannel = 0;
  a().iDirectionFirst = 0;
  a().iDirectionSecond = 1;
  a().hold_bf[5] = 1;
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  Key(platform::VK_F1);
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
  Key(platform::VK_RETURN);  // save
  const auto saved = SavedTraces("rlaa0001.sg2");
  ASSERT_EQ(saved.size(), 24u);
  // The first arrival moves out one receiver (8 samples) per trace (its
  // peak on a noisy record found within a sample or two).
  auto peak = [&](int trace) {
    const auto& row = saved[static_cast<std::size_t>(trace)];
    return std::max_element(row.begin(), row.end(), [](float x, float y) { return std::fabs(x) < std::fabs(y); }) -
           row.begin();
  };
  for (int i = 1; i < 24; ++i) {
    if (i == 5 || i == 6) continue;
    EXPECT_NEAR(peak(i) - peak(i - 1), 8, 3) << i;
  }
  for (float v : saved[5]) ASSERT_EQ(v, 0.0f);
  unsetenv("MARLOCK_FAKE_PELLOW_REVERSED");
  // The paint that shows the record names F7's step on the key line (the
  // key line comes before the record in the paint: it is drawn again).
  ui().viewHost->clientCalls.clear();
  platform::RecordingCanvas canvas(platform::Rect{0, 0, 3000, -2000});
  view->OnDraw(canvas);
  std::string keyLine;
  for (const auto& call : ui().viewHost->clientCalls)
    if (call.kind == platform::CanvasCall::Text && call.text.rfind("F1:Noise", 0) == 0) keyLine = call.text;
  EXPECT_NE(keyLine.find("F7:MASW "), std::string::npos) << keyLine;
}

// Garbage from the controller is refused with a message and nothing is
// saved: a record whose interval is zero, negative or absurd or whose
// samples are not finite numbers. The first refusal is told in a box, the
// ones after it on the prompt line, counted.
TEST_F(NetworkedRecorderTest, GarbageRecordsAreRefusedWithAMessage) {
  StartNetworked(kStackNo);
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  struct Case {
    const char* kind;
    std::int32_t intervalNs;
    float sample;
    const char* says;
  } cases[] = {
      {"zero interval", 0, 1.0f, "sample interval is 0 ns"},
      {"negative interval", -125000, 1.0f, "sample interval is -125000 ns"},
      {"absurd interval", 2000000000, 1.0f, "sample interval is 2000000000 ns"},
      {"NaN sample", 125000, std::nanf(""), "not finite"},
      {"infinite sample", 125000, std::numeric_limits<float>::infinity(), "not finite"},
  };
  platform::SharedMemory& block = Pellow()->Session()->WaveformBlock();
  for (const Case& c : cases) {
    const std::int32_t words[3] = {c.intervalNs, 0, 1024};
    ASSERT_TRUE(block.WriteAt(0, words, sizeof words));
    ASSERT_TRUE(block.WriteAt(pellow::kWaveSlabsOffset + 3 * sizeof(float) * pellow::kWaveSlabSamples + 400, &c.sample,
                              sizeof c.sample));
    platform::BusMessage m;
    m.kind = platform::MessageKind::CopyData;
    m.bytes = "CopiedToSharedMemory";
    m.sender = g_hwndController;
    m.senderUid = static_cast<std::uint32_t>(getuid());
    m.senderPid = Pellow()->Session()->ControllerPid();
    const std::size_t before = ui().messages.size();
    ui().viewHost->clientCalls.clear();
    EXPECT_EQ(view->OnControllerCopyData(m), 1) << c.kind;
    if (&c == &cases[0]) {
      ASSERT_EQ(ui().messages.size(), before + 1) << c.kind;
      EXPECT_NE(ui().messages.back().text.find(c.says), std::string::npos) << c.kind << ": " << ui().messages.back().text;
      EXPECT_NE(ui().messages.back().text.find("Nothing was taken or saved"), std::string::npos) << c.kind;
    } else {
      EXPECT_EQ(ui().messages.size(), before) << c.kind;
    }
    const std::string prompt = platform::Format("Records refused: %d (", static_cast<int>(&c - cases) + 1);
    bool said = false;
    for (const auto& call : ui().viewHost->clientCalls)
      said = said || (call.text.rfind(prompt, 0) == 0 && call.text.find(c.says) != std::string::npos);
    EXPECT_TRUE(said) << c.kind;
    EXPECT_EQ(Pellow()->Session()->QueuedRecords(), 0u) << c.kind;
    EXPECT_FALSE(view->RecordQuestionOpen()) << c.kind;
    EXPECT_EQ(parameter.i_number_of_traces, 0) << c.kind;
  }
  EXPECT_FALSE(platform::FileExists(DataFile("rlaa0001.sg2")));
}

// A controller of 48 channels, each channel count it offers and each
// direction of the cables and modules the count reaches (its slabs marked
// with their numbers): the saved file holds one trace per recorded slab, at
// the slab's receiver, in receiver order, and the noise monitor shows each
// slab on its receiver's row, the rows of unrecorded receivers empty.
// (A suite of its own: its many shots run beside the other suites.)
class NetworkedRecordedChannels : public NetworkedRecorderTest {};

TEST_F(NetworkedRecordedChannels, EveryRecordedSlabIsSavedAtItsReceiver) {
  setenv("MARLOCK_FAKE_PELLOW_CHANNELS", "48", 1);
  setenv("MARLOCK_FAKE_PELLOW_MARKS", "1", 1);
  StartNetworked(kStackNo);
  ASSERT_TRUE(Serve([this] { return Ready() && g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  ASSERT_EQ(Pellow()->nPellowChanneles, 48);
  for (int code = 0; code <= 7; ++code) {
    const int channels = kChannelCountOfCode[code];
    for (const CSpreadSettings& spread : acqtest::SpreadsOf(channels)) {
      const std::string name = acqtest::SpreadName(channels, spread);
      a().setPRM.disp_ch = static_cast<std::uint8_t>(code);
      a().SetSpread(spread);
      const int id = a().NextID;
      ArmAndTrigger();
      ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << name << "\n" << Log();
      const pellow::NoiseCopy& noise = *Pellow()->NoiseRows();
      std::vector<bool> recorded(pellow::kNoiseRows, false);
      for (int input = 0; input < channels; ++input) {
        const int receiver = acqtest::ReceiverOfInput(input, spread);
        recorded[static_cast<std::size_t>(receiver)] = true;
        EXPECT_EQ(noise.data[receiver][0], 1000.0f * static_cast<float>(input + 1)) << name << " row " << receiver;
      }
      for (int row = 0; row < pellow::kNoiseRows; ++row)
        if (!recorded[static_cast<std::size_t>(row)]) {
          EXPECT_EQ(noise.data[row][0], 0.0f) << name << " row " << row;
        }
      Key(platform::VK_RETURN);  // Save to HDD? Enter
      const acqtest::SavedRecord saved = acqtest::ReadSaved(DataFile(platform::Format("rlaa%04d.sg2", id)));
      ASSERT_EQ(saved.count, channels) << name << ": " << ui().LastMessage();
      std::vector<bool> seen(static_cast<std::size_t>(channels), false);
      int lastReceiver = -1;
      for (int t = 0; t < channels; ++t) {
        const int input = static_cast<int>(std::lround(saved.rows[static_cast<std::size_t>(t)][7])) - 1;
        ASSERT_TRUE(input >= 0 && input < channels) << name << " trace " << t << " holds " << input;
        EXPECT_FALSE(seen[static_cast<std::size_t>(input)]) << name << ": slab " << input << " twice";
        seen[static_cast<std::size_t>(input)] = true;
        const int receiver = acqtest::ReceiverOfInput(input, spread);
        EXPECT_EQ(saved.headers[static_cast<std::size_t>(t)].i_receiver, 100 * receiver) << name << " trace " << t;
        EXPECT_GT(receiver, lastReceiver) << name << " trace " << t;
        lastReceiver = receiver;
      }
    }
  }
}

// A controller that claims more samples than a channel holds (its later
// ones would be an earlier shot's) is refused, shot after shot; the box
// tells it once, the prompt line counts the refusals, each count inside the
// band cleared for it (so the next one erases it whole and the line ID
// after it stays), and the recorder records on.
TEST_F(NetworkedRecorderTest, ARecordClaimingTooManySamplesIsRefusedAndToldOnce) {
  setenv("MARLOCK_FAKE_PELLOW_SAMPLE_WORD", "2147483647", 1);
  setenv("MARLOCK_FAKE_PELLOW_SHOTS", "3", 1);
  StartNetworked(kStackNo);
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  const std::size_t before = ui().messages.size();
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] {
    return Log().find("sent CopiedToSharedMemory 1\nsent CopiedToSharedMemory 1\nsent CopiedToSharedMemory 1") !=
           std::string::npos;
  })) << Log();
  ASSERT_EQ(ui().messages.size(), before + 1);
  EXPECT_NE(ui().messages.back().text.find("claims 2147483647 samples per channel"), std::string::npos)
      << ui().messages.back().text;
  bool counted = false;
  const platform::CanvasCall* cleared = nullptr;
  for (const auto& call : ui().viewHost->clientCalls) {
    if (call.kind == platform::CanvasCall::FillRect && call.color == platform::Rgb(255, 255, 255)) cleared = &call;
    if (call.kind != platform::CanvasCall::Text || call.text.rfind("Records refused: ", 0) != 0) continue;
    counted = counted || call.text.rfind("Records refused: 3 ", 0) == 0;
    ASSERT_NE(cleared, nullptr);
    platform::RecordingCanvas measure;
    measure.SelectFont(call.font);
    const int right = std::max(cleared->points[0].x, cleared->points[1].x);
    EXPECT_GE(call.points[0].x, std::min(cleared->points[0].x, cleared->points[1].x)) << call.text;
    EXPECT_LE(call.points[0].x + measure.GetTextExtent(call.text).cx, right) << call.text;
  }
  EXPECT_TRUE(counted);
  EXPECT_EQ(Pellow()->Session()->QueuedRecords(), 0u);
  EXPECT_FALSE(view->RecordQuestionOpen());
  EXPECT_FALSE(platform::FileExists(DataFile("rlaa0001.sg2")));
  EXPECT_EQ(a().bMonitoring, 1);
  const int passes = Pellow()->m_nNoisePass;
  EXPECT_TRUE(Serve([&] { return Pellow()->m_nNoisePass > passes || Pellow()->m_nNoisePass < passes; })) << Log();
}

// Two shots of 3e38 would stack to more than a sample can hold: the second
// is refused with the reason before it is added, the stack stays as it was
// and is offered for saving, and the program reads the saved file back.
TEST_F(NetworkedRecorderTest, AStackLeavingTheRangeOfNumbersIsRefused) {
  setenv("MARLOCK_FAKE_PELLOW_SHOT_VALUE", "3e38", 1);
  StackFirstShot();
  ArmAndTrigger();
  ASSERT_TRUE(Serve([this] { return view->RecordQuestionOpen(); })) << Log();
  const std::size_t before = ui().messages.size();
  Key(platform::VK_RETURN);  // stack: refused
  ASSERT_EQ(ui().messages.size(), before + 1);
  EXPECT_NE(ui().messages.back().text.find("infinite (3e+38 + 3e+38), beyond the range of numbers"), std::string::npos)
      << ui().messages.back().text;
  EXPECT_EQ(a().nStackCount, 1);
  EXPECT_FLOAT_EQ(g_TraceStore.ppDataStack[0][10], 3e38f);
  Key(platform::VK_ESCAPE);  // Continue(Enter) or Save(Esc): save
  const acqtest::SavedRecord saved = acqtest::ReadSaved(DataFile("rlaa0001.sg2"));
  ASSERT_EQ(saved.count, 24) << ui().LastMessage();
  EXPECT_FLOAT_EQ(saved.rows[0][10], 3e38f);
}

// Noise samples that are not numbers are neither drawn nor logged: the
// prompt line says so.
TEST_F(NetworkedRecorderTest, NoiseThatIsNotANumberIsRefused) {
  setenv("MARLOCK_FAKE_PELLOW_NOISE_NAN", "1", 1);
  StartNetworked(kStackNo);
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  Key(platform::VK_F1);
  ASSERT_TRUE(Serve([this] { return Pellow()->m_bNoiseRefusalShown == 1; })) << Log();
  EXPECT_EQ(Pellow()->m_nNoisePass, 0);
  bool said = false;
  for (const auto& call : ui().viewHost->clientCalls)
    said = said || call.text.find("noise samples that are not numbers") != std::string::npos;
  EXPECT_TRUE(said);
  unsetenv("MARLOCK_FAKE_PELLOW_NOISE_NAN");
}

// The noise monitor of recorders of 12, 24 and 48 channels in the view of
// a maximized window: every trace keeps to its band, half a spacing above
// and below it, at the amplitude the screen starts with and at a higher
// one, and the frame's top and bottom lines are whole after every pass.
// (One test for the three recorders: the controllers' blocks are the
// user's, so no two run at once.)
TEST_F(NetworkedRecorderTest, NoiseTracesKeepToTheirChannelsAndTheFrameStaysWhole) {
  for (const int channels : {12, 24, 48}) {
    if (channels != 12) {
      TearDown();  // this recorder's controller ends
      SetUp();
    }
    setenv("MARLOCK_FAKE_PELLOW_CHANNELS", std::to_string(channels).c_str(), 1);
    StartNetworked(kStackNo);
    ui().viewHost->client = platform::Rect{0, 0, 1350, 640};
    ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
    ASSERT_EQ(Pellow()->nPellowChanneles, channels);
    for (const int raises : {0, 6}) {
      for (int k = 0; k < raises; ++k) Key(platform::VK_UP);
      ui().viewHost->clientCalls.clear();
      Key(platform::VK_F1);
      ASSERT_TRUE(Serve([this] { return g_pAcquisition->m_bNotReadyForAcquisition == 0 && Pellow()->m_nNoisePass >= 8; })) << Log();
      Key(platform::VK_ESCAPE);
      const std::string name = std::to_string(channels) + " channels, " + std::to_string(raises) + " raises";
      ASSERT_EQ(a().nDrawChannels, channels) << name;
      const auto& calls = ui().viewHost->clientCalls;
      const acqtest::FrameLines frame = acqtest::FrameOf(calls);
      const std::vector<acqtest::NoisePass> passes = acqtest::NoisePasses(calls, a());
      ASSERT_GE(passes.size(), 8u) << name;
      const double half = a().fTraceSpacing / 2.0;
      double largest = 0.0;
      for (const acqtest::NoisePass& pass : passes) {
        EXPECT_TRUE(acqtest::RowWhole(pass, frame.top, frame)) << name;
        EXPECT_TRUE(acqtest::RowWhole(pass, frame.bottom, frame)) << name;
        // The time-grid lines the pass goes over are drawn again.
        const std::vector<int> drawnAgain = acqtest::TimeLinesOf(pass);
        for (const auto& line : view->m_timeGridLines)
          if (line.x >= pass.cleared.left && line.x <= pass.cleared.right) {
            EXPECT_NE(std::find(drawnAgain.begin(), drawnAgain.end(), line.x), drawnAgain.end())
                << name << ": the time line at " << line.x;
          }
        const auto traces = acqtest::Traces(pass, frame, channels);
        ASSERT_EQ(traces.size(), static_cast<std::size_t>(channels)) << name;
        for (int i = 0; i < channels; ++i) {
          ASSERT_EQ(traces[static_cast<std::size_t>(i)].kind, platform::CanvasCall::Polyline) << name;
          for (const platform::Point& p : traces[static_cast<std::size_t>(i)].points) {
            const double d = acqtest::Deflection(a(), i, p);
            EXPECT_LE(std::abs(d), half + 1.0) << name << " channel " << i + 1;
            largest = std::max(largest, std::abs(d));
          }
        }
      }
      if (raises > 0) { EXPECT_GE(largest, half - 1.0) << name; }  // the loud noise reaches its band's edge
    }
  }
}

// Arming before the controller is ready waits up to 20 x 100 ms (the view's
// timer) and gives up without arming; once ready it arms at once.
TEST_F(NetworkedRecorderTest, ArmingWaitsForTheControllerThenGivesUp) {
  StartNetworked(kStackNo);
  ASSERT_EQ(g_pAcquisition->m_bNotReadyForAcquisition, 1);
  Key(platform::VK_F3);
  EXPECT_EQ(a().bArmed, 0);
  ASSERT_TRUE(ui().TimerActive(view.get(), kArmWaitTimerId));
  for (int tick = 0; tick < kArmWaitTicks; ++tick) ASSERT_TRUE(ui().FireTimer(view.get(), kArmWaitTimerId)) << tick;
  EXPECT_FALSE(ui().TimerActive(view.get(), kArmWaitTimerId));
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(a().bMonitoring, 0);
  // Ready during a wait: armed at the next tick, with "Arm" sent.
  Key(platform::VK_F3);
  ASSERT_TRUE(Serve([this] { return Ready() && g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  ASSERT_TRUE(ui().FireTimer(view.get(), kArmWaitTimerId));
  EXPECT_FALSE(ui().TimerActive(view.get(), kArmWaitTimerId));
  EXPECT_EQ(a().bArmed, 1);
  ASSERT_TRUE(Serve([this] { return Log().find("got Arm") != std::string::npos; })) << Log();
  // While armed the view's timer runs and the window's icon flashes.
  ASSERT_TRUE(ui().TimerActive(view.get(), kAcquisitionTimerId));
  std::vector<int> icons;
  for (int tick = 0; tick < 20; ++tick) {
    ASSERT_TRUE(Tick());
    icons.push_back(ui().frameHost->icon);
  }
  EXPECT_NE(std::find(icons.begin(), icons.end(), 1), icons.end());
  EXPECT_NE(std::find(icons.begin(), icons.end(), 0), icons.end());
}

// The networked recorder's monitor log: one line per noise block drawn,
// the first sample of each of 24 channels.
TEST_F(NetworkedRecorderTest, MonitorLogWritesTheNoiseOfEachBlock) {
  StartNetworked(kStackNo);
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  Key(platform::VK_F1);
  ASSERT_TRUE(Serve([] { return g_pAcquisition->m_bNotReadyForAcquisition == 0; })) << Log();
  ASSERT_TRUE(view->m_commands.Execute(ID_MONITOR_LOG));
  ASSERT_EQ(a().bMonitorLog, 1);
  const int start = Pellow()->m_nNoisePass;
  ASSERT_TRUE(Serve([&] { return Pellow()->m_nNoisePass >= start + 3; })) << Log();
  ASSERT_TRUE(view->m_commands.Execute(ID_MONITOR_LOG));
  std::ifstream in(a().m_csMonitorLogPath);
  std::string line;
  int lines = 0;
  const std::regex format(R"(\d+ \d+ \d+ \d+ : ( -?\d+\.\d{6} ){24})");
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_TRUE(std::regex_match(line, format)) << line;
  }
  EXPECT_GE(lines, 3);
}

// Data acquisition > Option: "Show Pellow controller" is stored and the
// first paint hands it to the controller's start; "Use modeless dialog"
// toggles the stacking questions' box.
TEST_F(NetworkedRecorderTest, ShowControllerReachesTheControllersStart) {
  g_bNetworkedRecorder = 1;
  StartNetworked(kStackNo);
  EXPECT_EQ(Log().find("-SHOW_MAIN_WINDOW"), std::string::npos);
  ASSERT_TRUE(view->m_commands.Execute(ID_SHOW_PELLOW_CONTROLLER));
  int stored = 0;
  CSettingsSection().GetInt("bShowPellowController", stored);
  EXPECT_EQ(stored, 1);
  ASSERT_TRUE(view->m_commands.Execute(ID_USE_MODELESS_DIALOG));
  EXPECT_EQ(a().bUseModelessDialog, 0);
  // The next start of the program: its first paint starts the controller shown.
  Serve([this] { return Ready(); });
  TearDown();
  SetUp();
  StartNetworked(kStackNo, /*initDevice=*/false);
  EXPECT_EQ(view->bShowPellowController, 1);
  platform::RecordingCanvas canvas(platform::Rect{0, 0, 3000, -2000});
  view->OnDraw(canvas);
  ASSERT_GT(Pellow()->Session()->ControllerPid(), 0) << ui().LastMessage();
  ASSERT_TRUE(Serve([this] { return Ready(); })) << Log();
  EXPECT_NE(Log().find("started -MARLOCK -SHOW_MAIN_WINDOW"), std::string::npos) << Log();
}

}  // namespace netrec_test
