// The networked recorder's back-end: construction, settings, the words sent
// to the controller, the noise poll of the interface thread and the record
// taken from the controller's block.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "acquisition/backend/monitor_prompts.h"
#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/backend/option_dialogs.h"
#include "acquisition/controller_link.h"
#include "acquisition/networked/controller_session.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace pellow_backend_detail {

// The callback runs only when the view has a host and the host yields a canvas. A callback that
// does more than draw therefore needs another path for a view without a host, as ReadyToMonitor
// has for InitDevice.
void WithViewCanvas(CMarlock95View* view, const std::function<void(platform::Canvas&)>& draw) {
  if (!view || !view->Host()) return;
  std::unique_ptr<platform::Canvas> dc = view->Host()->GetClientCanvas();
  if (dc) draw(*dc);
}

// The samples recorded before the trigger.
void ExchangePreTrigger(int& samples, CSettingsExchange& x) {
  x.Int("n_pre_trigger", samples, 0, CDlgSignalTriggerLevelPellow::kPreTriggerMax);
}

// The channel count the recorder reported last.
void ExchangeChannelCount(int& channels, CSettingsExchange& x) { x.Int("nPellowChanneles", channels); }

}  // namespace pellow_backend_detail

// The session and the noise copy are made once and live as long as the back-end, so PollNoise and
// ConvertRecord use them without a null check.
CAcquisitionPellow::CAcquisitionPellow()
    : m_pSession(std::make_unique<pellow::ControllerSession>()), m_pNoise(std::make_unique<pellow::NoiseCopy>()) {
  for (int i = 0; i < 11; ++i) fSampleIntervals[i] = pellow::IntervalOfCode(i);
  nSampleIntervals = 11;
  nFullScaleCounts = 8388608;
  nDisplayFullScale = 8388608;  // a display ratio of 1: noise drawn as sample / 1000
  fFullScaleVolts = 1.4f;
  fTimeScale = 0.5f;
  SaveAux = 0;
  nPellowChanneles = 0;
  m_csDefaultLibrary.clear();
  CSettingsSection s;
  // The pre-trigger is kept as "n_pre_trigger"; a profile of an earlier
  // version may have it only as "nPreTrigger".
  s.GetInt("nPreTrigger", n_pre_trigger, 0, CDlgSignalTriggerLevelPellow::kPreTriggerMax);
  // Read after the older key and into the same variable, so a profile holding both keys ends up
  // with the value of "n_pre_trigger".
  ReadSettings(s, n_pre_trigger, pellow_backend_detail::ExchangePreTrigger);
  s.GetString("PellowControllerPath", m_csControllerPath);
  // The records go to the data folder, made here when it is missing.
  platform::MakeFolders(platform::MapWindowsPath("c:\\Data"));
  // The machine's language, then the crew is asked to switch the recorder on.
  int language = g_iLanguage;
  // The global language changes only when the call succeeds, and it is settled before the message
  // below picks its text.
  if (GetVoskSettingInt(kLanguageSetting, language)) g_iLanguage = language;
  platform::AfxMessageBox(Tr("Turn on the Tarvex", "Tarvexの電源を入れて下さい"));
}

// The worker and the timer must end while the session still exists: the worker's job holds a bare
// pointer to the session and the timer's callback holds this object.
CAcquisitionPellow::~CAcquisitionPellow() { StopNoiseMonitor(); }

// Raises the caller's limits and never lowers them. Both floors lie above what the waveform block
// can bring, 16384 samples on 128 channels.
void CAcquisitionPellow::GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) {
  nMaxSamples = std::max(nMaxSamples, 16400);
  nMaxTraces = std::max(nMaxTraces, 256);
}

void CAcquisitionPellow::LoadSettings() {
  CAcquisition::LoadSettings();
  // Set after the base class has loaded its settings, so 0 stands whatever the load did with
  // SaveAux.
  SaveAux = 0;
}

void CAcquisitionPellow::SaveSettings() {
  // The section stays open until the method returns and so spans the base class's save as well as
  // the pre-trigger.
  CSettingsSection s;
  WriteSettings(s, n_pre_trigger, pellow_backend_detail::ExchangePreTrigger);
  CAcquisition::SaveSettings();
}

