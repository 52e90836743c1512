/*
 * Runs two field surveys as step machines: NextStep looks at m_iStep, does that step's work and
 * moves the number on when the step has succeeded. The refraction survey asks for the spread,
 * computes all source positions in advance, records shot by shot, then picks first breaks and
 * starts the traveltime program. AdvanceSource feeds the planned positions to the acquisition,
 * using the number of recorded files as its index. The ground-water survey follows the same
 * pattern with a single planned record and a source half an interval along.
 */
#include "acquisition/procedures/refraction_procedures.h"

#include "acquisition/acquisition.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "acquisition/procedures/surface_wave_procedures.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "app/view.h"
#include "filelist/group/file_list.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/surface_wave_params.h"

using platform::Format;

// With 5 shots, 24 receivers, interval 2 and first 0, the near-end shots are t[1] = 1 and t[3] =
// 45, g is 44 / 2 = 22, the off-end shots are -22 and 68, and the middle shot is 23.
std::vector<float> RefractionSourceTable(int shots, int receivers, float interval, float first) {
  // With 3 shots t[1] and t[n - 2] would be the same element and the divisor shots - 3 would be
  // zero.
  if (shots < 4 || receivers < 2) return {};
  const std::size_t n = static_cast<std::size_t>(shots);
  std::vector<float> t(n, 0.0f);
  t[1] = first + 0.5f * interval;
  t[n - 2] = first + (static_cast<float>(receivers) - 1.5f) * interval;
  // The shots from t[1] to t[n - 2] span shots - 3 gaps. The same g sets how far the off-end shots
  // stand outside the spread. With 2 receivers both near-end positions coincide, so g is 0 and the
  // off-end shots fall on the receivers.
  const float g = (t[n - 2] - t[1]) / static_cast<float>(shots - 3);
  t[0] = first - g;
  t[n - 1] = first + static_cast<float>(receivers - 1) * interval + g;
  for (std::size_t k = 2; k + 2 < n; ++k) t[k] = t[1] + g * static_cast<float>(k - 1);
  return t;
}

// ---- Refraction

CKVDProcedureRefraction::CKVDProcedureRefraction(const CProcedureAnalysis& analysis, int type) : CKVDProcedure(analysis, type) {
  // With no planned records AdvanceSource leaves the source position alone until step 0 has stored
  // a plan.
  m_nReceivers = 0;
  m_nPlannedRecords = 0;
  if (g_pAcquisition) g_pAcquisition->SaveAux = 1;
}

int CKVDProcedureRefraction::ShowWelcome() {
  platform::AfxMessageBox(Tr("Welcome to seismic refraction survey !", "屈折法地震探査へようこそ！"));
  return 1;
}

std::string CKVDProcedureRefraction::GetName() const { return Tr("Refraction method", "屈折法地震探査"); }

std::string CKVDProcedureRefraction::GetStatusText() const {
  return SourcesFinishedText(FileCount(), m_nPlannedRecords);
}

void CKVDProcedureRefraction::ResetToDefaults() {
  RecordingDefaults d;
  d.gain = 3;
  d.gainChannels = kLibraryInputRows;
  d.rate = 3;
  d.length = 1;
  d.preTrigger = 0;
  d.trigger = 1;
  d.triggerMode = 1;
  d.stack = 1;
  ApplyRecordingDefaults(Tr("Use default setting? (OK : Default setting.  Cancel : Previous setting.)",
                            "デフォルト設定を使いますか? (OK : デフォルト設定  キャンセル : 前回の設定)"),
                         d);
}

int CKVDProcedureRefraction::AdvanceSource(CMarlock95Doc* doc) {
  // The file count doubles as the index of the next shot: after 2 files the next position is
  // m_fSources[2], the third shot. The table size is checked as well as the plan, because the two
  // are stored separately.
  const int taken = FileCount();
  if (taken < m_nPlannedRecords && taken < static_cast<int>(m_fSources.size()) && g_pAcquisition)
    g_pAcquisition->fSourcePosition = m_fSources[static_cast<std::size_t>(taken)];
  // A result of 0 moves the wizard on to step 2; otherwise the step stays as it is.
  if (ShowNextShotLocation(doc) == 0) m_iStep = 2;
  return 1;
}

