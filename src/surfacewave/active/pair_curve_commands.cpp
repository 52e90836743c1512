// Dispersion curves from neighbouring trace pairs: of the record in memory
// (phase-difference or cross-correlation average) and of every source of
// the file list ("common_source.pvs").
#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "filelist/file_group_services.h"
#include "links/lumisk_link.h"
#include "picking/pick_data_set.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "surfacewave/active/pair_curves.h"
#include "surfacewave/active/two_trace_phase_velocity.h"
#include "surfacewave/handover/sulvat_link.h"
#include "surfacewave/passive_common.h"

namespace pair_curve_commands_detail {

struct Choices {
  CPairCurveSettings settings;
  int showPhase = 0, showCurve = 0;
};

bool AskPairCurve(Choices& c) {
  CDlgPhaseVelocity dlg;
  dlg.m_fMinFrequency = c.settings.minFrequency;
  dlg.m_fMaxFrequency = c.settings.maxFrequency;
  dlg.m_fMinOffset = c.settings.minOffset;
  dlg.m_bShowPhase = c.showPhase;
  dlg.m_bShowCurve = c.showCurve;
  if (dlg.DoModal() != platform::IDOK) return false;
  c.settings.minFrequency = dlg.m_fMinFrequency;
  c.settings.maxFrequency = dlg.m_fMaxFrequency;
  c.settings.minOffset = dlg.m_fMinOffset;
  c.showPhase = dlg.m_bShowPhase;
  c.showCurve = dlg.m_bShowCurve;
  return true;
}


void RunOnRecord(CMarlock95View& view, bool crossCorrelation) {
  Choices c;
  if (!AskPairCurve(c)) return;
  CTraceStore& s = g_TraceStore;
  // Spectra or other derived data: the record before them.
  const bool derived = parameter.i_data_domain != 0 && s.nUndoSnapshots > 0;
  float** rows = derived ? s.ppDataUndo1 : s.ppData;
  const CHeader* headers = derived ? s.pHeadersUndo1 : s.pHeaders;
  const int n = derived ? parameterUndo1.i_number_of_traces : TracesInMemory();
  const CPairCurve curve = crossCorrelation ? CurveFromCrossCorrelation(rows, headers, n, c.settings)
                                            : CurveFromPhaseDifference(rows, headers, n, c.settings);
  if (curve.pairs == 0) {
    platform::AfxMessageBox("No pair of neighbouring traces lies on one side of the source beyond the minimum offset.");
    return;
  }
  ShowPhaseCurves(view.m_csSulvatPath, curve.frequency, curve.phase, curve.velocity, c.showPhase, c.showCurve);
  // Over derived data (a phase-velocity image) the curve is compared with
  // picks made on it: picking starts there.
  if (derived && !crossCorrelation) view.StartManualPicking();
}

}  // namespace pair_curve_commands_detail

void ShowPhaseCurves(std::string& sulvatPath, const std::vector<float>& frequency, const std::vector<float>& phase,
                     const std::vector<float>& velocity, int showPhase, int showCurve) {
  if (showPhase == 1 && g_pLumiskLink) {
    const int n = std::min<int>(static_cast<int>(frequency.size()), 1024);
    if (g_pLumiskLink->PutCurve1024(n, frequency.data(), phase.data(), "Frequency(Hz)", "Phase difference"))
      g_pLumiskLink->Launch("PhaseDifference", "1024");
  }
  if (showCurve == 1) {
    const int n = std::min<int>(static_cast<int>(frequency.size()), 256);
    CSulvatLink().LaunchSulvatWithCurve(sulvatPath, n, frequency.data(), velocity.data());
  }
}

void CMarlock95View::OnPhaseDifferenceAverage() { pair_curve_commands_detail::RunOnRecord(*this, false); }

void CMarlock95View::OnCrossCorrelationAverage() { pair_curve_commands_detail::RunOnRecord(*this, true); }

int CMarlock95View::PhaseVelocityCommonSource() {
  using namespace pair_curve_commands_detail;
  const int sources = FileGroupTableAllocated() == 1 ? std::max(FileGroupSourceCount(), 0) : 0;
  if (sources < 1 || sources > CPickDataSet::kMaxShots) {
    platform::AfxMessageBox(platform::Format("The file list must hold 1 to %d sources.", CPickDataSet::kMaxShots));
    return 0;
  }
  Choices c;
  if (!AskPairCurve(c)) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  CTraceStore& s = g_TraceStore;
  CCommandProgress progress(this, sources);
  std::vector<CShotPicks> shots(static_cast<std::size_t>(sources));
  bool cancelled = false;
  for (int source = 0; source < sources && !cancelled; ++source) {
    progress.DrawText(platform::Format("source=%d", source));
    const int n = FileGroupShotGather(s.ppData, s.pHeaders, source, s.nMaxTraces);
    CShotPicks& shot = shots[static_cast<std::size_t>(source)];
    if (n > 0) shot.fSource = CmToMetres(s.pHeaders[0].i_source);
    const CPairCurve curve = CurveFromPhaseDifference(s.ppData, s.pHeaders, n, c.settings);
    for (std::size_t k = 0; k < curve.velocity.size() && shot.fTime.size() < CPickDataSet::kMaxPicksPerShot; ++k) {
      if (!(curve.velocity[k] > 0.0f)) continue;
      shot.fReceiver.push_back(curve.frequency[k]);
      shot.fTime.push_back(curve.velocity[k]);
      shot.iFlag.push_back(1);
    }
    shot.EvenColumns();
    cancelled = !progress.Step();
  }
  transaction.Rollback();
  if (cancelled) return 0;
  g_PickDataSet.shots = std::move(shots);
  g_PickDataSet.bHasData = 1;
  std::string error;
  if (!g_PickDataSet.WritePickFile(WorkingFolderFile("common_source.pvs"), 0, 1, &error))
    platform::AfxMessageBox(error);
  Invalidate();
  return 1;
}