int CAcquisitionPellow::EditSettings(CMarlock95View* view, int channels, const CAcquisitionOptionDialogs& optionDialogs) {
  // Kept before the dialogs run, because ApplySettingsDialog compares against it to learn whether
  // the pre-trigger was edited.
  n_pre_trigger_saved = n_pre_trigger;
  return CAcquisition::EditSettings(view, channels, optionDialogs);
}

// Texts and values are filled in step, so one list index serves both and equals the interval code.
// The decimals follow the table: codes 0 to 3 read 20.833, 31.25, 62.5 and 125, and the rest are
// whole microseconds too.
void CAcquisitionPellow::FillRateList(CDlgDataAcquisition& dialog) {
  FillLengthList(dialog);
  dialog.m_csRateTexts.clear();
  dialog.m_fRateValues.clear();
  for (int i = 0; i < nSampleIntervals; ++i) {
    const double us = static_cast<double>(fSampleIntervals[i]);
    const char* format = i == 0 ? "%.3f" : i == 1 ? "%.2f" : i == 2 ? "%.1f" : "%.0f";
    dialog.m_csRateTexts.push_back(Format(format, us));
    dialog.m_fRateValues.push_back(fSampleIntervals[i]);
  }
}

// The order matters. The base class first fills the change flags, and the edited pre-trigger is
// compared before a new rate replaces it with that rate's default. Rate code 5, for example, gives
// 900 samples whatever was typed. The words go out last, so the controller receives the final
// value.
void CAcquisitionPellow::ApplySettingsDialog(CSettingsChange& result, CDlgDataAcquisition& dialog,
                                             CMarlock95View* view) {
  CAcquisition::ApplySettingsDialog(result, dialog, view);
  if (n_pre_trigger != n_pre_trigger_saved) result.bChanged = 1;
  if (result.bRateChanged) n_pre_trigger = pellow::DefaultPreTrigger(setPRM.rate);
  if (result.bChanged) SendSamplingSetup(view);
  if (result.bTriggerChanged) SendTriggerOption();
}

// The dialog works on copies, so cancelling returns 0 with the settings unchanged. After OK the
// level, the pre-trigger and the active traces are stored; the new pre-trigger enters the
// controller's block with the next SendSamplingSetup.
int CAcquisitionPellow::EditTriggerLevel() {
  CDlgSignalTriggerLevelPellow dialog;
  dialog.m_fLevel = SignalTriggerLevel;
  dialog.m_nPreTrigger = n_pre_trigger;
  dialog.m_nChannels = nDrawChannels;
  std::copy_n(bSignalTriggerActive, CDlgSignalTriggerLevelPellow::kTraces, dialog.m_bActive);
  if (dialog.DoModal() != platform::IDOK) return 0;
  SignalTriggerLevel = dialog.m_fLevel;
  n_pre_trigger = dialog.m_nPreTrigger;
  std::copy_n(dialog.m_bActive, CDlgSignalTriggerLevelPellow::kTraces, bSignalTriggerActive);
  CSettingsSection s;  // the writes below go to disk together
  SaveTriggerLevel();
  WriteSettings(s, n_pre_trigger, pellow_backend_detail::ExchangePreTrigger);
  SaveSettings();
  return 1;
}

// ---------------------------------------------------------------------------
// The controller
// ---------------------------------------------------------------------------

void CAcquisitionPellow::InitDevice(platform::Canvas* dc) {
  if (dc) DrawWaitMessage(*dc, 1);
  // Both flags hold RunMonitorLoop back while they are set. They are raised before anything can
  // fail, so a failed start also leaves monitoring blocked.
  m_bControllerNotReady = 1;
  m_bNotReadyForAcquisition = 1;
  bDeviceActive = 1;
  std::string error;
  // The blocks come before the controller because LaunchController writes into the noise block. On
  // failure the method returns without launching, and ReadyToMonitor calls it again as long as the
  // blocks are not mapped.
  if (!m_pSession->MapBlocks(&error)) {
    if (m_pSession->OtherSessionRunning())
      platform::AfxMessageBox(Tr("A recorder session is running: another Marlock drives the networked recorder "
                                 "and its controller.\nThis program stays out of them. End the other one, then "
                                 "press F1 or F3 here.",
                                 "収録セッションが実行中です: 別の Marlock がネットワーク収録装置と制御プログラムを"
                                 "使っています。\nこのプログラムは使いません。もう一方を終了してから F1 または F3 "
                                 "を押してください。"));
    else
      platform::AfxMessageBox(Tr("The recorder's shared blocks cannot be made: ", "収録装置の共有メモリを作れません: ") +
                              error);
    return;
  }
  if (m_pSession->ControllerPid() <= 0) LaunchController();
}

