// Transforms of every length, whichever way the engine runs them (FFTW's
// own plans, or the chirp-z form for a length with a large prime factor):
// lengths with a large prime factor (the primes next to the powers of two,
// 26,769 = 3 x 8,923) and lengths drawn at random give the discrete
// Fourier transform, checked bin by bin against a direct sum in long
// double, and come back through their inverses as precisely as single
// precision allows at their length (FFTW's own single-precision plans of
// such lengths come back within 1.5e-6 of the peak).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "processing/fft/chirp_z.h"
#include "processing/fft/fft_engine.h"

namespace fft_lengths_test {

using Cx = std::complex<long double>;

// A single-precision round trip of up to 65,536 points, relative to the
// peak of the values (each row's own, for rows transformed together).
constexpr double kSingleRoundTrip = 2e-6;

// The primes next to 2^4 .. 2^16 (none above 65,536), a length of a large
// prime factor and its neighbour, lengths of primes from 17 to a few hundred
// and lengths drawn with a fixed seed.
std::vector<int> Lengths() {
  std::vector<int> n = {13, 17, 31, 37, 61, 67, 127, 131, 251, 257, 509, 521, 1021, 1031, 2039, 2053,
                        4093, 4099, 8191, 8209, 16381, 16411, 32749, 32771, 65521, 26769, 26768, 2 * 8923,
                        // Primes from 17 to a few hundred, one or several.
                        119, 3649, 6726, 8484, 17329, 22294};
  std::mt19937 draw(86);
  std::uniform_int_distribution<int> any(2, 65536);
  for (int i = 0; i < 8; ++i) n.push_back(any(draw));
  return n;
}

double Signal(int j, int row = 0) { return std::sin(0.013 * j * (row + 1) + row) + 0.25 * std::cos(0.29 * j) + 0.1 * ((j * 37 + row) % 11 - 5); }

// Bin k of the transform of x (sign -1) by a direct sum in long double, the
// kernel's powers taken anew every 256 values.
Cx Bin(const std::vector<double>& re, const std::vector<double>& im, int k) {
  const int n = static_cast<int>(re.size());
  const auto power = [&](int j) {
    const long double angle = -2.0L * std::numbers::pi_v<long double> * ((static_cast<long long>(j) * k) % n) / n;
    return Cx(std::cos(angle), std::sin(angle));
  };
  const Cx step = power(1);
  Cx sum = 0, w = 1;
  for (int j = 0; j < n; ++j, w *= step) {
    if (j % 256 == 0) w = power(j);
    sum += Cx(re[j], im[j]) * w;
  }
  return sum;
}

// The bins checked: the ends, both sides of the middle and a few between.
std::vector<int> CheckedBins(int n) { return {0, 1, 2, n / 3, n / 2, std::max(n / 2 - 1, 0), n - 1}; }

double Largest(const std::vector<double>& x) {
  double m = 0.0;
  for (double v : x) m = std::max(m, std::fabs(v));
  return m;
}

template <typename T>
void CheckRealTransforms(int n) {
  std::vector<double> x(n), zero(n, 0.0);
  for (int j = 0; j < n; ++j) x[j] = static_cast<T>(Signal(j));
  // Each bin is a sum of n values: its error grows as the square root of n
  // times the precision.
  const double scale = Largest(x) * std::sqrt(static_cast<double>(n));
  const double precision = sizeof(T) == 4 ? 4e-6 : 1e-13;
  fft_engine::RealBuffer<T> work(n);
  std::copy(x.begin(), x.end(), work.in());
  work.Forward();
  for (int k : CheckedBins(n)) {
    if (k > n / 2) continue;
    const Cx want = Bin(x, zero, k);
    ASSERT_NEAR(work.re()[k], static_cast<double>(want.real()), precision * scale) << n << " bin " << k;
    ASSERT_NEAR(work.im()[k], static_cast<double>(want.imag()), precision * scale) << n << " bin " << k;
  }
  work.Inverse();
  const double back = (sizeof(T) == 4 ? kSingleRoundTrip : 1e-12) * Largest(x);
  for (int j = 0; j < n; ++j) ASSERT_NEAR(work.in()[j] / n, x[j], back) << n << " sample " << j;
}

TEST(FftLengths, RealTransformsOfEveryLengthGiveTheSpectrumAndComeBack) {
  for (int n : Lengths()) {
    CheckRealTransforms<float>(n);
    CheckRealTransforms<double>(n);
  }
}

// A real row and its spectrum in arrays laid out otherwise than a
// RealBuffer's (the row one value past an aligned start, the spectrum in
// arrays of their own) transform to the same values both ways, at lengths
// of FFTW's plans whose half spectrum is not a multiple of four values.
template <typename T>
void CheckRealRowLaidOutOtherwise(int n) {
  fft_engine::RealBuffer<T> work(n);
  fft_engine::Buffer<T> shifted(n + 1);
  std::vector<T> re(n / 2 + 1), im(n / 2 + 1), out(n + 1);
  for (int j = 0; j < n; ++j) work.in()[j] = shifted[j + 1] = static_cast<T>(Signal(j));
  work.Forward();
  fft_engine::RealForward(shifted.data() + 1, re.data(), im.data(), n);
  for (int k = 0; k <= n / 2; ++k) {
    ASSERT_EQ(re[k], work.re()[k]) << n << " bin " << k;
    ASSERT_EQ(im[k], work.im()[k]) << n << " bin " << k;
  }
  work.Inverse();
  fft_engine::RealInverse(re.data(), im.data(), out.data() + 1, n);
  for (int j = 0; j < n; ++j) ASSERT_EQ(out[j + 1], work.in()[j]) << n << " sample " << j;
}

TEST(FftLengths, RealRowsLaidOutOtherwiseTransformAsTheWorkBuffersDo) {
  for (int n : {1, 2, 3, 5, 6, 12, 15, 22, 100, 1000, 2000, 3001, 4096}) {
    CheckRealRowLaidOutOtherwise<float>(n);
    CheckRealRowLaidOutOtherwise<double>(n);
  }
}

// A complex transform of n points (run(re, im, sign) in place) bin by bin
// against the direct sum, and back.
template <typename T, typename Run>
void CheckComplexTransform(int n, Run run) {
  std::vector<double> re(n), im(n);
  for (int j = 0; j < n; ++j) {
    re[j] = static_cast<T>(Signal(j));
    im[j] = static_cast<T>(Signal(j, 3));
  }
  const double scale = std::max(Largest(re), Largest(im)) * std::sqrt(static_cast<double>(n));
  const double precision = sizeof(T) == 4 ? 4e-6 : 1e-13;
  std::vector<T> r(re.begin(), re.end()), i(im.begin(), im.end());
  run(r.data(), i.data(), -1);
  for (int k : CheckedBins(n)) {
    const Cx want = Bin(re, im, k);
    ASSERT_NEAR(r[k], static_cast<double>(want.real()), precision * scale) << n << " bin " << k;
    ASSERT_NEAR(i[k], static_cast<double>(want.imag()), precision * scale) << n << " bin " << k;
  }
  run(r.data(), i.data(), 1);
  const double back = (sizeof(T) == 4 ? kSingleRoundTrip : 1e-12) * std::max(Largest(re), Largest(im));
  for (int j = 0; j < n; ++j) {
    ASSERT_NEAR(r[j] / n, re[j], back) << n << " sample " << j;
    ASSERT_NEAR(i[j] / n, im[j], back) << n << " sample " << j;
  }
}

TEST(FftLengths, ComplexTransformsOfEveryLengthGiveTheSpectrumAndComeBack) {
  for (int n : Lengths()) {
    CheckComplexTransform<float>(n, [n](float* r, float* i, int sign) { fft_engine::ComplexSplit(r, i, n, sign); });
    CheckComplexTransform<double>(n, [n](double* r, double* i, int sign) { fft_engine::ComplexSplit(r, i, n, sign); });
  }
}

// The chirp-z form on its own, through both of its entries, at lengths
// whose ends fall anywhere in a vector of values: split sequences and
// interleaved ones (the second of two, apart by more than their length)
// give the spectrum and come back.
template <typename T>
void CheckChirpZ(int n) {
  const chirp_z::CChirpZ<T>& transform = chirp_z::Of<T>(n);
  CheckComplexTransform<T>(n, [&transform](T* re, T* im, int sign) { transform.RunSplit(re, im, sign); });
  CheckComplexTransform<T>(n, [&transform, n](T* re, T* im, int sign) {
    const int distance = n + 3;
    std::vector<std::complex<T>> sequences(2 * distance);
    for (int j = 0; j < n; ++j) sequences[distance + j] = {re[j], im[j]};
    transform.Run(sequences.data(), distance, 2, sign);
    for (int j = 0; j < n; ++j) {
      re[j] = sequences[distance + j].real();
      im[j] = sequences[distance + j].imag();
    }
  });
}

TEST(FftLengths, ChirpZFormGivesTheSpectrumAndComesBack) {
  for (int n : {3, 5, 6, 7, 13, 127, 1021, 8191, 26769}) {
    CheckChirpZ<float>(n);
    CheckChirpZ<double>(n);
  }
}

// Rows transformed together give each row's own spectrum, and come back;
// so do sequences transformed together.
TEST(FftLengths, RowsTransformedTogetherGiveEachRowsOwnSpectrum) {
  for (int n : Lengths()) {
    constexpr int kRows = 3;
    const int half = n / 2 + 1;
    fft_engine::Buffer<float> rows(kRows * n), back(kRows * n);
    fft_engine::Buffer<std::complex<float>> spectra(kRows * half);
    for (int r = 0; r < kRows; ++r)
      for (int j = 0; j < n; ++j) rows[r * n + j] = static_cast<float>(Signal(j, r) * (r == 1 ? 100.0 : 1.0));
    fft_engine::RealRowsForward(rows.data(), spectra.data(), kRows, n);
    for (int r = 0; r < kRows; ++r) {
      fft_engine::RealBuffer<float> alone(n);
      std::copy_n(rows.data() + r * n, n, alone.in());
      alone.Forward();
      double peak = 0.0;
      for (int k = 0; k < half; ++k) peak = std::max(peak, static_cast<double>(std::abs(spectra[r * half + k])));
      for (int k = 0; k < half; ++k) {
        ASSERT_NEAR(spectra[r * half + k].real(), alone.re()[k], 1e-6 * peak) << n << " row " << r << " bin " << k;
        ASSERT_NEAR(spectra[r * half + k].imag(), alone.im()[k], 1e-6 * peak) << n << " row " << r << " bin " << k;
      }
    }
    fft_engine::RealRowsInverse(spectra.data(), back.data(), kRows, n);
    for (int r = 0; r < kRows; ++r) {
      double peak = 0.0;
      for (int j = 0; j < n; ++j) peak = std::max(peak, std::fabs(static_cast<double>(rows[r * n + j])));
      for (int j = 0; j < n; ++j)
        ASSERT_NEAR(back[r * n + j] / n, rows[r * n + j], kSingleRoundTrip * peak) << n << " row " << r << " sample " << j;
    }
    // Sequences at ComplexRowDistance(n): each is its own transform.
    const int distance = fft_engine::ComplexRowDistance(n);
    fft_engine::Buffer<std::complex<float>> sequences(2 * distance);
    for (int s = 0; s < 2; ++s)
      for (int j = 0; j < n; ++j)
        sequences[s * distance + j] = {static_cast<float>(Signal(j, s)), static_cast<float>(Signal(j, s + 5))};
    fft_engine::ComplexRows(sequences.data(), 2, n, -1);
    for (int s = 0; s < 2; ++s) {
      std::vector<float> re(n), im(n);
      for (int j = 0; j < n; ++j) {
        re[j] = static_cast<float>(Signal(j, s));
        im[j] = static_cast<float>(Signal(j, s + 5));
      }
      fft_engine::ComplexSplit(re.data(), im.data(), n, -1);
      double peak = 0.0;
      for (int k = 0; k < n; ++k) peak = std::max(peak, static_cast<double>(std::hypot(re[k], im[k])));
      for (int k : CheckedBins(n)) {
        ASSERT_NEAR(sequences[s * distance + k].real(), re[k], 1e-6 * peak) << n << " sequence " << s;
        ASSERT_NEAR(sequences[s * distance + k].imag(), im[k], 1e-6 * peak) << n << " sequence " << s;
      }
    }
  }
}

// The one rule: a length runs in the chirp-z form exactly when its largest
// prime factor is above the bound, whatever else it is.
TEST(FftLengths, TheChirpZFormTakesTheLengthsOfALargePrimeFactor) {
  struct CCase {
    int n, largest;
    bool chirpZ;
  } cases[] = {{1, 1, false},          {2, 2, false},          {37, 37, false},         {41, 41, true},
               {64, 2, false},          {1000, 5, false},       {4096, 2, false},        {37 * 2 * 3 * 5, 37, false},
               {3 * 41, 41, true},      {119, 17, false},       {31 * 37, 37, false},    {3649, 89, true},
               {6726, 59, true},        {26769, 8923, true},    {26768, 239, true},      {65521, 65521, true},
               {65536, 2, false},       {2 * 3 * 5 * 7 * 11 * 13, 13, false},           {39131, 359, true},
               {2 * 8923, 8923, true},  {48000, 5, false},      {43 * 1024, 43, true}};
  for (const CCase& c : cases) {
    EXPECT_EQ(fft_engine::LargestPrimeFactor(c.n), c.largest) << c.n;
    EXPECT_EQ(fft_engine::RunsChirpZ(c.n), c.chirpZ) << c.n;
  }
}

// Finite in, finite out, at lengths of each form: a row of zeros, of
// denormal values (below 2^-128), of values up to the float's largest, and
// such a row beside ordinary rows, go forward at the scale 1/n and come back
// finite and as the record, through every entry of float values.
namespace finite {

enum class Kind { kZeros, kDenormal, kLargest, kOrdinary };

float Value(Kind kind, int j, int row) {
  const float v = static_cast<float>(Signal(j, row) / 1.8);  // within (-1, 1)
  switch (kind) {
    case Kind::kZeros: return 0.0f;
    case Kind::kDenormal: return v * 0x1p-128f;
    case Kind::kLargest: return j % 7 == 0 ? (j % 2 ? -FLT_MAX : FLT_MAX) : v * FLT_MAX;
    case Kind::kOrdinary: return v;
  }
  return 0.0f;
}

// The round trip's tolerance: the float's rounding at the row's peak, and
// the spacing of denormal values over the sums of n of them.
double Tolerance(const float* x, int n) {
  double peak = 0.0;
  for (int j = 0; j < n; ++j) peak = std::max(peak, std::fabs(static_cast<double>(x[j])));
  return kSingleRoundTrip * peak + 16.0 * std::sqrt(static_cast<double>(n)) * FLT_TRUE_MIN;
}

template <typename Values>
bool AllFinite(const Values& v, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

void CheckRealRow(Kind kind, int n) {
  fft_engine::RealBuffer<float> work(n);
  std::vector<float> x(n);
  for (int j = 0; j < n; ++j) x[j] = work.in()[j] = Value(kind, j, 0);
  work.Forward(1.0f / static_cast<float>(n));
  ASSERT_TRUE(AllFinite(work.re(), n / 2 + 1) && AllFinite(work.im(), n / 2 + 1)) << n;
  work.Inverse();
  const double tolerance = Tolerance(x.data(), n);
  for (int j = 0; j < n; ++j) ASSERT_NEAR(work.in()[j], x[j], tolerance) << n << " sample " << j;
}

void CheckComplexSplit(Kind kind, int n) {
  std::vector<float> re(n), im(n), x(n), y(n);
  for (int j = 0; j < n; ++j) x[j] = re[j] = Value(kind, j, 0), y[j] = im[j] = Value(kind, j, 1);
  fft_engine::ComplexSplit(re.data(), im.data(), n, -1, 1.0f / static_cast<float>(n));
  ASSERT_TRUE(AllFinite(re, n) && AllFinite(im, n)) << n;
  fft_engine::ComplexSplit(re.data(), im.data(), n, 1);
  const double tolerance = std::max(Tolerance(x.data(), n), Tolerance(y.data(), n));
  for (int j = 0; j < n; ++j) {
    ASSERT_NEAR(re[j], x[j], tolerance) << n << " sample " << j;
    ASSERT_NEAR(im[j], y[j], tolerance) << n << " sample " << j;
  }
}

// Three rows together, of the kinds given (the first two share a transform
// in the chirp-z form); and three sequences together the same way.
void CheckRows(const std::array<Kind, 3>& kinds, int n) {
  constexpr int kRows = 3;
  const int half = n / 2 + 1;
  fft_engine::Buffer<float> rows(kRows * n), back(kRows * n);
  fft_engine::Buffer<std::complex<float>> spectra(kRows * half);
  for (int r = 0; r < kRows; ++r)
    for (int j = 0; j < n; ++j) rows[r * n + j] = Value(kinds[r], j, r);
  fft_engine::RealRowsForward(rows.data(), spectra.data(), kRows, n, 1.0f / static_cast<float>(n));
  ASSERT_TRUE(AllFinite(reinterpret_cast<const float*>(spectra.data()), 2 * kRows * half)) << n;
  fft_engine::RealRowsInverse(spectra.data(), back.data(), kRows, n);
  for (int r = 0; r < kRows; ++r) {
    const double tolerance = Tolerance(rows.data() + r * n, n);
    for (int j = 0; j < n; ++j) ASSERT_NEAR(back[r * n + j], rows[r * n + j], tolerance) << n << " row " << r;
  }
  const int distance = fft_engine::ComplexRowDistance(n);
  fft_engine::Buffer<std::complex<float>> sequences(kRows * distance);
  for (int s = 0; s < kRows; ++s)
    for (int j = 0; j < n; ++j)
      sequences[s * distance + j] = {Value(kinds[s], j, s), Value(kinds[s], j, s + 3)};
  std::vector<std::complex<float>> record(sequences.data(), sequences.data() + kRows * distance);
  fft_engine::ComplexRows(sequences.data(), kRows, n, -1, 1.0f / static_cast<float>(n));
  for (int s = 0; s < kRows; ++s) ASSERT_TRUE(AllFinite(reinterpret_cast<const float*>(sequences.data() + s * distance), 2 * n)) << n;
  fft_engine::ComplexRows(sequences.data(), kRows, n, 1);
  for (int s = 0; s < kRows; ++s) {
    const double tolerance = Tolerance(reinterpret_cast<const float*>(record.data() + s * distance), 2 * n) * std::sqrt(2.0);
    for (int j = 0; j < n; ++j) {
      ASSERT_NEAR(sequences[s * distance + j].real(), record[s * distance + j].real(), tolerance) << n << " sequence " << s;
      ASSERT_NEAR(sequences[s * distance + j].imag(), record[s * distance + j].imag(), tolerance) << n << " sequence " << s;
    }
  }
}

}  // namespace finite

TEST(FftLengths, RowsOfZerosDenormalsAndTheFloatsLargestStayFiniteAndComeBack) {
  using finite::Kind;
  // FFTW's own plans (odd, even, a power of two, prime factors up to the
  // bound), the chirp-z form (a prime just above it, twice it, odd and even
  // lengths of primes of a few tens and hundreds, a large prime, one times 3).
  for (int n : {1, 2, 7, 16, 37, 1000, 4096, 6000, 1221, 41, 82, 397, 3649, 8484, 8191, 26769}) {
    for (Kind kind : {Kind::kZeros, Kind::kDenormal, Kind::kLargest}) {
      SCOPED_TRACE(static_cast<int>(kind));
      finite::CheckRealRow(kind, n);
      finite::CheckComplexSplit(kind, n);
      finite::CheckRows({Kind::kOrdinary, kind, Kind::kOrdinary}, n);
    }
    // A denormal row beside one near the float's largest, in one transform.
    finite::CheckRows({Kind::kDenormal, Kind::kLargest, Kind::kZeros}, n);
    finite::CheckRows({Kind::kLargest, Kind::kDenormal, Kind::kOrdinary}, n);
  }
}

// A transform asked for unscaled whose values lie beyond the float's range
// gives the float's largest, never infinity or NaN.
TEST(FftLengths, ValuesBeyondTheFloatsRangeAreItsLargest) {
  for (int n : {16, 4096, 8191}) {
    fft_engine::RealBuffer<float> work(n);
    std::fill(work.in(), work.in() + n, FLT_MAX);
    work.Forward();
    EXPECT_EQ(work.re()[0], FLT_MAX) << n;
    EXPECT_TRUE(finite::AllFinite(work.re(), n / 2 + 1) && finite::AllFinite(work.im(), n / 2 + 1)) << n;
  }
}

}  // namespace fft_lengths_test
