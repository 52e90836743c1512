/*
 * Runs two borehole procedures, each a small state machine over depth and component. In the
 * downhole one, SetUp leads through ConfigureLine to EditSettings; from then on each saved record
 * enters at FileRecord, which stores it, picks the next direction and may move the depth on. In PS
 * logging, NextStep walks through the components by changing which channels are held, then asks
 * about saving and starts again at H1. Both act on the shared back-end g_pAcquisition, which is
 * tested for null before use.
 */
#include "acquisition/procedures/downhole_procedures.h"

#include <cmath>

#include "acquisition/acquisition.h"
#include "acquisition/procedures/dlg_downhole_acquisition.h"
#include "acquisition/recording_services.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/geometry/downhole_geometry.h"
#include "filelist/group/file_list.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/surface_wave_params.h"

using platform::Format;

namespace downhole_procedures_detail {

// Two depths are the same receiver depth below this difference (metres).
constexpr float kSameDepth = 1e-6f;

// Depths are floats, hence a tolerance and not ==. From 16 up, neighbouring floats lie about
// 1.9e-6 apart, so there only identical values match.
bool SameDepth(float a, float b) { return std::fabs(a - b) < kSameDepth; }

const char* DirectionLetter(int direction) {
  switch (direction) {
    case CKVDProcedureDownhole::kRight: return "R";
    case CKVDProcedureDownhole::kVertical: return "P";
    default: return "L";
  }
}

const char* WaveModeText(int mode) {
  switch (mode) {
    case CKVDProcedureDownhole::kWaveP: return "P";
    case CKVDProcedureDownhole::kWaveS: return "S";
    default: return "P and S";
  }
}

const char* DefaultSettingQuestion() {
  return Tr("Use default setting? \n\n (OK : Default setting.  Cancel : Previous setting.)",
            "デフォルト設定を使いますか? \n\n (OK : デフォルト設定  キャンセル : 前回の設定)");
}

// The channels the PS-logging probe's components are recorded on.
struct ProbeChannels {
  // Only the first count entries of channels are used; the rest of a row is filling.
  int count;
  int channels[3];
};
// Indexed by kH1, kH2, kV, so the rows must keep the order of that enum. The last 0 of the V row
// lies beyond its count of 2, while its first 0 is a real channel.
constexpr ProbeChannels kProbeChannels[3] = {{3, {1, 3, 10}}, {3, {2, 4, 11}}, {2, {0, 8, 0}}};

// What the downhole procedure's dialog starts from the next time: each key
// once, with the range a read brings it into.
struct CStoredStart {
  // EditSettings fills this struct by position. Swapping the two floats or the two ints here would
  // still compile and would exchange their values.
  float depth = 0.0f;
  float interval = 1.0f;
  int waveMode = CKVDProcedureDownhole::kWavePS;
  int startDirection = CKVDProcedureDownhole::kLeft;
};

// Used for both reading and writing, so a key or range changed here changes for both. Only the two
// ints are given a range.
void ExchangeStart(CStoredStart& s, CSettingsExchange& x) {
  using P = CKVDProcedureDownhole;
  x.Float("Downhole_fCurrentDepth", s.depth);
  x.Float("Downhole_fDepthInterval", s.interval);
  x.Int("Downhole_iAcquisitionMenu", s.waveMode, P::kWaveP, P::kWavePS);
  x.Int(kStartDirectionSetting, s.startDirection, P::kLeft, P::kVertical);
}

}  // namespace downhole_procedures_detail

// ---- Downhole seismic

std::string CKVDProcedureDownhole::GetName() const {
  return Format(Tr("Downhole seismic (%s)", "PS検層 (%s)"), downhole_procedures_detail::WaveModeText(m_iWaveMode));
}

// Shows the back-end's source position, not m_fDepth. With ID 12, position 5 and direction left
// the English text is "Next ID=12(5.0m:L)"; without a back-end it is empty.
std::string CKVDProcedureDownhole::GetNextIdText() const {
  if (!g_pAcquisition) return std::string();
  return Format(Tr("Next ID=%d(%.1fm:%s)", "次のID=%d(受振点=%.1fm:%s)"), g_pAcquisition->NextID,
                g_pAcquisition->fSourcePosition, downhole_procedures_detail::DirectionLetter(m_iDirection));
}

