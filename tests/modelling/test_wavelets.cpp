// The wavelet generator against its closed forms (numpy references made by
// oracle/make_references.py) and the edge cases of its contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "processing/wavelets/wavelet.h"
#include "modelling_test_env.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/wavelets/wavelet.h"
#include "wavelet_references.inc"

namespace refs = wavelet_references;
using modellingtest::ModellingTest;

namespace {

// The reference must hold kSamples + 1 values, because it is compared from index 0 up to and
// including kSamples.
struct WaveletCase {
  int type;
  const float* reference;
};

// The largest absolute value, used to scale the tolerances to the size of each wavelet. An empty
// vector gives 0, and a NaN is passed over because its comparison is false.
float PeakOf(const std::vector<float>& v) {
  float peak = 0.0f;
  for (float x : v) peak = std::max(peak, std::fabs(x));
  return peak;
}

}  // namespace

TEST(WaveletGenerator, LobeTypesMatchTheirFormulas) {
  const WaveletCase cases[] = {{0, refs::kType0}, {1, refs::kType1}, {2, refs::kType2}, {3, refs::kType3},
                               {4, refs::kType4}, {5, refs::kType5}, {6, refs::kType6}};
  for (const WaveletCase& c : cases) {
    // These types fill out[1] to out[n], so the buffer needs n + 1 places. The fill value 99 shows
    // that out[0] is set to zero as well and not just left alone.
    std::vector<float> out(refs::kSamples + 1, 99.0f);
    GenerateWavelet(c.type, 0, refs::kSamples, out.data(), refs::kFrequency, refs::kPhase, refs::kGamma, 0.0f,
                    refs::kDt);
    const std::vector<float> expected(c.reference, c.reference + refs::kSamples + 1);
    // The floor of 1e-30 keeps the tolerance above zero even if a reference were zero throughout.
    const float tolerance = 2e-6f * std::max(PeakOf(expected), 1e-30f);
    EXPECT_EQ(out[0], 0.0f) << "type " << c.type;
    for (int k = 0; k <= refs::kSamples; ++k)
      ASSERT_NEAR(out[k], expected[k], tolerance) << "type " << c.type << " sample " << k;
  }
}

TEST(WaveletGenerator, WindowedAndSineWaveletsMatchTheirFormulas) {
  std::vector<float> windowed(refs::kWindowedSamples);
  // Unlike the lobe types, this one counts its samples from 0, so a buffer of exactly n places is
  // enough.
  GenerateWavelet(kWaveletWindowed, 0, refs::kWindowedSamples, windowed.data(), refs::kWindowedFrequency, 0, 1, 0,
                  refs::kDt);
  const std::vector<float> expected(refs::kType9, refs::kType9 + refs::kWindowedSamples);
  const float peak = PeakOf(expected);
  // Guards the comparison below: with a flat reference the tolerance would shrink to nothing and
  // the match would say little.
  ASSERT_GT(peak, 1.0f);
  for (int k = 0; k < refs::kWindowedSamples; ++k) ASSERT_NEAR(windowed[k], expected[k], 1e-5f * peak) << k;
  // The series starts at sample 20; four smoothing passes reach 4 samples back.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(windowed[k], 0.0f) << k;
  // The series ends by a quarter of the length. Each of the four smoothing passes can carry it one
  // sample further, hence the 4 added here.
  for (int k = refs::kWindowedSamples / 4 + 4; k < refs::kWindowedSamples; ++k) EXPECT_EQ(windowed[k], 0.0f) << k;

  std::vector<float> sine(refs::kSamples);
  GenerateWavelet(kWaveletSine, 0, refs::kSamples, sine.data(), refs::kFrequency, 0, 1, 0, refs::kDt);
  for (int k = 0; k < refs::kSamples; ++k) ASSERT_NEAR(sine[k], refs::kType10[k], 1e-6f) << k;
}

