// Random noise: the levels, ranges and spectra of the noise against the
// requested ones; the seed that makes a record again.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

#include "modelling/synthetics/domains/domain_dialogs.h"
#include "modelling/synthetics/noise/noise_dialogs.h"
#include "modelling_test_env.h"
#include "platform/paths.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"

using modellingtest::ModellingTest;

namespace {

using C = CDlgCorrelation;

// The extremes start far outside the data, so the first sample replaces both.
struct Moments {
  double mean = 0.0, rms = 0.0, low = 1e30, high = -1e30;
};

// The sample at index skip is left out of trace 0 only; the default of -1 matches no index, so
// everything counts.
Moments MomentsOf(int traces, int samples, int skip = -1) {
  Moments m;
  double sum = 0.0, squares = 0.0;
  long count = 0;
  for (int i = 0; i < traces; ++i)
    for (int j = 0; j < samples; ++j) {
      if (i == 0 && j == skip) continue;
      const double v = g_TraceStore.ppData[i][j];
      sum += v;
      squares += v * v;
      m.low = std::min(m.low, v);
      m.high = std::max(m.high, v);
      ++count;
    }
  m.mean = sum / count;
  // This is taken about zero, not about the mean: a constant 100 with unit noise gives about 100,
  // not 1.
  m.rms = std::sqrt(squares / count);
  return m;
}

// The power spectrum (|X|^2 of the forward FFT scaled by 1/n) averaged over
// the traces.
std::vector<double> AveragePower(int traces, int samples, float dtSeconds) {
  std::vector<double> power(samples / 2, 0.0);
  for (int i = 0; i < traces; ++i) {
    std::vector<float> amplitude(samples);
    int nfft = 0;
    AmplitudeSpectrum(amplitude.data(), samples, g_TraceStore.ppData[i], samples, dtSeconds, &nfft);
    // Powers are averaged, not amplitudes, and dividing each term by the trace count makes the sum
    // a mean. One trace's noise spectrum scatters too widely to compare with an expected curve.
    for (int k = 0; k < samples / 2; ++k) power[k] += static_cast<double>(amplitude[k]) * amplitude[k] / traces;
  }
  return power;
}

// Both ends belong to the band, so bins 1 to 8 are eight values; to must not be below from.
double BandMean(const std::vector<double>& v, int from, int to) {
  double sum = 0.0;
  for (int k = from; k <= to; ++k) sum += v[k];
  return sum / (to - from + 1);
}

class NoiseTest : public ModellingTest {
 protected:
  // The function is an offset from the first function's control. With normalize at 1 each trace is
  // scaled to an rms of sigma; at 0 sigma is met only statistically.
  void AnswerCorrelation(int function, int use, int normalize, float length, float sigma) {
    Answer(C::IDD, {{C::IDC_LENGTH, length}, {C::IDC_DEVIATION, sigma}},
           {{C::IDC_FIRST_FUNCTION + function, 1}, {C::IDC_USE, use}, {C::IDC_NORMALIZE, normalize}});
  }
};

}  // namespace

TEST_F(NoiseTest, TimeDomainNoiseHasTheRequestedLevelAndIsWhite) {
  // One sample of 1.0: the overall maximum, so 10 % noise lies in [-0.1, 0.1).
  Load(8, 4096, 500.0f, [](int i, int j) { return i == 0 && j == 0 ? 1.0f : 0.0f; });
  ASSERT_TRUE(Enabled(ID_ADD_NOISE_TIME_DOMAIN));
  Answer(CDlgNoiseTimeDomain::IDD, {{CDlgNoiseTimeDomain::IDC_LEVEL, 10.0f}});
  ASSERT_TRUE(Run(ID_ADD_NOISE_TIME_DOMAIN));
  // Sample 0 of trace 0 carries the 1.0 that sets the level and would break the range check, so it
  // is skipped.
  const Moments m = MomentsOf(8, 4096, 0);
  EXPECT_GE(m.low, -0.1);
  EXPECT_LT(m.high, 0.1);
  // Uniform noise of width 0.2 has a deviation of 0.2 / sqrt(12), about 0.0577; 2 % of that is
  // allowed.
  EXPECT_NEAR(m.rms, 0.2 / std::sqrt(12.0), 0.02 * 0.2 / std::sqrt(12.0));
  EXPECT_NEAR(m.mean, 0.0, 0.002);
  const std::vector<double> power = AveragePower(8, 4096, 0.0005f);
  // Bin 0 holds the mean and is left out. The split at bin 1024 is at 500 Hz, half the Nyquist
  // frequency of 1000 Hz for 0.5 ms sampling.
  const double low = BandMean(power, 1, 1023), high = BandMean(power, 1024, 2047);
  EXPECT_NEAR(low / high, 1.0, 0.1) << "white: the same power at low and high frequencies";
  float peak = 0.0f;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4096; ++j) peak = std::max(peak, std::fabs(S(i, j)));
  EXPECT_EQ(parameter.f_max_amplitude, peak) << "the maxima follow the noise";
  EXPECT_NE(S(0, 0), 1.0f);
  // The command took an undo snapshot.
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  // Trace 1 was all zeros before the noise, so any noise left after the undo shows here.
  for (int j = 1; j < 4096; ++j) ASSERT_EQ(S(1, j), 0.0f);
  // Not on spectra.
  parameter.i_data_domain = kDomainFk;
  EXPECT_FALSE(Enabled(ID_ADD_NOISE_TIME_DOMAIN));
  EXPECT_TRUE(Enabled(ID_ADD_NOISE_FREQUENCY_DOMAIN));
}

