#include "picking/common/trace_set.h"

#include <algorithm>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "formats/seg2/seg2_file.h"

int g_iEditedComponent = -1;

namespace picking_traces {

int Count() {
  return std::clamp(std::min(parameter.i_number_of_traces, parameter.i_capacity), 0, g_TraceStore.nMaxTraces);
}

int Samples() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

bool IsComponentOf(int component, int edited) { return edited == -1 || component == edited; }

bool IsEditedComponent(int component) { return IsComponentOf(component, g_iEditedComponent); }

void SetRangeFromHeaders(int count) {
  if (count < 1) return;
  parameter.f_first_receiver = CmToMetres(g_TraceStore.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(g_TraceStore.pHeaders[count - 1].i_receiver);
}

void SortByReceiver(int count) {
  CTraceStore& s = g_TraceStore;
  CSeg2File::SortTracesByReceiver(count, s.pHeaders, s.ppData, parameter.pf_max_amplitude);
}

void ZeroSamples(int trace, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, g_TraceStore.nMaxSamples);
  if (from < to) std::fill(g_TraceStore.ppData[trace] + from, g_TraceStore.ppData[trace] + to, 0.0f);
}

void RebuildFromUndoLevel1(const std::vector<int>& from, const std::vector<CHeader>& headers) {
  CTraceStore& s = g_TraceStore;
  const int old = std::min(Count(), parameterUndo1.i_number_of_traces);
  const int n = std::min<int>(static_cast<int>(from.size()), s.nMaxTraces);
  std::vector<float> maxima(parameter.pf_max_amplitude, parameter.pf_max_amplitude + old);
  std::vector<float> scales(parameter.pf_trace_scale, parameter.pf_trace_scale + old);
  std::vector<float> picks(parameter.pf_pick, parameter.pf_pick + old);
  std::vector<std::int32_t> flags(parameter.pi_pick_flag, parameter.pi_pick_flag + old);
  std::vector<std::int32_t> selected(parameter.pi_selected, parameter.pi_selected + old);
  for (int k = 0; k < n; ++k) {
    const int b = std::clamp(from[k], 0, std::max(old - 1, 0));
    const int m = std::clamp(headers[k].i_samples, 0, s.nMaxSamples);
    const int had = std::clamp(s.pHeadersUndo1[b].i_samples, 0, m);
    std::copy_n(s.ppDataUndo1[b], had, s.ppData[k]);
    std::fill(s.ppData[k] + had, s.ppData[k] + m, 0.0f);
    s.pHeaders[k] = headers[k];
    if (old > 0) {
      parameter.pf_max_amplitude[k] = maxima[b];
      parameter.pf_trace_scale[k] = scales[b];
      parameter.pf_pick[k] = picks[b];
      parameter.pi_pick_flag[k] = flags[b];
      parameter.pi_selected[k] = selected[b];
    }
  }
  parameter.i_number_of_traces = n;
  parameter.i_traces_shown = n;
}

}  // namespace picking_traces
