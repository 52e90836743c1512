#pragma once
// Whole trace rows of the current set. A trace is more than its header and
// its samples: every value kept per trace is a column of the trace store
// (core/store/trace_columns.h) and goes with it. Every command that reorders
// traces, drops some of them, keeps a subset or puts new traces among them
// moves them with MoveTraceRows (or RearrangeTraceRows), so that nothing of
// a trace stays behind at its old place; new traces start from
// ClearTraceRowValues. A move is a change of the record like any edit: it
// counts as a change of the set in memory (CTraceStore::nSetChanges, so
// nothing kept beside the traces by row, as the stepped band-pass's
// unfiltered copy, goes back over it), and the command that reorders takes
// its undo snapshot first and marks the data modified, as every command that
// edits the traces does.
#include <cstddef>
#include <vector>

class CHeader;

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
// `count` traces (distinct indices below count) with every column: the
// header, the samples of TraceRowLength (with complex data, data domain 2
// or 3, the imaginary parts in the stack rows too), the coordinates, the
// per-trace values of `parameter` and every column a subsystem keeps.
// Traces that `from` does not name go behind the kept ones. The trace count
// is the caller's to set. False, with nothing moved, when `from` is not
// such a list.
bool MoveTraceRows(const std::vector<int>& from, int count);
// The same where the new set may hold new traces and be larger: row j takes
// trace from[j] of the `count` traces, or is a new trace where from[j] is
// -1 (every column of it as ClearTraceRowValues leaves it; its samples and
// header are the caller's to write). The trace count is the caller's to
// set. False, with nothing moved, when `from` names a trace twice, one at
// or beyond count, or more rows than the capacity.
bool RearrangeTraceRows(const std::vector<int>& from, int count);
// Stable sort of the first `count` traces of the current set by receiver
// position, every trace moved whole.
void SortTraceRowsByReceiver(int count);
// Rows first .. last - 1 of the current set are new traces: no pick (flag 0),
// not selected, display scale 1, maxima 0, no coordinates, and nothing any
// other column keeps. Call it before the new traces' data are written.
void ClearTraceRowValues(int first, int last);
