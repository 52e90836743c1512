// The median-filter commands of the view: enhance or subtract events
// without moveout, the median velocity filter, and the flattening of the
// traces on their first-arrival picks and back. Each reads the untouched
// traces from undo level 1 and writes the current ones.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/filters/median_filter.h"

namespace median_commands_detail {

// The samples every median command works on: the set's sample count.
int SetSamples() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

// Keeps out M of 0 and below, for which the median routines return without writing the output.
// Even values pass: M = 4 takes the traces c - 1 to c + 2.
bool CheckMedianTraces(int m) {
  if (m < 1) {
    platform::AfxMessageBox(Tr("The number of traces (M) must be 1 or more !", "トレース数(M)は1以上にしてください！"));
    return false;
  }
  return true;
}

// Moves row[0..n-1] by d samples (d > 0 later, d < 0 earlier) from `from`,
// zeros where the source lies outside the trace.
void ShiftRow(const float* from, float* to, int n, int d) {
  // The copy lets from and to be the same row, as OnSubtractFirstArrivalTime passes them; with d >
  // 0 a direct loop would read samples it had already overwritten. With d = 2, to[0] and to[1]
  // become 0 and to[2] takes copy[0].
  std::vector<float> copy(from, from + n);
  for (int k = 0; k < n; ++k) {
    const long j = static_cast<long>(k) - d;
    to[k] = j >= 0 && j < n ? copy[static_cast<std::size_t>(j)] : 0.0f;
  }
}

// Whole samples of a pick (ms) at the set's interval; 0 without a pick.
int PickSamples(float pick) {
  const float dt = parameter.f_sampling_ms;
  if (!(pick > 0.0f) || !(dt > 0.0f)) return 0;
  // A pick of 10.1 ms at 0.25 ms gives floor(40.4) = 40. The cap comes before the cast because a
  // double beyond the int range has no defined conversion.
  const double d = std::floor(static_cast<double>(pick) / dt);
  return d > 1e9 ? 1000000000 : static_cast<int>(d);
}

}  // namespace median_commands_detail

void CMarlock95View::OnMedianTrajectories(int subtract) {
  using namespace median_commands_detail;
  if (!CheckTracesForProcessing(1)) return;
  CMedian dlg;
  dlg.m_nTraces = m_MedianSettings.nTraces;
  if (dlg.DoModal() != platform::IDOK) return;
  if (!CheckMedianTraces(dlg.m_nTraces)) return;
  // Remembered only after OK and the check, so a cancelled or refused dialog changes nothing.
  m_MedianSettings.nTraces = dlg.m_nTraces;
  const int count = ProcessedTraceCount(), n = SetSamples();
  CTraceTransformation work(this);
  work.Begin();
  CMedian::MedianAcrossTraces(count, dlg.m_nTraces, g_TraceStore.ppDataUndo1, g_TraceStore.ppData, n, m_nParallelThreads);
  // ppData holds the median by now; input 5 with median 3 leaves 2, so what lines up across the
  // traces goes and the rest stays.
  if (subtract == 1)
    for (int i = 0; i < count; ++i)
      for (int j = 0; j < n; ++j) g_TraceStore.ppData[i][j] = g_TraceStore.ppDataUndo1[i][j] - g_TraceStore.ppData[i][j];
  g_nMouseMode = kMouseNone;
  work.Finish();
}

