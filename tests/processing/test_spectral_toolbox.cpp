// The spectral toolbox, the complex arithmetic and the DFT pair against
// numpy and scipy references (oracle/make_references.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <thread>
#include <vector>

#include "core/header.h"
#include "processing/spectral/complex.h"
#include "processing/spectral/dft.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/real_spectrum.h"
#include "processing/spectral/spectral_smoothing.h"
#include "processing/spectral/spectral_toolbox.h"
#include "spectral_references.inc"
#include "support/complex_2d.h"
#include "test_processing_env.h"

namespace refs = spectral_references;
using processingtest::TestSignal;

// The forward transform works in place and carries the factor 1/n, so the unscaled inverse run on
// its own output must return the input. Length 16 is passed once with log2n 4 and once with 0;
// both calls must transform.
TEST(SpectralToolbox, ForwardFftMatchesNumpyWithTheTruePi) {
  std::vector<double> re(16), im(16);
  for (int j = 0; j < 16; ++j) {
    re[j] = std::cos(j * j / 7.0);
    im[j] = std::sin(j / 3.0);
  }
  Fft(re.data(), im.data(), 16, 4, 0);
  for (int k = 0; k < 16; ++k) {
    EXPECT_NEAR(re[k], refs::kFft16Re[k], 1e-14) << k;
    EXPECT_NEAR(im[k], refs::kFft16Im[k], 1e-14) << k;
  }
  // dir 1: the unscaled inverse brings the sequence back.
  Fft(re.data(), im.data(), 16, 0, 1);
  // The arrays were overwritten twice, so the expected values come from the input formulas again.
  // The limit is wider than for the forward check because the errors of both passes add up.
  for (int j = 0; j < 16; ++j) {
    EXPECT_NEAR(re[j], std::cos(j * j / 7.0), 1e-13);
    EXPECT_NEAR(im[j], std::sin(j / 3.0), 1e-13);
  }
}

// The double references serve here too; 2e-7 leaves room for little more than single-precision
// rounding.
TEST(SpectralToolbox, FloatFftMatchesNumpy) {
  std::vector<float> re(16), im(16);
  for (int j = 0; j < 16; ++j) {
    re[j] = static_cast<float>(std::cos(j * j / 7.0));
    im[j] = static_cast<float>(std::sin(j / 3.0));
  }
  FftFloat(re.data(), im.data(), 16, 0, 0);
  for (int k = 0; k < 16; ++k) {
    EXPECT_NEAR(re[k], refs::kFft16Re[k], 2e-7);
    EXPECT_NEAR(im[k], refs::kFft16Im[k], 2e-7);
  }
}

TEST(SpectralToolbox, CosineAtOneBinHasExactlyTwoHalves) {
  // With the true pi there is no leakage into other bins.
  std::vector<double> re(64), im(64, 0.0);
  // Exactly 5 cycles fit into 64 samples. The cosine splits into bin 5 and its mirror 64 - 5 = 59,
  // each with a sum of 32, and 32/64 = 0.5.
  for (int j = 0; j < 64; ++j) re[j] = std::cos(2 * 3.141592653589793 * 5 * j / 64);
  Fft(re.data(), im.data(), 64, 6, 0);
  for (int k = 0; k < 64; ++k) {
    const double a = std::hypot(re[k], im[k]);
    EXPECT_NEAR(a, (k == 5 || k == 59) ? 0.5 : 0.0, 1e-12) << k;
  }
}

TEST(SpectralToolbox, FftLeavesWrongLengthsUntouched) {
  // In order: a length of 1, a length that is no power of two, a log2n that contradicts n (2^4 is
  // 16, not 8), and an empty length.
  struct Case {
    int n, log2n;
  } cases[] = {{1, 0}, {12, 0}, {8, 4}, {0, 0}};
  for (const Case& c : cases) {
    std::vector<double> re(16, 2.0), im(16, 3.0);
    Fft(re.data(), im.data(), c.n, c.log2n, 0);
    // The whole buffer is compared, not just the first n values, so a write beyond the stated
    // length would show as well.
    for (int j = 0; j < 16; ++j) ASSERT_TRUE(re[j] == 2.0 && im[j] == 3.0) << c.n << " " << c.log2n;
  }
}

