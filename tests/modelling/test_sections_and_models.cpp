// Zero-offset sections, layered models, and the deconvolution and hum
// models: events at the two-way straight-ray times of their reflectors and
// diffractors, spikes where the models put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "modelling/synthetics/layered/hum_dialog.h"
#include "modelling/synthetics/zero_offset/reflector_models.h"
#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "modelling/synthetics/zero_offset/zero_offset_dialogs.h"
#include "modelling_test_env.h"
#include "processing/spectral/spectral_toolbox.h"

using modellingtest::ModellingTest;

namespace {

// Peak sample of an event at t ms of a Ricker wavelet of frequency f.
int RickerPeak(double tMs, double dtMs, double f) {
  return static_cast<int>(std::floor(tMs / dtMs)) + static_cast<int>(std::lround(1000.0 / f / dtMs));
}

class LargeStoreTest : public ModellingTest {
 protected:
  std::pair<int, int> Capacity() const override { return {512, 8192}; }
  void ExpectPeak(int trace, int expected, float value, float tolerance, int window = 30) {
    const int peak = value < 0 ? ArgMin(trace, expected - window, expected + window) : ArgMax(trace, expected - window,
                                                                                               expected + window);
    EXPECT_NEAR(peak, expected, 1) << "trace " << trace;
    EXPECT_NEAR(S(trace, peak), value, tolerance) << "trace " << trace;
  }
  int ArgMax(int i, int from, int to) const {
    int best = from;
    for (int j = from; j < to; ++j)
      if (S(i, j) > S(i, best)) best = j;
    return best;
  }
};

// The nearest point of the segment (x0, z0)-(x1, z1) to the surface point x
// (clamped to the ends; open: no upper end), twice its distance.
double TwoWayToSegment(double x, double x0, double z0, double x1, double z1, bool open) {
  const double ux = x1 - x0, uz = z1 - z0;
  double t = ((x - x0) * ux - z0 * uz) / (ux * ux + uz * uz);
  t = open ? std::max(t, 0.0) : std::clamp(t, 0.0, 1.0);
  return 2.0 * std::hypot(x - (x0 + t * ux), z0 + t * uz);
}

}  // namespace

TEST_F(ModellingTest, ZeroOffsetDiffractorsArriveAtTheirTwoWayTimes) {
  using Z = CDlg0OffsetDiffraction;
  constexpr double dt = 0.1, f = 100.0, v = 3.0;
  Answer(Z::IDD, {{Z::IDC_TRACES, 60}, {Z::IDC_INTERVAL, 2.0f}, {Z::IDC_DISTANCE1, 40.0f}, {Z::IDC_DEPTH1, 20.0f},
                  {Z::IDC_DISTANCE2, 80.0f}, {Z::IDC_DEPTH2, 60.0f}});
  ASSERT_TRUE(Run(ID_ZERO_OFFSET_DIFFRACTORS));
  ASSERT_EQ(Count(), 60);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 3.0f);
  int separate = 0;
  for (int i = 0; i < 60; ++i) {
    const double x = 2.0 * (i + 1);
    EXPECT_EQ(H(i).i_source, 0);
    EXPECT_EQ(H(i).i_receiver, 200 * (i + 1));
    const double d1 = 2.0 * std::hypot(20.0, x - 40.0), d2 = 2.0 * std::hypot(60.0, x - 80.0);
    const int p1 = RickerPeak(d1 / v, dt, f), p2 = RickerPeak(d2 / v, dt, f);
    if (std::abs(p1 - p2) < 150) continue;  // the wavelets overlap
    ++separate;
    EXPECT_NEAR(ArgMin(i, p1 - 20, p1 + 20), p1, 1) << i;
    EXPECT_NEAR(ArgMin(i, p2 - 20, p2 + 20), p2, 1) << i;
    EXPECT_NEAR(S(i, ArgMin(i, p1 - 20, p1 + 20)), -1.0 / d1, 1e-3 / d1) << i;
    EXPECT_NEAR(S(i, ArgMin(i, p2 - 20, p2 + 20)), -1.0 / d2, 1e-3 / d2) << i;
  }
  EXPECT_GT(separate, 20);
}

// An event whose two-way time is a whole number of samples starts on that
// sample: 15 m under the trace at 3 km/s is 10 ms, sample 100 at 0.1 ms;
// the 500 Hz wavelet's trough comes 20 samples later.
TEST_F(ModellingTest, ZeroOffsetEventsStartOnTheirSample) {
  using Z = CDlg0OffsetDiffraction;
  Answer(Z::IDD, {{Z::IDC_TRACES, 30}, {Z::IDC_DATA_LENGTH, 400}, {Z::IDC_FREQUENCY, 500.0f}, {Z::IDC_INTERVAL, 1.0f},
                  {Z::IDC_DISTANCE1, 15.0f}, {Z::IDC_DEPTH1, 15.0f}, {Z::IDC_DISTANCE2, 15.0f}, {Z::IDC_DEPTH2, 24.0f}});
  ASSERT_TRUE(Run(ID_ZERO_OFFSET_DIFFRACTORS));
  EXPECT_EQ(ArgMin(14, 100, 140), 120);
  EXPECT_EQ(ArgMin(14, 150, 190), 180);  // 24 m: 16 ms
}

