/*
 * Keeps all that belongs to a trace together when traces change places. A reorder is expressed as
 * a permutation, checked before anything moves, then applied alike to sample rows, headers,
 * coordinates and the arrays of `parameter`, and finally handed to the registered movers for
 * values held elsewhere. The same registry serves undo: movers' values are collected and given
 * back by mover id, while the trace store decides which level holds them.
 */
#include "core/trace_rows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"

namespace trace_rows_detail {

// Built on first call, so a mover can be registered during static initialization. The map's
// ascending ids give the order of registration.
std::map<int, CTraceRowMover>& Movers() {
  static std::map<int, CTraceRowMover> movers;
  return movers;
}
// Ids are not reused after a removal, so values saved under an old id cannot reach a later mover.
int g_nextMoverId = 1;

// The movers' values of undo levels 1 and 2.
CTraceRowValues& Level(int level) {
  // Level 2 is entry 1; any other number gives level 1.
  static CTraceRowValues levels[2];
  return levels[level == 2 ? 1 : 0];
}

// Traces the per-trace arrays of the current set hold.
int SetCapacity() {
  // The smaller capacity counts, because one index addresses both the store's rows and the
  // parameter arrays.
  int n = g_TraceStore.nMaxTraces;
  if (parameter.i_arrays_allocated == 1) n = std::min(n, parameter.i_capacity);
  return std::max(n, 0);
}

}  // namespace trace_rows_detail

void PermuteRows(float** rows, const std::vector<int>& order, const std::vector<int>& length) {
  const int n = static_cast<int>(order.size());
  if (!rows || n <= 1) return;
  // Follow the cycles of the permutation with one spare row; each move
  // copies the samples the arriving trace holds.
  std::vector<float> spare(static_cast<std::size_t>(std::max(*std::max_element(length.begin(), length.end()), 0)));
  std::vector<char> done(static_cast<std::size_t>(n), 0);
  // With order {2, 0, 1}: row 0 goes to the spare, row 0 takes row 2, row 2 takes row 1, and row 1
  // takes the spare. Row pointers stay put; only samples move.
  for (int start = 0; start < n; ++start) {
    if (done[start] || order[start] == start) continue;
    const int startLength = length[start];
    if (startLength > 0) std::memcpy(spare.data(), rows[start], sizeof(float) * startLength);
    int j = start;
    while (true) {
      done[j] = 1;
      const int k = order[j];
      if (k == start) {
        if (startLength > 0) std::memcpy(rows[j], spare.data(), sizeof(float) * startLength);
        break;
      }
      if (length[k] > 0) std::memcpy(rows[j], rows[k], sizeof(float) * length[k]);
      j = k;
    }
  }
}

int AddTraceRowMover(CTraceRowMover mover) {
  const int id = trace_rows_detail::g_nextMoverId++;
  trace_rows_detail::Movers()[id] = std::move(mover);
  return id;
}

void RemoveTraceRowMover(int id) {
  using namespace trace_rows_detail;
  // The undo levels drop the mover's values too, not just the registry.
  Movers().erase(id);
  Level(1).byMover.erase(id);
  Level(2).byMover.erase(id);
}

CTraceRowValues SaveTraceRowValues() {
  CTraceRowValues values;
  for (auto& [id, mover] : trace_rows_detail::Movers())
    if (mover.save && mover.restore) values.byMover.emplace(id, mover.save());
  return values;
}

void RestoreTraceRowValues(const CTraceRowValues& values) {
  for (auto& [id, mover] : trace_rows_detail::Movers()) {
    if (!mover.restore) continue;
    // A mover without an entry, such as one registered after the values were saved, keeps its
    // present state.
    const auto kept = values.byMover.find(id);
    if (kept != values.byMover.end()) mover.restore(kept->second);
  }
}

CTraceRowValues& UndoLevelTraceRowValues(int level) { return trace_rows_detail::Level(level); }