TEST(SpectralToolbox, ImpulseAndOtherDirections) {
  std::vector<double> re(8, 0.0), im(8, 0.0);
  // An impulse at sample 0 gives 1 in each bin before scaling, so 0.125 = 1/8 shows the forward
  // factor directly.
  re[0] = 1.0;
  Fft(re.data(), im.data(), 8, 0, 0);
  for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(re[k], 0.125);
  // Any other non-zero dir: kernel e^{+i} with 1/n.
  std::vector<double> r2(8, 0.0), i2(8, 0.0);
  // At sample 1 the impulse makes the kernel's sign visible: bin 1 gets sin(45 degrees)/8, about
  // +0.088, where the forward kernel would give the negative value.
  r2[1] = 1.0;
  Fft(r2.data(), i2.data(), 8, 0, 2);
  EXPECT_NEAR(i2[1], std::sin(2 * 3.141592653589793 / 8) / 8, 1e-15);
}

// The result never falls below 8 in these cases, even for zero or negative n, and an exact power
// is kept (8 stays 8). With k = 2, 1024 becomes 2048. The last two pairs pin the step from 2^28 to
// 2^29, still within int.
TEST(SpectralToolbox, NextPowerOfTwo) {
  struct Case {
    int n, k, expected;
  } cases[] = {{0, 1, 8}, {-5, 1, 8}, {9, 1, 16}, {1024, 2, 2048}, {1025, 1, 2048}, {8, 1, 8}, {1 << 28, 1, 1 << 28},
               {(1 << 28) + 1, 1, 1 << 29}};
  for (const Case& c : cases) EXPECT_EQ(NextPowerOfTwo(c.n, c.k), c.expected) << c.n;
}

TEST(SpectralToolbox, AmplitudeSpectrumMatchesNumpyAndZeroFillsTheTail) {
  std::vector<float> samples(20);
  for (int j = 0; j < 20; ++j) samples[j] = TestSignal(j, 1.0);
  // The -1 prefill lets the tail check tell written zeros from untouched elements.
  std::vector<float> out(40, -1.0f);
  int nfft = 0;
  // The interval is in seconds here. 20 samples are padded to 32, so the bin step is 1/(32 *
  // 0.001) = 31.25 Hz.
  const float df = AmplitudeSpectrum(out.data(), 40, samples.data(), 20, 0.001f, &nfft);
  EXPECT_EQ(nfft, 32);
  EXPECT_FLOAT_EQ(df, 1.0f / 0.032f);
  for (int k = 0; k < 32; ++k) EXPECT_NEAR(out[k], refs::kAmplitude20[k], 1e-6) << k;
  for (int k = 32; k < 40; ++k) EXPECT_EQ(out[k], 0.0f);
}

// 129 bins at 1 ms run from 0 to 500 Hz in steps of 500/128 = 3.90625 Hz. Bin 1 lies
// log2(10/3.90625), about 1.36 octaves, below the low cut, which gives a response near 0.044.
TEST(SpectralToolbox, BandPassResponseMatchesTheDbPerOctaveFormula) {
  std::vector<double> response(129);
  MakeBandPassResponse(129, 1.0f, 10.0f, 100.0f, 20.0f, 30.0f, response.data());
  for (int k = 0; k < 129; ++k) EXPECT_NEAR(response[k], refs::kResponse129[k], 1e-6) << k;
  // 20 dB/octave: a tenth per octave below the low cut.
  const double df = 500.0 / 128;
  EXPECT_NEAR(response[1], std::pow(0.1, std::log2(10.0 / df)), 1e-6);
}

