// Transforms of every length, whichever way the engine runs them (FFTW's
// own plans, the chirp-z form, complex transforms standing for real ones,
// the direct sums of a short real row):
// lengths with a large prime factor (the primes next to the powers of two,
// 26,769 = 3 x 8,923) and lengths drawn at random give the discrete
// Fourier transform, checked bin by bin against a direct sum in long
// double, and come back through their inverses as precisely as single
// precision allows at their length (FFTW's own single-precision plans of
// such lengths come back within 1.5e-6 of the peak).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "processing/spectral/chirp_z.h"
#include "processing/spectral/direct_real.h"
#include "processing/spectral/fft_engine.h"
#include "processing/spectral/mixed_radix.h"
#include "processing/spectral/real_through_complex.h"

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

// A form of a real row alone (the half chirp-z form, the half-length form:
// the engine routes a length there by its cost) on its own: the half
// spectrum bin by bin, and back; the imaginary parts of bin 0 and of an
// even length's bin n/2 are not read (as FFTW's real inverse does not).
template <typename T, typename Form>
void CheckHalfSpectrum(int n, const Form& half) {
  std::vector<double> x(n), zero(n, 0.0);
  std::vector<T> in(n), out(n);
  for (int j = 0; j < n; ++j) in[j] = static_cast<T>(Signal(j)), x[j] = in[j];
  const double scale = Largest(x) * std::sqrt(static_cast<double>(n));
  const double precision = sizeof(T) == 4 ? 4e-6 : 1e-13;
  std::vector<std::complex<T>> bins(n / 2 + 1);
  half.Forward(in.data(), bins.data());
  for (int k : CheckedBins(n)) {
    if (k > n / 2) continue;
    const Cx want = Bin(x, zero, k);
    ASSERT_NEAR(bins[k].real(), static_cast<double>(want.real()), precision * scale) << n << " bin " << k;
    ASSERT_NEAR(bins[k].imag(), static_cast<double>(want.imag()), precision * scale) << n << " bin " << k;
  }
  bins[0].imag(T(123));
  if (n % 2 == 0) bins[n / 2].imag(T(-77));
  half.Inverse(bins.data(), out.data());
  const double back = (sizeof(T) == 4 ? kSingleRoundTrip : 1e-12) * Largest(x);
  for (int j = 0; j < n; ++j) ASSERT_NEAR(out[j] / n, x[j], back) << n << " sample " << j;
}

TEST(FftLengths, HalfChirpZFormGivesTheHalfSpectrumAndComesBack) {
  for (int n : {1, 2, 3, 4, 5, 16, 17, 127, 8191, 2 * 8191, 26768}) {
    CheckHalfSpectrum<float>(n, chirp_z::HalfOf<float>(n));
    CheckHalfSpectrum<double>(n, chirp_z::HalfOf<double>(n));
  }
}

// The half-length form (a row of an even length as a complex row of half
// its length, through whichever way that length takes) at the shortest
// lengths, at half lengths of small factors, of a large prime, and of
// primes from 17 to a few hundred.
TEST(FftLengths, HalfLengthFormGivesTheHalfSpectrumAndComesBack) {
  for (int n : {2, 4, 6, 16, 34, 2 * 8191, 26768, 2 * 16381, 6726, 8484, 22294, 45210, 63176}) {
    CheckHalfSpectrum<float>(n, real_through_complex::HalfLengthOf<float>(n));
    CheckHalfSpectrum<double>(n, real_through_complex::HalfLengthOf<double>(n));
  }
}

// The direct form of a short real row at the shortest lengths, odd and
// even (bin n/2 of its own), with its tables in the first-level cache and
// beyond, up to the longest it is made for.
TEST(FftLengths, DirectFormGivesTheHalfSpectrumAndComesBack) {
  for (int n : {1, 2, 3, 4, 17, 34, 64, 119, 127, 152, 251, direct_real::kLongest}) {
    CheckHalfSpectrum<float>(n, direct_real::Of<float>(n));
    CheckHalfSpectrum<double>(n, direct_real::Of<double>(n));
  }
}

