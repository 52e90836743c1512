// The SPAC kernels against their definitions and scipy: normalised cross
// spectra, spectral division, coherences, the J0 root finder, the fits to
// J0, and the 1-D and 2-D SPAC sums (also on one core and on many).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/paths.h"
#include "core/header.h"
#include "core/parallel/parallel_for.h"
#include "processing/spectral/spectral_toolbox.h"
#include "spac_references.inc"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/spac/spac_kernels.h"
#include "surfacewave_test_env.h"
#include "support/same_plans.h"

namespace refs = spac_references;
using surfacewavetest::Receiver;
using surfacewavetest::SurfaceWaveTest;
using surfacewavetest::Uniform;

namespace spac_kernels_test {

// One generator runs through the whole row, so the same seed and length give the same row again
// and different seeds give the tests different traces.
std::vector<float> Noise(int n, std::uint64_t seed) {
  Uniform u(seed);
  std::vector<float> x(static_cast<std::size_t>(n));
  for (float& v : x) v = static_cast<float>(u.Next() - 0.5);
  return x;
}

// The spectrum of a row by the toolbox's FFT (the definition the kernels follow).
void Spectrum(const float* x, int count, int N, std::vector<double>& re, std::vector<double>& im) {
  // Both parts start as N zeros, so the stretch from count to N is the zero padding of the
  // transform.
  re.assign(static_cast<std::size_t>(N), 0.0);
  im.assign(re.size(), 0.0);
  SamplesToComplex(count, N, x, re.data(), im.data());
  Fft(re.data(), im.data(), N, 0, 0);
}

}  // namespace spac_kernels_test

using namespace spac_kernels_test;

// Three bins cover the cases by hand: equal spectra, a zero bin, and a general pair whose
// imaginary part fixes which operand is conjugated.
TEST(SpacKernels, NormalisedCrossSpectrumAndDivision) {
  const double re1[] = {3.0, 0.0, 1.0}, im1[] = {4.0, 0.0, 2.0};
  const double re2[] = {3.0, 5.0, 3.0}, im2[] = {4.0, 1.0, 4.0};
  float outRe[3], outIm[3];
  EXPECT_EQ(NormalizeCrossSpectrum(3, re1, im1, re1, im1, outRe, outIm), 3);
  EXPECT_FLOAT_EQ(outRe[0], 1.0f);
  EXPECT_FLOAT_EQ(outIm[0], 0.0f);
  EXPECT_FLOAT_EQ(outRe[1], 1.0f) << "a zero bin gives 1 + 1i";
  EXPECT_FLOAT_EQ(outIm[1], 1.0f);
  NormalizeCrossSpectrum(3, re1, im1, re2, im2, outRe, outIm);
  // (1 + 2i)(3 - 4i) / (sqrt 5 * 5) = (11 + 2i) / 11.18
  EXPECT_NEAR(outRe[2], 11.0 / (std::sqrt(5.0) * 5.0), 1e-7);
  // The sign matters: conjugating the first spectrum instead of the second would give -2 here,
  // while the real part would stay the same.
  EXPECT_NEAR(outIm[2], 2.0 / (std::sqrt(5.0) * 5.0), 1e-7);
  // The CCA's transfer functions: (1 + 2i) / (3 + 4i) = 0.44 + 0.08i.
  EXPECT_NEAR(QuotientRealPart(re1[2], im1[2], re2[2], im2[2]), 0.44, 1e-15);
  EXPECT_EQ(QuotientRealPart(re1[0], im1[0], 0.0, 0.0), 1.0) << "a silent centre trace transfers 1";
}

TEST(SpacKernels, CoherenceOfATraceWithItselfIsOne) {
  std::vector<float> x = Noise(300, 7), out(300);
  // The return value is the transform length, the next power of two above 300, while the output
  // keeps 300 bins.
  EXPECT_EQ(CrossCoherence(300, x.data(), x.data(), out.data()), 512);
  for (float v : out) EXPECT_NEAR(v, 1.0f, 1e-6f);
  // A silent trace has no phase: its bins count as coherent.
  std::vector<float> silent(300, 0.0f);
  CrossCoherence(300, x.data(), silent.data(), out.data());
  // Compared exactly, unlike the loop above: these ones come from the rule for empty bins and not
  // from a division that rounds.
  for (float v : out) EXPECT_EQ(v, 1.0f);
}