// Far down the record a fraction of a sample still counts: 1199.993 m under
// the trace at 3 km/s is 7999.95 samples of 0.1 ms, so the event starts on
// sample 7999 and the 500 Hz wavelet's trough lies 20 samples later.
TEST_F(LargeStoreTest, LateZeroOffsetEventsStartOnTheSampleTheirTimeFallsIn) {
  using Z = CDlg0OffsetDiffraction;
  Answer(Z::IDD, {{Z::IDC_TRACES, 3}, {Z::IDC_DATA_LENGTH, 8192}, {Z::IDC_FREQUENCY, 500.0f}, {Z::IDC_INTERVAL, 1.0f},
                  {Z::IDC_DISTANCE1, 2.0f}, {Z::IDC_DEPTH1, 1199.993f}, {Z::IDC_DISTANCE2, 2.0f},
                  {Z::IDC_DEPTH2, 5000.0f}});
  ASSERT_TRUE(Run(ID_ZERO_OFFSET_DIFFRACTORS));
  EXPECT_EQ(ArgMin(1, 7980, 8060), 8019);
}

TEST_F(LargeStoreTest, DippingReflectorSectionAndItsMigratedImage) {
  constexpr double dt = 0.1, v = 4.0, f = 200.0;
  view->MIGRATION_VELOCITY = 3.0f;
  ASSERT_TRUE(Run(ID_ZERO_OFFSET_DIPPING));
  ASSERT_EQ(Count(), 301);
  EXPECT_EQ(parameter.i_max_samples, 1024);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 4.0f);
  // x = 300 lies over the flat segment 40 m deep.
  ExpectPeak(299, RickerPeak(80.0 / v, dt, f), -1.0f / 80.0f, 1e-6f);
  // x = 75: the nearest points of segments 1 and 2 are their ends: two events.
  const double d1 = TwoWayToSegment(75.0, 0.0, 40.0, 75.0, 190.0, false);
  const double d2 = TwoWayToSegment(75.0, 75.0, 95.0, 150.0, 170.0, false);
  EXPECT_NEAR(d1, 170.0, 1e-9);
  EXPECT_NEAR(d2, 190.0, 1e-9);
  ExpectPeak(74, RickerPeak(d1 / v, dt, f), static_cast<float>(-1.0 / d1), 3e-3f / 170.0f);
  ExpectPeak(74, RickerPeak(d2 / v, dt, f), static_cast<float>(-1.0 / d2), 3e-3f / 190.0f);
  for (int segment = 1; segment <= 4; ++segment)
    EXPECT_NEAR(DippingSegmentTwoWayPath(segment, 120.0),
                segment == 1   ? TwoWayToSegment(120.0, 0, 40, 75, 190, false)
                : segment == 2 ? TwoWayToSegment(120.0, 75, 95, 150, 170, false)
                : segment == 3 ? TwoWayToSegment(120.0, 150, 115, 225, 152.5, false)
                               : TwoWayToSegment(120.0, 225, 40, 226, 40, true),
                1e-9)
        << segment;

  ASSERT_TRUE(Run(ID_ZERO_OFFSET_DESIRED_MIGRATION));
  // x = 100 lies over segment 2 (depth 20 + x), one event at the vertical path.
  ExpectPeak(99, RickerPeak(240.0 / v, dt, f), -1.0f / 240.0f, 1e-6f);
  ExpectPeak(9, RickerPeak(2.0 * (40.0 + 20.0) / v, dt, f), -1.0f / 120.0f, 1e-6f);
}