TEST(SpectralToolbox, BandPassResponseEdgeCases) {
  // The step is 500/32 = 15.625 Hz, so a low cut of 1 Hz lies under half a bin (7.8 Hz), and 5000
  // Hz is far above the 500 Hz Nyquist frequency.
  std::vector<double> r(33, -1.0);
  // Low cut below df/2: out[0] = 1, no low side; high cut above Nyquist: no high side.
  MakeBandPassResponse(33, 1.0f, 1.0f, 5000.0f, 20.0f, 20.0f, r.data());
  for (double v : r) EXPECT_EQ(v, 1.0);
  // Cut frequencies far outside the band never write outside the array.
  std::vector<double> guarded(35, 7.0);
  // The response gets the 33 middle elements; one guard value on each side must survive cuts above
  // the band and negative ones.
  MakeBandPassResponse(33, 1.0f, 9000.0f, 12000.0f, 20.0f, 20.0f, guarded.data() + 1);
  EXPECT_EQ(guarded[0], 7.0);
  EXPECT_EQ(guarded[34], 7.0);
  MakeBandPassResponse(33, 1.0f, -50.0f, -10.0f, 20.0f, 20.0f, guarded.data() + 1);
  EXPECT_EQ(guarded[0], 7.0);
  EXPECT_EQ(guarded[34], 7.0);
}

// The header interval is in microseconds, so 1000 matches the 1 ms signal. The four last numbers
// are those of the response test in another order: 20 and 30 come before 10 and 100.
TEST(SpectralToolbox, BandPassTraceMatchesTheLiteralMethodInNumpy) {
  std::vector<float> x(200);
  for (int j = 0; j < 200; ++j) x[j] = TestSignal(j, 1.0);
  CHeader h;
  h.i_samples = 200;
  h.f_sampling = 1000.0f;
  EXPECT_EQ(BandPassTrace(x.data(), h, 0.0f, 0.0f, 20.0f, 30.0f, 10.0f, 100.0f), 1);
  for (int j = 0; j < 200; ++j) EXPECT_NEAR(x[j], refs::kBandPass200[j], 2e-6) << j;
  // No samples or no interval: nothing happens.
  h.f_sampling = 0.0f;
  // Taken after the first call, so it holds the filtered trace that the refused call must leave
  // alone.
  const std::vector<float> before = x;
  EXPECT_EQ(BandPassTrace(x.data(), h, 0.0f, 0.0f, 20.0f, 30.0f, 10.0f, 100.0f), 0);
  EXPECT_EQ(x, before);
}

