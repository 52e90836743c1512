// Trace combination by receiver position: sorting, joining the traces of
// each position end to end, subtracting repeats, the RMS difference of
// repeats and the subtraction of one selected trace. A group is a run of
// consecutive traces (after sorting) with the same receiver position; its
// rows are held in buffers sized for the group, however many traces it has.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/record_install.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/stacking/stack.h"
#include "core/commands/command_transaction.h"

namespace trace_combination_detail {

void SortCurrentTraces(int count) {
  CSeg2File::SortTracesByReceiver(count, g_TraceStore.pHeaders, g_TraceStore.ppData, parameter.pf_max_amplitude);
}

// [first, last] of every group of the current (sorted) traces.
std::vector<std::pair<int, int>> Groups(int count) {
  std::vector<std::pair<int, int>> groups;
  int start = 0;
  for (int m = 0; m < count; ++m) {
    if (m == count - 1 || g_TraceStore.pHeaders[m + 1].i_receiver != g_TraceStore.pHeaders[m].i_receiver) {
      groups.emplace_back(start, m);
      start = m + 1;
    }
  }
  return groups;
}

// Row 1 minus row 0 of a group over n samples; a group of one trace has no
// repeat, and its missing second row counts as zeros.
void GroupDifference(float** rows, int first, int last, int n, std::vector<float>& d) {
  d.assign(static_cast<std::size_t>(n), 0.0f);
  const std::vector<float> zeros(last > first ? 0 : static_cast<std::size_t>(n), 0.0f);
  const float* const pair[2] = {rows[first], last > first ? rows[first + 1] : zeros.data()};
  CStack::Difference(n, pair, d.data());
}

void FinishCombination(CMarlock95View* view, int groups) {
  HandOverMadeSet(view, parameter, groups);
  CMarlock95Functions(view).UpdateMaxAmplitudes();
  parameter.i_traces_shown = groups;
  g_iFirstTrace = 0;
  g_TraceStore.bDataModified = 1;
  view->Invalidate();
}

}  // namespace trace_combination_detail

