/*
 * Edits the traces in memory in place. Operations on whole traces build a list of old places, pass
 * it to MoveTraceRows and then correct headers and counts, while operations on samples work
 * directly on the rows and header lengths. Only the deletion begins its own transaction; a caller
 * of the others that wants undo has to begin one first.
 */
#include "picking/editing/trace_editing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/header.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "picking/common/trace_set.h"
#include "core/commands/marlock95_functions.h"
#include "core/commands/command_transaction.h"


// Negates only traces whose flag is exactly 1, each over its own header's length limited to the
// row width. The result tells whether a trace was flagged, even if it held no samples.
bool ReverseSelectedTraces(int count, const std::int32_t* selectionFlags, const CHeader* headers, float** rows) {
  bool any = false;
  for (int i = 0; i < count; ++i) {
    if (selectionFlags[i] != 1) continue;
    any = true;
    const int n = std::clamp(headers[i].i_samples, 0, g_TraceStore.nMaxSamples);
    for (int j = 0; j < n; ++j) rows[i][j] = -rows[i][j];
  }
  return any;
}

int CMarlock95Functions::DeleteSelectedTraces() {
  CTraceStore& s = g_TraceStore;
  const int count = picking_traces::Count();
  // The kept traces move up whole, each with all of its samples and
  // everything else that belongs to it; they keep the numbers of their
  // places before the deletion.
  std::vector<int> kept;
  for (int j = 0; j < count; ++j)
    if (parameter.pi_selected[j] != 1) kept.push_back(j);
  CCommandTransaction transaction;
  transaction.Begin();
  if (static_cast<int>(kept.size()) < count) s.bDataModified = 1;
  MoveTraceRows(kept, count);
  const int m = static_cast<int>(kept.size());
  // Deleting the second of four traces keeps places 0, 2 and 3, which become channels 1, 3 and 4.
  for (int i = 0; i < m; ++i) s.pHeaders[i].i_channel = kept[static_cast<std::size_t>(i)] + 1;
  parameter.f_max_amplitude = MaxAbsAmplitudes(m, nullptr, s.ppData, s.pHeaders);
  SetReceiverExtent(m, s.pHeaders);
  parameter.i_number_of_traces = m;
  parameter.i_traces_shown = m;
  return 1;
}

int CMarlock95Functions::ReverseSpread24() {
  CTraceStore& s = g_TraceStore;
  const int count = picking_traces::Count();
  // With fewer than 24 traces nothing is changed and 0 is returned; traces after the 24th keep
  // their places.
  if (count < 24) return 0;
  // The channels were laid out the other way round: the recorded traces
  // (samples, pick, readings and everything else of them) change places,
  // the positions and the other header values stay with their places.
  const std::vector<CHeader> places(s.pHeaders, s.pHeaders + 24);
  std::vector<CHeaderXY> coordinates;
  if (s.pHeadersXY) coordinates.assign(s.pHeadersXY, s.pHeadersXY + 24);
  std::vector<int> order(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) order[static_cast<std::size_t>(k)] = k < 24 ? 23 - k : k;
  if (!MoveTraceRows(order, count)) return 0;
  for (int k = 0; k < 24; ++k) {
    const int samples = s.pHeaders[k].i_samples;
    s.pHeaders[k] = places[static_cast<std::size_t>(k)];
    // The length belongs to the recorded samples, so it is the one header value that follows the
    // trace: place 0 gets the samples and length of trace 23 but keeps its own position.
    s.pHeaders[k].i_samples = std::clamp(samples, 0, s.nMaxSamples);
    if (!coordinates.empty()) s.pHeadersXY[k] = coordinates[static_cast<std::size_t>(k)];
  }
  return 1;
}