void CKVDProcedureDownhole::ResetToDefaults() {
  RecordingDefaults d;
  d.gain = 0;
  d.gainChannels = kLibraryInputRows;
  d.clearHolds = true;
  d.rate = 5;
  d.length = 0;
  d.preTrigger = 0;
  d.trigger = 1;
  d.triggerMode = 1;
  d.stack = 1;
  ApplyRecordingDefaults(downhole_procedures_detail::DefaultSettingQuestion(), d);
}

int CKVDProcedureDownhole::EditSettings(CFileGroup& group, float& depth, float& interval) {
  m_fDepthInterval = 1.0f;
  m_fDepth = 0.0f;
  m_iDirection = kLeft;
  group.processing_mode = kDownholeProcessing;

  namespace d = downhole_procedures_detail;
  CSettingsSection settings;
  d::CStoredStart stored{m_fDepth, m_fDepthInterval, m_iWaveMode, m_iStartDirection};
  ReadSettings(settings, stored, d::ExchangeStart);
  CDlgDownholeAcquisition dialog;
  dialog.m_fDepth = stored.depth;
  dialog.m_fInterval = stored.interval;
  dialog.m_iWaveMode = stored.waveMode;
  dialog.m_iStartDirection = stored.startDirection;
  group.LoadMonitorChannels();
  settings.PutInt(kComponentXSetting, 1);
  settings.PutInt(kComponentYSetting, 2);
  settings.PutInt(kComponentZSetting, 0);
  if (dialog.DoModal() != platform::IDOK) return -1;

  m_fDepth = dialog.m_fDepth;
  m_fDepthInterval = dialog.m_fInterval;
  m_iWaveMode = dialog.m_iWaveMode;
  m_iStartDirection = dialog.m_iStartDirection;
  // The first shot takes the start direction just accepted; after that AfterDepthRecord chooses.
  m_iDirection = m_iStartDirection;
  if (g_pAcquisition) g_pAcquisition->fSourcePosition = m_fDepth;
  group.i_downhole_mode = 1;
  group.b_file_include_opposite_shots = 0;
  d::CStoredStart start{m_fDepth, m_fDepthInterval, m_iWaveMode, m_iStartDirection};
  WriteSettings(settings, start, d::ExchangeStart);
  // One source component for P alone, two for S and for P with S.
  group.n_source_component = m_iWaveMode == kWaveP ? 1 : 2;
  if (m_iWaveMode == kWavePS) group.bAnalyzePWaveTogether = 1;
  // Reached only when the dialog was accepted, so a cancelled dialog leaves the caller's two
  // variables alone.
  depth = m_fDepth;
  interval = m_fDepthInterval;
  if (g_pAcquisition) group.n_receiver = g_pAcquisition->ChannelCount();
  return m_iWaveMode;
}

bool CKVDProcedureDownhole::ConfigureLine(CMarlock95View* view) {
  float depth = g_pAcquisition ? g_pAcquisition->fSourcePosition : 0.0f;
  // The interval goes in by reference, so an accepted value lands directly in g_SurfaceWaveParams.
  // The result is tested for being negative, not zero, because kWaveP is 0 and counts as success.
  if (EditSettings(g_FileGroup, depth, g_SurfaceWaveParams.SourceInterval) < 0) return false;
  if (g_pAcquisition) g_pAcquisition->fSourcePosition = depth;
  // Step 1 is set before the components are tried. If they are not set up, or there is no view,
  // the step stays at 1 and NextStep tries them again.
  m_iStep = 1;
  if (view && view->SetUpChannelComponents(2) == 1) m_iStep = 2;
  return true;
}

int CKVDProcedureDownhole::SetUp(CMarlock95View* view) {
  if (m_bFirstUse == 1) {
    SetNormalize();
    if (ConfigureLine(view)) {
      ResetToDefaults();
      // Cleared only once the settings were accepted, so after a cancelled dialog the next SetUp
      // asks again.
      m_bFirstUse = 0;
    }
  }
  Repaint(view);
  return m_iStep;
}

// Does nothing further at step 2: from there the procedure advances through FileRecord.
int CKVDProcedureDownhole::NextStep(CMarlock95View* view) {
  if (m_iStep == 0) {
    SetUp(view);
    Repaint(view);
  } else if (m_iStep == 1) {
    if (view && view->SetUpChannelComponents(2) == 1) m_iStep = 2;
  }
  return 1;
}