// The real mixed-radix form at lengths of one step prime and of several
// (its rows then in the mixed-radix form too, all together: 3,649,
// 17,329, 27,117; or one at a time: 39,131), odd and even, of a step
// alone (17: rows of one value) and with rows of small factors or of a
// large prime.
TEST(FftLengths, RealMixedRadixFormGivesTheHalfSpectrumAndComesBack) {
  for (int n : {17, 17 * 16, 31 * 5, 127 * 3, 17 * 17 * 2, 31 * 43, 397 * 2, 119, 3649, 6726, 17329, 27117, 39131,
                58025, 401 * 103}) {
    CheckHalfSpectrum<float>(n, mixed_radix::RealOf<float>(n));
    CheckHalfSpectrum<double>(n, mixed_radix::RealOf<double>(n));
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

// The mixed-radix form on its own, at lengths of one step (p x m with
// p = 17, 31, 127, a prime twice), of several (31 x 43 leaves FFTW nothing),
// with a rest of one odd prime up to 13 for a last step of the form's own
// (its groups 17, 31, 127, 437, 1,333 and 1,927 end anywhere in a vector),
// and at lengths of primes from 17 to a few hundred: split sequences bin by
// bin against the direct sum and back; interleaved sequences give the same
// values as split ones (inverse kernel).
template <typename T>
void CheckMixedRadix(int n) {
  const mixed_radix::CMixedRadix<T>& transform = mixed_radix::Of<T>(n);
  CheckComplexTransform<T>(n, [&transform](T* re, T* im, int sign) { transform.RunSplit(re, im, sign); });
  std::vector<T> re(n), im(n);
  const int distance = n + 3;
  std::vector<std::complex<T>> sequences(2 * distance);
  for (int j = 0; j < n; ++j) {
    re[j] = static_cast<T>(Signal(j));
    im[j] = static_cast<T>(Signal(j, 3));
    sequences[j] = sequences[distance + j] = {re[j], im[j]};
  }
  transform.RunSplit(re.data(), im.data(), 1);
  transform.Run(sequences.data(), distance, 2, 1);
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < n; ++k)
      ASSERT_EQ(sequences[s * distance + k], std::complex<T>(re[k], im[k])) << n << " value " << k;
}

TEST(FftLengths, MixedRadixFormGivesTheSpectrumAndComesBack) {
  for (int n : {17, 17 * 16, 31 * 5, 127 * 3, 17 * 17 * 2, 31 * 43, 17 * 11, 23 * 19 * 3, 41 * 47 * 11, 119, 3649,
                6726, 8484, 17329, 22294, 27117, 45210, 58025, 63176}) {
    CheckMixedRadix<float>(n);
    CheckMixedRadix<double>(n);
  }
}

// Threads transforming at once, each through its own work, give the values
// one thread gives, bit for bit: `once(n)` is one transform of n points.
template <typename Once>
void CheckSameOnEveryThread(const std::vector<int>& lengths, Once once) {
  const auto transform = [&lengths, &once](int t) {
    std::vector<std::vector<float>> out;
    for (int i = 0; i < 3 * static_cast<int>(lengths.size()); ++i) out.push_back(once(lengths[(i + t) % lengths.size()]));
    return out;
  };
  const std::vector<std::vector<float>> alone = transform(0);
  std::vector<std::vector<std::vector<float>>> results(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { results[t] = transform(t); });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t)
    for (std::size_t i = 0; i < results[t].size(); ++i) {
      const std::vector<float>& same = alone[(i + t) % lengths.size()];
      ASSERT_TRUE(results[t][i] == same) << "thread " << t << " transform " << i;
    }
}

// The mixed-radix form at lengths of one and of several steps.
TEST(FftLengths, MixedRadixFormGivesTheSameValuesOnEveryThread) {
  CheckSameOnEveryThread({17329, 6726, 119}, [](int n) {
    std::vector<float> re(n), im(n);
    for (int j = 0; j < n; ++j) re[j] = static_cast<float>(Signal(j)), im[j] = static_cast<float>(Signal(j, 2));
    mixed_radix::Of<float>(n).RunSplit(re.data(), im.data(), -1);
    re.insert(re.end(), im.begin(), im.end());
    return re;
  });
}

// The half-length form, its half lengths in the mixed-radix form, the
// chirp-z form and FFTW's plans (a row's spectrum and its way back).
TEST(FftLengths, HalfLengthFormGivesTheSameValuesOnEveryThread) {
  CheckSameOnEveryThread({22294, 2 * 16381, 8192}, [](int n) {
    std::vector<float> x(n), back(n);
    std::vector<std::complex<float>> bins(n / 2 + 1);
    for (int j = 0; j < n; ++j) x[j] = static_cast<float>(Signal(j));
    real_through_complex::HalfLengthOf<float>(n).Forward(x.data(), bins.data());
    real_through_complex::HalfLengthOf<float>(n).Inverse(bins.data(), back.data());
    for (const std::complex<float>& b : bins) back.insert(back.end(), {b.real(), b.imag()});
    return back;
  });
}

// The real mixed-radix form, its rows in FFTW's plans, in the mixed-radix
// and in the chirp-z form (a row's spectrum and its way back).
TEST(FftLengths, RealMixedRadixFormGivesTheSameValuesOnEveryThread) {
  CheckSameOnEveryThread({58025, 17329, 401 * 103}, [](int n) {
    std::vector<float> x(n), back(n);
    std::vector<std::complex<float>> bins(n / 2 + 1);
    for (int j = 0; j < n; ++j) x[j] = static_cast<float>(Signal(j));
    mixed_radix::RealOf<float>(n).Forward(x.data(), bins.data());
    mixed_radix::RealOf<float>(n).Inverse(bins.data(), back.data());
    for (const std::complex<float>& b : bins) back.insert(back.end(), {b.real(), b.imag()});
    return back;
  });
}

// Rows transformed together (two real rows may share one complex
// transform, an odd one goes alone; short rows each alone as the direct
// sums: 17, 31, 119) give each row's own spectrum, and come
// back; so do sequences transformed together.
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

}  // namespace fft_lengths_test
