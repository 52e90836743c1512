// Construction of the back-end classes, the receiver geometry, the channel
// and gain helpers, arming, and the device initialisation over the
// measurement library.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/backend/monitor_loop.h"
#include "acquisition/controller_link.h"
#include "acquisition/library/measurement_library.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

CAcquisition* g_pAcquisition = nullptr;

// The trailing () zeroes the sample buffer, so a record read before any shot shows zeros. The
// default receiver distances are in centimetres, as ReceiverPositionCm() returns them: 100 * i
// places the receivers 1 m apart.
CAcquisition::CAcquisition() : raw_data(new std::int32_t[static_cast<std::size_t>(kRawRowCount) * kRawRowSamples]()) {
  for (int i = 0; i < kAcquisitionChannels; ++i) {
    iReceiverDistance[i] = 100 * i;
    gain_bf[i] = 1;
    bSignalTriggerActive[i] = 1;
  }
  // ChannelCount() below reads setPRM.disp_ch, so the parameters get their defaults before the
  // drawn channels and the spacing are derived from them.
  setPRM = PARM{};
  dwMonitorLogStart = platform::GetUi().TickCount();
  nDrawChannels = ChannelCount();
  m_csDefaultLibrary = kSimulatedLibrary16;
  SetTraceSpacing(nDrawChannels);
}

CAcquisition::~CAcquisition() {
  // The loop goes first: its timer must not outlive the back-end.
  m_pMonitorLoop.reset();
  CloseMonitorLog();
}

CAcquisitionXP::CAcquisitionXP() {
  nPromptLineY = m_nPromptLineBase = 1550 + YORG_0;
  fTimeScale = 1.2f;
  fTraceSpacingBase = 55.0f;
  fTraceOffset = 1.0f;
  nMonitorBottom = m_nMonitorBottomBase = 1430;
  m_nScreenWidth = 1030;
  m_nScreenHeight = 744;
  m_csDefaultLibrary = kSimulatedLibraryXP;
  // The base constructor has already computed a spacing from its own fTraceSpacingBase, so it is
  // computed again now that the base is 55.
  SetTraceSpacing(nDrawChannels);
}

CAcquisitionXP24::CAcquisitionXP24() {
  fSampleIntervals[0] = 33.333f;
  // The gain count is the upper limit for gain codes in GainOfCode() and in the settings exchange,
  // so it must match the entries filled here: codes 0 to 2.
  nGainCount = 3;
  fGainList[0] = 4.0f;
  fGainList[1] = 32.0f;
  fGainList[2] = 256.0f;
  // 8388608 is 2^23, the magnitude a signed 24-bit value can reach, and so goes with
  // nMonitorValueBits = 24; change the two together.
  nFullScaleCounts = 8388608;
  fFullScaleVolts = 2.5f;
  nMonitorValueBits = 24;
  m_csDefaultLibrary = kSimulatedLibraryXP24;
}

// ---------------------------------------------------------------------------
// Geometry and channel helpers
// ---------------------------------------------------------------------------

void CAcquisition::GetReceiverRange(float& first, float& last, int n) {
  const float interval = AcquisitionReceiverInterval();
  first = fFirstReceiver;
  // The count is limited to the channels or the screen rows, whichever is more, and the last
  // receiver lies n - 1 intervals from the first: 24 receivers at 2 m from 0 m end at 46 m.
  last = first + interval * static_cast<float>(std::min(n, std::max(ChannelCount(), ScreenRows())) - 1);
}

void CAcquisitionXP::GetReceiverRangeExtended(float& first, float& last) {
  const float interval = AcquisitionReceiverInterval();
  first = fFirstReceiver;
  // Ends two intervals beyond the last receiver: with 24 channels at 1 m from 0 m the last
  // receiver is at 23 m and the range ends at 25 m.
  last = first + interval * static_cast<float>(ChannelCount() + 1);
}

void CAcquisition::GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) {
  nMaxSamples = 16400;
  nMaxTraces = (g_bKVDXP || g_bKVDXP24) ? 256 : 64;
}

void CAcquisitionXP::GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) {
  nMaxSamples = 16400;
  nMaxTraces = 128;
}

// Gives the first code whose channel count is at least the number asked, or 9 when none of the
// eight is. As 9 lies outside the table, a caller must limit the result before indexing with it,
// as EditSettings() does.
int CAcquisition::ChannelCodeFor(int channels) {
  for (int code = 0; code < 8; ++code)
    if (kChannelCountOfCode[code] >= channels) return code;
  return 9;
}

int CAcquisition::ChannelCount() const { return kChannelCountOfCode[std::min<int>(setPRM.disp_ch, 7)]; }

int CAcquisition::RecordSamples() const { return kSamplesOfLengthCode[std::min<int>(setPRM.m_size, 4)]; }

float CAcquisition::SampleIntervalUs() const {
  return fSampleIntervals[std::min<int>(setPRM.rate, nSampleIntervals - 1)];
}

float CAcquisition::GainOfCode(int code) const { return fGainList[std::clamp(code, 0, nGainCount - 1)]; }

