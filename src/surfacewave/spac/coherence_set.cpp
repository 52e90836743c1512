/*
 * Computes the frequency step of a coherence set and describes the finished traces to the rest of
 * the program, first trace by trace and then as a whole.
 */
#include "surfacewave/spac/coherence_set.h"

#include <algorithm>

#include "app/record_install.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"

float CoherenceFrequencyStep(int n, float samplingUs) {
  // For example, 1000 points sampled every 2000 microseconds give 2 ms and 1000 / (1000 * 2) = 0.5
  // Hz. An empty transform or a sampling of zero gives 0.
  const float ms = samplingUs / 1000.0f;
  return n > 0 && ms > 0.0f ? 1000.0f / (static_cast<float>(n) * ms) : 0.0f;
}

void PublishCoherenceSet(const CCoherenceSet& set, CMarlock95View* view) {
  CTraceStore& s = g_TraceStore;
  const int count = std::clamp(set.count, 0, std::min(s.nMaxTraces, parameter.i_capacity));
  for (int i = 0; i < count; ++i) {
    CHeader& h = s.pHeaders[i];
    // The header field holds the step times 1000, so 0.5 Hz is stored as 500; readers divide by
    // 1000 again.
    h.f_sampling = set.df * 1000.0f;
    if (set.setSampleCount) h.i_samples = set.samples;
    const int n = std::clamp(set.setSampleCount ? set.samples : h.i_samples, 0, s.nMaxSamples);
    // Coherences peak at their largest values, not their largest magnitudes.
    parameter.pf_max_amplitude[i] = LargestOf(s.ppData[i], n);
    parameter.pf_max_amplitude_im[i] = set.imaginaryMaxima ? LargestOf(s.ppDataStack[i], n) : 0.0f;
    parameter.pf_trace_scale[i] = 1.0f;
  }
  JoinMaxAmplitudes(count);
  parameter.f_max_amplitude_im = LargestOf(parameter.pf_max_amplitude_im, count);
  HandOverMadeSet(view, parameter, count, CRecordKind{kDataCoherence, kDomainFk, parameter.i_display_variant});
  parameter.i_traces_shown = count;
  parameter.i_max_samples = set.samples;
  parameter.i_samples_shown = set.samples / 4;
  parameter.f_sampling_ms = set.df;
  parameter.f_time_start = 0.0f;
  // Relies on the loop above having set the first header's count: 4096 samples at 0.5 Hz end at
  // 1024 * 0.5 = 512 Hz.
  parameter.f_time_end = count > 0 ? set.df * static_cast<float>(s.pHeaders[0].i_samples / 4) : 0.0f;
  parameter.i_data_domain = kDomainFk;
  parameter.i_data_kind = kDataCoherence;
  s.bTransformedByDft = 0;
}