void SetRecordLength(int n) {
  CTraceStore& s = g_TraceStore;
  n = std::clamp(n, 0, s.nMaxSamples);
  // Read before i_max_samples is overwritten, since Samples() is derived from it.
  const int old = picking_traces::Samples();
  const int count = picking_traces::Count();
  parameter.i_max_samples = n;
  parameter.i_samples_shown = std::min(parameter.i_samples_shown, n);
  for (int i = 0; i < count; ++i) {
    s.pHeaders[i].i_samples = n;
    // Lengthening from 500 to 800 zeroes samples 500 to 799, where the row may still hold old
    // values. Shortening leaves the rows alone and changes only the lengths.
    if (old < n) picking_traces::ZeroSamples(i, old, n);
  }
  CMarlock95Functions().UpdateMaxAmplitudes();
  s.bDataModified = 1;
}

void DecimateTraces(int k) {
  if (k < 1) return;
  CTraceStore& s = g_TraceStore;
  const int count = picking_traces::Count();
  for (int i = 0; i < count; ++i) {
    CHeader& h = s.pHeaders[i];
    // Integer division drops an incomplete last step: 1001 samples with k = 4 give 250, the last
    // one taken from sample 996.
    const int m = std::clamp(h.i_samples, 0, s.nMaxSamples) / k;
    float* x = s.ppData[i];
    // Going upwards in place works because k * j is at least j, so no sample is overwritten before
    // it is read. The samples are picked as they are, without filtering or averaging.
    for (int j = 0; j < m; ++j) x[j] = x[k * j];
    h.f_sampling *= static_cast<float>(k);
    h.i_samples = m;
  }
  parameter.f_sampling_ms *= static_cast<float>(k);
  // Samples() still sees the old length here, as the assignment happens after the division.
  parameter.i_max_samples = picking_traces::Samples() / k;
  parameter.i_samples_shown = parameter.i_max_samples;
  s.bDataModified = 1;
}

void ThinOutTraces() {
  CTraceStore& s = g_TraceStore;
  const int n = picking_traces::Count() / 2;
  // Every second trace is kept, whole; the kept traces are numbered anew.
  std::vector<int> kept(static_cast<std::size_t>(n));
  // 48 traces leave 24, taken from places 0, 2 and so on up to 46, and numbered 1 to 24 below.
  for (int i = 0; i < n; ++i) kept[static_cast<std::size_t>(i)] = 2 * i;
  MoveTraceRows(kept, picking_traces::Count());
  for (int i = 0; i < n; ++i) s.pHeaders[i].i_channel = i + 1;
  MaxAbsAmplitudes(n, parameter.pf_max_amplitude, s.ppData, s.pHeaders);
  ResetTraceScales(n);
  // Changed only after the move, which needs the old count from Count().
  parameter.i_number_of_traces = n;
  parameter.i_traces_shown = n;
}

void InsertZeroTrace(int receiverCm) {
  CTraceStore& s = g_TraceStore;
  const int c = picking_traces::Count();
  // At least one trace must exist, because the new header is modelled on the last one, and row c
  // must lie within both capacities.
  if (c < 1 || c >= s.nMaxTraces || c >= parameter.i_capacity) return;
  // A new trace: nothing of a trace that was in this row before stays.
  ClearTraceRowValues(c, c + 1);
  const CHeader& t = s.pHeaders[c - 1];
  CHeader h;
  h.i_channel = c + 1;
  h.i_samples = t.i_samples;
  h.f_delay = t.f_delay;
  h.i_gain = t.i_gain;
  h.i_component = t.i_component;
  h.f_sampling = t.f_sampling;
  h.i_source = t.i_source;
  h.i_receiver = receiverCm;
  h.f_receiver = static_cast<float>(receiverCm);
  s.pHeaders[c] = h;
  // The longer of the trace's own length and the set's is zeroed, so that leftovers of an earlier
  // trace in this row do not show within the record length.
  std::fill_n(s.ppData[c], std::clamp(std::max(h.i_samples, picking_traces::Samples()), 0, s.nMaxSamples), 0.0f);
  // The inserted trace's pick is 0 with flag 3.
  parameter.pf_pick[c] = 0.0f;
  parameter.pi_pick_flag[c] = 3;
  parameter.i_number_of_traces = c + 1;
  // The trace is completed in the row after the last one, pick and flag included, before the sort
  // carries it to its place by receiver position.
  picking_traces::SortByReceiver(c + 1);
  parameter.i_traces_shown = c + 1;
}