TEST_F(LargeStoreTest, ComplexStructureHasAnEventAtEveryStationaryDistance) {
  EXPECT_DOUBLE_EQ(CurvedReflectorProfile(0), 45.0);
  EXPECT_DOUBLE_EQ(CurvedReflectorProfile(30), 40.0);
  EXPECT_DOUBLE_EQ(CurvedReflectorProfile(115), 69.3);
  EXPECT_DOUBLE_EQ(CurvedReflectorProfile(223), 19.0);
  EXPECT_DOUBLE_EQ(CurvedReflectorProfile(80), 54.5);
  EXPECT_DOUBLE_EQ(CurvedReflectorProfile(300), 56.5);
  ASSERT_TRUE(Run(ID_ZERO_OFFSET_COMPLEX));
  ASSERT_EQ(Count(), 301);
  for (int i : {29, 114, 180, 260}) {
    const double x = i + 1;
    double r[10];
    const int count = CurvedReflectorStationaryDistances(x, r, 10);
    ASSERT_GE(count, 1) << i;
    auto distance = [&](int k) { return std::hypot(2.0 * CurvedReflectorProfile(k), x - k); };
    for (int s = 0; s < count; ++s) {
      // Each distance is a local extremum of the distance along the reflector.
      int k = 1;
      while (k < 300 && std::fabs(distance(k) - r[s]) > 1e-12) ++k;
      ASSERT_LT(k, 300) << i;
      const double before = distance(k - 1) - r[s], after = distance(k + 1) - r[s];
      EXPECT_GE(before * after, 0.0) << "trace " << i << " point " << k;
    }
  }
  // Above the flat part (x = 30) the earliest event is the normal incidence
  // at 80 m depth, added with the wavelet's own sign.
  ExpectPeak(29, RickerPeak(160.0 / 4.0, 0.1, 500.0), 1.0f / 160.0f, 1e-6f, 10);
}

TEST_F(ModellingTest, ImpulseSectionHasOneWaveletOnTheHundredAndFirstTrace) {
  Answer(CDlgImpulse::IDD, {{CDlgImpulse::IDC_TRACES, 50}});
  ASSERT_TRUE(Run(ID_ZERO_OFFSET_IMPULSE));
  ASSERT_EQ(Count(), 50);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Row(i), std::vector<float>(1024, 0.0f)) << i;
  Answer(CDlgImpulse::IDD, {{CDlgImpulse::IDC_TRACES, 120}, {CDlgImpulse::IDC_INTERVAL, 7.0f}});
  ASSERT_TRUE(Run(ID_ZERO_OFFSET_IMPULSE));
  for (int i = 0; i < 120; ++i) {
    if (i == 100) continue;
    ASSERT_EQ(Row(i), std::vector<float>(1024, 0.0f)) << i;
  }
  // sample j = -w[j - 199] for j > 200: the Ricker's centre (w[101]) at sample 300.
  EXPECT_EQ(ArgMin(100, 0, 1024), 300);
  EXPECT_FLOAT_EQ(S(100, 300), -1.0f);
  EXPECT_EQ(S(100, 200), 0.0f);
  EXPECT_EQ(H(119).i_receiver, 12000) << "the interval field has no effect: 1 m spacing";
}

TEST_F(ModellingTest, BackgroundNoiseModelIsThePulseWithThreeSinusoidsAndRepeatsWithItsSeed) {
  ASSERT_TRUE(Run(ID_NOISE_MODEL_BACKGROUND));
  ASSERT_EQ(Count(), 24);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.2f);
  const std::vector<float> first = Row(5);
  double sum = 0.0;
  for (int j = 0; j < 400; ++j) sum += std::fabs(first[j]);
  EXPECT_GT(sum, 0.0) << "the sinusoids run over the whole trace";
  for (int j = 0; j < 1024; ++j) ASSERT_LE(std::fabs(first[j]), 40.0f);
  ASSERT_TRUE(Run(ID_NOISE_MODEL_BACKGROUND));
  EXPECT_NE(Row(5), first) << "a run without a seed set seeds from the clock";
  SetSeed(kDefaultSyntheticSeed);
  ASSERT_TRUE(Run(ID_NOISE_MODEL_BACKGROUND));
  EXPECT_EQ(Row(5), first) << "the same seed makes the same record";
  SetSeed(77);
  ASSERT_TRUE(Run(ID_NOISE_MODEL_BACKGROUND));
  EXPECT_NE(Row(5), first);
}

TEST_F(LargeStoreTest, ThinLayerAndGhostModelsPutTheirSpikes) {
  ASSERT_TRUE(Run(ID_THIN_LAYER_MODEL));
  ASSERT_EQ(Count(), 501);
  ASSERT_EQ(parameter.i_max_samples, 8192);
  EXPECT_EQ(Row(0), std::vector<float>(8192, 0.0f)) << "the ten spikes of a set cancel on trace 0";
  const double start[3] = {50.0, 200.0, 500.0};
  // Times that are whole numbers of samples fall on their sample.
  const double spread[3] = {0.02, 0.04, 0.08};
  for (int i : {100, 250}) {
    std::map<int, float> expected;
    for (int set = 0; set < 3; ++set)
      for (int layer = 0; layer < 10; ++layer) {
        const int j = static_cast<int>(std::floor((start[set] + spread[set] * i * layer) / 0.125 + 1e-9));
        if (j < 8192) expected[j] += layer % 2 == 0 ? 5.0f : -5.0f;
      }
    for (int j = 0; j < 8192; ++j) {
      const auto it = expected.find(j);
      ASSERT_FLOAT_EQ(S(i, j), it == expected.end() ? 0.0f : it->second) << "trace " << i << " sample " << j;
    }
  }
  ASSERT_TRUE(Run(ID_DEGHOST_MODEL));
  EXPECT_EQ(Row(0), std::vector<float>(8192, 0.0f));
  EXPECT_FLOAT_EQ(S(40, 400), 5.0f);
  EXPECT_FLOAT_EQ(S(40, 408), -5.0f);
  EXPECT_EQ(H(40).i_receiver, 4100);
}

