#include "modelling/migration/stolt_mapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <immintrin.h>

namespace stolt_mapping_detail {

// Fractions of a bin in the table of weights.
constexpr int kFractions = 4096;

// The weights of the six bins whole - 2 .. whole + 3 around the position
// whole + f: sinc(f - i) sinc((f - i) / 3) (i = -2..3), normalised to sum 1,
// times the phase turns of the bins, i^i, and the turn back at the
// position, e^{-i pi f / 2}. Sixteen floats: the real parts of the six
// taps and two zeros, then the imaginary parts and two zeros (a row is two
// vectors of eight).
struct alignas(32) CTapRow {
  float v[16];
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
    row.v[8 + i] = static_cast<float>(r * backIm + m * backRe);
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

// Values of a row beyond its ends and the two after, read as taps of
// weight zero: bins -3 .. nyquist + 3, then two zeros.
constexpr int kBeyond = 3;
constexpr int kPadding = 2;

// A row's bins -3 .. nyquist + 3 in split arrays (index + 3): its own bins,
// the other row's conjugates beyond both ends; two zeros after them.
void ExtendRow(const std::complex<float>* row, const std::complex<float>* other, int nyquist, float* re, float* im) {
  for (int j = -kBeyond; j <= nyquist + kBeyond; ++j) {
    std::complex<float> v;
    if (j < 0)
      v = std::conj(other[-j]);
    else if (j > nyquist)
      v = std::conj(other[2 * nyquist - j]);
    else
      v = row[j];
    re[j + kBeyond] = v.real();
    im[j + kBeyond] = v.imag();
  }
  for (int p = 0; p < kPadding; ++p) re[nyquist + 2 * kBeyond + 1 + p] = im[nyquist + 2 * kBeyond + 1 + p] = 0.0f;
}

// Where each output bin t of a row of wavenumber kx (in bins) takes its
// value: the first of its six input bins (-1 for none: beyond the Nyquist
// frequency), its row of the tap table and the fraction between that row
// and the next, and the obliquity t / q. The position in double precision:
// its fraction of a bin stays exact far up the spectrum.
struct CPositions {
  std::vector<int> first, row;
  std::vector<float> fraction, scale;
};

void Positions(double kx, int nyquist, CPositions& p) {
  const std::size_t n = static_cast<std::size_t>(nyquist) + 1;
  p.first.resize(n);
  p.row.resize(n);
  p.fraction.resize(n);
  p.scale.resize(n);
  for (int t = 0; t <= nyquist; ++t) {
    const double q = std::sqrt(kx * kx + static_cast<double>(t) * t);
    if (!(q <= nyquist)) {
      p.first[t] = -1;
      continue;
    }
    // The obliquity t / q (1 where both are 0).
    p.scale[t] = q > 0.0 ? static_cast<float>(t / q) : 1.0f;
    const double whole = std::floor(q);
    const double position = (q - whole) * kFractions;
    const int j = std::min(static_cast<int>(position), kFractions - 1);
    p.row[t] = j;
    p.fraction[t] = static_cast<float>(position - j);
    p.first[t] = static_cast<int>(whole) - 2 + kBeyond;
  }
}

// Each output bin t of `sides` rows: zero beyond the Nyquist frequency,
// else its taps (two vectors of eight: real and imaginary parts,
// interpolated between two rows of the table and scaled) applied to the
// extended rows. With eight-wide vectors (AVX2 and FMA).
__attribute__((target("avx2,fma"))) void MapBinsWide(const CPositions& p, int nyquist, int sides, float* const* re,
                                                     float* const* im, std::complex<float>* const* rows) {
  const CTapRow* table = TapTable().data();
  for (int t = 0; t <= nyquist; ++t) {
    const int first = p.first[t];
    if (first < 0) {
      for (int side = 0; side < sides; ++side) rows[side][t] = 0.0f;
      continue;
    }
    const CTapRow& lo = table[p.row[t]];
    const CTapRow& hi = table[p.row[t] + 1];
    const __m256 u = _mm256_set1_ps(p.fraction[t]), scale = _mm256_set1_ps(p.scale[t]);
    const __m256 loRe = _mm256_load_ps(lo.v), loIm = _mm256_load_ps(lo.v + 8);
    const __m256 cr = _mm256_mul_ps(_mm256_fmadd_ps(u, _mm256_sub_ps(_mm256_load_ps(hi.v), loRe), loRe), scale);
    const __m256 ci = _mm256_mul_ps(_mm256_fmadd_ps(u, _mm256_sub_ps(_mm256_load_ps(hi.v + 8), loIm), loIm), scale);
    for (int side = 0; side < sides; ++side) {
      const __m256 vr = _mm256_loadu_ps(re[side] + first), vm = _mm256_loadu_ps(im[side] + first);
      const __m256 a = _mm256_fnmadd_ps(ci, vm, _mm256_mul_ps(cr, vr));  // cr vr - ci vm
      const __m256 b = _mm256_fmadd_ps(ci, vr, _mm256_mul_ps(cr, vm));   // cr vm + ci vr
      // Both sums at once: a's lanes to the low halves, b's to the high.
      const __m256 h = _mm256_hadd_ps(a, b);  // a01 a23 b01 b23 | a45 a67 b45 b67
      const __m128 q = _mm_add_ps(_mm256_castps256_ps128(h), _mm256_extractf128_ps(h, 1));
      const __m128 sums = _mm_hadd_ps(q, q);  // a, b, a, b
      alignas(16) float two[4];
      _mm_store_ps(two, sums);
      rows[side][t] = std::complex<float>(two[0], two[1]);
    }
  }
}

// The same with four-wide vectors (SSE2, every x86-64 processor).
void MapBinsNarrow(const CPositions& p, int nyquist, int sides, float* const* re, float* const* im,
                   std::complex<float>* const* rows) {
  const CTapRow* table = TapTable().data();
  for (int t = 0; t <= nyquist; ++t) {
    const int first = p.first[t];
    if (first < 0) {
      for (int side = 0; side < sides; ++side) rows[side][t] = 0.0f;
      continue;
    }
    const float* lo = table[p.row[t]].v;
    const float* hi = table[p.row[t] + 1].v;
    const __m128 u = _mm_set1_ps(p.fraction[t]), scale = _mm_set1_ps(p.scale[t]);
    __m128 c[4];
    for (int v = 0; v < 4; ++v) {
      const __m128 l = _mm_load_ps(lo + 4 * v);
      c[v] = _mm_mul_ps(_mm_add_ps(l, _mm_mul_ps(u, _mm_sub_ps(_mm_load_ps(hi + 4 * v), l))), scale);
    }
    for (int side = 0; side < sides; ++side) {
      __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
      for (int v = 0; v < 2; ++v) {
        const __m128 vr = _mm_loadu_ps(re[side] + first + 4 * v), vm = _mm_loadu_ps(im[side] + first + 4 * v);
        a = _mm_add_ps(a, _mm_sub_ps(_mm_mul_ps(c[v], vr), _mm_mul_ps(c[2 + v], vm)));
        b = _mm_add_ps(b, _mm_add_ps(_mm_mul_ps(c[v], vm), _mm_mul_ps(c[2 + v], vr)));
      }
      alignas(16) float sa[4], sb[4];
      _mm_store_ps(sa, a);
      _mm_store_ps(sb, b);
      rows[side][t] = std::complex<float>((sa[0] + sa[1]) + (sa[2] + sa[3]), (sb[0] + sb[1]) + (sb[2] + sb[3]));
    }
  }
}

bool HasWideVectors() {
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return wide;
}

}  // namespace stolt_mapping_detail

void MapStoltPair(std::complex<float>* own, std::complex<float>* opposite, int k, float a, int nyquist) {
  using namespace stolt_mapping_detail;
  if (!own || !opposite || nyquist < 1) return;
  const int sides = own == opposite ? 1 : 2;
  const int width = nyquist + 2 * kBeyond + 1 + kPadding;
  thread_local std::vector<float> extended;
  thread_local CPositions positions;
  extended.resize(static_cast<std::size_t>(4) * width);
  float* re[2] = {extended.data(), extended.data() + 2 * width};
  float* im[2] = {extended.data() + width, extended.data() + 3 * width};
  std::complex<float>* rows[2] = {own, opposite};
  ExtendRow(own, opposite, nyquist, re[0], im[0]);
  if (sides == 2) ExtendRow(opposite, own, nyquist, re[1], im[1]);
  Positions(static_cast<double>(a) * k, nyquist, positions);
  if (HasWideVectors())
    MapBinsWide(positions, nyquist, sides, re, im, rows);
  else
    MapBinsNarrow(positions, nyquist, sides, re, im, rows);
}