// Only the latest shot of each direction is remembered. After a left shot at 6.0 replaces one at
// 5.0, HasLeftShotAt(5.0) returns 0.
void CKVDProcedureDownhole::StoreLeftShotFile(const std::string& file, float depth) {
  m_csLeftFile = file;
  m_fLeftDepth = depth;
}

void CKVDProcedureDownhole::StoreRightShotFile(const std::string& file, float depth) {
  m_csRightFile = file;
  m_fRightDepth = depth;
}

void CKVDProcedureDownhole::StoreVerticalShotFile(const std::string& file, float depth) {
  m_csVerticalFile = file;
  m_fVerticalDepth = depth;
}

int CKVDProcedureDownhole::HasLeftShotAt(float depth) const {
  return downhole_procedures_detail::SameDepth(m_fLeftDepth, depth) ? 1 : 0;
}

int CKVDProcedureDownhole::HasRightShotAt(float depth) const {
  return downhole_procedures_detail::SameDepth(m_fRightDepth, depth) ? 1 : 0;
}

int CKVDProcedureDownhole::HasVerticalShotAt(float depth) const {
  return downhole_procedures_detail::SameDepth(m_fVerticalDepth, depth) ? 1 : 0;
}

// Moves only the procedure's own depth. The caller has to pass the returned value to the back-end,
// as the depth commands do with FollowDepth.
float CKVDProcedureDownhole::Deeper() { return m_fDepth += m_fDepthInterval; }

float CKVDProcedureDownhole::Shallower() { return m_fDepth -= m_fDepthInterval; }

// Picks the next direction and decides whether the depth is complete. The record must be stored
// first, because the three Has...ShotAt tests have to see it. Returns the direction the record was
// made in, saved before m_iDirection is overwritten.
int CKVDProcedureDownhole::AfterDepthRecord(float depth) {
  const int filed = m_iDirection;
  m_bDepthComplete = 0;
  const bool left = HasLeftShotAt(depth) == 1;
  const bool right = HasRightShotAt(depth) == 1;
  const bool vertical = HasVerticalShotAt(depth) == 1;
  // P mode needs a single shot, so any record completes the depth.
  if (m_iWaveMode == kWaveP) {
    m_bDepthComplete = 1;
    m_iDirection = kVertical;
  } else if (m_iWaveMode == kWaveS) {
    // Left and right alternate, and the second of the pair completes the depth. With left filed at
    // 5.0 and the last right at 4.0, right comes next; once right is filed at 5.0 the depth is
    // complete. A vertical record changes nothing in this mode.
    if (filed == kLeft) {
      m_iDirection = kRight;
      m_bDepthComplete = right ? 1 : 0;
    } else if (filed == kRight) {
      m_iDirection = kLeft;
      m_bDepthComplete = left ? 1 : 0;
    }
  } else if (right && left) {
    // P and S needs all three shots. Starting left the order is left, right, vertical; starting
    // vertical it is vertical, left, right, and the next depth begins with vertical again.
    if (vertical) {
      m_bDepthComplete = 1;
      m_iDirection = m_iStartDirection == kVertical ? kVertical : kLeft;
    } else {
      m_iDirection = kVertical;
    }
  } else if (right) {
    m_iDirection = kLeft;
  } else {
    // Without a right shot, the left one is made first if it is not there yet.
    m_iDirection = left ? kRight : kLeft;
  }
  return filed;
}

// Returns the depth of the record just filed, not the new one: with depth 5.0, interval 1.0 and
// Yes it returns 5.0 and leaves m_fDepth at 6.0. On No the depth stays, and a further record there
// is judged afresh by AfterDepthRecord.
float CKVDProcedureDownhole::AskNextDepth() {
  const float filed = m_fDepth;
  if (m_bDepthComplete == 1 &&
      platform::AfxMessageBox(Tr("Proceed to next depth?", "次の深度に進みますか?"), platform::MB_YESNO) ==
          platform::IDYES) {
    m_bDepthComplete = 0;
    m_fDepth += m_fDepthInterval;
  }
  return filed;
}

