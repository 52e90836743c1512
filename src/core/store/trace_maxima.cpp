/*
 * Computes the peak absolute amplitude of each trace and the largest over a set, and keeps both in
 * the shared parameter object. The MaxAbsAmplitudes overloads work on whatever rows they are given
 * and trust the caller's counts. The Refresh functions run over the global store and clip traces
 * and samples to its capacity first. JoinMaxAmplitudes reads no samples, so the per-trace maxima
 * must be current before it is called.
 */
#include "core/store/trace_maxima.h"

#include <algorithm>

#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"

namespace trace_maxima_detail {

// How many of the store's traces a refresh may touch.
int StoreCount(int count) { return std::max(0, std::min({count, g_TraceStore.nMaxTraces, parameter.i_capacity})); }

// The inner max keeps the upper bound from falling below 0, which std::clamp requires. With room
// for 1000 samples, 1200 becomes 1000 and -5 becomes 0.
int StoreSamples(int samples) { return std::clamp(samples, 0, std::max(g_TraceStore.nMaxSamples, 0)); }

// The maxima of the first `count` of the store's rows over `samples` each
// into maxima; their largest (0 without rows or maxima).
float RowMaxima(float* const* rows, float* maxima, int count, int samples) {
  if (!rows || !maxima) return 0.0f;
  return MaxAbsAmplitudes(StoreCount(count), maxima, rows, StoreSamples(samples));
}

}  // namespace trace_maxima_detail

// Starts from 0, so an empty list or one of negative values gives 0.
float LargestOf(const float* values, int count) {
  float largest = 0.0f;
  if (!values) return largest;
  for (int i = 0; i < count; ++i) largest = std::max(largest, values[i]);
  return largest;
}

float MaxAbsAmplitudes(int count, float* maxima, const float* const* rows, int samples) {
  float overall = 0.0f;
  if (!rows) return overall;
  for (int i = 0; i < count; ++i) {
    const float m = PeakAbsolute(rows[i], samples);
    // The per-trace output is optional; with a null maxima only the overall peak is returned.
    if (maxima) maxima[i] = m;
    overall = std::max(overall, m);
  }
  return overall;
}

float MaxAbsAmplitudes(int count, float* maxima, const float* const* rows, const CHeader* headers) {
  float overall = 0.0f;
  if (!rows || !headers) return overall;
  for (int i = 0; i < count; ++i) {
    const float m = PeakAbsolute(rows[i], std::max(headers[i].i_samples, 0));
    if (maxima) maxima[i] = m;
    overall = std::max(overall, m);
  }
  return overall;
}

void RefreshMaxAmplitudes(int count) {
  using namespace trace_maxima_detail;
  const CTraceStore& s = g_TraceStore;
  // Cleared before the checks, so an early return leaves 0 and not the peak of earlier data.
  parameter.f_max_amplitude = 0.0f;
  if (!s.ppData || !s.pHeaders || !parameter.pf_max_amplitude) return;
  // The store's rows hold at most its sample capacity, whatever a header says.
  float overall = 0.0f;
  for (int i = 0; i < StoreCount(count); ++i) {
    const float m = PeakAbsolute(s.ppData[i], StoreSamples(s.pHeaders[i].i_samples));
    parameter.pf_max_amplitude[i] = m;
    overall = std::max(overall, m);
  }
  parameter.f_max_amplitude = overall;
}

void RefreshMaxAmplitudes(int count, int samples) {
  parameter.f_max_amplitude =
      trace_maxima_detail::RowMaxima(g_TraceStore.ppData, parameter.pf_max_amplitude, count, samples);
}

void RefreshImaginaryMaxAmplitudes(int count, int samples) {
  parameter.f_max_amplitude_im =
      trace_maxima_detail::RowMaxima(g_TraceStore.ppDataStack, parameter.pf_max_amplitude_im, count, samples);
}

void JoinMaxAmplitudes(int count) {
  parameter.f_max_amplitude = LargestOf(parameter.pf_max_amplitude, trace_maxima_detail::StoreCount(count));
}

void ResetTraceScales(int count) {
  if (!parameter.pf_trace_scale) return;
  // A scale of 1 is neutral for a factor; entries past the clipped count keep theirs.
  std::fill_n(parameter.pf_trace_scale, trace_maxima_detail::StoreCount(count), 1.0f);
}