TEST_F(NoiseTest, FrequencyDomainNoiseStaysInItsBandAndCanBeUndone) {
  Answer(CDlgFreqDomain::IDD, {{CDlgFreqDomain::IDC_SAMPLING_TIME, 0.1f}, {CDlgFreqDomain::IDC_TRACES, 3}},
         {{CDlgFreqDomain::IDC_FIRST_WAVEFORM + 1, 1}});
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  const std::vector<float> clean = Row(2);
  // The second data array holds the imaginary parts. Both parts are copied because the noise is
  // added in place.
  const std::vector<float> cleanIm(g_TraceStore.ppDataStack[2], g_TraceStore.ppDataStack[2] + 1024);
  // Read before the noise is added, since the level is a percentage of the maximum at that time.
  const float maximum = parameter.f_max_amplitude;
  Answer(CDlgNoiseFreqDomain::IDD, {{CDlgNoiseFreqDomain::IDC_LEVEL, 5.0f}, {CDlgNoiseFreqDomain::IDC_BAND_LOW, 100.0f},
                                    {CDlgNoiseFreqDomain::IDC_BAND_HIGH, 1000.0f}});
  ASSERT_TRUE(Run(ID_ADD_NOISE_FREQUENCY_DOMAIN));
  // Sampling at 0.1 ms puts the Nyquist frequency at 5000 Hz, on bin 512, so bins are about 9.77
  // Hz apart.
  const float df = 5000.0f / 512.0f;
  // The full width of the noise: 5 % of the maximum to either side. The checks below use half of
  // it, with a little room for rounding.
  const float s = 0.05f * maximum * 2.0f;
  int changed = 0;
  for (int k = 0; k < 1024; ++k) {
    // The band's negative frequencies take the conjugates of the noise.
    const int positive = k < 512 ? k : 1024 - k;
    // Bins 11 (107 Hz) to 102 (996 Hz) pass, and so do their mirrors 922 to 1013. Bin 512 is its
    // own mirror and is kept out.
    const bool inBand = k != 512 && positive * df > 100.0f && positive * df < 1000.0f;
    const float dr = S(2, k) - clean[k], di = g_TraceStore.ppDataStack[2][k] - cleanIm[k];
    if (!inBand) {
      ASSERT_EQ(dr, 0.0f) << k;
      ASSERT_EQ(di, 0.0f) << k;
      continue;
    }
    ASSERT_LE(std::fabs(dr), 0.5f * s * 1.0001f);
    ASSERT_LE(std::fabs(di), 0.5f * s * 1.0001f);
    // A real signal needs equal real parts and opposite imaginary parts at k and 1024 - k. Bin 0
    // is never in the band, so the mirror index stays below 1024.
    ASSERT_EQ(S(2, k), S(2, 1024 - k)) << k;
    ASSERT_EQ(g_TraceStore.ppDataStack[2][k], -g_TraceStore.ppDataStack[2][1024 - k]) << k;
    changed += dr != 0.0f;
  }
  // The band has 92 bins on each side, 184 in all; the margin allows for some changes that round
  // to zero.
  EXPECT_GT(changed, 160);
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_EQ(Row(2), clean);
}

