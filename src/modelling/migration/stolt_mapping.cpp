#include "modelling/migration/stolt_mapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stolt_mapping_detail {

// Fractions of a bin in the table of weights.
constexpr int kFractions = 4096;

// The weights of the six bins whole - 2 .. whole + 3 around the position
// whole + f: sinc(f - i) sinc((f - i) / 3) (i = -2..3), normalised to sum 1,
// times the phase turns of the bins, i^i, and the turn back at the
// position, e^{-i pi f / 2}. Twelve floats: the real parts, then the
// imaginary parts.
struct CTapRow {
  float v[12];
};

CTapRow ExactTaps(double f) {
  CTapRow row{};
  constexpr double kPi = 3.14159265358979323846;
  if (f <= 0.0 || f >= 1.0) {
    // On a bin: that bin alone.
    row.v[f <= 0.0 ? 2 : 3] = 1.0f;
    return row;
  }
  double w[6], sum = 0.0;
  for (int i = 0; i < 6; ++i) {
    const double x = f - (i - 2);
    w[i] = std::sin(kPi * x) * std::sin(kPi * x / 3.0) / (x * x);
    sum += w[i];
  }
  // i^(i - 2) for i = 0..5.
  const double turnRe[6] = {-1.0, 0.0, 1.0, 0.0, -1.0, 0.0}, turnIm[6] = {0.0, -1.0, 0.0, 1.0, 0.0, -1.0};
  const double backRe = std::cos(kPi * f / 2.0), backIm = -std::sin(kPi * f / 2.0);
  for (int i = 0; i < 6; ++i) {
    const double r = w[i] / sum * turnRe[i], m = w[i] / sum * turnIm[i];
    row.v[i] = static_cast<float>(r * backRe - m * backIm);
    row.v[6 + i] = static_cast<float>(r * backIm + m * backRe);
  }
  return row;
}

const std::vector<CTapRow>& TapTable() {
  static const std::vector<CTapRow> table = [] {
    std::vector<CTapRow> t(kFractions + 1);
    for (int j = 0; j <= kFractions; ++j) t[j] = ExactTaps(static_cast<double>(j) / kFractions);
    return t;
  }();
  return table;
}

// A row's bins -3 .. nyquist + 3 in split arrays (index + 3): its own bins,
// the other row's conjugates beyond both ends.
void ExtendRow(const std::complex<float>* row, const std::complex<float>* other, int nyquist, float* re, float* im) {
  for (int j = -3; j <= nyquist + 3; ++j) {
    std::complex<float> v;
    if (j < 0)
      v = std::conj(other[-j]);
    else if (j > nyquist)
      v = std::conj(other[2 * nyquist - j]);
    else
      v = row[j];
    re[j + 3] = v.real();
    im[j + 3] = v.imag();
  }
}

}  // namespace stolt_mapping_detail

void MapStoltPair(std::complex<float>* own, std::complex<float>* opposite, int k, float a, int nyquist) {
  using namespace stolt_mapping_detail;
  if (!own || !opposite || nyquist < 1) return;
  const std::vector<CTapRow>& table = TapTable();
  const int sides = own == opposite ? 1 : 2;
  const int width = nyquist + 7;
  thread_local std::vector<float> extended;
  extended.resize(static_cast<std::size_t>(4) * width);
  float* re[2] = {extended.data(), extended.data() + 2 * width};
  float* im[2] = {extended.data() + width, extended.data() + 3 * width};
  std::complex<float>* rows[2] = {own, opposite};
  ExtendRow(own, opposite, nyquist, re[0], im[0]);
  if (sides == 2) ExtendRow(opposite, own, nyquist, re[1], im[1]);
  // The source position in double precision: its fraction of a bin stays
  // exact far up the spectrum.
  const double kx = static_cast<double>(a) * k;
  for (int t = 0; t <= nyquist; ++t) {
    const double q = std::sqrt(kx * kx + static_cast<double>(t) * t);
    if (!(q <= nyquist)) {
      for (int side = 0; side < sides; ++side) rows[side][t] = 0.0f;
      continue;
    }
    // The obliquity t / q (1 where both are 0).
    const float scale = q > 0.0 ? static_cast<float>(t / q) : 1.0f;
    const double whole = std::floor(q);
    const double position = (q - whole) * kFractions;
    const int j = std::min(static_cast<int>(position), kFractions - 1);
    const float u = static_cast<float>(position - j);
    const float* lo = table[j].v;
    const float* hi = table[j + 1].v;
    float c[12];
    for (int i = 0; i < 12; ++i) c[i] = (lo[i] + u * (hi[i] - lo[i])) * scale;
    const int first = static_cast<int>(whole) - 2 + 3;
    for (int side = 0; side < sides; ++side) {
      const float* r = re[side] + first;
      const float* m = im[side] + first;
      float sr = 0.0f, si = 0.0f;
      for (int i = 0; i < 6; ++i) {
        sr += c[i] * r[i] - c[6 + i] * m[i];
        si += c[i] * m[i] + c[6 + i] * r[i];
      }
      rows[side][t] = std::complex<float>(sr, si);
    }
  }
}