std::vector<int> ReceiverOrder(int count, const CHeader* headers) {
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  // Without headers the order stays 0, 1, 2 and so on. Receivers 300, 100, 300 give {1, 0, 2}:
  // equal positions keep their sequence.
  if (headers)
    std::stable_sort(order.begin(), order.end(),
                     [headers](int a, int b) { return headers[a].i_receiver < headers[b].i_receiver; });
  return order;
}

int TraceRowLength(int i) {
  const CTraceStore& s = g_TraceStore;
  const int own = s.pHeaders ? s.pHeaders[i].i_samples : 0;
  // With 500 own samples, a set maximum of 1000 and rows of 800, the result is 800.
  return std::clamp(std::max(own, parameter.i_max_samples), 0, s.nMaxSamples);
}

bool MoveTraceRows(const std::vector<int>& from, int count) {
  using namespace trace_rows_detail;
  CTraceStore& s = g_TraceStore;
  const int kept = static_cast<int>(from.size());
  if (count < 0 || count > SetCapacity() || kept > count) return false;
  // The full permutation: the named traces first, the others behind them.
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(count));
  std::vector<char> named(static_cast<std::size_t>(count), 0);
  for (int k : from) {
    // A repeated or outside index would not form a permutation, and the cycle walk in PermuteRows
    // depends on one.
    if (k < 0 || k >= count || named[static_cast<std::size_t>(k)]) return false;
    named[static_cast<std::size_t>(k)] = 1;
    order.push_back(k);
  }
  for (int k = 0; k < count; ++k)
    if (!named[static_cast<std::size_t>(k)]) order.push_back(k);

  bool identity = true;
  for (int j = 0; j < count && identity; ++j) identity = order[static_cast<std::size_t>(j)] == j;
  // An unchanged order skips the copying, but the movers are still called below.
  if (!identity) {
    if (s.ppData && s.pHeaders) {
      std::vector<int> length(static_cast<std::size_t>(count));
      // Lengths are indexed by old position, so they must be read before the headers are permuted.
      for (int i = 0; i < count; ++i) length[static_cast<std::size_t>(i)] = TraceRowLength(i);
      PermuteRows(s.ppData, order, length);
      if (parameter.i_data_domain >= kDomainFk && s.ppDataStack) PermuteRows(s.ppDataStack, order, length);
    }
    PermuteValues(s.pHeaders, order);
    PermuteValues(s.pHeadersXY, order);
    PermuteValues(parameter.pf_max_amplitude, order);
    PermuteValues(parameter.pf_max_amplitude_im, order);
    PermuteValues(parameter.pf_trace_scale, order);
    PermuteValues(parameter.pf_pick, order);
    PermuteValues(parameter.pi_pick_flag, order);
    PermuteValues(parameter.pi_selected, order);
  }
  // A mover may also need to know that fewer traces are kept.
  for (auto& [id, mover] : Movers())
    if (mover.move) mover.move(order, kept);
  return true;
}

void SortTraceRowsByReceiver(int count) {
  count = std::clamp(count, 0, trace_rows_detail::SetCapacity());
  if (count <= 1 || !g_TraceStore.pHeaders) return;
  // The order is a full permutation within capacity, so the list is not refused.
  MoveTraceRows(ReceiverOrder(count, g_TraceStore.pHeaders), count);
}

void ClearTraceRowValues(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, trace_rows_detail::SetCapacity());
  if (first >= last) return;
  if (parameter.i_arrays_allocated == 1) {
    for (int i = first; i < last; ++i) {
      parameter.pf_max_amplitude[i] = 0.0f;
      parameter.pf_max_amplitude_im[i] = 0.0f;
      parameter.pf_trace_scale[i] = 1.0f;
      // Zero would count as a pick at time 0, hence the negative marker.
      parameter.pf_pick[i] = kNoPick;
      parameter.pi_pick_flag[i] = 0;
      parameter.pi_selected[i] = 0;
    }
  }
  for (auto& [id, mover] : trace_rows_detail::Movers())
    if (mover.clear) mover.clear(first, last);
}