TEST(SpectralToolbox, ConversionsAndCopies) {
  std::vector<double> re = {-1.0, 0.0, 3.0}, im = {0.0, -1.0, 4.0};
  // Works in place: the real array becomes the amplitude, the imaginary one the phase. (-1, 0)
  // gives 1 and pi, (0, -1) the phase -pi/2, and (3, 4) the amplitude 5.
  RectToPolar(3, re.data(), im.data());
  EXPECT_DOUBLE_EQ(re[0], 1.0);
  EXPECT_DOUBLE_EQ(im[0], 3.141592653589793);
  EXPECT_DOUBLE_EQ(im[1], -3.141592653589793 / 2);
  EXPECT_DOUBLE_EQ(re[2], 5.0);
  // Element 0 lies outside the one-based range, and the 9.0 there must survive. Amplitude 2 at
  // phase pi/2 becomes 0 + 2i.
  std::vector<double> amp = {9.0, 2.0}, phase = {9.0, 3.141592653589793 / 2};
  PolarToRectOneBased(1, amp.data(), phase.data());
  EXPECT_EQ(amp[0], 9.0);
  EXPECT_NEAR(amp[1], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(phase[1], 2.0);
  // A count above n reads and writes only n values.
  float row[4] = {1, 2, 3, 4};
  float* rows[1] = {row};
  double r[3], i[3];
  TraceToComplex(0, 4, 3, rows, r, i);
  EXPECT_EQ(r[2], 3.0);
  // The factor is one over the count of 2, so the first sample becomes 0.5. r[2] still holds 3.0
  // from the call before, which shows that the rest up to n is cleared.
  TraceToComplexScaled(0, 2, 3, rows, r, i);
  EXPECT_DOUBLE_EQ(r[0], 0.5);
  EXPECT_EQ(r[2], 0.0);
  EXPECT_FLOAT_EQ(FrequencyStepMs(1024, 1.0f), 0.9765625f);
}

TEST(SpectralToolbox, PhaseShiftMovesAPulseEarlier) {
  const int n = 64;
  std::vector<double> re(n, 0.0), im(n, 0.0);
  re[10] = 1.0;
  Fft(re.data(), im.data(), n, 0, 0);
  const float df = 1000.0f / n;  // dt 1 ms
  // Shift the positive frequencies and mirror them, as the time-shift command does.
  ShiftSpectrumPhase(n / 2 + 1, re.data(), im.data(), df, 3.0f);
  // Bins 0 and n/2 are their own mirrors and are left out. Without the conjugate upper half the
  // inverse would not be real.
  for (int j = 1; j < n / 2; ++j) {
    re[n - j] = re[j];
    im[n - j] = -im[j];
  }
  Fft(re.data(), im.data(), n, 0, 1);
  // At 1 ms per sample, a shift of 3 ms moves the pulse from sample 10 to sample 7.
  for (int j = 0; j < n; ++j) EXPECT_NEAR(re[j], j == 7 ? 1.0 : 0.0, 1e-5) << j;
}

TEST(ComplexArithmetic, Operations) {
  CComplex c;
  // (1 + 2i)(3 + 4i) = (3 - 8) + (4 + 6)i = -5 + 10i.
  const auto m = c.Multiply(1, 2, 3, 4);
  EXPECT_FLOAT_EQ(m.re, -5.0f);
  EXPECT_FLOAT_EQ(m.im, 10.0f);
}

// The pair is one-based, so 12 values need arrays of 13 and each zero-based reference k is
// compared with element k + 1. The length 12 is no power of two.
TEST(DftPair, MatchesScipyForAnyLength) {
  std::vector<double> x(13), re(13), im(13);
  for (int j = 0; j < 12; ++j) x[j + 1] = j * j / 10.0 - 3 * std::sin(j);
  CDft::Dft(x.data(), re.data(), im.data(), 12);
  for (int k = 0; k < 12; ++k) {
    EXPECT_NEAR(re[k + 1], refs::kDft12Re[k], 1e-13);
    EXPECT_NEAR(im[k + 1], refs::kDft12Im[k], 1e-13);
  }
  std::vector<double> back(13, 0.0);
  CDft::InverseDftReal(back.data(), re.data(), im.data(), 12);
  for (int j = 1; j <= 12; ++j) EXPECT_NEAR(back[j], x[j], 1e-12);
  // n = 1 copies the value; element 0 is never touched.
  double one[2] = {5.0, 4.0}, r1[2] = {9.0, 0.0}, i1[2] = {9.0, 1.0};
  CDft::Dft(one, r1, i1, 1);
  EXPECT_EQ(r1[0], 9.0);
  EXPECT_EQ(r1[1], 4.0);
  EXPECT_EQ(i1[1], 0.0);
}

TEST(SpectralSmoothing, ParzenAndKonnoOhmachiMatchNumpy) {
  // Both smoothers overwrite their input, so each gets its own copy of the same values.
  std::vector<float> v(64), w(64);
  for (int k = 0; k < 64; ++k) v[k] = w[k] = static_cast<float>(1.0 + std::pow(std::cos(k / 3.0), 2) + 0.1 * k);
  EXPECT_EQ(SmoothParzen(64, 1.0f, 10.0f, v.data()), 11);
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(v[k], refs::kParzen64[k], 2e-5) << k;
  EXPECT_EQ(SmoothKonnoOhmachi(64, 0.5f, 20.0f, w.data()), 64);
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(w[k], refs::kKonnoOhmachi64[k], 2e-5) << k;
}

// A refusal returns -1 instead of a positive number. Width 10 is accepted for 64 values but
// refused for 10, so the limit depends on the length too.
TEST(SpectralSmoothing, ParzenRefusals) {
  std::vector<float> v(64, 1.0f);
  EXPECT_EQ(SmoothParzen(64, 1.0f, 3.0f, v.data()), -1);   // f = 0.618 > 0.5
  EXPECT_EQ(SmoothParzen(10, 1.0f, 10.0f, v.data()), -1);  // window longer than half the spectrum
  EXPECT_EQ(SmoothParzen(64, 1.0f, 0.0f, v.data()), -1);
  EXPECT_EQ(SmoothParzen(64, 1.0f, -4.0f, v.data()), -1);
  for (float x : v) EXPECT_EQ(x, 1.0f);
}

TEST(FftEngine, PlansAreKeptAndRunFromManyThreads) {
  std::vector<double> probe(4096, 1.0), probeIm(4096, 0.0);
  fft_engine::ComplexSplit(probe.data(), probeIm.data(), 4096, -1);
  // Read after the first transform, because the count may include plans made by earlier tests;
  // just the change from here on matters.
  const int plans = fft_engine::PlanCount();
  fft_engine::ComplexSplit(probe.data(), probeIm.data(), 4096, 1);
  EXPECT_EQ(fft_engine::PlanCount(), plans);  // both signs use the kept plan
  // Threads transforming the same size give the result of one thread.
  auto run = [](std::vector<float>& out) {
    // Each run has its own buffers, so the threads share nothing but the engine. Length 1000 also
    // covers a size that is no power of two.
    std::vector<float> re(1000), im(1000, 0.0f);
    for (int j = 0; j < 1000; ++j) re[j] = static_cast<float>(std::sin(j * 0.37));
    fft_engine::ComplexSplit(re.data(), im.data(), 1000, -1);
    out = re;
  };
  std::vector<float> single;
  run(single);
  // Sized before the threads start: they hold references to the elements, which a growing vector
  // would invalidate.
  std::vector<std::vector<float>> results(6);
  std::vector<std::thread> threads;
  for (auto& r : results) threads.emplace_back(run, std::ref(r));
  // The results may be read only after the joins, and destroying a thread that was not joined
  // would end the program.
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, single);
}