void CKVDProcedureDownhole::FileRecord(const std::string& path, int& side, float& depth) {
  const float at = m_fDepth;
  if (m_iDirection == kRight) StoreRightShotFile(path, at);
  else if (m_iDirection == kVertical) StoreVerticalShotFile(path, at);
  else StoreLeftShotFile(path, at);
  // The side must come from this return value, since m_iDirection already holds the next shot's
  // direction afterwards. AskNextDepth comes last because it reads the completion flag set here.
  side = AfterDepthRecord(at);
  depth = AskNextDepth();
}

// ---- PS logging

CKVDProcedurePSLogging::CKVDProcedurePSLogging(const CProcedureAnalysis& analysis, int type) : CKVDProcedure(analysis, type) { ResetToDefaults(); }

int CKVDProcedurePSLogging::ShowWelcome() {
  platform::AfxMessageBox(Tr("Welcome to PSLogging !", "PS検層へようこそ！"));
  return 1;
}

std::string CKVDProcedurePSLogging::GetName() const { return Tr("PS-Logging", "PS検層"); }

std::string CKVDProcedurePSLogging::GetStatusText() const {
  switch (m_iStep) {
    case kH1: return "PS-log. : H1";
    case kH2: return "PS-log. : H2";
    case kV: return "PS-log. : V";
    default: return std::string();
  }
}

// Holds are set first and then lifted for one component; the other way round SetHolds would undo
// the release. For kV, channels 0 and 8 are freed. kSave is out of range and leaves the holds as
// they are.
void CKVDProcedurePSLogging::ReleaseComponent(int component) {
  CAcquisition* a = g_pAcquisition;
  if (!a || component < kH1 || component > kV) return;
  a->SetHolds();
  const auto& probe = downhole_procedures_detail::kProbeChannels[component];
  for (int k = 0; k < probe.count; ++k) a->hold_bf[probe.channels[k]] = 0;
}

void CKVDProcedurePSLogging::ResetToDefaults() {
  RecordingDefaults d;
  d.gain = 1;
  d.gainChannels = 9;
  d.rate = 5;
  d.length = 0;
  d.preTrigger = 1;
  d.trigger = 1;
  d.triggerMode = 1;
  d.channelCode = 3;
  d.stack = 3;
  const bool defaults = ApplyRecordingDefaults(downhole_procedures_detail::DefaultSettingQuestion(), d);
  CAcquisition* a = g_pAcquisition;
  // Entries 10 and 11 bear the numbers kProbeChannels lists last for H1 and H2. They are changed
  // only if the defaults were taken, so previous settings are kept otherwise.
  if (defaults && a) {
    a->gain_bf[10] = 0;
    a->gain_bf[11] = 0;
    a->bAutomaticShift = 0;
  }
  // Done whatever the answer was, and before SaveSettings so that the saved state includes these
  // holds.
  ReleaseComponent(kH1);
  if (a) a->SaveSettings();
}

int CKVDProcedurePSLogging::NextStep(CMarlock95View* view) {
  if (m_iStep >= kSave) {
    // The next depth begins at H1. What the depth recorded and did not save
    // (its stack, a record whose save failed) is saved or discarded first:
    // the next depth's components would be added to it. Cancel stays here.
    if (!view || MayEndUnsavedRecording(*view, RecordingBoundary::kDepth)) {
      m_iStep = kH1;
      ReleaseComponent(kH1);
    }
    Repaint(view);
    return 1;
  }
  // From H1, Enter leads to H2, then V, then the save question. Answering No stays at kSave, so
  // the next Enter takes the branch above.
  ++m_iStep;
  if (m_iStep != kSave) {
    ReleaseComponent(m_iStep);
  } else if (platform::AfxMessageBox(Tr("Save waveform data?", "波形データを保存しますか?"), platform::MB_YESNO) ==
             platform::IDYES) {
    // Without a view or traces there is nothing to save, and the probe goes back to H1 instead of
    // waiting at the question.
    if (view && parameter.i_number_of_traces > 0) {
      // Saved, the next depth begins; not saved (a full disk), the record
      // stays in memory marked unsaved and the procedure at this question.
      if (view->SaveAndReset()) {
        m_iStep = kH1;
        ReleaseComponent(kH1);
      }
    } else {
      platform::AfxMessageBox(Tr("No waveform data !", "波形データがありません！"));
      m_iStep = kH1;
      ReleaseComponent(kH1);
    }
  }
  Repaint(view);
  return 1;
}