// Returns false, after telling the user why, when the program cannot be started. On success the
// noise block's channel word is zeroed and then given the count saved by an earlier
// OnChannelCountFound, which later reads that same word.
bool CAcquisitionPellow::LaunchController() {
  std::string error;
  if (!m_pSession->StartController(m_csControllerPath, bShowController != 0, &error)) {
    platform::AfxMessageBox(Tr("The recorder's controller program cannot be started: ",
                               "収録装置の制御プログラムを起動できません: ") +
                            error);
    return false;
  }
  g_csControllerName = "Pellow";
  int count = 0;
  m_pSession->NoiseBlock().WriteAt(pellow::kNoiseChannelsOffset, &count, sizeof count);
  CSettingsSection s;
  ReadSettings(s, count, pellow_backend_detail::ExchangeChannelCount);
  m_pSession->NoiseBlock().WriteAt(pellow::kNoiseChannelsOffset, &count, sizeof count);
  return true;
}

// Returns true only when the blocks are mapped and a controller is already alive. Each path that
// has to map or launch returns false even if it succeeds, because a fresh controller must report
// its readiness first; the user then starts monitoring again.
bool CAcquisitionPellow::ReadyToMonitor(CMarlock95View* view) {
  if (view) m_pView = view;
  if (!m_pSession->BlocksMapped()) {
    // Stayed out of another program's session, or the blocks could not be
    // made: tried again, with the reason shown when it still fails.
    pellow_backend_detail::WithViewCanvas(m_pView, [this](platform::Canvas& dc) { InitDevice(&dc); });
    // Without a host the helper above never calls InitDevice, so it runs here with no canvas to
    // draw on.
    if (!m_pView || !m_pView->Host()) InitDevice(nullptr);
    return false;
  }
  if (m_pSession->ControllerPid() > 0 && m_pSession->ControllerAlive()) return true;
  // The controller ended (or could not be started): a new one, which greets
  // and reports its readiness as the first did.
  StopNoiseMonitor();
  // Everything known about the ended controller is forgotten before the new one starts. Clearing
  // m_bSetupSent makes RunMonitorLoop send the sampling and trigger words again, and clearing
  // m_bControllerLost lets OnControllerLost report a later loss.
  bMonitoring = 0;
  bArmed = 0;
  m_pSession->m_bResumed = 0;
  m_pSession->m_bSetupSent = 0;
  m_pSession->m_bControllerLost = 0;
  g_hwndController.clear();
  g_bControllerGreeted = 0;
  m_bControllerNotReady = 1;
  pellow_backend_detail::WithViewCanvas(m_pView, [this](platform::Canvas& dc) { DrawWaitMessage(dc, 1); });
  m_bNotReadyForAcquisition = 1;
  if (LaunchController())
    ShowPromptLine(m_pView, Tr("The recorder's controller is starting again: F1 or F3 once it is ready.",
                               "収録装置の制御プログラムを再起動しています: 準備ができたら F1 または F3 を押してください。"));
  return false;
}

void CAcquisitionPellow::Trigger() { SendControllerCommand("ManualTrigger"); }

void CAcquisitionPellow::Arm() {
  // Armed only once the controller has the word.
  bArmed = SendControllerCommand("Arm") ? 1 : 0;
}

void CAcquisitionPellow::Disarm() {
  SendControllerCommand("DisArm");
  // Cleared whether or not the command went through, unlike Arm, which sets the flag from the
  // result.
  bArmed = 0;
}