TEST(SpacKernels, J0RootsMatchScipyBrentq) {
  for (const auto& [value, root] : refs::kJ0Roots) {
    // Starting at -1 shows that the finder really wrote the count, since a search has to report
    // more than 0 steps.
    int iterations = -1;
    EXPECT_NEAR(J0FirstBranchRoot(value, &iterations), root, 1e-12) << value;
    EXPECT_GT(iterations, 0) << value;
  }
  int iterations = -1;
  // The root for the value 0 is the first zero of J0.
  EXPECT_NEAR(J0FirstBranchRoot(0.0, &iterations), 2.40483, 1e-5);
  // scipy's brentq puts this root at 1.5211441 (the old Newton steps stopped near 1.52106).
  EXPECT_NEAR(J0FirstBranchRoot(0.5, &iterations), 1.5211441, 1e-6);
}

TEST(SpacKernels, J0RootFinderAnswersAtOnceWhereThereIsNoRoot) {
  // A coherence of 1 or more (and one below J0's minimum) has no argument on
  // the first branch: 0 comes back without stepping through the axis.
  const double none[] = {1.0, 1.5, 100.0, kJ0Minimum, -0.5, -2.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()};
  // The minimum itself is in the list, so the lower end of the valid range is excluded just as 1
  // is. NaN must also end up here, although it fails every ordered comparison with a limit.
  for (double value : none) {
    int iterations = -1;
    EXPECT_EQ(J0FirstBranchRoot(value, &iterations), 0.0) << value;
    EXPECT_EQ(iterations, 0) << value;
  }
  int iterations = -1;
  // Just inside both ends there is a root, and J0 of it is the value.
  for (double value : {0.9999999, kJ0Minimum + 1e-9}) {
    const double x = J0FirstBranchRoot(value, &iterations);
    EXPECT_GT(x, 0.0);
    // Compares J0 of the root and not the root itself. J0 is flat at both ends of the branch, so a
    // tiny change in the value moves the root far: near 1, J0 is about 1 - x * x / 4, and
    // 0.9999999 already lies at x = 0.00063.
    EXPECT_NEAR(std::cyl_bessel_j(0.0, x), value, 1e-12);
  }
}

TEST(SpacKernels, BestFitVelocityAndFitQuality) {
  const float distances[] = {0.0f, 10.0f, 20.0f, 40.0f};
  float coherence[4];
  const float f = 5.0f, v = 437.0f;
  for (int j = 0; j < 4; ++j)
    coherence[j] = static_cast<float>(std::cyl_bessel_j(0.0, f * 2.0 * 3.1415927 * distances[j] / v));
  // The match is exact, so 437 has to be one of the velocities the search tries; a velocity
  // between its steps would come back as a neighbour.
  EXPECT_EQ(BestFitPhaseVelocity(4, coherence, distances, 20.0f, 3000.0f, f), 437.0f);
  EXPECT_EQ(BestFitPhaseVelocity(4, coherence, distances, 500.0f, 500.5f, f), 0.0f) << "no velocity tried";
  // Rows of the model itself fit perfectly; with no trace inside the limit the fit is 1 too.
  std::vector<std::vector<float>> rows(4, std::vector<float>(3));
  std::vector<float*> pointers;
  std::vector<CHeader> headers(4);
  for (int j = 0; j < 4; ++j) {
    headers[j].i_receiver = static_cast<int>(distances[j] * 100.0f);
    // Only bin 1 is filled, because that is the bin the calls below ask for.
    rows[j][1] = coherence[j];
    pointers.push_back(rows[j].data());
  }
  EXPECT_FLOAT_EQ(CoherenceFitQuality(4, 1, f, pointers.data(), headers.data(), v, 0, 100.0f), 1.0f);
  // With a distance limit of 0 no trace counts, and the result is the perfect value 1. A caller
  // cannot tell this from a real fit by the number alone.
  EXPECT_FLOAT_EQ(CoherenceFitQuality(4, 1, f, pointers.data(), headers.data(), v, 0, 0.0f), 1.0f);
  EXPECT_LT(CoherenceFitQuality(4, 1, f, pointers.data(), headers.data(), 2.0f * v, 0, 100.0f), 1.0f);
}

