#include "modelling/migration/stolt_mapping.h"

#include <cmath>
#include <vector>

namespace stolt_mapping_detail {

// sin and cos of an angle in [0, pi/6): Taylor series to the 11th power
// (error below 1e-9).
inline void SmallSinCos(float x, float& s, float& c) {
  const float x2 = x * x;
  s = x * (1.0f - x2 / 6.0f * (1.0f - x2 / 20.0f * (1.0f - x2 / 42.0f * (1.0f - x2 / 72.0f * (1.0f - x2 / 110.0f)))));
  c = 1.0f - x2 / 2.0f * (1.0f - x2 / 12.0f * (1.0f - x2 / 30.0f * (1.0f - x2 / 56.0f * (1.0f - x2 / 90.0f))));
}

// cos(pi i / 3) and sin(pi i / 3) of the tap offsets i = -2..3.
constexpr float kCos[6] = {-0.5f, 0.5f, 1.0f, 0.5f, -0.5f, -1.0f};
constexpr float kSin[6] = {-0.8660254f, -0.8660254f, 0.0f, 0.8660254f, 0.8660254f, 0.0f};

}  // namespace stolt_mapping_detail

CStoltTaps StoltTapsOf(int k, int t, float a, int nyquist) {
  using namespace stolt_mapping_detail;
  CStoltTaps taps;
  // The source position in double precision: its fraction of a bin stays
  // exact far up the spectrum.
  const double kx = static_cast<double>(a) * k;
  const double tz = t;
  const double magnitude = std::sqrt(kx * kx + tz * tz);
  if (!(magnitude <= nyquist)) return taps;
  taps.inside = true;
  // The obliquity t / q (1 where both are 0), and the source position with
  // the output's sign.
  const float scale = magnitude > 0.0 ? static_cast<float>(std::fabs(tz) / magnitude) : 1.0f;
  const double q = t < 0 ? -magnitude : magnitude;
  const double whole = std::floor(q);
  const float f = static_cast<float>(q - whole);
  taps.first = static_cast<int>(whole) - 2;
  if (f < 1e-6f) {
    // On a bin: that bin alone.
    for (std::complex<float>& c : taps.c) c = 0.0f;
    taps.c[2] = scale;
    return taps;
  }
  // Weights sinc(f - i) sinc((f - i) / 3) of the taps at whole + i, i =
  // -2..3, up to a common factor: (-1)^i sin(pi (f - i) / 3) / (f - i)^2,
  // normalised to sum 1. With theta = pi f / 6, sin(pi f / 3) = sin 2 theta
  // and the phase turn back at q, e^{-i pi f / 2}, is e^{-3 i theta}.
  float s, c;
  SmallSinCos(3.14159265f * f / 6.0f, s, c);
  const float s2 = 2.0f * s * c, c2 = c * c - s * s;
  const float s3 = s * (3.0f - 4.0f * s * s), c3 = c * (4.0f * c * c - 3.0f);
  float w[6], sum = 0.0f;
  for (int i = 0; i < 6; ++i) {
    const float x = f - static_cast<float>(i - 2);
    const float sine = s2 * kCos[i] - c2 * kSin[i];
    w[i] = ((i & 1) ? -1.0f : 1.0f) * sine / (x * x);
    sum += w[i];
  }
  // The taps' own phase turns i^(i - 2), then the turn back and the scale.
  const std::complex<float> back(c3 * scale / sum, -s3 * scale / sum);
  const std::complex<float> turn[6] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f},
                                       {0.0f, 1.0f},  {-1.0f, 0.0f}, {0.0f, -1.0f}};
  for (int i = 0; i < 6; ++i) taps.c[i] = w[i] * turn[i] * back;
  return taps;
}

void ApplyStoltMapping(float** re, float** im, int nk, int nf, float dk, float df, float halfVelocity) {
  if (!re || !im || nk < 1 || nf < 2 || !(df != 0.0f)) return;
  const float a = halfVelocity * dk / df;
  std::vector<float> rowRe(static_cast<std::size_t>(nf)), rowIm(static_cast<std::size_t>(nf));
  for (int i = 0; i < nk; ++i) {
    const int k = i < nk / 2 ? i : i - nk;
    rowRe.assign(re[i], re[i] + nf);
    rowIm.assign(im[i], im[i] + nf);
    for (int t = 0; t < nf; ++t) {
      const CStoltTaps taps = StoltTapsOf(k, t > nf / 2 ? t - nf : t, a, nf / 2);
      std::complex<float> sum = 0.0f;
      if (taps.inside)
        for (int j = 0; j < 6; ++j) {
          const int column = ((taps.first + j) % nf + nf) % nf;
          sum += taps.c[j] * std::complex<float>(rowRe[column], rowIm[column]);
        }
      re[i][t] = sum.real();
      im[i][t] = sum.imag();
    }
  }
}
