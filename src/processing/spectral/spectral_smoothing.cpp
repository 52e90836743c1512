/*
 * Smooths a spectrum by a weighted mean around each bin, the weights being the fourth power of
 * sin(x)/x. Both functions read unsmoothed values throughout, so no smoothed bin feeds the next,
 * and dividing by the sum of the weights used keeps a flat spectrum flat at its ends too.
 */
#include "processing/spectral/spectral_smoothing.h"

#include <cmath>
#include <vector>

int SmoothParzen(int count, float df, float bandwidth, float* values) {
  // The negated comparisons also reject NaN.
  if (!(bandwidth > 0.0f) || !(df > 0.0f) || !std::isfinite(bandwidth) || !std::isfinite(df) || count <= 0)
    return -1;
  const float f = (1.854305f / bandwidth) * df;
  if (f > 0.5f) return -1;
  // With df = 0.1 and bandwidth 1, f is 0.185 and n is 11, so at least 22 values are needed. The
  // last weight has x at most about pi, the first zero of the sine.
  const int n = 1 + static_cast<int>(2.0f / f);
  if (count / 2 < n) return -1;
  std::vector<float> w(static_cast<std::size_t>(n));
  w[0] = 0.75f * f;
  for (int i = 1; i < n; ++i) {
    const float x = f * static_cast<float>(i) * 1.570796f;
    const float s = std::sin(x) / x;
    w[i] = w[0] * s * s * s * s;
  }
  const std::vector<float> v(values, values + count);
  for (int k = 0; k < count; ++k) {
    float num = w[0] * v[k];
    float den = w[0];
    // Near an end the window shrinks on both sides alike: bin 0 keeps its value and bin 1 reaches
    // only bins 0 to 2.
    for (int i = 1; i < n && k - i >= 0 && k + i < count; ++i) {
      num += w[i] * (v[k + i] + v[k - i]);
      den += 2.0f * w[i];
    }
    values[k] = num / den;
  }
  return n;
}

int SmoothKonnoOhmachi(int count, float df, float b, float* values) {
  if (count <= 1) return count;
  // log10 of every frequency index, so that log10(f_i / f_k) = L[i] - L[k].
  std::vector<double> logIndex(static_cast<std::size_t>(count));
  for (int i = 1; i < count; ++i) logIndex[i] = std::log10(static_cast<double>(i));
  std::vector<float> out(values, values + count);
  for (int k = 1; k < count; ++k) {
    // For k = 5 the window is bins 3 to 10. It never starts below 1, so bin 0, which has no
    // logarithm, is not used.
    const int first = (k + 1) / 2;  // i >= k/2
    const int last = std::min(2 * k, count - 1);
    float num = 0.0f, den = 0.0f;
    for (int i = first; i <= last; ++i) {
      float value = 1.0f;
      if (i != k) {
        const float x = b * static_cast<float>(logIndex[i] - logIndex[k]);
        if (x != 0.0f) {
          const float s = std::sin(x) / x;
          value = s * s * s * s;
        }
      }
      const float weight = value * df;
      num += values[i] * weight;
      den += weight;
    }
    out[k] = den != 0.0f ? num / den : values[k];
  }
  for (int k = 1; k < count; ++k) values[k] = out[k];
  return count;
}