int CKVDProcedureRefraction::NextStep(CMarlock95View* view) {
  // The first step starts without a question; from step 1 on an unconfirmed step returns 0 before
  // anything is changed here.
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  switch (m_iStep) {
    case 0: {
      if (ProcedureInstrumentMode()) ResetToDefaults();
      // Leaving here keeps step 0, so the next call starts the setup from the beginning.
      if (!AskReceiverInterval()) return 1;
      m_iStep = 1;
      m_nReceivers = SetNumberOfReceivers(24);
      if (m_nReceivers < 2) return 1;
      SetFirstReceiverPosition();
      // The table needs two off-end and two near-end shots: fewer are asked again.
      int shots = SetNumberOfShots(5);
      while (shots != 0 && shots < 4) {
        platform::AfxMessageBox(Tr("Plan at least 4 shots.", "起振点数は4以上にしてください。"));
        shots = SetNumberOfShots(5);
      }
      // The loop ends only with 0 or at least 4, so this branch handles the 0 and clears a plan
      // left from before.
      if (shots < 4) {
        m_nPlannedRecords = 0;
        return 1;
      }
      m_nPlannedRecords = shots;
      platform::AfxMessageBox(Format(Tr("Number of receivers = %d \n\n Number of shots = %d",
                                        "受振点数 = %d \n\n 起振点数 = %d"),
                                     m_nReceivers, m_nPlannedRecords));
      const float interval = g_SurfaceWaveParams.ReceiverInterval;
      // At least 4 shots and 2 receivers are certain by now, so the table is not empty and
      // m_fSources[0] exists for StartSpread below.
      m_fSources = RefractionSourceTable(shots, m_nReceivers, interval,
                                         g_pAcquisition ? g_pAcquisition->fFirstReceiver : 0.0f);
      std::string table;
      for (std::size_t k = 0; k < m_fSources.size(); ++k)
        table += Format("%d : %.2fm\n", static_cast<int>(k + 1), m_fSources[k]);
      platform::AfxMessageBox(table);
      StartSpread(interval, m_fSources[0]);
      break;
    }
    case 1:
    case 2:
      RunSpreadStep(view);
      break;
    case 3: {
      // Any result but 1 leaves step 3 in place, and the next call picks again.
      if (RunProcedureAnalysis(m_Analysis.pickFirstBreaksOfFileGroup, view,
                               Tr("The first-break picking", "初動の読み取り")) != 1)
        break;
      // An empty name only suppresses the message; the wizard goes on to step 4 either way.
      const std::string picks = WriteLinePickFile(0);
      if (!picks.empty())
        platform::AfxMessageBox(Format(Tr("Traveltime curves were saved into %s!", "走時曲線を %s に保存しました！"),
                                       picks.c_str()));
      m_iStep = 4;
      break;
    }
    // The step number no longer changes, so each further confirmed call starts the traveltime
    // program again.
    default:
      RunProcedureAnalysis(m_Analysis.launchTraveltime, view, std::string("KVDREFRACTION"),
                           Tr("The traveltime program", "走時曲線プログラム"));
      break;
  }
  Repaint(view);
  return 1;
}

// ---- Ground water

int CKVDProcedureGroundWater::ShowWelcome() {
  platform::AfxMessageBox(Tr("Welcome to Ground-water survey !", "地下水探査へようこそ！"));
  return 1;
}

std::string CKVDProcedureGroundWater::GetName() const { return Tr("Ground-water survey", "地下水探査"); }

void CKVDProcedureGroundWater::ResetToDefaults() {
  RecordingDefaults d;
  d.gain = 3;
  d.gainChannels = 24;
  d.clearHolds = true;
  d.rate = 4;
  d.length = 0;
  d.preTrigger = 1;
  d.trigger = 1;
  d.triggerMode = 1;
  d.stack = 0;
  d.channelCode = 4;
  // The two extra settings below are made only when the defaults are accepted. After Cancel the
  // planned record count keeps its earlier value.
  if (ApplyRecordingDefaults(Tr("Use default setting? \n\n (OK : Default setting.  Cancel : Previous setting.)",
                                "デフォルト設定を使いますか? \n\n (OK : デフォルト設定  キャンセル : 前回の設定)"),
                             d)) {
    if (g_pAcquisition) g_pAcquisition->bAutomaticShift = 0;
    m_nPlannedRecords = 1;
  }
  // Set whatever the answer was.
  g_SurfaceWaveParams.SourceInterval = 0.0f;
}

// Returns 1 while a record is still due and 0 once all are there. With one planned record the
// first call asks for the shot, and the first call after the file exists reports its path.
int CKVDProcedureGroundWater::PromptNextRecord(CMarlock95Doc*) {
  if (FileCount() < m_nPlannedRecords) {
    platform::AfxMessageBox(Format(Tr("Do the data acquisition \n\n Source location is %f m!",
                                      "データ取得を行ってください \n\n 起振点は %f m です！"),
                                   g_pAcquisition ? g_pAcquisition->fSourcePosition : 0.0f));
    return 1;
  }
  const CFileList& g = g_FileList;
  // With an empty list there is no last index to resolve, so the message gets an empty name.
  const std::string last = g.nFiles > 0 ? g.ResolveFilePath(g.nFiles - 1) : std::string();
  platform::AfxMessageBox(Format(Tr("Data acquisition has been completed ! \n\n Waveform data was saved into %s!",
                                    "データ取得が終了しました！ \n\n 波形データは %s に保存されました！"),
                                 last.c_str()));
  return 0;
}

int CKVDProcedureGroundWater::NextStep(CMarlock95View* view) {
  if (m_iStep > 0 && !ConfirmStep(view)) return 0;
  switch (m_iStep) {
    case 0:
      if (ProcedureInstrumentMode()) ResetToDefaults();
      if (!AskReceiverInterval()) return 1;
      if (g_pAcquisition) {
        // This replaces the rate from the defaults, so it must follow both ResetToDefaults and the
        // interval question: 1.0 or less gives code 3, a wider interval code 4.
        g_pAcquisition->setPRM.rate = g_SurfaceWaveParams.ReceiverInterval <= 1.0f ? 3 : 4;
        g_pAcquisition->fSourcePosition = 0.5f * g_SurfaceWaveParams.ReceiverInterval;
      }
      m_iStep = 1;
      m_nReceivers = SetNumberOfReceivers(24);
      // Receivers times interval, not the distance from first to last receiver: 24 receivers at 2
      // m give 48.
      m_fLength = static_cast<float>(m_nReceivers) * g_SurfaceWaveParams.ReceiverInterval;
      break;
    case 1:
      // Step 1 repeats its prompt on each call until the planned record has been made.
      if (PromptNextRecord(view ? view->GetDocument() : nullptr) == 0) m_iStep = 2;
      break;
    case 2:
      if (RunProcedureAnalysis(m_Analysis.groundWaterTraveltimes, view,
                               Tr("The ground-water traveltime model", "地下水走時モデル")) != 1)
        break;
      m_iStep = 3;
      break;
    default:
      RunProcedureAnalysis(m_Analysis.launchPlotting, view, Tr("The plotting program", "作図プログラム"));
      break;
  }
  Repaint(view);
  return 1;
}