// Fills the parameter words from the current settings, writes them into the waveform block and
// only then sends the command. Sent earlier, the command could make the controller read the
// previous words.
int CAcquisitionPellow::SendSamplingSetup(CMarlock95View* view) {
  pellow::SamplingWords w;
  w.intervalCode = setPRM.rate;
  w.samples = RecordSamples();
  const float interval = SampleIntervalUs();
  // Rounded rather than cut, so that float error cannot cost a nanosecond: 62.5 µs becomes 62500
  // and 20.833 µs becomes 20833.
  w.intervalNs = static_cast<int>(std::lround(static_cast<double>(interval) * 1000.0));
  const int channels = std::clamp(nPellowChanneles, 0, kAcquisitionChannels);
  for (int c = 0; c < channels; ++c) {
    // The stored gain itself is limited to 0 or 1 along with the word sent, and only for the
    // channels the recorder reported; with none reported no gain flag is written.
    gain_bf[c] = static_cast<unsigned char>(std::clamp<int>(gain_bf[c], 0, 1));
    w.gainFlags.push_back(gain_bf[c]);
  }
  w.preTriggerSeconds = pellow::PreTriggerSeconds(setPRM.pre_trig == 1, TriggerMode == kSignalTriggerMode,
                                                  n_pre_trigger, w.samples, interval);
  pellow::WriteSamplingWords(m_pSession->WaveformBlock(), w);
  pellow_backend_detail::WithViewCanvas(view, [this](platform::Canvas& dc) { DrawWaitMessage(dc, 1); });
  SendControllerCommand("SetupSamplingTime");
  return 1;
}

void CAcquisitionPellow::SendTriggerOption() {
  // The level must be in the block before the command below is sent. It is the table's value, not
  // the code: code 7 sends 16.
  pellow::WriteTriggerLevel(m_pSession->WaveformBlock(), pellow::TriggerLevelOfCode(setPRM.trig_level));
  pellow_backend_detail::WithViewCanvas(m_pView, [this](platform::Canvas& dc) { DrawWaitMessage(dc, 1); });
  SendControllerCommand("SetupTriggerOption");
}

// Compares the reported count with the saved one, so the old value is read before the new one
// overwrites it. With no earlier count the screen's channel code is set silently, a larger count
// asks first, and an equal or smaller one leaves the code alone. Since the count is saved before
// the question, answering No does not bring the same question back for the same count.
int CAcquisitionPellow::OnChannelCountFound(CMarlock95View* view, int maximum) {
  CSettingsSection s;
  int previous = 0;
  ReadSettings(s, previous, pellow_backend_detail::ExchangeChannelCount);
  std::int32_t blockCount = 0;
  m_pSession->NoiseBlock().ReadAt(pellow::kNoiseChannelsOffset, &blockCount, sizeof blockCount);
  nPellowChanneles = pellow::ChannelCountFromBlock(blockCount, maximum);
  WriteSettings(s, nPellowChanneles, pellow_backend_detail::ExchangeChannelCount);
  bool setCode = previous <= 0;
  if (previous > 0 && previous < nPellowChanneles)
    setCode = platform::AfxMessageBox(Tr("Number of channels is larger than the last measurement.\n"
                                         "Increase number of channels?",
                                         "チャンネル数が前回の測定より多くなっています。\nチャンネル数を増やしますか？"),
                                      platform::MB_YESNO) == platform::IDYES;
  if (setCode) {
    setPRM.disp_ch = static_cast<std::uint8_t>(std::min(ChannelCodeFor(nPellowChanneles), 7));
    if (view) view->Invalidate();
  }
  return nPellowChanneles;
}

// ---------------------------------------------------------------------------
// Monitoring: the worker copies, the interface thread does the rest
// ---------------------------------------------------------------------------

void CAcquisitionPellow::RunMonitorLoop(platform::Canvas*, CMarlock95View* view, int) {
  if (view) m_pView = view;
  if (!ReadyToMonitor(view) || m_bNotReadyForAcquisition || m_bControllerNotReady) {
    bMonitoring = 0;
    bArmed = 0;
    return;
  }
  // The words are sent once per controller rather than on each start of monitoring; ReadyToMonitor
  // clears the flag when it replaces the controller.
  if (!m_pSession->m_bSetupSent) {
    m_pSession->m_bSetupSent = 1;
    SendSamplingSetup(m_pView);
    SendTriggerOption();
  }
  // Brings the controller in line with bArmed before any noise is read. Arm may leave the flag at
  // 0 when its command fails, and the prompt chosen further down follows that result.
  if (bArmed) Arm();
  else Disarm();
  setFLG.newValues = 0;
  setFLG.trigger = 0;
  bStopRequest = 0;
  bTriggerReceived = 0;
  BuildGainMap();
  m_nNoisePass = 0;
  nRedrawCount = 0;
  SetTraceSpacing(std::min(ScreenRows(), pellow::kNoiseRows));
  // Must be set before the timer starts, since PollNoise returns 0 at once when it is clear and
  // the timer would then stop itself.
  bMonitoring = 1;
  // The screen of the recorder's channels first; the noise comes over it.
  if (m_pView) Redraw(m_pView, 0);
  ShowPromptLine(m_pView, MonitorPromptText(bArmed ? MonitorPrompt::kSettingForTrigger : MonitorPrompt::kSettingForNoise));
  pellow::ControllerSession* session = m_pSession.get();
  // The job runs on the worker and touches only the session's block and the copy it is handed.
  // Flags, drawing and messages stay with the timer's callback, which takes the newest copy in
  // PollNoise.
  session->Worker().Start([session](pellow::NoiseCopy& copy) { return pellow::ReadNoiseBlock(session->NoiseBlock(), copy); },
                          std::chrono::milliseconds(kNoisePollMs));
  m_bNoisePollRunning = 1;
  platform::GetUi().SetTimer(this, kNoisePollTimerId, kNoisePollMs, [this] {
    if (!PollNoise(m_pView)) StopNoiseMonitor();
  });
}

