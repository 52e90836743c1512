#include "picking/editing/trace_editing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/header.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "picking/amplitude/amp_read.h"
#include "picking/common/trace_set.h"
#include "app/view.h"
#include "core/commands/marlock95_functions.h"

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
  const int n = picking_traces::Samples();
  // What every trace keeps, copied aside before the snapshot.
  std::vector<CHeader> headers(s.pHeaders, s.pHeaders + count);
  std::vector<CHeaderXY> coordinates;
  if (s.pHeadersXY) coordinates.assign(s.pHeadersXY, s.pHeadersXY + count);
  std::vector<float> picks(parameter.pf_pick, parameter.pf_pick + count);
  std::vector<std::int32_t> flags(parameter.pi_pick_flag, parameter.pi_pick_flag + count);
  std::vector<float> maxima(parameter.pf_max_amplitude, parameter.pf_max_amplitude + count);
  std::vector<float> scales(parameter.pf_trace_scale, parameter.pf_trace_scale + count);
  std::vector<std::int32_t> selected(parameter.pi_selected, parameter.pi_selected + count);
  // The view's values of amplitude reading go with their traces too.
  CAmplitudeReadings noReadings;
  CAmplitudeReadings& readings = m_pView ? m_pView->m_AmplitudeReadings : noReadings;
  readings.Ensure(count);
  const std::vector<float> readTimes(readings.time.begin(), readings.time.begin() + count);
  const std::vector<float> arrivals(readings.arrival.begin(), readings.arrival.begin() + count);
  const std::vector<float> thirds(readings.third.begin(), readings.third.begin() + count);
  SaveUndoSnapshot();
  parameter.f_max_amplitude = 0.0f;
  int m = 0;
  for (int j = 0; j < count; ++j) {
    if (selected[j] == 1) {
      s.bDataModified = 1;
      continue;
    }
    CHeader h = headers[j];
    h.i_channel = j + 1;
    s.pHeaders[m] = h;
    if (!coordinates.empty()) s.pHeadersXY[m] = coordinates[j];
    parameter.pf_pick[m] = picks[j];
    parameter.pi_pick_flag[m] = flags[j];
    parameter.pf_max_amplitude[m] = maxima[j];
    parameter.pf_trace_scale[m] = scales[j];
    parameter.pi_selected[m] = selected[j];
    readings.time[m] = readTimes[j];
    readings.arrival[m] = arrivals[j];
    readings.third[m] = thirds[j];
    std::copy_n(s.ppDataUndo1[j], n, s.ppData[m]);
    const float peak = PeakAbsolute(s.ppData[m], n);
    parameter.f_max_amplitude = std::max(parameter.f_max_amplitude, peak);
    ++m;
  }
  SetReceiverExtent(m, s.pHeaders);
  parameter.i_number_of_traces = m;
  parameter.i_traces_shown = m;
  return 1;
}

int CMarlock95Functions::ReverseSpread24() {
  CTraceStore& s = g_TraceStore;
  if (picking_traces::Count() < 24) return 0;
  for (int k = 0; k < 24; ++k) {
    const int from = 23 - k;
    const int n = std::clamp(s.pHeadersUndo1[from].i_samples, 0, s.nMaxSamples);
    s.pHeaders[k].i_samples = n;
    std::copy_n(s.ppDataUndo1[from], n, s.ppData[k]);
  }
  return 1;
}

void SetRecordLength(int n) {
  CTraceStore& s = g_TraceStore;
  n = std::clamp(n, 0, s.nMaxSamples);
  const int old = picking_traces::Samples();
  const int count = picking_traces::Count();
  parameter.i_max_samples = n;
  parameter.i_samples_shown = std::min(parameter.i_samples_shown, n);
  for (int i = 0; i < count; ++i) {
    s.pHeaders[i].i_samples = n;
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
    const int m = std::clamp(h.i_samples, 0, s.nMaxSamples) / k;
    float* x = s.ppData[i];
    for (int j = 0; j < m; ++j) x[j] = x[k * j];
    h.f_sampling *= static_cast<float>(k);
    h.i_samples = m;
  }
  parameter.f_sampling_ms *= static_cast<float>(k);
  parameter.i_max_samples = picking_traces::Samples() / k;
  parameter.i_samples_shown = parameter.i_max_samples;
  s.bDataModified = 1;
}

void ThinOutTraces() {
  CTraceStore& s = g_TraceStore;
  const int n = picking_traces::Count() / 2;
  const int samples = picking_traces::Samples();
  for (int i = 0; i < n; ++i) {
    const float* from = s.ppDataUndo1[2 * i];
    const float peak = CopyWithPeakAbsolute(s.ppData[i], from, samples);
    parameter.pf_max_amplitude[i] = peak;
    parameter.pf_trace_scale[i] = 1.0f;
    s.pHeaders[i].i_channel = i + 1;
    s.pHeaders[i].i_receiver = s.pHeadersUndo1[2 * i].i_receiver;
    s.pHeaders[i].f_receiver = s.pHeadersUndo1[2 * i].f_receiver;
  }
  parameter.i_number_of_traces = n;
  parameter.i_traces_shown = n;
}

void InsertZeroTrace(int receiverCm) {
  CTraceStore& s = g_TraceStore;
  const int c = picking_traces::Count();
  if (c < 1 || c >= s.nMaxTraces || c >= parameter.i_capacity) return;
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
  std::fill_n(s.ppData[c], std::clamp(std::max(h.i_samples, picking_traces::Samples()), 0, s.nMaxSamples), 0.0f);
  parameter.pf_max_amplitude[c] = 0.0f;
  parameter.pf_trace_scale[c] = 1.0f;
  parameter.pf_pick[c] = 0.0f;
  parameter.pi_pick_flag[c] = 3;
  parameter.pi_selected[c] = 0;
  parameter.i_number_of_traces = c + 1;
  picking_traces::SortByReceiver(c + 1);
  parameter.i_traces_shown = c + 1;
}