// Builds the expected rows from the definition, pair by pair, and compares them with what the
// kernel writes in place.
TEST(SpacKernels, OneDimensionalSpacAveragesThePairsOfEachOffset) {
  const int T = 4, n = 300, N = 512;
  std::vector<std::vector<float>> traces;
  for (int t = 0; t < T; ++t) traces.push_back(Noise(n, 100 + t));
  // Trace 2 has no positive sample: it takes no part.
  for (float& v : traces[2]) v = -std::fabs(v);
  // The kernel overwrites its input, so it works on a copy and the originals remain for the
  // expected spectra. The imaginary rows start at 5 to show that old contents are replaced and not
  // added to.
  std::vector<std::vector<float>> rows = traces, imag(T, std::vector<float>(n, 5.0f));
  std::vector<float*> pr, pi;
  for (int t = 0; t < T; ++t) {
    pr.push_back(rows[t].data());
    pi.push_back(imag[t].data());
  }
  std::vector<CHeader> headers(T);
  // The first receiver stands at 500, not 0, so the headers can be checked for offsets (200 * m)
  // rather than positions.
  for (int t = 0; t < T; ++t) headers[t].i_receiver = 500 + 200 * t;
  EXPECT_EQ(CalculateSpac1D(T, n, pr.data(), pi.data(), headers.data(), 1), N);
  // The expected rows from the normalised cross spectra of the live pairs.
  std::vector<std::vector<double>> re(T), im(T);
  for (int t = 0; t < T; ++t) Spectrum(traces[t].data(), n, N, re[t], im[t]);
  for (int m = 0; m < T; ++m) {
    std::vector<double> sumRe(n, 0.0), sumIm(n, 0.0);
    int count = 0;
    // The last trace is not taken as the first of a pair. This matters only at offset 0, where its
    // pair with itself is left out.
    for (int i = 0; i + m < T && i < T - 1; ++i) {
      // Trace 2 is dead, so its pairs are left out of both sum and count. Offset 0 keeps (0,0) and
      // (1,1), offset 1 keeps (0,1), offset 2 keeps (1,3) and offset 3 keeps (0,3).
      if (i == 2 || i + m == 2) continue;
      std::vector<float> cr(n), ci(n);
      NormalizeCrossSpectrum(n, re[i].data(), im[i].data(), re[i + m].data(), im[i + m].data(), cr.data(), ci.data());
      for (int b = 0; b < n; ++b) sumRe[b] += cr[b], sumIm[b] += ci[b];
      ++count;
    }
    for (int b = 0; b < n; ++b) {
      // The divisor is the number of live pairs, not the number of possible ones: offset 1 has
      // three pairs, but its sum is divided by 1.
      const double wantRe = count ? sumRe[b] / count : 0.0, wantIm = count ? sumIm[b] / count : 0.0;
      ASSERT_NEAR(rows[m][b], wantRe, 2e-6) << m << " " << b;
      ASSERT_NEAR(imag[m][b], wantIm, 2e-6) << m << " " << b;
    }
    EXPECT_EQ(headers[m].i_receiver, 200 * m);
  }
}

