#pragma once
// Whole trace rows of the current set. A trace is more than its header and
// its samples: its coordinates, its maximum amplitudes, its display scale,
// its pick with the pick's flag and its selection flag go with it, and so do
// the values the later subsystems keep per trace (the view's amplitude
// readings, event marks and image values at the picks, the strong-motion
// records shown as traces). Every command that reorders traces, drops some
// of them or keeps a subset moves them with MoveTraceRows, so that nothing
// of a trace stays behind at its old place.
#include <cstddef>
#include <functional>
#include <vector>

class CHeader;

// What a subsystem keeps per trace outside the trace store and `parameter`.
struct CTraceRowMover {
  // Entry j takes what entry order[j] held (order is a permutation of
  // 0 .. order.size() - 1); the first `kept` entries belong to the traces of
  // the set from now on.
  std::function<void(const std::vector<int>& order, int kept)> move;
  // Entries first .. last - 1 become those of new traces: nothing is kept.
  std::function<void(int first, int last)> clear;
};

// Registers a mover; the id removes it again. Movers run in the order they
// were added, after the store's rows moved.
int AddTraceRowMover(CTraceRowMover mover);
void RemoveTraceRowMover(int id);

// The stable ascending order of count headers by receiver position: order[j]
// is the trace that goes to position j.
std::vector<int> ReceiverOrder(int count, const CHeader* headers);

// Entry j of `values` takes entry order[j] (order a permutation of
// 0 .. order.size() - 1).
template <class T>
void PermuteValues(T* values, const std::vector<int>& order) {
  if (!values || order.empty()) return;
  const std::vector<T> copy(values, values + order.size());
  for (std::size_t j = 0; j < order.size(); ++j) values[j] = copy[static_cast<std::size_t>(order[j])];
}
// The same for sample rows: row j takes the first length[order[j]] samples
// of row order[j], through one spare row.
void PermuteRows(float** rows, const std::vector<int>& order, const std::vector<int>& length);

// The samples row i of the current set holds: its own sample count or the
// set's (parameter.i_max_samples), whichever is larger, within the rows.
int TraceRowLength(int i);

// Row j (j < from.size()) of the current set takes trace from[j] of its
// `count` traces (distinct indices below count) with everything of it: the
// header, the samples of TraceRowLength (with complex data, data domain 2
// or 3, the imaginary parts in the stack rows too), the coordinates, the
// per-trace values of `parameter` (maxima, imaginary maxima, display scale,
// pick, pick flag, selection flag) and what the registered movers keep.
// Traces that `from` does not name go behind the kept ones. The trace count
// is the caller's to set. False, with nothing moved, when `from` is not
// such a list.
bool MoveTraceRows(const std::vector<int>& from, int count);
// Stable sort of the first `count` traces of the current set by receiver
// position, every trace moved whole.
void SortTraceRowsByReceiver(int count);
// Rows first .. last - 1 of the current set are new traces: no pick (flag 0),
// not selected, display scale 1, maxima 0, and nothing the movers keep.
void ClearTraceRowValues(int first, int last);
