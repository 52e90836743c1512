/*
 * Numerical kernels that compare spectra of traces with each other and measured coherences with a
 * theoretical curve. CrossCoherence makes coherences from two traces; the two fitting functions
 * take coherences as input and differ in what they fix: one rates a given velocity at one bin, the
 * other searches a velocity range.
 */
#include "surfacewave/spac/spac_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/header.h"
#include "processing/spectral/spectral_toolbox.h"

namespace spac_kernels_detail {

constexpr float kPiSingle = 3.1415927f;

float J0Single(float x) { return static_cast<float>(std::cyl_bessel_j(0.0, static_cast<double>(x))); }

}  // namespace spac_kernels_detail

int CrossCoherence(int count, const float* a, const float* b, float* out) {
  const int n = std::max(count, 0);
  const int N = NextPowerOfTwo(n, 1);
  std::vector<double> xr(static_cast<std::size_t>(N)), xi(xr.size()), yr(xr.size()), yi(xr.size());
  SamplesToComplex(n, N, a, xr.data(), xi.data());
  SamplesToComplex(n, N, b, yr.data(), yi.data());
  Fft(xr.data(), xi.data(), N, 0, 0);
  Fft(yr.data(), yi.data(), N, 0, 0);
  for (int i = 0; i < n; ++i) {
    const float ar = static_cast<float>(xr[i]), ai = static_cast<float>(xi[i]);
    const float br = static_cast<float>(yr[i]), bi = static_cast<float>(yi[i]);
    // Equal spectra give 1, opposite ones -1 and a 90 degree shift 0. The product of squares can
    // underflow to 0 in float, and such a bin also gets 1.
    const float m = std::sqrt((ar * ar + ai * ai) * (br * br + bi * bi));
    out[i] = m != 0.0f ? (ar * br + ai * bi) / m : 1.0f;
  }
  return N;
}

float CoherenceFitQuality(int n, int bin, float frequency, float** rows, const CHeader* headers, float velocity,
                          int model, float limit) {
  using namespace spac_kernels_detail;
  const float xMax = limit * 2.5f;
  float sum = 0.0f;
  int counted = 0;
  for (int j = 0; j < n; ++j) {
    const float r = CmToMetres(headers[j].i_receiver);
    const float x = 2.0f * kPiSingle * r * frequency / velocity;
    // The negated test also skips a NaN x, as from r = 0 with velocity 0.
    if (!(x < xMax)) continue;
    const float expected = model == 1 ? std::cos(x) : J0Single(x);
    const float d = rows[j][bin] - expected;
    sum += d * d;
    ++counted;
  }
  // Avoids 0 / 0; with no trace in range the result is 1.
  if (counted == 0) counted = 1;
  return std::clamp(2.0f * (0.5f - sum / static_cast<float>(counted)), 0.0f, 1.0f);
}

float BestFitPhaseVelocity(int n, const float* coherence, const float* distances, float vMin, float vMax,
                           float frequency) {
  using namespace spac_kernels_detail;
  float best = 10000000.0f, result = 0.0f;
  // The range is truncated to whole steps: 100 to 103.5 tries 100, 101 and 102. On equal misfits
  // the lowest velocity stays.
  const int tries = static_cast<int>(vMax - vMin);
  for (int i = 0; i < tries; ++i) {
    const float v = vMin + static_cast<float>(i);
    float sum = 0.0f;
    for (int j = 0; j < n; ++j) {
      const float d = coherence[j] - J0Single(frequency * 2.0f * kPiSingle * distances[j] / v);
      sum += d * d;
    }
    if (sum < best) {
      best = sum;
      result = v;
    }
  }
  return result;
}