TEST_F(ModellingTest, DeconvolutionModelHasTheWaveletAndGrowingReflectivity) {
  Answer(CDlgWavelet::IDD, {{CDlgWavelet::IDC_FREQUENCY, 300.0f}}, {{CDlgWavelet::IDC_FIRST_TYPE + 4, 1}});
  ASSERT_TRUE(Run(ID_DECONVOLUTION_MODEL));
  ASSERT_EQ(Count(), 24);
  EXPECT_EQ(g_iWavelet, 4);
  EXPECT_FLOAT_EQ(g_fWaveletFrequency, 300.0f);
  std::vector<float> w(1026);
  GenerateWavelet(4, 0, 1025, w.data(), 300.0f, 0, 1, 0, 0.0001f);
  const float peak = *std::max_element(w.begin(), w.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  for (int j = 0; j < 1024; ++j) ASSERT_NEAR(S(0, j), j >= 10 ? -w[j - 9] : 0.0f, 1e-5f * std::fabs(peak)) << j;
  EXPECT_EQ(parameter.pi_selected[0], 1);
  EXPECT_EQ(parameter.pi_selected[1], 0);
  std::set<int> previous;
  for (int i = 1; i < 24; ++i) {
    std::set<int> positions;
    for (int j = 0; j < 1024; ++j)
      if (S(i, j) != 0.0f) {
        positions.insert(j);
        EXPECT_GE(S(i, j), 0.5f);
        EXPECT_LT(S(i, j), 1.5f);
        EXPECT_GE(j, 102);
        EXPECT_LT(j, 102 + 820);
      }
    EXPECT_LE(static_cast<int>(positions.size()), i);
    EXPECT_TRUE(std::includes(positions.begin(), positions.end(), previous.begin(), previous.end())) << i;
    previous = positions;
  }
  EXPECT_GE(static_cast<int>(previous.size()), 20);
}

TEST_F(ModellingTest, HumModelCarriesTheHarmonicsOfTheLineFrequency) {
  Answer(CDlgCreateHum::IDD, {{CDlgCreateHum::IDC_AMPLITUDE, 50.0f}, {CDlgCreateHum::IDC_HARMONICS, 3}},
         {{CDlgCreateHum::IDC_FIRST_FREQUENCY + 1, 1}});
  ASSERT_TRUE(Run(ID_NOISE_MODEL_HUM));
  ASSERT_EQ(Count(), 24);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.2f);
  // Beyond the pulse (from sample 700) only the hum is left: the spectrum
  // of the sum of the 24 traces' spectra peaks at 60, 120 and 180 Hz.
  std::vector<double> total(512, 0.0);
  int nfft = 0;
  float df = 0.0f;
  for (int i = 0; i < 24; ++i) {
    std::vector<float> amplitude(512);
    df = AmplitudeSpectrum(amplitude.data(), 512, g_TraceStore.ppData[i] + 700, 324, 0.0002f, &nfft);
    for (int k = 0; k < 512; ++k) total[k] += amplitude[k];
  }
  auto bandPeak = [&](double from, double to) {
    double peak = 0.0;
    for (int k = 0; k < nfft / 2; ++k)
      if (k * df >= from && k * df <= to) peak = std::max(peak, total[k]);
    return peak;
  };
  const double noise = bandPeak(260.0, 2000.0);
  for (double h : {60.0, 120.0, 180.0}) EXPECT_GT(bandPeak(h - 5.0, h + 5.0), 5.0 * noise) << h;
  // The amplitude is remembered, the harmonics start at 1 again.
  CDlgCreateHum preset;
  ui().QueueDialog(platform::DialogResponse{CDlgCreateHum::IDD, {}, {}, [&](platform::CDialog& d) {
                                              auto& hum = static_cast<CDlgCreateHum&>(d);
                                              hum.UpdateData(true);
                                              preset.m_fAmplitude = hum.m_fAmplitude;
                                              preset.m_nHarmonics = hum.m_nHarmonics;
                                            },
                                            platform::IDCANCEL});
  Run(ID_NOISE_MODEL_HUM);
  EXPECT_FLOAT_EQ(preset.m_fAmplitude, 50.0f);
  EXPECT_EQ(preset.m_nHarmonics, 1);
}