// May be called repeatedly, and is: OnControllerLost calls it inside PollNoise, whose 0 then makes
// the timer's callback call it again. It leaves bMonitoring and bArmed to the callers.
void CAcquisitionPellow::StopNoiseMonitor() {
  if (m_pSession) m_pSession->Worker().Stop();
  if (m_bNoisePollRunning) platform::GetUi().KillTimer(this, kNoisePollTimerId);
  m_bNoisePollRunning = 0;
}

// Translates the block's state word into the flags the rest of the back-end reads. The known
// states rewrite both bRecording and bArmed. An unknown state clears newValues, so PollNoise does
// not draw the block, and leaves bArmed as it was.
void CAcquisitionPellow::ApplyNoiseState(int state) {
  setFLG.newValues = 1;
  switch (state) {
    case pellow::kStateNoise:
      setFLG.status = kFlagMonitoring;
      bRecording = 0;
      bArmed = 0;
      break;
    case pellow::kStateArmedNoise:
      setFLG.status = 15;
      bRecording = 0;
      bArmed = 1;
      break;
    case pellow::kStateRecording:
      setFLG.status = 15;
      bRecording = 1;
      bArmed = 0;
      break;
    case pellow::kStateRecordComplete:
      setFLG.status = 23;
      setFLG.trigger = 1;
      bRecording = 0;
      bArmed = 0;
      break;
    default:
      setFLG.status = 0;
      setFLG.newValues = 0;
      bRecording = 0;
      break;
  }
}

// Converts a percentage into sample units: 50 gives 163840, and anything above 100 stays at
// 327680. A level of 0 gives a threshold that even a zero sample reaches.
double CAcquisitionPellow::SignalThreshold(float levelPercent) {
  return std::min(static_cast<double>(levelPercent) * 327680.0 / 100.0, 327680.0);
}

// Looks for the first sample whose size, of either sign, reaches the threshold. It then sends the
// trigger and sets bRecording at once, without waiting for the controller's state, so the
// remaining samples and rows cannot trigger again.
int CAcquisitionPellow::CheckSignalTriggerRow(const float* row, int samples) {
  const double threshold = SignalThreshold(SignalTriggerLevel);
  for (int k = 0; k < samples; ++k) {
    if (bRecording) return 0;
    if (std::fabs(static_cast<double>(row[k])) >= threshold) {
      Trigger();
      bRecording = 1;
      return 1;
    }
  }
  return 0;
}

void CAcquisitionPellow::OnControllerLost(CMarlock95View* view) {
  if (m_pSession->m_bControllerLost) return;
  // Set before the rest so that a second call returns immediately. Polling is also stopped before
  // the message box opens, so no timer pass runs behind it.
  m_pSession->m_bControllerLost = 1;
  StopNoiseMonitor();
  bMonitoring = 0;
  bArmed = 0;
  bRecording = 0;
  bDeviceActive = 0;
  g_hwndController.clear();
  ShowPromptLine(view, Tr("The recorder's controller has ended.", "収録装置の制御プログラムが終了しました。"));
  platform::AfxMessageBox(Tr("The recorder's controller program has ended. The records in memory are kept.",
                             "収録装置の制御プログラムが終了しました。メモリ上の記録はそのままです。"));
}

