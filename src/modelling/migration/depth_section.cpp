/*
 * Turns the traces lying in the global store into the record on display, with depth in place of
 * time. ClearSamplesBeyondTraceLengths goes before a migration, because it reads the trace lengths
 * that FinishDepthSection later overwrites. FinishDepthSection goes last, with the image samples
 * and receiver positions already in the store: it takes the extent from the headers and updates
 * the maxima.
 */
#include "modelling/migration/depth_section.h"

#include <algorithm>

#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/commands/marlock95_functions.h"

// The sample count and interval are not touched here; FinishDepthSection writes them.
void SetMadeTraceHeader(CHeader& h, int channel, int receiverCm, int sourceCm) {
  h.i_channel = channel;
  h.i_receiver = receiverCm;
  h.f_receiver = static_cast<float>(receiverCm);
  h.i_source = sourceCm;
  h.i_gain = 1;
  h.i_component = 1;
  h.f_delay = 1.0f;
}

void FinishDepthSection(CMarlock95View* view, int traces, int samples, float dz, bool depthAxis, bool showAll) {
  CTraceStore& store = g_TraceStore;
  traces = std::clamp(traces, 0, std::min(store.nMaxTraces, parameter.i_capacity));
  samples = std::clamp(samples, 0, store.nMaxSamples);
  for (int k = 0; k < traces; ++k) {
    store.pHeaders[k].i_samples = samples;
    // The header holds a thousand times the parameter value: a step of 2.5 m is 2500 here and 2.5
    // in f_sampling_ms.
    store.pHeaders[k].f_sampling = dz * 1000.0f;
  }
  parameter.i_max_samples = samples;
  parameter.f_sampling_ms = dz;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = samples * dz;
  // The section is the record shown: nothing of the traces it was made from
  // stays with its traces.
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = traces;
  record.kind = CRecordKind{};
  record.scales = CRecordScales{parameter.plotscale, 25.0f};
  HandOverRecord(view, record);
  // Set after the hand-over, so that these values stand whatever it left in the parameters.
  parameter.i_normalize = 1;
  if (depthAxis) parameter.i_vertical_axis = -1;
  if (showAll) {
    parameter.i_samples_shown = samples;
    parameter.i_traces_shown = traces;
  } else {
    parameter.i_samples_shown = std::min(parameter.i_samples_shown, samples);
  }
  // An empty section has no first or last header to read, so the old extent stays.
  if (traces > 0) {
    parameter.f_first_receiver = CmToMetres(store.pHeaders[0].i_receiver);
    parameter.f_last_receiver = CmToMetres(store.pHeaders[traces - 1].i_receiver);
  }
  CMarlock95Functions(view).UpdateMaxAmplitudes();
  store.bDataModified = 1;
}

void ClearSamplesBeyondTraceLengths(int traces, int samples) {
  CTraceStore& store = g_TraceStore;
  samples = std::clamp(samples, 0, store.nMaxSamples);
  for (int k = 0; k < traces; ++k) {
    // The limits keep the fill inside the row: for 1000 samples, a trace of 800 gets 800..999
    // cleared and one of 1200 nothing.
    const int own = std::clamp(store.pHeaders[k].i_samples, 0, samples);
    std::fill(store.ppData[k] + own, store.ppData[k] + samples, 0.0f);
  }
}