// The Ricker wavelet of frequency f: its peak lies at the centre, it crosses
// zero 1 / (pi f sqrt 2) either side of it, and its amplitude spectrum
// peaks at f.
TEST(WaveletGenerator, RickerHasItsPeakFrequencyAndZeroCrossings) {
  // With these values the shift 1 / f is 0.025 s, or 250 samples, so the main lobe is finely
  // sampled and the centre falls exactly on a sample.
  constexpr float f = 40.0f, dt = 0.0001f;
  constexpr int n = 4096;
  std::vector<float> w(n + 1);
  const float shift = GenerateWavelet(kWaveletRicker, 0, n, w.data(), f, 0, 1, 0, dt);
  EXPECT_FLOAT_EQ(shift, 1.0f / f);
  // Sample k (one-based) lies at t = -shift + (k - 1) dt: the centre at k = 251.
  const int centre = 1 + static_cast<int>(std::lround(shift / dt));
  EXPECT_EQ(std::max_element(w.begin(), w.end()) - w.begin(), centre);
  EXPECT_FLOAT_EQ(w[centre], 1.0f);
  // At 40 Hz this is about 0.005627 s, or 56.27 samples, so the sign changes between the 56th and
  // the 57th sample on either side of the centre.
  const double crossing = 1.0 / (std::numbers::pi * f * std::sqrt(2.0));
  for (int side : {-1, 1}) {
    // The walk stops at the first sample that is not positive. The sample before it, at k - side,
    // is still positive, so the divisor in the interpolation below cannot be zero.
    int k = centre;
    while (w[k] > 0.0f) k += side;
    // Linear interpolation between the samples around the sign change.
    const double t0 = (k - side - centre) * static_cast<double>(dt), t1 = (k - centre) * static_cast<double>(dt);
    const double t = t0 + (t1 - t0) * w[k - side] / (w[k - side] - w[k]);
    EXPECT_NEAR(std::fabs(t), crossing, 1e-6) << "side " << side;
  }
  // Samples later than t = 2 shift are zero.
  for (int k = 1 + 3 * static_cast<int>(std::lround(shift / dt)) + 1; k <= n; ++k) ASSERT_EQ(w[k], 0.0f) << k;

  // The spectrum is taken from w.data() + 1, because slot 0 is not a sample of this one-based
  // wavelet.
  std::vector<float> amplitude(n);
  int nfft = 0;
  const float df = AmplitudeSpectrum(amplitude.data(), n, w.data() + 1, n, dt, &nfft);
  // The spectrum of a real series is mirrored about nfft / 2, so the search stays in the lower
  // half, where a bin number times df is the true frequency.
  const int peakBin = static_cast<int>(std::max_element(amplitude.begin(), amplitude.begin() + nfft / 2) -
                                       amplitude.begin());
  // The maximum can only fall on a bin, so the peak frequency is known no better than one bin
  // width.
  EXPECT_NEAR(peakBin * df, f, df);
}

TEST(WaveletGenerator, DefaultShiftsAndKeptShifts) {
  std::vector<float> out(65);
  // With the second argument 0 the shift passed in, here 9, is replaced by a default and returned.
  // For types 0 and 1 it grows with the seventh argument: 0.375 * 2 / 50 = 0.015 s.
  EXPECT_FLOAT_EQ(GenerateWavelet(0, 0, 64, out.data(), 50.0f, 0, 2.0f, 9.0f, 0.001f), 0.375f * 2.0f / 50.0f);
  EXPECT_FLOAT_EQ(GenerateWavelet(1, 0, 64, out.data(), 50.0f, 0, 2.0f, 9.0f, 0.001f), 0.375f * 2.0f / 50.0f);
  EXPECT_FLOAT_EQ(GenerateWavelet(2, 0, 64, out.data(), 50.0f, 0, 1.0f, 9.0f, 0.001f), 1.0f / 50.0f);
  EXPECT_FLOAT_EQ(GenerateWavelet(5, 0, 64, out.data(), 50.0f, 0, 1.0f, 9.0f, 0.001f), 1.0f / 50.0f);
  EXPECT_FLOAT_EQ(GenerateWavelet(6, 0, 64, out.data(), 50.0f, 0, 1.0f, 9.0f, 0.001f), 1.5f / 50.0f);
  // These types have no default shift and hand back the 9 they were given, even with the second
  // argument 0.
  for (int type : {3, 4, 7, 8, 10})
    EXPECT_FLOAT_EQ(GenerateWavelet(type, 0, 64, out.data(), 50.0f, 0, 1.0f, 9.0f, 0.001f), 9.0f) << type;
  // A kept shift moves the Ricker wavelet: its centre at t = 0 falls on k = 1 + shift / dt.
  EXPECT_FLOAT_EQ(GenerateWavelet(5, 1, 64, out.data(), 50.0f, 0, 1.0f, 0.01f, 0.001f), 0.01f);
  // With a shift of 0.01 s and a step of 0.001 s the centre falls on k = 1 + 10 = 11. The default
  // of 1 / 50 s would have put it on 21.
  EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), 11);
}