// The reordering is given all 48 row pointers, so rows beyond the block's count are zeroed first;
// otherwise samples left in the reused copy could be moved among the live rows.
void CAcquisitionPellow::ArrangeNoiseRows(pellow::NoiseCopy& noise) {
  static_assert(kNoiseRowCount == pellow::kNoiseRows, "the noise copy holds the rows the reordering works on");
  float* rows[pellow::kNoiseRows];
  for (int i = 0; i < pellow::kNoiseRows; ++i) {
    rows[i] = noise.data[i];
    // Rows the block did not bring hold nothing.
    if (i >= noise.rows) std::fill(std::begin(noise.data[i]), std::end(noise.data[i]), 0.0f);
  }
  if (iCableChannel == 1) ReorderChannels24(noise.samples, rows);
  else ReorderChannels12(noise.samples, rows);
}

void CAcquisitionPellow::DrawNoisePass(platform::Canvas& dc, const pellow::NoiseCopy& noise, const std::string& prompt) {
  const int left = m_nMonitorLeft;
  const double band = 200.0 * ScreenTimeScale();
  const int x0 = left + 2 + static_cast<int>((m_nNoisePass - 1) * band);
  ClearMonitorBand(dc, x0, x0 + static_cast<int>(band));
  const double ratio = static_cast<double>(nDisplayFullScale) / static_cast<double>(nFullScaleCounts);
  std::vector<platform::Point> points(static_cast<std::size_t>(noise.samples));
  // Each recorded channel on the row of its receiver (the noise rows are in
  // receiver order); a receiver nobody records stays empty.
  const CChannelLayout layout = Layout();
  for (int t = 0; t < layout.Count(); ++t) {
    const int i = layout.Channels()[static_cast<std::size_t>(t)].receiver;
    if (i >= pellow::kNoiseRows) continue;
    for (int k = 0; k < noise.samples; ++k) {
      // A held channel is drawn as a flat line instead of being left out. For the others a sample
      // of 5000 becomes 5 at a display ratio of 1.
      const double value = hold_bf[t] == 1 ? 0.0 : noise.data[i][k] / 1000.0 / ratio;
      const int x = left + static_cast<int>(band * (static_cast<double>(k) / noise.samples + m_nNoisePass - 1));
      const int y = -static_cast<int>(MonitorTraceHeight(i, std::trunc(MonitorDeflection(value))));
      points[static_cast<std::size_t>(k)] = {x, y};
    }
    platform::Pen pen;
    // Marks every fifth receiver row (4, 9, 14 and so on) in blue, ahead of the recording and
    // armed colours.
    const bool fifth = i % 5 == 4;
    pen.width = (bArmed || bRecording) ? 4 : 2;
    pen.color = fifth      ? platform::Rgb(0, 0, 255)
                : bRecording ? platform::Rgb(255, 0, 0)
                : bArmed     ? platform::Rgb(0, 160, 0)
                             : platform::Rgb(0, 0, 0);
    const platform::Pen old = dc.SelectPen(pen);
    if (!points.empty()) dc.Polyline(points.data(), static_cast<int>(points.size()));
    // The previous pen goes back before the local one leaves scope.
    dc.SelectPen(old);
  }
  DrawPromptLine(dc, prompt);
}

