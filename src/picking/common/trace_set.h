#pragma once
// What the geometry, editing and time-shift commands share about the trace
// set in memory: its bounds, the component the commands act on, and the
// rebuilding of the set from undo level 1 when traces are dropped,
// reordered or copied.
#include <vector>

class CHeader;

namespace picking_traces {

// Traces in memory, within the capacity of the store and of `parameter`.
int Count();
// The sample count of the set, within a row.
int Samples();
// True when the component takes part in a command acting on `edited` (-1
// or equal).
bool IsComponentOf(int component, int edited);
// Displayed receiver range from the first and last trace (m).
void SetRangeFromHeaders(int count);
// Sorts the count current traces by receiver position; each trace moves
// whole (MoveTraceRows).
void SortByReceiver(int count);
// Right after an undo snapshot: trace k of the new set is trace from[k]
// (distinct indices) moved whole, with headers[k] (its samples up to
// headers[k].i_samples, zeros beyond the old trace's own length). The set
// gets from.size() traces.
void RebuildFromUndoLevel1(const std::vector<int>& from, const std::vector<CHeader>& headers);
// Zeroes samples [from, to) of a current row (within the row).
void ZeroSamples(int trace, int from, int to);

}  // namespace picking_traces