// Compares the coherences of a synthetic plane-wave field with tabulated J0 values, and then a run
// on one thread with a run on the default number of threads.
TEST_F(SurfaceWaveTest, TwoDimensionalSpacOfAnIsotropicFieldIsJ0OnTheDoubleCircle) {
  CMamArray array;
  array.iGeometry = CMamArray::kDoubleCircle37;
  array.ArraySize = refs::kArraySize;
  std::vector<CHeader> headers(64);
  // The count goes in by pointer, and the check below confirms that building the geometry leaves
  // it at 37.
  int count = 37;
  ASSERT_EQ(array.BuildGeometry(&count, headers.data(), home.Path("")), 1);
  ASSERT_EQ(count, 37);
  ASSERT_EQ(array.nSpacing, static_cast<int>(std::size(refs::kSpacings)));
  for (int s = 0; s < array.nSpacing; ++s) EXPECT_NEAR(array.m_spacings[s], refs::kSpacings[s], 1e-4) << s;
  std::vector<Receiver> receivers;
  for (int i = 0; i < 37; ++i) receivers.push_back({array.m_receivers[i].f_x, array.m_receivers[i].f_y});
  const auto field = surfacewavetest::PlaneWaveField(receivers, refs::kSamples, refs::kSamplingUs, refs::kVelocity, 24);

  auto run = [&](int threads, std::vector<std::vector<float>>& re, std::vector<std::vector<float>>& im) {
    // Each run starts from a fresh copy of the field, because the call replaces the receiver rows
    // by spacing rows.
    re = field;
    // The rows hold 37 receivers on the way in and one spacing each on the way out, so there is
    // room for 64 with the extra ones silent.
    re.resize(64, std::vector<float>(refs::kSamples, 0.0f));
    im.assign(64, std::vector<float>(refs::kSamples, 0.0f));
    std::vector<float*> pr, pi;
    for (int i = 0; i < 64; ++i) {
      pr.push_back(re[i].data());
      pi.push_back(im[i].data());
    }
    return array.CalculateSpac2D(37, refs::kSamples, pr.data(), pi.data(), headers.data(), 1, 0, nullptr, nullptr,
                                 home.Path(""), 37, threads);
  };
  std::vector<std::vector<float>> re, im, re1, im1;
  int every = 0, one = 0;
  // Both runs happen inside one call with the same plans, because the comparison at the end allows
  // no rounding difference at all.
  testsupport::RunOnSamePlans([&] {
    every = run(0, re, im);
    one = run(1, re1, im1);
  });
  ASSERT_EQ(every, refs::kSamples);
  int compared = 0;
  for (int s = 0; s < array.nSpacing; ++s)
    for (std::size_t k = 0; k < std::size(refs::kBins); ++k) {
      const double want = refs::kSpacJ0[s][k];
      // The table has entries without a reference value, which are skipped.
      if (want == refs::kNone) continue;
      ASSERT_NEAR(re[s][refs::kBins[k]], want, 1e-6) << "spacing " << refs::kSpacings[s] << " bin " << refs::kBins[k];
      ++compared;
    }
  // Guards against a test that passes because nearly all entries were skipped.
  EXPECT_GT(compared, 400);
  // The header holds the spacing in hundredths of a metre, cut off and not rounded.
  EXPECT_EQ(headers[5].i_receiver, static_cast<int>(array.m_spacings[5] * 100.0f));
  // One core gives the same numbers, bit for bit.
  ASSERT_EQ(one, refs::kSamples);
  // Whole rows are compared exactly: the order in which pairs are summed must not depend on the
  // number of threads, since a different order changes the last bits of a float sum.
  for (int s = 0; s < array.nSpacing; ++s) {
    ASSERT_EQ(re[s], re1[s]) << s;
    ASSERT_EQ(im[s], im1[s]) << s;
  }
}

