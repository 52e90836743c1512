#include "app/time_window.h"

#include <algorithm>
#include <cmath>

#include "app/view_state.h"
#include "core/trace_params.h"

namespace {

// Sample indices are kept well inside int.
constexpr double kLargestSampleIndex = 1 << 30;

// The index of the sample at or before a time: the quotient truncated,
// after a small allowance for the rounding of a time that was itself
// worked out as index x interval.
int SampleAtOrBefore(double timeMs, double intervalMs) {
  if (!(intervalMs > 0.0) || !(timeMs > 0.0)) return 0;
  const double q = timeMs / intervalMs;
  if (!(q < kLargestSampleIndex)) return static_cast<int>(kLargestSampleIndex);
  return static_cast<int>(std::floor(q * (1.0 + 1e-6) + 1e-4));
}

}  // namespace

void SyncFirstShownSample() {
  g_iFirstSample = SampleAtOrBefore(parameter.f_time_start, parameter.f_sampling_ms);
  parameter.f_time_offset = static_cast<float>(g_iFirstSample * static_cast<double>(parameter.f_sampling_ms));
}

void SetShownTimeWindow(float startMs, float endMs) {
  parameter.f_time_start = startMs;
  parameter.f_time_end = endMs;
  SyncFirstShownSample();
  const double dt = parameter.f_sampling_ms;
  const int remaining = std::max(parameter.i_max_samples - g_iFirstSample, 0);
  int shown = remaining;
  if (dt > 0.0 && endMs >= parameter.f_time_offset) {
    const int last = SampleAtOrBefore(static_cast<double>(endMs) - parameter.f_time_offset, dt);
    shown = std::min(last, remaining - 1) + 1;
  } else if (dt > 0.0) {
    shown = 0;
  }
  parameter.i_samples_shown = std::clamp(shown, 0, remaining);
}

void MoveShownTimeWindow(int firstSample) {
  const double length = static_cast<double>(parameter.f_time_end) - parameter.f_time_start;
  const double start = std::max(firstSample, 0) * static_cast<double>(parameter.f_sampling_ms);
  parameter.f_time_start = static_cast<float>(start);
  parameter.f_time_end = static_cast<float>(start + length);
  SyncFirstShownSample();
}
