/*
 * Bounds the trace and sample counts held in parameter by what g_TraceStore can hold, and orders,
 * rebuilds and blanks the store's rows. A rebuild moves the rows first, then replaces their
 * headers, zeroes the tail of a trace that grew, and sets the trace counts last.
 */
#include "picking/common/trace_set.h"

#include <algorithm>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"

namespace picking_traces {

int Count() {
  return std::clamp(std::min(parameter.i_number_of_traces, parameter.i_capacity), 0, g_TraceStore.nMaxTraces);
}

int Samples() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

bool IsComponentOf(int component, int edited) { return edited == -1 || component == edited; }

void SetRangeFromHeaders(int count) {
  if (count < 1) return;
  parameter.f_first_receiver = CmToMetres(g_TraceStore.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(g_TraceStore.pHeaders[count - 1].i_receiver);
}

void SortByReceiver(int count) { SortTraceRowsByReceiver(count); }

void ZeroSamples(int trace, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, g_TraceStore.nMaxSamples);
  if (from < to) std::fill(g_TraceStore.ppData[trace] + from, g_TraceStore.ppData[trace] + to, 0.0f);
}

void RebuildFromUndoLevel1(const std::vector<int>& from, const std::vector<CHeader>& headers) {
  CTraceStore& s = g_TraceStore;
  const int old = std::min(Count(), parameterUndo1.i_number_of_traces);
  // Right after the snapshot the current rows are those of undo level 1:
  // the kept traces move into place whole, then take their new headers.
  std::vector<int> kept;
  std::vector<int> had;
  for (std::size_t k = 0; k < from.size() && static_cast<int>(k) < s.nMaxTraces; ++k) {
    // An index out of range ends the list instead of being skipped, so that k still matches
    // headers[k]: {2, 0, 9} with 5 old traces gives two.
    if (from[k] < 0 || from[k] >= old) break;
    kept.push_back(from[k]);
  }
  // The old lengths, in the order of the new places, have to be read before the headers are
  // replaced below.
  for (int b : kept) had.push_back(std::clamp(s.pHeaders[b].i_samples, 0, s.nMaxSamples));
  if (!MoveTraceRows(kept, old)) return;
  const int n = static_cast<int>(kept.size());
  for (int k = 0; k < n; ++k) {
    const int m = std::clamp(headers[static_cast<std::size_t>(k)].i_samples, 0, s.nMaxSamples);
    s.pHeaders[k] = headers[static_cast<std::size_t>(k)];
    // A trace of 800 samples whose new header says 1000 gets zeros at 800 to 999.
    if (had[static_cast<std::size_t>(k)] < m) ZeroSamples(k, had[static_cast<std::size_t>(k)], m);
  }
  parameter.i_number_of_traces = n;
  parameter.i_traces_shown = n;
}

}  // namespace picking_traces