TEST_F(NoiseTest, GaussianNoiseHasTheRequestedDeviation) {
  AnswerCorrelation(C::kGaussian, 0, 0, 10.0f, 2.0f);
  ASSERT_TRUE(Run(ID_CORRELATED_NOISE));
  ASSERT_EQ(Count(), 24);
  EXPECT_EQ(parameter.i_max_samples, 1024);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 5.0f);
  EXPECT_EQ(H(3).i_receiver, 300);
  const Moments m = MomentsOf(24, 1024);
  EXPECT_NEAR(m.rms, 2.0, 0.03 * 2.0);
  EXPECT_NEAR(m.mean, 0.0, 0.04);
  // About 0.27 % of normal deviates lie beyond three deviations.
  long beyond = 0;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 1024; ++j) beyond += std::fabs(S(i, j)) > 6.0f;
  // Of 24576 samples about 66 should lie beyond 6.0; the bounds are about 147 and 12. The lower
  // one rules out uniform noise of the same deviation, which would end near 3.5.
  EXPECT_LT(beyond, 24 * 1024 * 0.006);
  EXPECT_GT(beyond, 24 * 1024 * 0.0005);
}

TEST_F(NoiseTest, CorrelatedNoiseHasTheSpectrumOfItsCorrelationFunction) {
  constexpr double length = 10.0;  // ms
  struct Case {
    int function;
    std::function<double(double)> power;  // expected relative power at f cycles per ms
  };
  // Each expected power is the square of an amplitude response, and only its shape matters,
  // because the level is divided out below.
  const Case cases[] = {
      {C::kGaussian, [](double f) { return std::exp(-2.0 * std::pow(std::numbers::pi * f * length, 2)); }},
      {C::kExponential, [](double f) { return std::pow(1.0 / (1.0 + std::pow(2 * std::numbers::pi * f * length, 2)), 2); }}};
  for (const Case& c : cases) {
    // A fixed seed per case: the band ratios below are statistics of one
    // record, which a seed from the clock would make fail now and then.
    SetSeed(100 + c.function);
    AnswerCorrelation(c.function, 1, 1, static_cast<float>(length), 1.5f);
    ASSERT_TRUE(Run(ID_CORRELATED_NOISE));
    for (int i = 0; i < 24; ++i) {
      double squares = 0.0;
      for (int j = 0; j < 1024; ++j) squares += static_cast<double>(S(i, j)) * S(i, j);
      EXPECT_NEAR(std::sqrt(squares / 1024), 1.5, 1e-4) << "normalised to the deviation, trace " << i;
    }
    const std::vector<double> power = AveragePower(24, 1024, 0.001f);
    auto expected = [&](int from, int to) {
      double sum = 0.0;
      // At 1 ms sampling, bin k of 1024 is k / 1024 cycles per ms, the unit the case functions
      // take.
      for (int k = from; k <= to; ++k) sum += c.power(k / 1024.0);
      return sum / (to - from + 1);
    };
    // The low bins give the scale between measured and expected power; dividing by it leaves only
    // the shape to compare.
    const double reference = BandMean(power, 1, 8) / expected(1, 8);
    for (int centre : {20, 30, 45}) {  // bins of about 20, 29 and 44 Hz
      // Nine bins over 24 traces are averaged to reduce the scatter of the noise.
      const double measured = BandMean(power, centre - 4, centre + 4) / expected(centre - 4, centre + 4);
      EXPECT_NEAR(measured / reference, 1.0, 0.35) << "function " << c.function << " bin " << centre;
    }
  }
  std::ifstream file(platform::JoinPath(platform::CurrentFolder(), "correlation_function.txt"));
  std::string line;
  int lines = 0;
  while (std::getline(file, line)) ++lines;
  EXPECT_EQ(lines, 1024);
}