void CMarlock95View::OnMedianVelocityFilter() {
  using namespace median_commands_detail;
  if (!CheckTracesForProcessing(1)) return;
  CDlgMedianFilter dlg;
  dlg.m_fMinVelocity = m_MedianSettings.fMinVelocity;
  dlg.m_fMaxVelocity = m_MedianSettings.fMaxVelocity;
  dlg.m_nTraces = m_MedianSettings.nTraces;
  dlg.m_nSteers = m_MedianSettings.nSteers;
  dlg.m_iWeighting = m_MedianSettings.iWeighting;
  if (dlg.DoModal() != platform::IDOK) return;
  if (!CheckMedianTraces(dlg.m_nTraces)) return;
  // The filter divides by both velocities; the negated tests also turn away NaN, and isfinite
  // turns away infinity.
  if (!(dlg.m_fMinVelocity > 0.0f) || !(dlg.m_fMaxVelocity > 0.0f) || !std::isfinite(dlg.m_fMinVelocity) ||
      !std::isfinite(dlg.m_fMaxVelocity)) {
    platform::AfxMessageBox(Tr("The velocities must be above 0 !", "速度は0より大きくしてください！"));
    return;
  }
  // The slowness range is divided into steers - 1 steps; with fewer than 2 steers the routine
  // returns without writing.
  if (dlg.m_nSteers < 2) {
    platform::AfxMessageBox(Tr("The number of slowness steers must be 2 or more !", "スローネスの数は2以上にしてください！"));
    return;
  }
  // The values go in by position, so their order must match the members of m_MedianSettings.
  m_MedianSettings = {dlg.m_nTraces, dlg.m_fMinVelocity, dlg.m_fMaxVelocity, dlg.m_nSteers, dlg.m_iWeighting};
  const int count = ProcessedTraceCount(), n = SetSamples();
  CTraceTransformation work(this);
  work.Begin();
  std::vector<float> positions(static_cast<std::size_t>(count));
  // Metres with km/s make the slowness ms per metre: 10 m at 2 km/s are 5 ms, or 20 samples at
  // 0.25 ms.
  for (int i = 0; i < count; ++i) positions[i] = CmToMetres(g_TraceStore.pHeaders[i].i_receiver);
  CCommandProgress(this, 1).DrawText("Calculating median filter");
  CMedian::MedianVelocityFilter(count, dlg.m_nTraces, g_TraceStore.ppDataUndo1, g_TraceStore.ppData, n,
                                parameter.f_sampling_ms, positions.data(), dlg.m_fMinVelocity, dlg.m_fMaxVelocity,
                                dlg.m_nSteers, dlg.m_iWeighting);
  g_nMouseMode = kMouseNone;
  work.Finish();
}

void CMarlock95View::OnSubtractFirstArrivalTime() {
  using namespace median_commands_detail;
  if (!CheckTracesForProcessing(1)) return;
  const int count = ProcessedTraceCount(), n = SetSamples();
  m_pfFlattenPosition.assign(static_cast<std::size_t>(count), 0.0f);
  m_pfFlattenPick.assign(static_cast<std::size_t>(count), kNoPick);
  for (int i = 0; i < count; ++i) {
    m_pfFlattenPosition[i] = CmToMetres(g_TraceStore.pHeaders[i].i_receiver);
    m_pfFlattenPick[i] = parameter.pf_pick[i];
  }
  CTraceTransformation work(this);
  work.Begin();
  for (int i = 0; i < count; ++i) {
    const int d = PickSamples(m_pfFlattenPick[i]);
    if (d == 0) continue;
    // A pick moves the traces whose receiver is within 0.1 m, the picked one included, so a trace
    // without a pick of its own can follow.
    for (int j = 0; j < count; ++j)
      if (std::fabs(m_pfFlattenPosition[j] - m_pfFlattenPosition[i]) < 0.1f)
        ShiftRow(g_TraceStore.ppData[j], g_TraceStore.ppData[j], n, -d);
  }
  work.Finish();
}

// Moves each trace later by its own current pick. The samples that flattening pushed out before
// time 0 do not return: a shift of 40 leaves 40 zeros at the start.
void CMarlock95View::OnAddFirstArrivalTime() {
  using namespace median_commands_detail;
  if (!CheckTracesForProcessing(1)) return;
  const int count = ProcessedTraceCount(), n = SetSamples();
  CTraceTransformation work(this);
  work.Begin();
  for (int i = 0; i < count; ++i)
    ShiftRow(g_TraceStore.ppDataUndo1[i], g_TraceStore.ppData[i], n, PickSamples(parameter.pf_pick[i]));
  g_nMouseMode = kMouseNone;
  work.Finish();
}