// Turns gains kept by trace into gains kept by recorder input, the order StopMeasurement() passes
// to the library. The plain copy comes first so that an input no trace uses still has a gain. If
// trace 0 is fed by input 23, gain_map[23] becomes gain_bf[0]; if two traces share an input, the
// later one wins.
void CAcquisition::BuildGainMap() {
  std::copy(std::begin(gain_bf), std::end(gain_bf), std::begin(gain_map));
  const CChannelLayout layout = Layout();
  for (int t = 0; t < layout.Count() && t < kAcquisitionChannels; ++t) {
    const int input = layout.Channels()[static_cast<std::size_t>(t)].input;
    if (input < kAcquisitionChannels) gain_map[input] = gain_bf[t];
  }
}

int CAcquisition::RecordedChannels() const { return std::min(ChannelCount(), kLibraryChannels); }

// The values fill CSpreadSettings by position, so their order must follow the order of its
// members.
CSpreadSettings CAcquisition::Spread() const {
  return {iCableChannel,     iDirectionFirst,   iDirectionSecond,  iDirectionThird,
          iDirectionFourth,  iDirectionFirst24, iDirectionSecond24};
}

void CAcquisition::SetSpread(const CSpreadSettings& s) {
  iCableChannel = s.iCableChannel;
  iDirectionFirst = s.iDirectionFirst;
  iDirectionSecond = s.iDirectionSecond;
  iDirectionThird = s.iDirectionThird;
  iDirectionFourth = s.iDirectionFourth;
  iDirectionFirst24 = s.iDirectionFirst24;
  iDirectionSecond24 = s.iDirectionSecond24;
}

// Positions to the nearest centimetre: a place the procedure computed as
// -9.9999995 m is the -10 m the screen names, on either side of zero.
int CAcquisition::ReceiverPositionCm(int i) const {
  // Manual distances are already absolute centimetres, so fFirstReceiver is not added to them. An
  // index outside the table falls through to the regular spacing: index 3 at 2 m from a first
  // receiver at 10 m gives 1600.
  if (bManualReceiverInterval == 1 && i >= 0 && i < kAcquisitionChannels) return iReceiverDistance[i];
  const double interval = AcquisitionReceiverInterval();
  return static_cast<int>(std::lround(MetresToCm<double>(i * interval + static_cast<double>(fFirstReceiver))));
}

int CAcquisition::SourcePositionCm() const {
  return static_cast<int>(std::lround(MetresToCm<double>(fSourcePosition)));
}

// Sign-extends the low nMonitorValueBits bits of the word. With 24 bits the shift is 8: 0x00FFFFFF
// becomes 0xFFFFFF00 and comes back as -1. The left shift is done unsigned so that it cannot
// overflow a signed value, and the clamp keeps the shift between 0 and 24.
std::int32_t CAcquisition::MonitorCount(int channel) const {
  const int shift = 32 - std::clamp(nMonitorValueBits, 8, 32);
  const auto word = static_cast<std::uint32_t>(monitor_data[channel]);
  return static_cast<std::int32_t>(word << shift) >> shift;
}

int CAcquisition::ScreenRows() const { return std::max(1, Layout().ReceiverRows()); }

// Spreads the traces over the width 24 traces take at the base spacing: with a base of 55, 24
// traces stay 55 apart and 48 traces 27.5. The count is held at 1 or more, so there is no division
// by zero, and a limit of 0 or less means no limit.
void CAcquisition::SetTraceSpacing(int n) {
  const int m = std::max(1, std::min(n, std::max(ChannelCount(), ScreenRows())));
  fTraceSpacing = fTraceSpacingBase * 24.0f / static_cast<float>(m);
  if (m_fSpacingLimit > 0.0f) fTraceSpacing = std::min(fTraceSpacing, m_fSpacingLimit);
}

void CAcquisition::ClearHolds() {
  for (int i = 0; i < kLibraryInputRows; ++i) hold_bf[i] = 0;
}

void CAcquisition::SetHolds() {
  for (int i = 0; i < kLibraryInputRows; ++i) hold_bf[i] = 1;
}

// ---------------------------------------------------------------------------
// Device and recording state
// ---------------------------------------------------------------------------

bool CAcquisition::EnsureLibrary(bool showMessage) {
  std::string name = GetProfileString("General", kMeasurementLibrarySetting, m_csDefaultLibrary);
  // A stored but empty name counts as no name and gives the default library of the back-end's
  // class.
  if (name.empty()) name = m_csDefaultLibrary;
  std::string error;
  if (MeasurementLibrary().Load(name, &error)) return true;
  if (showMessage)
    platform::AfxMessageBox(platform::Format(
        Tr("The measurement library %s cannot be loaded (%s).\nRecording is not available.",
           "計測ライブラリ %s を読み込めません（%s）。\n収録はできません。"),
        name.c_str(), error.c_str()));
  return false;
}