TEST(WaveletGenerator, StoredDeltaAndEmptyCases) {
  // At 150 Hz the stored wavelet is given sample for sample.
  std::vector<float> table(kStoredWaveletLength);
  GenerateWavelet(kWaveletStored, 0, kStoredWaveletLength, table.data(), 150.0f, 0, 1, 0, 0.001f);
  const float head[10] = {-0.0677f, -0.0518f, -0.0279f, 0.0040f, 0.0478f, 0.1234f, 0.2428f, 0.4339f, 0.7246f, 1.1505f};
  for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(table[k], head[k]) << k;
  EXPECT_EQ(std::min_element(table.begin(), table.end()) - table.begin(), 43);
  EXPECT_FLOAT_EQ(table[43], -53.660866f);
  EXPECT_EQ(std::max_element(table.begin(), table.end()) - table.begin(), 76);
  EXPECT_FLOAT_EQ(table[76], 44.32127f);
  // The stored samples end at index 728, and the rest of the table is zero padding.
  for (int k = 0; k < 729; ++k) ASSERT_NE(table[k], 0.0f) << k;
  for (int k = 729; k < kStoredWaveletLength; ++k) ASSERT_EQ(table[k], 0.0f) << k;

  // Longer than the table and filled with 7, so the zeros expected past its end must have been
  // written by the call.
  std::vector<float> replay(1100, 7.0f);
  GenerateWavelet(kWaveletStored, 0, 1100, replay.data(), 150.0f, 0, 1, 0, 0.001f);
  for (int k = 0; k < kStoredWaveletLength; ++k) ASSERT_EQ(replay[k], table[k]) << k;
  for (int k = kStoredWaveletLength; k < 1100; ++k) ASSERT_EQ(replay[k], 0.0f) << k;
  // Twice the 150 Hz of the table means reading it in steps of two: sample 100 comes from
  // table[200]. The wavelet then lasts half as long.
  GenerateWavelet(kWaveletStored, 0, 600, replay.data(), 300.0f, 0, 1, 0, 0.001f);
  for (int k = 0; k < 512; ++k) ASSERT_EQ(replay[k], table[2 * k]) << k;
  for (int k = 512; k < 600; ++k) ASSERT_EQ(replay[k], 0.0f) << "index 2k reaches 1024";

  std::vector<float> delta(8, 5.0f);
  GenerateWavelet(kWaveletDelta, 0, 8, delta.data(), 1.0f, 0, 1, 0, 0.001f);
  EXPECT_EQ(delta, (std::vector<float>{1, 1, 0, 0, 0, 0, 0, 0}));
  // Even with n = 0 this type needs a buffer of two places, so a caller may not size the buffer by
  // n alone.
  std::vector<float> two(2, 5.0f);
  GenerateWavelet(kWaveletDelta, 0, 0, two.data(), 1.0f, 0, 1, 0, 0.001f);
  EXPECT_EQ(two, (std::vector<float>{1, 1})) << "type 8 always writes out[0] and out[1]";

  // n < 1 writes nothing; type 9 below 44 samples and at or below 5 Hz is zero.
  std::vector<float> untouched(4, 3.0f);
  // The one-based types normally clear out[0], but with n = 0 they leave even that slot as it was.
  for (int type : {0, 5, 7, 10}) GenerateWavelet(type, 0, 0, untouched.data(), 50.0f, 0, 1, 0, 0.001f);
  EXPECT_EQ(untouched, (std::vector<float>(4, 3.0f)));
  // The frequency is well above 5 Hz here, so the length of 43 alone makes the result zero.
  std::vector<float> windowed(43, 3.0f);
  GenerateWavelet(kWaveletWindowed, 0, 43, windowed.data(), 200.0f, 0, 1, 0, 0.0005f);
  EXPECT_EQ(windowed, std::vector<float>(43, 0.0f));
  // Here the length is ample, and the frequency of exactly 5 Hz alone makes the result zero.
  std::vector<float> low(300, 3.0f);
  GenerateWavelet(kWaveletWindowed, 0, 300, low.data(), 5.0f, 0, 1, 0, 0.0005f);
  EXPECT_EQ(low, std::vector<float>(300, 0.0f));
  // The buffer holds just n samples, while the series would normally start at sample 20, far
  // outside it.
  std::vector<float> shortWindow(6, 3.0f);
  GenerateWavelet(kWaveletWindowed, 0, 6, shortWindow.data(), 200.0f, 0, 1, 0, 0.0005f);
  EXPECT_EQ(shortWindow, std::vector<float>(6, 0.0f)) << "no sample past n is written";
}

