// Dispersion curves from neighbouring trace pairs: of the record in memory
// (phase-difference or cross-correlation average) and of every source of
// the file list ("common_source.pvs").
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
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
#include "core/result_file.h"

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


// The curve's velocity at frequency f: interpolated between the two bins
// around it when both have one, else that of a bin within half a step; 0
// where the curve has none.
float VelocityAt(const CPairCurve& curve, float f) {
  const std::size_t n = std::min(curve.frequency.size(), curve.velocity.size());
  if (n == 0) return 0.0f;
  const float step = n > 1 ? curve.frequency[1] - curve.frequency[0] : curve.frequency[0];
  if (!(step > 0.0f)) return 0.0f;
  const float position = (f - curve.frequency[0]) / step;
  if (position < -0.5f || position > static_cast<float>(n) - 0.5f) return 0.0f;
  const std::size_t below = static_cast<std::size_t>(std::clamp(std::floor(position), 0.0f, static_cast<float>(n - 1)));
  const std::size_t above = std::min(below + 1, n - 1);
  const float a = curve.velocity[below], b = curve.velocity[above];
  const float t = std::clamp(position - static_cast<float>(below), 0.0f, 1.0f);
  if (a > 0.0f && b > 0.0f) return a + (b - a) * t;
  const std::size_t nearest = t < 0.5f ? below : above;
  return std::fabs(position - static_cast<float>(nearest)) <= 0.5f ? curve.velocity[nearest] : 0.0f;
}

// The curve becomes the picks of the phase-velocity image in memory: each
// frequency trace takes the curve's velocity at its frequency; traces the
// curve does not reach have no pick.
void CurveIntoImagePicks(const CPairCurve& curve) {
  const int n = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  if (!g_TraceStore.pHeaders || !parameter.pf_pick || !parameter.pi_pick_flag) return;
  for (int t = 0; t < n; ++t) {
    const float v = VelocityAt(curve, g_TraceStore.pHeaders[t].f_receiver / 100.0f);
    parameter.pf_pick[t] = v > 0.0f ? v : kNoPick;
    parameter.pi_pick_flag[t] = v > 0.0f ? 1 : 3;
  }
}

void RunOnRecord(CMarlock95View& view, bool crossCorrelation) {
  Choices c;
  if (!AskPairCurve(c)) return;
  CTraceStore& s = g_TraceStore;
  // Spectra or other derived data: the record before them.
  const bool derived = parameter.i_data_domain != kDomainTime && s.nUndoSnapshots > 0;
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
  // picks made on it: it becomes the image's picks, and picking starts there.
  if (derived && !crossCorrelation) {
    if (parameter.i_data_kind == kDataPhaseVelocity) CurveIntoImagePicks(curve);
    view.StartManualPicking();
  }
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
  const int sources = g_FileGroup.bTableAllocated == 1 ? std::max(g_FileGroup.n_souurce, 0) : 0;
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
    const int n = g_FileGroup.GetShotGather(s.ppData, s.pHeaders, source, s.nMaxTraces);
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
  // A result of the user's: never over a file that is there (the next free name).
  CResultFile::WriteWith(SurfaceWaveDataFolder(), "common_source.pvs",
                         [](const std::string& temporary) { return g_PickDataSet.WritePickFile(temporary, 0, 1, nullptr); });
  Invalidate();
  return 1;
}