// Any plane, its conjugate half filled, has a real 2-D inverse, and the
// half it was filled from stays as it was: even and odd sizes, one row or
// one column.
TEST(SpectralToolbox, MirrorConjugates2DMakesThePlaneOfARealRecord) {
  for (const auto& [rows, n] : {std::pair{8, 16}, std::pair{5, 7}, std::pair{1, 6}, std::pair{6, 1}}) {
    std::vector<std::vector<float>> re(rows, std::vector<float>(n)), im = re;
    std::vector<float*> pr, pi;
    for (int r = 0; r < rows; ++r) {
      for (int f = 0; f < n; ++f) {
        // These values have no conjugate symmetry, so a real inverse can come only from the
        // mirroring.
        re[r][f] = static_cast<float>(std::cos(r * 7.0 + f * 3.0));
        im[r][f] = static_cast<float>(std::sin(r * 5.0 + f * 2.0 + 1.0));
      }
      pr.push_back(re[r].data());
      pi.push_back(im[r].data());
    }
    const auto before = re;
    MirrorConjugates2D(pr.data(), pi.data(), rows, n);
    // Only columns strictly between 0 and n/2 are compared: 1 to 7 for n = 16, 1 to 3 for n = 7,
    // none for n = 1. Column 0, and n/2 for even n, mirror onto themselves, so half of their
    // entries must change.
    for (int r = 0; r < rows; ++r)
      for (int f = 1; 2 * f < n; ++f) ASSERT_EQ(re[r][f], before[r][f]) << rows << "x" << n;
    std::vector<std::complex<double>> w(static_cast<std::size_t>(rows) * n);
    for (int r = 0; r < rows; ++r)
      for (int f = 0; f < n; ++f) w[static_cast<std::size_t>(r) * n + f] = {re[r][f], im[r][f]};
    testsupport::Complex2D(w, rows, n, 1);
    // The limit is relative to the largest real value, so the scale of the inverse does not
    // matter.
    double largest = 0.0;
    for (const auto& x : w) largest = std::max(largest, std::fabs(x.real()));
    for (const auto& x : w) ASSERT_LT(std::fabs(x.imag()), 1e-6 * largest) << rows << "x" << n;
  }
}
