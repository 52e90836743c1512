/*
 * Reads an amplitude and its time from a row of samples, either as the largest absolute value or
 * in relation to an arrival time. A reverse search finds the time that belongs to a known
 * amplitude. These functions keep no state and compute time as sample index times interval, while
 * the per-trace arrays for the results are sized separately by Ensure.
 */
#include "picking/amplitude/amp_read.h"

#include <algorithm>
#include <cmath>

void CAmpRead::ReadMaximumAmplitude(const float* samples, float* amplitude, float* time, int count, float dtMs) {
  float best = 0.0f;
  int at = -1;
  for (int j = 0; j < count; ++j) {
    const float a = std::fabs(samples[j]);
    if (a > best) {
      best = a;
      at = j;
    }
  }
  *amplitude = best;
  *time = (at < 0 ? count : at) * dtMs;
}

void CAmpRead::ReadAmplitudeAfterTime(const float* samples, float dtMs, float* amplitude, float* time, int count,
                                      float arrivalMs, int mode) {
  const int n = count;
  if (n < 3 || !samples) {
    if (mode == 0) {
      *amplitude = n > 0 && samples ? std::fabs(samples[0]) : 0.0f;
      *time = 0.0f;
    }
    return;
  }
  // With 3 samples last is 0, and the i == 0 branch below is taken before the i == last one, so
  // d[-1] is never read.
  const int last = n - 3;  // d(0 .. n-3), s(0 .. n-3)
  std::vector<float> d(static_cast<std::size_t>(last + 1)), s(static_cast<std::size_t>(last + 1));
  for (int j = 0; j <= last; ++j) d[j] = samples[j + 1] - samples[j];
  for (int i = 0; i <= last; ++i) {
    if (i == 0) s[i] = d[0];
    else if (i == last) s[i] = (d[i - 1] + d[i]) / 2.0f;
    else s[i] = (d[i - 1] + d[i] + d[i + 1]) / 3.0f;
  }
  if (mode == 0) {
    *amplitude = std::fabs(samples[0]);
    *time = 0.0f;
    // A slope of 0 counts as rising, so a flat stretch after a rise is no turn. The sign is
    // followed from the start, before the arrival too, so that an earlier turn is not reported
    // late. Samples 0 2 5 9 5 2 0 give smoothed slopes 2, 3, 1, -1, -3.5: the turn is at j 3,
    // amplitude 9.
    int previous = s[0] < 0.0f ? -1 : 1;
    for (int j = 1; j <= last; ++j) {
      const int sign = s[j] < 0.0f ? -1 : 1;
      const float t = j * dtMs;
      if (sign != previous && t > arrivalMs + 0.05f) {
        *amplitude = std::fabs(samples[j]);
        *time = t;
        return;
      }
      previous = sign;
    }
    return;
  }
  float best = 0.0f;
  for (int j = 0; j <= last; ++j) {
    const float t = j * dtMs;
    const float a = std::fabs(samples[j]);
    if (t > arrivalMs - 500.0f && t < arrivalMs + 500.0f && a > best) {
      best = a;
      *amplitude = a;
      *time = t;
    }
  }
}

void CAmplitudeReadings::Ensure(int n) {
  const std::size_t size = static_cast<std::size_t>(std::max(n, 0));
  // The arrays only grow, so a smaller n keeps the existing entries.
  if (time.size() < size) time.resize(size, 0.0f);
  if (arrival.size() < size) arrival.resize(size, 0.0f);
  if (third.size() < size) third.resize(size, 0.0f);
}

void CAmplitudeReadings::Reset() { bArrivalsLoaded = 0; }

float AmplitudeSampleTime(const float* samples, int count, float dtMs, float amplitude, int nearestWhenNone) {
  int nearest = -1;
  float smallest = 0.0f;
  for (int j = 0; j < count; ++j) {
    const float difference = std::fabs(std::fabs(samples[j]) - amplitude);
    if (difference <= 0.000001f) return j * dtMs;
    // The first sample is taken whatever its difference, so smallest needs no starting value. With
    // count 0 nearest stays -1 and the result is 0.
    if (nearest < 0 || difference < smallest) {
      nearest = j;
      smallest = difference;
    }
  }
  return nearestWhenNone == 1 && nearest >= 0 ? nearest * dtMs : 0.0f;
}
