// Moving traces along the time axis: by a time for the traces of the edited
// component (with or without a circular wrap) and by the entries of the
// view's time-shift table. The shifted samples come from undo level 1,
// which the snapshot of the calling command has just filled.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/common/trace_set.h"
#include "core/commands/command_transaction.h"

namespace time_shifts_detail {

// Samples of a shift (ms) at an interval (ms), within twice a row.
int ShiftSamples(double samples) {
  // Two rows' length is already enough to move every sample out, so a larger shift gives the same
  // zeros. The clamp also keeps the conversion to int defined and i + k free of overflow.
  const double limit = 2.0 * std::max(g_TraceStore.nMaxSamples, 1);
  return static_cast<int>(std::clamp(samples, -limit, limit));
}

}  // namespace time_shifts_detail

void CMarlock95View::ShiftAllTraces(float shiftMs, int takeSnapshot) {
  ShiftComponentTraces(shiftMs, takeSnapshot, m_iEditedComponent);
}

void CMarlock95View::ShiftComponentTraces(float shiftMs, int takeSnapshot, int component) {
  using namespace time_shifts_detail;
  CCommandTransaction transaction;
  // With takeSnapshot 0 the caller must have filled undo level 1 already. Since samples are read
  // from there and not from the current row, a second call for the same trace replaces the first
  // shift instead of adding to it.
  if (takeSnapshot == 1) transaction.Begin();
  CTraceStore& s = g_TraceStore;
  const int count = picking_traces::Count();
  for (int t = 0; t < count; ++t) {
    CHeader& h = s.pHeaders[t];
    if (!picking_traces::IsComponentOf(h.i_component, component)) continue;
    const float dtMs = h.f_sampling / 1000.0f;
    // Written as a negation so that a NaN interval is skipped along with zero and negative ones,
    // before the division below.
    if (!(dtMs > 0.0f)) continue;
    // Rounds to the nearest sample, halves away from zero: 5 ms at 2 ms is 2.5 and gives 3, where
    // the two methods below truncate to 2.
    const int k = ShiftSamples(std::round(static_cast<double>(shiftMs / dtMs)));
    const int e = std::clamp(h.i_samples, 0, s.nMaxSamples);
    // With e 1000 and k 100 the row becomes 900 samples long and ends with old sample 999; k -100
    // makes it 1100 long with 100 leading zeros. At least 1 sample stays. Without the flag the
    // length is kept and the vacated end is zeroed.
    if (bChangeDataLength == 1) h.i_samples = std::clamp(e - k, 1, s.nMaxSamples);
    const int m = std::clamp(h.i_samples, 0, s.nMaxSamples);
    const float* from = s.ppDataUndo1[t];
    float* row = s.ppData[t];
    for (int i = 0; i < m; ++i) {
      const int j = i + k;
      row[i] = j >= 0 && j < e ? from[j] : 0.0f;
    }
  }
}

void CMarlock95View::ShiftComponentTracesCircular(float shiftMs, int takeSnapshot, int component) {
  using namespace time_shifts_detail;
  CTraceStore& s = g_TraceStore;
  const int count = picking_traces::Count();
  const int n = picking_traces::Samples();
  if (n < 1 || !(parameter.f_sampling_ms > 0.0f)) return;
  CCommandTransaction transaction;
  if (takeSnapshot == 1) transaction.Begin();
  const int k = ShiftSamples(std::trunc(static_cast<double>(shiftMs / parameter.f_sampling_ms)));
  // The remainder of a negative k is negative in C++, so n is added and the remainder taken again:
  // k -3 with n 1000 gives 997, and row[0] takes the old sample 997.
  const int offset = ((k % n) + n) % n;
  for (int t = 0; t < count; ++t) {
    if (!picking_traces::IsComponentOf(s.pHeaders[t].i_component, component)) continue;
    const float* from = s.ppDataUndo1[t];
    float* row = s.ppData[t];
    for (int i = 0; i < n; ++i) row[i] = from[(i + offset) % n];
  }
}

void CMarlock95View::ApplyTimeShiftTable(int count, int takeSnapshot) {
  using namespace time_shifts_detail;
  if (!(parameter.f_sampling_ms > 0.0f)) return;
  CCommandTransaction transaction;
  if (takeSnapshot == 1) transaction.Begin();
  EnsureTimeShiftTable();
  CTraceStore& s = g_TraceStore;
  const int traces = picking_traces::Count();
  const int n = picking_traces::Samples();
  count = std::clamp(count, 0, static_cast<int>(m_pfTimeShiftMs.size()));
  // Shifting within one row would overwrite samples still to be read when k is negative, hence the
  // copy. It is taken from the current row, not from undo level 1, so two entries that match the
  // same trace add up: 10 and 20 samples move it by 30, with samples pushed out by the first shift
  // lost.
  std::vector<float> copy(static_cast<std::size_t>(n));
  for (int e = 0; e < count; ++e) {
    const int k = ShiftSamples(std::trunc(static_cast<double>(m_pfTimeShiftMs[e] / parameter.f_sampling_ms)));
    for (int t = 0; t < traces; ++t) {
      if (!(std::fabs(CmToMetres(s.pHeaders[t].i_receiver) - m_pfTimeShiftPosition[e]) < 0.1f)) continue;
      float* row = s.ppData[t];
      std::copy_n(row, n, copy.begin());
      for (int i = 0; i < n; ++i) {
        const int j = i + k;
        row[i] = j >= 0 && j < n ? copy[j] : 0.0f;
      }
    }
  }
}