TEST(WaveletGenerator, UnusableFrequenciesAndSelectorsGiveZeroWavelets) {
  // The default shifts divide by the frequency, so an unusable one must leave the given shift of
  // 0.5 in place. NaN is tried because a plain test for f <= 0 is false for it and would let it
  // through.
  for (int type = 0; type <= 6; ++type)
    for (float f : {0.0f, -10.0f, NAN}) {
      std::vector<float> out(33, 3.0f);
      EXPECT_FLOAT_EQ(GenerateWavelet(type, 0, 32, out.data(), f, 0, 1, 0.5f, 0.001f), 0.5f);
      for (int k = 0; k < 32; ++k) ASSERT_EQ(out[k], 0.0f) << "type " << type << " f " << f;
    }
  // The message goes to standard output, so the capture must begin before the call. The text is
  // compared letter by letter, its spelling included.
  testing::internal::CaptureStdout();
  std::vector<float> out(8, 3.0f);
  GenerateWavelet(11, 0, 8, out.data(), 50.0f, 0, 1, 0, 0.001f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: wavlet: ichoix = 11 is not implemented.\n");
  EXPECT_EQ(out, std::vector<float>(8, 0.0f));
}

TEST(WaveletGenerator, SmoothingAndSourceSpectra) {
  // The weights are 1/4, 1/2, 1/4: index 1 gives (4 + 0 + 8) / 4 = 3, and the two ends stay as
  // they are. Neighbours must be read before they are overwritten, since index 2 would otherwise
  // give (3 + 16 + 0) / 4 = 4.75 and not 4.
  std::vector<float> v = {4, 0, 8, 0, 4};
  SmoothThreePoint(v.data(), 5);
  EXPECT_EQ(v, (std::vector<float>{4, 3, 4, 3, 4}));

  std::vector<float> spectrum(refs::kSpectrumSamples, 9.0f);
  MakeSourceSpectrum(kWaveletRicker, 0, refs::kSpectrumSamples, spectrum.data(), refs::kSpectrumPeak, 0, 1, 0,
                     refs::kSpectrumStep);
  for (int i = 0; i < refs::kSpectrumSamples; ++i)
    ASSERT_NEAR(spectrum[i], refs::kRickerSpectrum[i], 1e-6f * 0.02f) << i;
  // This type ignores the frequency, so 0 is accepted. It fills the first n / 2 values with a
  // decay, e.g. exp(-0.2) = 0.819 at i = 1, and clears the rest.
  MakeSourceSpectrum(kWaveletDelta, 0, 8, spectrum.data(), 0, 0, 1, 0, 10.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(spectrum[i], std::exp(-0.019999999552965164 * 10.0 * i)) << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(spectrum[i], 0.0f);
  std::vector<float> other(8, 9.0f);
  // No spectrum is made for this type, and the output is left untouched, not cleared, so a caller
  // keeps whatever the buffer held.
  MakeSourceSpectrum(kWaveletGabor, 0, 8, other.data(), 50.0f, 0, 1, 0, 10.0f);
  EXPECT_EQ(other, std::vector<float>(8, 9.0f));
}

TEST_F(ModellingTest, SelectAWaveletStoresTheTypeAndFrequencyOnOkOnly) {
  Answer(CDlgWavelet::IDD, {{CDlgWavelet::IDC_FREQUENCY, 35.0f}}, {{CDlgWavelet::IDC_FIRST_TYPE + 6, 1}});
  ASSERT_TRUE(Run(ID_SELECT_WAVELET));
  EXPECT_EQ(g_iWavelet, 6);
  EXPECT_FLOAT_EQ(g_fWaveletFrequency, 35.0f);
  // The dialog is closed with button 2, Cancel, after entering values that differ from the stored
  // ones, so a stray transfer would show.
  Answer(CDlgWavelet::IDD, {{CDlgWavelet::IDC_FREQUENCY, 99.0f}}, {{CDlgWavelet::IDC_FIRST_TYPE + 2, 1}}, 2);
  Run(ID_SELECT_WAVELET);
  EXPECT_EQ(g_iWavelet, 6);
  EXPECT_FLOAT_EQ(g_fWaveletFrequency, 35.0f);
  // A frequency that is not positive is refused inside the dialog.
  Answer(CDlgWavelet::IDD, {{CDlgWavelet::IDC_FREQUENCY, 0.0f}});
  Run(ID_SELECT_WAVELET);
  EXPECT_FLOAT_EQ(g_fWaveletFrequency, 35.0f);
  EXPECT_FALSE(ui().dialogErrors.empty());
}

TEST_F(ModellingTest, TheViewStartsWithARickerOfTwentyHertz) {
  EXPECT_FLOAT_EQ(g_fWaveletFrequency, 20.0f);
  EXPECT_EQ(g_sourceWaveletType, kWaveletRicker);
  // The source wavelet has globals of its own, apart from the pair that the selection dialog
  // writes, and its frequency starts at zero.
  EXPECT_FLOAT_EQ(g_sourceWaveletFrequency, 0.0f);
}