void CMarlock95View::OnSortByDistance() {
  const int count = ProcessedTraceCount();
  if (count <= 0) return;
  // A new order of the traces is a change of the record: Undo gives the
  // order before back.
  CCommandTransaction transaction;
  transaction.Begin();
  trace_combination_detail::SortCurrentTraces(count);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnConnectTraces() {
  using namespace trace_combination_detail;
  if (!CheckTracesForProcessing(1)) return;
  const int count = ProcessedTraceCount();
  CTraceTransformation transformation(this);
  // The sort is part of the command: Undo gives back the order before it.
  transformation.Begin();
  SortCurrentTraces(count);
  std::vector<CHeader> saved(g_TraceStore.pHeaders, g_TraceStore.pHeaders + count);
  for (int i = 0; i < count; ++i) saved[i].i_channel = i + 1;
  const auto groups = Groups(count);
  const int capacity = g_TraceStore.nMaxSamples;
  std::vector<float> joined(static_cast<std::size_t>(capacity));
  CCommandProgress progress(this, 1);
  for (std::size_t c = 0; c < groups.size(); ++c) {
    const auto [first, last] = groups[c];
    if (c + 1 < groups.size())
      progress.DrawText(platform::Format("Connecting : trace = %d N = %d      ", static_cast<int>(c), last - first + 1));
    // Output row c lies at or before the group's first row: the rows of the
    // groups still to come are as sorted.
    const int length = CStack::Concatenate(last - first + 1, g_TraceStore.ppData + first,
                                           g_TraceStore.pHeaders + first, capacity, joined.data());
    CHeader h = saved[static_cast<std::size_t>(last)];
    h.i_channel = static_cast<int>(c);
    h.i_samples = length;
    g_TraceStore.pHeaders[c] = h;
    std::copy_n(joined.data(), length, g_TraceStore.ppData[c]);
  }
  const int outputs = static_cast<int>(groups.size());
  parameter.i_max_samples = g_TraceStore.pHeaders[0].i_samples;
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_end = parameter.i_max_samples * g_TraceStore.pHeaders[0].f_sampling / 1000.0f;
  FinishCombination(this, outputs);
}

void CMarlock95View::OnSubtractRepeats() {
  using namespace trace_combination_detail;
  if (!CheckTracesForProcessing(1)) return;
  const int count = ProcessedTraceCount();
  CTraceTransformation transformation(this);
  transformation.Begin();
  SortCurrentTraces(count);
  std::vector<CHeader> saved(g_TraceStore.pHeaders, g_TraceStore.pHeaders + count);
  const int n = std::clamp(g_TraceStore.pHeaders[0].i_samples, 0, g_TraceStore.nMaxSamples);
  const auto groups = Groups(count);
  std::vector<float> d;
  CCommandProgress progress(this, 1);
  for (std::size_t c = 0; c < groups.size(); ++c) {
    const auto [first, last] = groups[c];
    if (c + 1 < groups.size()) progress.DrawText(platform::Format("Subtracting : trace = %d       ", static_cast<int>(c)));
    GroupDifference(g_TraceStore.ppData, first, last, n, d);
    CHeader h = saved[static_cast<std::size_t>(last)];
    h.i_channel = static_cast<int>(c);
    g_TraceStore.pHeaders[c] = h;
    std::copy(d.begin(), d.end(), g_TraceStore.ppData[c]);
  }
  FinishCombination(this, static_cast<int>(groups.size()));
}

float CMarlock95Functions::ComputeRepeatRmse(int normalize) {
  using namespace trace_combination_detail;
  const int count = ProcessedTraceCount();
  if (count <= 0) return 0.0f;
  CCommandTransaction transaction;
  transaction.Begin();
  SortCurrentTraces(count);
  g_TraceStore.bDataModified = 1;
  const int n = std::clamp(g_TraceStore.pHeaders[0].i_samples, 0, g_TraceStore.nMaxSamples);
  double sum = 0.0;
  long long samples = 0;
  std::vector<float> row0(static_cast<std::size_t>(n)), row1(row0.size());
  // Row of trace l, divided by its largest |x| when normalising (a silent trace stays as it is).
  auto take = [&](int l, std::vector<float>& row) {
    const float* x = g_TraceStore.ppData[l];
    const float m = PeakAbsolute(x, n);
    const float w = normalize == 1 && m > 0.0f ? m : 1.0f;
    for (int j = 0; j < n; ++j) row[j] = x[j] / w;
  };
  for (const auto& [first, last] : Groups(count)) {
    if (last == first) continue;  // no repeat to compare
    take(first, row0);
    take(first + 1, row1);
    for (int j = 0; j < n; ++j) {
      const double d = static_cast<double>(row1[j]) - row0[j];
      sum += d * d;
    }
    samples += n;
  }
  return samples > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(samples))) : 0.0f;
}

int CMarlock95Functions::SubtractSelectedTrace() {
  const int count = ProcessedTraceCount();
  int s = -1;
  for (int i = 0; i < count && s < 0; ++i)
    if (parameter.pi_selected[i] == 1) s = i;
  if (s < 0) return 0;
  const int a = std::clamp(g_TraceStore.pHeaders[s].i_samples, 0, g_TraceStore.nMaxSamples);
  const std::vector<float> copy(g_TraceStore.ppData[s], g_TraceStore.ppData[s] + a);
  for (int j = 0; j < count; ++j) {
    const int m = std::min(std::clamp(g_TraceStore.pHeaders[j].i_samples, 0, g_TraceStore.nMaxSamples), a);
    for (int k = 0; k < m; ++k) g_TraceStore.ppData[j][k] -= copy[k];
  }
  return 1;
}

void CMarlock95View::OnShowRmse() {
  if (ProcessedTraceCount() <= 0) return;
  const float rmse = CMarlock95Functions(this).ComputeRepeatRmse(1);
  Invalidate();
  platform::AfxMessageBox(platform::Format("RMSE=%f", static_cast<double>(rmse)));
}

void CMarlock95View::OnSubtractSelectedTrace() {
  CMarlock95Functions functions(this);
  if (parameter.CountSelected() == 0) return;
  CCommandTransaction transaction;
  transaction.Begin();  // the subtraction can be undone like every change of the traces
  if (functions.SubtractSelectedTrace() != 1) {
    transaction.Rollback();
    return;
  }
  functions.UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  Invalidate();
}
