/*
 * Turns each request to reorder, drop, insert or sort traces into one full permutation of the
 * rows, which every column of the store then follows. The lists are checked completely before a
 * row is cleared or moved, so a refused call leaves the set as it was. Everything works on the
 * global store and `parameter` within their common capacity, and the trace count is left to the
 * caller. The order of work matters for new traces: their slots are cleared first and moved into
 * place afterwards.
 */
#include "core/store/trace_rows.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/header.h"
#include "core/store/trace_columns.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"

namespace trace_rows_detail {

// Traces the per-trace arrays of the current set hold.
int SetCapacity() {
  int n = g_TraceStore.nMaxTraces;
  // The parameter arrays may be smaller than the store, and a column move touches both, so the
  // smaller size is the limit.
  if (parameter.i_arrays_allocated == 1) n = std::min(n, parameter.i_capacity);
  return std::max(n, 0);
}

// Every column follows the permutation `order` of the current rows. A
// set whose traces moved is another set: what was kept beside it by row
// (CTraceStore::nSetChanges) holds no more.
void MoveColumns(const std::vector<int>& order, int kept) {
  ChangeEveryColumn([&](CTraceColumn& column) { column.Move(order, kept); });
  // Dropping traces counts as a change even when no row moves: order {0, 1, 2} with kept 2 counts,
  // with kept 3 it does not.
  bool moved = kept != static_cast<int>(order.size());
  for (std::size_t j = 0; j < order.size() && !moved; ++j) moved = order[j] != static_cast<int>(j);
  if (moved) ++g_TraceStore.nSetChanges;
}

}  // namespace trace_rows_detail

// `order` must be a true permutation, because the inner loop ends only when a cycle comes back to
// its start. `length` is indexed by the source row and needs an entry for each row. For order {2,
// 0, 1}, row 0 goes to the spare, row 0 takes row 2, row 2 takes row 1, and row 1 takes the spare.
void PermuteRows(float** rows, const std::vector<int>& order, const std::vector<int>& length) {
  const int n = static_cast<int>(order.size());
  if (!rows || n <= 1) return;
  // Follow the cycles of the permutation with one spare row; each move
  // copies the samples the arriving trace holds.
  std::vector<float> spare(static_cast<std::size_t>(std::max(*std::max_element(length.begin(), length.end()), 0)));
  std::vector<char> done(static_cast<std::size_t>(n), 0);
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
      // Row j's samples beyond length[k] keep what they held before.
      if (length[k] > 0) std::memcpy(rows[j], rows[k], sizeof(float) * length[k]);
      j = k;
    }
  }
}

std::vector<int> ReceiverOrder(int count, const CHeader* headers) {
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  // Without headers the order stays the identity; traces at equal receivers keep their sequence.
  if (headers)
    std::stable_sort(order.begin(), order.end(),
                     [headers](int a, int b) { return headers[a].i_receiver < headers[b].i_receiver; });
  return order;
}

int TraceRowLength(int i) {
  const CTraceStore& s = g_TraceStore;
  const int own = s.pHeaders ? s.pHeaders[i].i_samples : 0;
  return std::clamp(std::max(own, parameter.i_max_samples), 0, s.nMaxSamples);
}

bool MoveTraceRows(const std::vector<int>& from, int count) {
  const int kept = static_cast<int>(from.size());
  if (count < 0 || count > trace_rows_detail::SetCapacity() || kept > count) return false;
  // The full permutation: the named traces first, the others behind them.
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(count));
  std::vector<char> named(static_cast<std::size_t>(count), 0);
  for (int k : from) {
    // A repeated index would leave `order` no longer a permutation. With count 5, from {3, 1}
    // gives order {3, 1, 0, 2, 4} and kept 2.
    if (k < 0 || k >= count || named[static_cast<std::size_t>(k)]) return false;
    named[static_cast<std::size_t>(k)] = 1;
    order.push_back(k);
  }
  for (int k = 0; k < count; ++k)
    if (!named[static_cast<std::size_t>(k)]) order.push_back(k);
  trace_rows_detail::MoveColumns(order, kept);
  return true;
}

bool RearrangeTraceRows(const std::vector<int>& from, int count) {
  const int capacity = trace_rows_detail::SetCapacity();
  const int rows = static_cast<int>(from.size());
  if (count < 0 || count > capacity || rows > capacity) return false;
  std::vector<char> named(static_cast<std::size_t>(count), 0);
  int added = 0;
  for (int k : from) {
    if (k == -1) {
      ++added;
      continue;
    }
    if (k < 0 || k >= count || named[static_cast<std::size_t>(k)]) return false;
    named[static_cast<std::size_t>(k)] = 1;
  }
  // New traces take the free slots behind the set, then those of the
  // traces the new set drops; each is cleared before it moves into place.
  std::vector<int> slots;
  // With capacity 4, count 3 and from {0, -1, -1, 2}, the slots are 3 and then 1, and the order
  // becomes {0, 3, 1, 2}.
  for (int k = count; k < capacity && static_cast<int>(slots.size()) < added; ++k) slots.push_back(k);
  for (int k = 0; k < count && static_cast<int>(slots.size()) < added; ++k)
    if (!named[static_cast<std::size_t>(k)]) slots.push_back(k);
  if (static_cast<int>(slots.size()) < added) return false;
  // A dropped trace whose slot is reused loses its values here; the other dropped traces survive
  // behind the new set.
  for (int slot : slots) ClearTraceRowValues(slot, slot + 1);
  // The permutation must reach the highest slot taken, which can lie beyond `count`; rows after it
  // stay untouched.
  const int span = std::max(count, slots.empty() ? 0 : *std::max_element(slots.begin(), slots.end()) + 1);
  std::vector<char> used(static_cast<std::size_t>(span), 0);
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(span));
  std::size_t next = 0;
  for (int k : from) {
    const int source = k >= 0 ? k : slots[next++];
    used[static_cast<std::size_t>(source)] = 1;
    order.push_back(source);
  }
  for (int k = 0; k < span; ++k)
    if (!used[static_cast<std::size_t>(k)]) order.push_back(k);
  trace_rows_detail::MoveColumns(order, rows);
  return true;
}

void SortTraceRowsByReceiver(int count) {
  // A count beyond the capacity is cut down here, where MoveTraceRows would refuse it.
  count = std::clamp(count, 0, trace_rows_detail::SetCapacity());
  if (count <= 1 || !g_TraceStore.pHeaders) return;
  MoveTraceRows(ReceiverOrder(count, g_TraceStore.pHeaders), count);
}

void ClearTraceRowValues(int first, int last) {
  // The range is cut to the capacity, and an empty or reversed one does nothing.
  first = std::max(first, 0);
  last = std::min(last, trace_rows_detail::SetCapacity());
  if (first >= last) return;
  ChangeEveryColumn([&](CTraceColumn& column) { column.Clear(first, last); });
}