// An empty result means that no library is loaded or that the loaded one does not call itself
// simulated; SimulatedTitleMark() relies on this to decide on the mark.
std::string CAcquisition::SimulatedRecorderText() const {
  if (!MeasurementLibrary().IsLoaded()) return std::string();
  const std::string simulated = MeasurementLibrary().SimulatedRecorder();
  if (simulated.empty()) return std::string();
  // The words of the file, in every language: a record says what made it
  // to every program that reads its notes.
  return platform::Format("SIMULATED RECORDER (%s, %s): no seismograph, synthetic shots", simulated.c_str(),
                          platform::FileNameOf(MeasurementLibrary().Path()).c_str());
}

std::string CAcquisition::SimulatedTitleMark() const {
  // Only a mode that records through the library says what records: the
  // analysis wizards (VOSKSW), the microtremor recorders' mode and the
  // networked recorder record nothing through it.
  const bool recordsThroughLibrary = g_bKVDInstrument && !g_bNetworkedRecorder;
  return !recordsThroughLibrary || SimulatedRecorderText().empty()
             ? std::string()
             : std::string(Tr("SIMULATED RECORDER (no seismograph)", "模擬収録装置（地震計なし）"));
}

void CAcquisition::MarkTitle() {
  if (m_pView && m_pView->GetFrame()) m_pView->GetFrame()->SetTitleMark(SimulatedTitleMark());
}

void CAcquisition::AnnounceRecorder() {
  if (!EnsureLibrary(true)) return;
  // The mark is built from the loaded library, so this must follow EnsureLibrary().
  MarkTitle();
  const std::string simulated = MeasurementLibrary().SimulatedRecorder();
  if (simulated.empty()) return;
  platform::AfxMessageBox(platform::Format(
      Tr("The recorder is simulated: %s\n(%s).\nNo seismograph is recorded: its shots are synthetic, and every "
         "record it saves says so. Name the seismograph's library as MeasurementLibrary in the settings to record in "
         "the field.",
         "収録装置は模擬です: %s\n(%s)。\n地震計は収録されません。記録は合成したもので、保存する記録にはその旨が書かれます。"
         "現場で収録するには、設定の MeasurementLibrary に地震計のライブラリを指定してください。"),
      simulated.c_str(), MeasurementLibrary().Path().c_str()));
}

// bDeviceActive is set even if the library cannot be loaded, m_bDeviceInitialised only after it is
// loaded. Neither tells whether the DSP started: answers 1 and 2 show a message and return before
// the sample buffer is cleared.
void CAcquisition::InitDevice(platform::Canvas*) {
  bDeviceActive = 1;
  if (!EnsureLibrary(true)) return;
  MarkTitle();
  m_bDeviceInitialised = 1;
  const unsigned short answer = MeasurementLibrary().Init_DSP();
  if (answer == 1) {
    platform::AfxMessageBox("Cannot load Kernel to DSP.");
    return;
  }
  if (answer == 2) {
    platform::AfxMessageBox("Cannot load DSP program!");
    return;
  }
  MeasurementLibrary().Clear_ADC_Buf(gain_bf_lib, raw_data.get(), &setPRM);
}

void CAcquisition::Trigger() { MeasurementLibrary().DSP_MEAS_trigger(); }

void CAcquisition::Arm() { bArmed = 1; }

void CAcquisition::Disarm() { bArmed = 0; }

// Drops the monitor flags and ends the loop before kFlagStop goes to the library. The null
// arguments mean that this call hands over no data buffers.
void CAcquisition::StopMeasurement() {
  bMonitoring = 0;
  bStopRequest = 0;
  if (m_pMonitorLoop) m_pMonitorLoop->End();
  setFLG.status = kFlagStop;
  MeasurementLibrary().chk_meas_flg(&setFLG, &setPRM, gain_map, nullptr, nullptr);
}

// These base versions do nothing and return 0; CAcquisitionXP24 has its own versions of the first
// two, which return 1 after subtracting.
int CAcquisition::SubtractChannelOffsets() { return 0; }
int CAcquisition::SubtractOffsetTable() { return 0; }
int CAcquisition::MeasureChannelOffsets() { return 0; }
int CAcquisition::CheckSignalTrigger(int) { return 0; }
int CAcquisition::SendSamplingSetup(CMarlock95View*) { return 0; }
int CAcquisition::OnChannelCountFound(CMarlock95View*, int) { return 0; }

// Subtracts each row's offset from its samples in place, so a second call on the same samples
// would subtract it twice: with an offset of 120, a sample of 1000 becomes 880 and then 760.
int CAcquisitionXP24::SubtractChannelOffsets() {
  for (int c = 0; c < kLibraryInputRows; ++c) {
    std::int32_t* row = RawRow(c);
    const int offset = nChannelOffset[c];
    if (offset == 0) continue;
    for (int j = 0; j < kRawRowSamples; ++j) row[j] -= offset;
  }
  return 1;
}

int CAcquisitionXP24::SubtractOffsetTable() {
  // This also holds for words not yet sign-extended, since MonitorCount() looks at the low bits:
  // the 24-bit word 0x00FFFFFF (-1) less 2 is 0x00FFFFFD, which reads as -3.
  for (int c = 0; c < kLibraryInputRows; ++c) monitor_data[c] -= nChannelOffset[c];
  return 1;
}