TEST_F(SurfaceWaveTest, TwoDimensionalSpacSumsTheNormalisedCrossSpectraBySpacing) {
  // Three live receivers on a line at 0, 10 and 20 m and a silent fourth.
  CMamArray array;
  array.iGeometry = CMamArray::kManualArray;
  array.nReceiver = 4;
  array.m_receivers.resize(4);
  // The fourth receiver is placed at 10 m, on top of the second. It adds no new distance, so three
  // spacings remain, and its pairs would fall into existing classes if they were counted.
  for (int i = 0; i < 4; ++i) array.m_receivers[i].f_x = 10.0f * (i < 3 ? i : 1);
  std::vector<CHeader> headers(64);
  int count = 4;
  ASSERT_EQ(array.BuildGeometry(&count, headers.data(), home.Path("")), 1);
  ASSERT_EQ(array.nSpacing, 3);
  const int n = 200, N = 256;
  std::vector<std::vector<float>> rows(8, std::vector<float>(n, 0.0f)), imag(8, std::vector<float>(n, 0.0f));
  for (int t = 0; t < 3; ++t) rows[t] = Noise(n, 40 + t);
  // Kept because the call overwrites the rows with its results.
  const auto input = rows;
  std::vector<float*> pr, pi;
  for (int i = 0; i < 8; ++i) {
    pr.push_back(rows[i].data());
    pi.push_back(imag[i].data());
  }
  // Four receivers give 4 * 5 / 2 = 10 pairs with themselves included, less the self pair of the
  // last one.
  const int pairs = CountSpacPairs(4);
  EXPECT_EQ(pairs, 9);
  std::vector<std::vector<float>> pairRe(pairs, std::vector<float>(n, 0.0f)), pairIm = pairRe;
  std::vector<float*> ppr, ppi;
  for (int p = 0; p < pairs; ++p) {
    ppr.push_back(pairRe[p].data());
    ppi.push_back(pairIm[p].data());
  }
  ASSERT_EQ(array.CalculateSpac2D(4, n, pr.data(), pi.data(), headers.data(), 1, 1, ppr.data(), ppi.data(),
                                  home.Path(""), 4),
            N);
  // The expected unsmoothed means: spacing 0 from (0,0), (1,1), (2,2) (the
  // last receiver is never the first of a pair); 10 m from (0,1), (1,2);
  // 20 m from (0,2).
  std::vector<std::vector<double>> re(3), im(3);
  for (int t = 0; t < 3; ++t) Spectrum(input[t].data(), n, N, re[t], im[t]);
  // Averages the normalised cross spectra of the listed pairs without smoothing, so the same
  // helper serves the spacing rows and the single pair rows.
  auto mean = [&](std::vector<std::pair<int, int>> members, std::vector<double>& outRe, std::vector<double>& outIm) {
    outRe.assign(n, 0.0);
    outIm.assign(n, 0.0);
    for (auto [a, b] : members) {
      std::vector<float> cr(n), ci(n);
      NormalizeCrossSpectrum(n, re[a].data(), im[a].data(), re[b].data(), im[b].data(), cr.data(), ci.data());
      for (int k = 0; k < n; ++k) outRe[k] += cr[k] / members.size(), outIm[k] += ci[k] / members.size();
    }
  };
  // The pairs (0,3), (1,3) and (2,3) are absent because receiver 3 is silent. Counted in, they
  // would make the classes 4, 4 and 1 pairs instead of 3, 2 and 1.
  const std::vector<std::vector<std::pair<int, int>>> classes = {{{0, 0}, {1, 1}, {2, 2}}, {{0, 1}, {1, 2}}, {{0, 2}}};
  for (int s = 0; s < 3; ++s) {
    std::vector<double> wantRe, wantIm;
    mean(classes[s], wantRe, wantIm);
    EXPECT_NEAR(rows[s][0], wantRe[0], 2e-6) << "bin 0 is not smoothed";
    EXPECT_NEAR(rows[s][n - 1], wantRe[n - 1], 2e-6) << "the last bin is not smoothed";
    for (int k = 1; k < n - 1; ++k) {
      // Inner bins are the mean of three neighbouring unsmoothed values. Smoothing in place from
      // left to right would fail here, as it would reuse bin k - 1 after it had changed.
      ASSERT_NEAR(rows[s][k], (wantRe[k - 1] + wantRe[k] + wantRe[k + 1]) / 3.0, 2e-6) << s << " " << k;
      ASSERT_NEAR(imag[s][k], (wantIm[k - 1] + wantIm[k] + wantIm[k + 1]) / 3.0, 2e-6) << s << " " << k;
    }
  }
  // Self pairs are 1 in each bin, so smoothing leaves this row at 1.
  for (int k = 0; k < n; ++k) EXPECT_NEAR(rows[0][k], 1.0f, 1e-6f);
  // Per-pair rows in pair order: (0,0) (0,1) (0,2) (0,3) (1,1) ...; pairs with the silent receiver stay 0.
  std::vector<double> pairWant, unused;
  mean({{0, 2}}, pairWant, unused);
  // Pair 2 is (0,2). It matches the plain mean of that one pair, so the per-pair rows are written
  // without the smoothing applied to the spacing rows.
  for (int k = 0; k < n; ++k) ASSERT_NEAR(pairRe[2][k], pairWant[k], 2e-6) << k;
  for (int k = 0; k < n; ++k) ASSERT_EQ(pairRe[3][k], 0.0f);
  // The distances use the same pair order, but in metres: receivers 0 and 2 are 20 m apart.
  EXPECT_FLOAT_EQ(array.m_pairDistances[2], 20.0f);
  // The log counts the pairs of each spacing.
  const std::string log = testsupport::ReadFileBytes(platform::LogPath("Spac2D.txt"));
  // The counts 3, 2 and 1 confirm in the log that the silent receiver's pairs were left out of the
  // divisors too.
  EXPECT_NE(log.find("i=0 nStack[i]=3 \ni=1 nStack[i]=2 \ni=2 nStack[i]=1 \n"), std::string::npos) << log;
}