// One timer tick. A return of 1 keeps the polling going and 0 makes the timer's callback stop it.
// No new block, or one with faulty samples, still returns 1, so a quiet spell does not end the
// monitoring.
int CAcquisitionPellow::PollNoise(CMarlock95View* view) {
  if (!bMonitoring) return 0;
  if (!m_pSession->ControllerAlive()) {
    OnControllerLost(view);
    return 0;
  }
  if (bStopRequest) {
    bStopRequest = 0;
    bMonitoring = 0;
    return 0;
  }
  pellow::NoiseCopy& noise = *m_pNoise;
  if (m_bNotReadyForAcquisition || !m_pSession->Worker().TakeNewest(noise)) return 1;
  if (!noise.finite) {
    // A faulty block is neither drawn, logged nor checked for the trigger.
    if (!m_bNoiseRefusalShown)
      ShowPromptLine(view, Tr("The recorder sent noise samples that are not numbers: they are not shown.",
                              "収録装置から数値でないノイズが届きました。表示しません。"));
    m_bNoiseRefusalShown = 1;
    return 1;
  }
  m_bNoiseRefusalShown = 0;
  ArrangeNoiseRows(noise);
  // Taken before ApplyNoiseState, which may change bArmed, so the block's status is compared with
  // the state the program was in when the block arrived.
  const int expected = bArmed ? 15 : kFlagMonitoring;
  ApplyNoiseState(noise.state);
  nDrawChannels = std::min(noise.rows, RecordedChannels());
  ShowNoiseBattery();
  if (setFLG.status == expected && setFLG.newValues >= 1) {
    ++m_nNoisePass;
    // Chosen before the trigger check below. On the pass that fires the trigger the prompt
    // therefore still says ready, while the traces, drawn afterwards, already have the recording
    // colour.
    const std::string prompt = MonitorPromptText(bRecording ? MonitorPrompt::kRecording
                                                 : !bArmed  ? MonitorPrompt::kPressF3
                                                            : MonitorPrompt::kReadyForTrigger);
    if (bMonitorLog) WriteMonitorLogLineNow();
    const CChannelLayout layout = Layout();
    for (int t = 0; t < layout.Count() && t < kAcquisitionChannels; ++t) {
      const int row = layout.Channels()[static_cast<std::size_t>(t)].receiver;
      if (row < pellow::kNoiseRows && !bRecording && bArmed && TriggerMode == kSignalTriggerMode &&
          bSignalTriggerActive[t] == 1 && CheckSignalTriggerRow(noise.data[row], noise.samples))
        break;
    }
    pellow_backend_detail::WithViewCanvas(view, [&](platform::Canvas& dc) { DrawNoisePass(dc, noise, prompt); });
    // The screen takes 25 bands; after the last one the count restarts and the redraw clears the
    // way for a new sweep.
    if (m_nNoisePass > 24) {
      m_nNoisePass = 0;
      if (view) Redraw(view, 0);
    }
    setFLG.newValues = 0;
  }
  if (bArmed && (setFLG.status == 0 || setFLG.status == 23) && setFLG.trigger == 1) {
    ShowPromptLine(view, MonitorPromptText(MonitorPrompt::kTriggerReceived));
    bTriggerReceived = 1;
    if (setPRM.stk_flg != kStackAuto) {
      bMonitoring = 0;
      bDeviceActive = 0;
      return 0;
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------

int CAcquisitionPellow::RecordedChannels() const {
  // Before the recorder reports its channels, those of the screen.
  return std::min(ChannelCount(), nPellowChanneles > 0 ? nPellowChanneles : ScreenChannels());
}

// Fills the caller's rows and headers from the session's current record and returns the number of
// traces. Traces and samples are cut to the store's limits where those are positive. Headers are
// written for held channels as well, before their samples are skipped.
int CAcquisitionPellow::ConvertRecord(float** rows, CHeader* headers) {
  const pellow::RecordCopy& r = m_pSession->Current();
  // One trace per recorded slab, at its receiver, in receiver order.
  const CChannelLayout layout = Layout();
  int n = layout.Count();
  if (g_TraceStore.nMaxTraces > 0) n = std::min(n, g_TraceStore.nMaxTraces);
  int ns = r.samples;
  if (g_TraceStore.nMaxSamples > 0) ns = std::min(ns, g_TraceStore.nMaxSamples);
  const int source = SourcePositionCm();
  for (int i = 0; i < n; ++i) {
    const CChannelLayout::Channel& channel = layout.Channels()[static_cast<std::size_t>(i)];
    CHeader& h = headers[i];
    h.i_channel = i;
    h.i_receiver = ReceiverPositionCm(channel.receiver);
    h.i_source = source;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.i_gain = 1;
    // Nanoseconds to microseconds: 62500 becomes 62.5.
    h.f_sampling = static_cast<float>(r.intervalNs) / 1000.0f;
    h.i_samples = ns;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_recorded_channel = i;
    // A held channel keeps its row (zeros for the first record of a stack).
    if (hold_bf[i] == 1) {
      if (nStackCount == 0) std::fill(rows[i], rows[i] + ns, 0.0f);
      continue;
    }
    // An input the record does not contain gives a row of zeros. Rows in the record are spaced by
    // its own sample count, so copying fewer samples still starts each row correctly.
    if (channel.input < r.channels) std::memcpy(rows[i], r.Row(channel.input), sizeof(float) * static_cast<std::size_t>(ns));
    else std::fill(rows[i], rows[i] + ns, 0.0f);
  }
  return n;
}