TEST_F(NoiseTest, EachRunSeedsFromTheClockAndTheSeedSetMakesARunAgain) {
  AnswerCorrelation(C::kGaussian, 1, 1, 5.0f, 1.0f);
  ASSERT_TRUE(Run(ID_CORRELATED_NOISE));
  const std::vector<float> first = Row(7);
  // Every run opens the dialog again, so the same answer has to be given before each one.
  AnswerCorrelation(C::kGaussian, 1, 1, 5.0f, 1.0f);
  ASSERT_TRUE(Run(ID_CORRELATED_NOISE));
  int equal = 0;
  for (int j = 0; j < 1024; ++j) equal += Row(7)[j] == first[j];
  EXPECT_EQ(equal, 0) << "two runs give independent noise";
  // "Random seed" offers the seed of the last run; the seed entered makes
  // the next run, and only that one, repeat a run made with it.
  platform::DialogResponse seed{296, {{1326, "12345"}}, {}, nullptr, platform::IDOK};
  ui().QueueDialog(seed);
  ASSERT_TRUE(Run(ID_RANDOM_SEED));
  AnswerCorrelation(C::kGaussian, 1, 1, 5.0f, 1.0f);
  ASSERT_TRUE(Run(ID_CORRELATED_NOISE));
  const std::vector<float> seeded = Row(7);
  AnswerCorrelation(C::kGaussian, 1, 1, 5.0f, 1.0f);
  ASSERT_TRUE(Run(ID_CORRELATED_NOISE));
  // This run must come between the two seeded ones: it shows that a seed is used up by one run and
  // has to be entered again.
  EXPECT_NE(Row(7), seeded) << "the run after the seeded one seeds from the clock again";
  ui().QueueDialog(seed);
  ASSERT_TRUE(Run(ID_RANDOM_SEED));
  AnswerCorrelation(C::kGaussian, 1, 1, 5.0f, 1.0f);
  ASSERT_TRUE(Run(ID_CORRELATED_NOISE));
  EXPECT_EQ(Row(7), seeded);
  EXPECT_NE(Row(7), first);
  // Traces are independent streams: no two traces alike.
  EXPECT_NE(Row(7), Row(8));
  // Cancel keeps the seed of the last run on offer.
  ui().QueueDialog(platform::DialogResponse{296, {{1326, "99"}}, {}, nullptr, platform::IDCANCEL});
  ASSERT_TRUE(Run(ID_RANDOM_SEED));
  // The cancelled 99 is not taken; 12345 made the last run.
  EXPECT_EQ(SyntheticSeedShown(), 12345u);
}

TEST_F(NoiseTest, OlderCorrelatedNoiseWritesItsSpectrumAndUnusableLengthsAreRefused) {
  AnswerCorrelation(C::kGaussian, 1, 1, 10.0f, 1.0f);
  ASSERT_TRUE(Run(ID_CORRELATED_NOISE_OLD));
  ASSERT_EQ(Count(), 24);
  std::ifstream file(platform::JoinPath(platform::CurrentFolder(), "correlation_function.txt"));
  std::string first;
  std::getline(file, first);
  // The function is written as lag and value, starting at 1 for lag 0. The comparison includes the
  // spaces at both ends.
  EXPECT_EQ(first, " 0 1.000000 ");
  // Starts at 1 because the first line has already been read.
  int lines = 1;
  for (std::string line; std::getline(file, line);) ++lines;
  EXPECT_EQ(lines, 512);
  const std::vector<double> power = AveragePower(24, 1024, 0.001f);
  // Bins 60 to 100 are about 59 to 98 Hz, and bins 1 to 8 lie below 8 Hz.
  EXPECT_LT(BandMean(power, 60, 100), 0.01 * BandMean(power, 1, 8)) << "high frequencies filtered out";

  // Taken after the successful run, so the final comparison covers both refused runs.
  const modellingtest::StoreState before = modellingtest::StoreState::Take();
  AnswerCorrelation(C::kGaussian, 1, 1, 0.0f, 1.0f);
  Run(ID_CORRELATED_NOISE);
  EXPECT_TRUE(MessageShown("Correlation length"));
  // Here the length is not zero; it is refused in combination with the growing function.
  AnswerCorrelation(C::kGrowing, 1, 1, 0.5f, 1.0f);
  Run(ID_CORRELATED_NOISE);
  EXPECT_TRUE(MessageShown("overflows"));
  EXPECT_TRUE(modellingtest::StoreState::Take() == before);
}

TEST_F(NoiseTest, GaussianRoutineAddsOrReplaces) {
  Load(2, 64, 1000.0f, [](int, int) { return 100.0f; });
  // Mode 0 adds to the samples and mode 1 overwrites them. The constant 100 tells them apart: the
  // mean stays near 100 after the first call and drops to about 0 after the second.
  CMarlock95Functions(view.get()).MakeGaussianNoise(0, 1.0f);
  const Moments added = MomentsOf(2, 64);
  // The mean of 128 unit deviates scatters by about 0.09, so 0.5 leaves ample room.
  EXPECT_NEAR(added.mean, 100.0, 0.5);
  EXPECT_GT(added.rms, 99.0);
  CMarlock95Functions(view.get()).MakeGaussianNoise(1, 1.0f);
  EXPECT_NEAR(MomentsOf(2, 64).mean, 0.0, 0.5);
}
