// The generators in the time, frequency and F-K domains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "modelling/synthetics/domains/domain_dialogs.h"
#include "modelling_test_env.h"
#include "processing/processing_command_ids.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "support/complex_2d.h"

using modellingtest::ModellingTest;
using modellingtest::StoreState;

namespace {

using T = CDlgTimeDomain;
using Fd = CDlgFreqDomain;

class DomainGeneratorTest : public ModellingTest {
 protected:
  void AnswerTime(int waveform, float velocity, std::map<int, float> more = {}) {
    std::map<int, float> texts = {{T::IDC_SAMPLING_TIME, 1.0f}, {T::IDC_DATA_LENGTH, 512}, {T::IDC_TRACES, 5},
                                  {T::IDC_FREQUENCY, 10.0f},    {T::IDC_VELOCITY, velocity}, {T::IDC_INTERVAL, 5.0f}};
    for (const auto& [id, v] : more) texts[id] = v;
    Answer(T::IDD, texts, {{T::IDC_FIRST_WAVEFORM + waveform, 1}});
  }
  void AnswerFrequency(int waveform, std::map<int, float> more = {}) {
    std::map<int, float> texts = {{Fd::IDC_SAMPLING_TIME, 0.1f}, {Fd::IDC_DATA_LENGTH, 1024}, {Fd::IDC_TRACES, 4},
                                  {Fd::IDC_FREQUENCY, 100.0f},   {Fd::IDC_VELOCITY, 0.5f}};
    for (const auto& [id, v] : more) texts[id] = v;
    Answer(Fd::IDD, texts, {{Fd::IDC_FIRST_WAVEFORM + waveform, 1}});
  }
  float Im(int i, int k) const { return g_TraceStore.ppDataStack[i][k]; }
};

double Ricker(double fr, double f) {
  return (2.0 / std::sqrt(3.1415926535)) * (fr * fr / (f * f * f)) * std::exp(-fr * fr / (f * f));
}

}  // namespace

TEST_F(DomainGeneratorTest, SineWavesStartWithPhaseZeroAtTheirOnsets) {
  AnswerTime(T::kSinWaves, 0.5f);
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  ASSERT_EQ(Count(), 5);
  EXPECT_FLOAT_EQ(g_fWaveletFrequency, 10.0f);
  for (int i = 0; i < 5; ++i) {
    const int onset = 10 * i;  // i x 5 m / 0.5 km/s / 1 ms
    const float scale = 1.0f / (i + 1);
    EXPECT_NEAR(S(i, onset), 0.0f, 1e-6f) << i;
    EXPECT_NEAR(S(i, onset + 25), scale, 1e-5f) << "a quarter period later";
    if (onset >= 25) { EXPECT_NEAR(S(i, onset - 25), -scale, 1e-5f) << "continued backwards"; }
    EXPECT_EQ(H(i).i_receiver, 500 * i);
    EXPECT_EQ(H(i).i_source, 0);
  }
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 25.0f);
  // A negative velocity reverses the distances: the last trace starts first.
  AnswerTime(T::kSinWaves, -0.5f);
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  EXPECT_NEAR(S(0, 40), 0.0f, 1e-6f);
  EXPECT_NEAR(S(0, 65), 1.0f, 1e-5f);
  EXPECT_NEAR(S(4, 25), 0.2f, 1e-5f);
}

TEST_F(DomainGeneratorTest, WaveletsSpikesAndTheVelocityFilterTest) {
  AnswerTime(T::kRicker, 0.5f);
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  for (int i = 0; i < 5; ++i) {
    // The Ricker of 10 Hz peaks 100 ms after its first sample, with the opposite sign.
    EXPECT_EQ(ArgMin(i, 0, 512), 10 * i + 100) << i;
    EXPECT_FLOAT_EQ(S(i, 10 * i + 100), -1.0f / (i + 1)) << i;
  }
  AnswerTime(T::kDelta, 0.5f);
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 512; ++j) ASSERT_EQ(S(i, j), j == 10 * i ? 1.0f / (i + 1) : 0.0f) << i << " " << j;

  AnswerTime(T::kVelocityFilterTest, 0.5f);
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  std::vector<float> w(514);
  GenerateWavelet(kWaveletGaborDerivative, 0, 513, w.data(), 10.0f, 0, 1, 0, 0.001f);
  for (int i = 0; i < 5; ++i) {
    const int d = 10 * i, e = 10 * (4 - i);  // the event and the one dipping the other way
    for (int j = 0; j < 512; ++j) {
      float expected = j >= d ? -w[j - d + 1] : 0.0f;
      if (j > e) expected -= w[j - e + 1];
      ASSERT_NEAR(S(i, j), expected / (i + 1), 1e-4f * 600.0f) << i << " " << j;
    }
  }
}

TEST_F(DomainGeneratorTest, ShowWaveletsGivesTenTracesOfTheTenTypes) {
  AnswerTime(T::kShowWavelets, 0.5f, {{T::IDC_TRACES, 3}, {T::IDC_FREQUENCY, 50.0f}});
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  ASSERT_EQ(Count(), 10);
  for (int type = 0; type < 10; ++type) {
    std::vector<float> w(513);
    GenerateWavelet(type, 0, 512, w.data(), 50.0f, 0, 1, 0, 0.001f);
    for (int j = 0; j < 512; ++j) ASSERT_FLOAT_EQ(S(type, j), w[j + 1] / (type + 1)) << type << " " << j;
  }
}

TEST_F(DomainGeneratorTest, NoiseForCorrelationIsAShiftedReversedCopy) {
  // Both runs take the same seed, so both draw the same noise.
  SetSeed(3);
  AnswerTime(T::kNoise, 0.5f);
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 512; ++j) {
      ASSERT_GE(S(i, j) * (i + 1), -0.5f);
      ASSERT_LT(S(i, j) * (i + 1), 0.5f);
    }
  const std::vector<float> plain = Row(0);
  SetSeed(3);
  AnswerTime(T::kNoiseForCorrelation, 0.5f);
  ASSERT_TRUE(Run(ID_GENERATE_TIME_DOMAIN));
  for (int k = 0; k < 5; ++k) {
    const int shift = 512 * k / 5;
    for (int j = 0; j < 512; ++j)
      ASSERT_FLOAT_EQ(S(k, j) * (k + 1), plain[((shift - j + 1) % 512 + 512) % 512]) << k << " " << j;
  }
}

TEST_F(DomainGeneratorTest, ZeroApparentVelocityIsRefused) {
  Load(3, 64, 1000.0f, [](int i, int j) { return static_cast<float>(i * j); });
  const StoreState before = StoreState::Take();
  AnswerTime(T::kRicker, 0.0f);
  Run(ID_GENERATE_TIME_DOMAIN);
  EXPECT_TRUE(MessageShown("apparent velocity"));
  EXPECT_TRUE(StoreState::Take() == before);
  // The dialog is preset with the traces in memory.
  int presetSamples = 0, presetTraces = 0;
  ui().QueueDialog(platform::DialogResponse{T::IDD, {}, {}, [&](platform::CDialog& d) {
                                              auto& dlg = static_cast<CDlgTimeDomain&>(d);
                                              dlg.UpdateData(true);
                                              presetSamples = dlg.m_nSamples;
                                              presetTraces = dlg.m_nTraces;
                                            },
                                            platform::IDCANCEL});
  Run(ID_GENERATE_TIME_DOMAIN);
  EXPECT_EQ(presetSamples, 64);
  EXPECT_EQ(presetTraces, 3);
}

TEST_F(DomainGeneratorTest, FrequencyDomainSineAndRickerSpectra) {
  AnswerFrequency(Fd::kSinWaves);
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  ASSERT_EQ(Count(), 4);
  const float df = 5000.0f / 512.0f;
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, df);
  EXPECT_EQ(parameter.i_max_samples, 1024);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_EQ(g_nTracesBeforeFk, 0);
  EXPECT_FLOAT_EQ(H(0).f_sampling, df * 1000.0f);
  EXPECT_EQ(H(2).i_receiver, 300);
  for (int k = 0; k < 1024; ++k) ASSERT_EQ(S(1, k), k == 10 ? -1.0f : 0.0f) << k;
  EXPECT_TRUE(MessageShown(" Frequency of sin waves is 97.656250 Hz"));
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 0.5f);

  AnswerFrequency(Fd::kRicker, {{Fd::IDC_DATA_LENGTH, 1500}});
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  EXPECT_EQ(parameter.i_max_samples, 1024) << "a data length of 1500 gives 1024 bins";
  for (int k = 0; k < 512; ++k) {
    const float a = static_cast<float>(Ricker(k * static_cast<double>(df), 100.0));
    ASSERT_NEAR(S(0, k), a, 1e-6f * 0.02f) << k;
    ASSERT_NEAR(S(0, (1024 - k) % 1024), a, 1e-6f * 0.02f) << k;
    ASSERT_EQ(Im(0, k), 0.0f);
  }
  EXPECT_GT(parameter.f_max_amplitude, 0.0f);
  AnswerFrequency(Fd::kRicker, {{Fd::IDC_DATA_LENGTH, 600}});
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  EXPECT_EQ(parameter.i_max_samples, 512);
}

// The generated spectra are those of real traces: bin k and its negative
// frequency nfft - k hold conjugate values, so their inverse has no
// imaginary part, and the traces the inverse transform gives have the
// spectrum asked for at every bin (the Ricker spectrum, delayed by i / v ms
// on trace i for the linear event).
TEST_F(DomainGeneratorTest, FrequencyDomainSpectraAreThoseOfRealTraces) {
  const int bins = 1024;
  const double f = 100.0, df = 5000.0 / 512.0, dt = 0.1, v = 0.5, pi = 3.141592653589793;
  const double largest = Ricker(f, f);
  for (const int waveform : {Fd::kRicker, Fd::kLinearEvent, Fd::kRandomLinearEvents, Fd::kNoise}) {
    AnswerFrequency(waveform, {{Fd::IDC_VELOCITY, static_cast<float>(v)}, {Fd::IDC_EVENTS, 3}});
    ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
    const auto wanted = [&](int i, int k) {
      const double phi = waveform == Fd::kRicker ? 0.0 : -2.0 * pi * k * (i / v) / (dt * bins);
      return std::polar(Ricker(k * df, f), phi);
    };
    double residue = 0.0, peak = 0.0;
    for (int i = 0; i < 4; ++i) {
      fft_engine::ComplexBuffer<double> x(bins);
      std::copy(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + bins, x.re());
      std::copy(g_TraceStore.ppDataStack[i], g_TraceStore.ppDataStack[i] + bins, x.im());
      fft_engine::ComplexSplit(x.re(), x.im(), bins, +1);
      for (int j = 0; j < bins; ++j) {
        residue = std::max(residue, std::fabs(x.im()[j]));
        peak = std::max(peak, std::fabs(x.re()[j]));
      }
    }
    EXPECT_LT(residue, 1e-6 * peak) << waveform << ": the inverse of the spectrum is real";
    // The random events' and the noise's spectra are checked above: real traces.
    if (waveform == Fd::kRandomLinearEvents || waveform == Fd::kNoise) continue;
    ASSERT_TRUE(Run(ID_INVERSE_FFT));
    ASSERT_TRUE(Run(ID_FFT));
    ASSERT_EQ(parameter.i_max_samples, bins);
    double worst = 0.0;
    for (int i = 0; i < 4; ++i)
      for (int k = 1; k < bins / 2; ++k) {
        const std::complex<double> w = wanted(i, k);
        worst = std::max(worst, std::abs(std::complex<double>(S(i, k), Im(i, k)) - w));
        worst = std::max(worst, std::abs(std::complex<double>(S(i, bins - k), Im(i, bins - k)) - std::conj(w)));
      }
    EXPECT_LT(worst, 1e-3 * largest) << waveform;
  }
}

TEST_F(DomainGeneratorTest, LinearEventBecomesDelayedPulsesAfterTheInverseTransform) {
  AnswerFrequency(Fd::kLinearEvent, {{Fd::IDC_VELOCITY, 0.5f}, {Fd::IDC_FREQUENCY, 500.0f}});
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  // The negative frequencies hold the conjugates of the positive ones.
  EXPECT_EQ(S(2, 512), 0.0f);
  for (int k = 1; k < 512; ++k) {
    ASSERT_EQ(S(2, 1024 - k), S(2, k)) << k;
    ASSERT_EQ(Im(2, 1024 - k), -Im(2, k)) << k;
  }
  EXPECT_GT(parameter.f_max_amplitude_im, 0.0f);
  ASSERT_TRUE(Enabled(ID_INVERSE_FFT));
  ASSERT_TRUE(Run(ID_INVERSE_FFT));
  ASSERT_EQ(parameter.i_data_domain, kDomainTime);
  for (int i = 0; i < 4; ++i) {
    // Trace i stands at i metres: the pulse arrives i / 0.5 ms = 20 i samples late.
    int peak = 0;
    for (int j = 0; j < 1024; ++j)
      if (S(i, j) > S(i, peak)) peak = j;
    EXPECT_EQ(peak, 20 * i) << i;
  }
}

TEST_F(DomainGeneratorTest, FrequencyDomainNoiseAndRandomLinearEvents) {
  AnswerFrequency(Fd::kNoise, {{Fd::IDC_BAND_LOW, 1.0f}, {Fd::IDC_BAND_HIGH, 2000.0f}});
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  const float df = 5000.0f / 512.0f;
  for (int k = 0; k < 1024; ++k) {
    // Bin k or, above 512, its positive frequency 1024 - k lies in the band.
    const int positive = k < 512 ? k : 1024 - k;
    const bool inBand = k != 512 && positive * df > 1.0f && positive * df < 2000.0f;
    if (!inBand) {
      ASSERT_EQ(S(3, k), 0.0f) << k;
      ASSERT_EQ(Im(3, k), 0.0f) << k;
      continue;
    }
    ASSERT_GE(S(3, k), -0.5f);
    ASSERT_LT(S(3, k), 0.5f);
    ASSERT_NE(Im(3, k), 0.0f);
    ASSERT_EQ(S(3, k), S(3, 1024 - k)) << k;
    ASSERT_EQ(Im(3, k), -Im(3, 1024 - k)) << k;
  }
  SetSeed(5);
  AnswerFrequency(Fd::kRandomLinearEvents, {{Fd::IDC_EVENTS, 3}});
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  const std::vector<float> first = Row(1, 512);
  // Three events of amplitude below 1: bin 0 is the sum of the amplitudes.
  EXPECT_GT(S(1, 0), 0.0f);
  EXPECT_LT(S(1, 0), 3.0f);
  // The number of events is remembered; the same seed gives the same events.
  SetSeed(5);
  AnswerFrequency(Fd::kRandomLinearEvents);
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  EXPECT_EQ(Row(1, 512), first);
}

// The noise made in the frequency domain is, after the inverse transform, a
// real zero-mean record of the band asked for: each of the B bins of the
// band holds uniform deviates in [-0.5, 0.5) as its real and imaginary
// parts, and its negative frequency their conjugates, so the unscaled
// inverse has the variance 2 B (1/12 + 1/12) = B / 3.
TEST_F(DomainGeneratorTest, FrequencyDomainNoiseIsARealZeroMeanRecordOfItsBand) {
  struct Case {
    float low, high;
  } cases[] = {{1.0f, 2000.0f}, {300.0f, 800.0f}, {1.0f, 5000.0f}};
  const int bins = 1024, traces = 8;
  const double df = 5000.0 / 512.0;
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.low) + "-" + std::to_string(c.high);
    AnswerFrequency(Fd::kNoise, {{Fd::IDC_TRACES, traces}, {Fd::IDC_BAND_LOW, c.low}, {Fd::IDC_BAND_HIGH, c.high}});
    ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN)) << name;
    int band = 0;
    for (int k = 1; k < bins / 2; ++k) band += static_cast<float>(k) * static_cast<float>(df) > c.low &&
                                               static_cast<float>(k) * static_cast<float>(df) < c.high;
    std::vector<std::vector<float>> spectrum;
    for (int i = 0; i < traces; ++i) {
      spectrum.push_back(Row(i, bins));
      spectrum.push_back(std::vector<float>(g_TraceStore.ppDataStack[i], g_TraceStore.ppDataStack[i] + bins));
    }
    ASSERT_TRUE(Run(ID_INVERSE_FFT)) << name;
    ASSERT_EQ(parameter.i_data_domain, kDomainTime) << name;
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < traces; ++i)
      for (int j = 0; j < bins; ++j) {
        sum += S(i, j);
        squares += static_cast<double>(S(i, j)) * S(i, j);
      }
    const double rms = std::sqrt(squares / (traces * bins)), wanted = std::sqrt(band / 3.0);
    EXPECT_NEAR(rms, wanted, 0.05 * wanted) << name;
    EXPECT_NEAR(sum / (traces * bins), 0.0, 1e-4 * wanted) << name << ": zero mean";
    // Transformed again, the record gives back its spectrum at every bin,
    // positive and negative: nothing outside the band, nothing lost to an
    // imaginary part.
    ASSERT_TRUE(Run(ID_FFT)) << name;
    double worst = 0.0;
    for (int i = 0; i < traces; ++i)
      for (int k = 0; k < bins; ++k)
        worst = std::max({worst, std::fabs(static_cast<double>(S(i, k)) - spectrum[2 * i][k]),
                          std::fabs(static_cast<double>(Im(i, k)) - spectrum[2 * i + 1][k])});
    EXPECT_LT(worst, 1e-4) << name;
  }
}

TEST_F(DomainGeneratorTest, FkDomainPlacesItsPointsOnTheWavenumberRows) {
  Answer(Fd::IDD, {{Fd::IDC_TRACES, 24}, {Fd::IDC_VELOCITY, 1.0f}}, {{Fd::IDC_FIRST_WAVEFORM, 1}});
  ASSERT_TRUE(Run(ID_GENERATE_FK_DOMAIN));
  ASSERT_EQ(Count(), 64) << "a store of 128 traces takes 64 wavenumbers";
  EXPECT_EQ(g_nTracesBeforeFk, 24);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_FLOAT_EQ(parameter.plotscale, 100.0f);
  EXPECT_EQ(H(0).i_receiver, -32 * 15);
  EXPECT_EQ(H(32).i_receiver, 0);
  // 100 Hz at 1 km/s: 0.1 cycles per metre, row 32 - trunc(6.4) = 26, column 10.
  for (int i = 0; i < 64; ++i)
    for (int k = 0; k < 1024; ++k) ASSERT_EQ(S(i, k), i == 26 && k == 10 ? -1.0f : 0.0f) << i << " " << k;

  Answer(Fd::IDD, {{Fd::IDC_VELOCITY, 2.0f}}, {{Fd::IDC_FIRST_WAVEFORM + 1, 1}});
  ASSERT_TRUE(Run(ID_GENERATE_FK_DOMAIN));
  const double df = 5000.0 / 512.0;
  int points = 0;
  for (int k = 1; k < 512; ++k) {
    const double row = 32 - std::trunc(k * df / 2.0 / (1.0 / 64) / 1000.0);
    if (row < 0) continue;
    ASSERT_NEAR(S(static_cast<int>(row), k), -Ricker(k * df, 100.0), 1e-6) << k;
    ++points;
  }
  EXPECT_GT(points, 50);

  // The linear-event choices make nothing in the F-K domain.
  const StoreState before = StoreState::Take();
  Answer(Fd::IDD, {}, {{Fd::IDC_FIRST_WAVEFORM + 3, 1}});
  Run(ID_GENERATE_FK_DOMAIN);
  EXPECT_TRUE(StoreState::Take() == before);
  EXPECT_EQ(g_nTracesBeforeFk, 24);
}

namespace {

// The record "Inverse transform from F-K domain(FFT)" gives with the
// imaginary part kept: the unscaled 2-D inverse of the plane in memory
// (rows sorted by wavenumber, row rows/2 the wavenumber 0), traces
// 0..ntr-1. Returns the energy of its imaginary part over that of its real
// part.
double ImaginaryShareOfTheInverse(int rows, int bins, int ntr) {
  std::vector<std::complex<double>> w(static_cast<std::size_t>(rows) * bins);
  for (int c = 0; c < rows; ++c) {
    const int r = (c + rows / 2) % rows;
    for (int f = 0; f < bins; ++f)
      w[static_cast<std::size_t>(c) * bins + f] = {g_TraceStore.ppData[r][f], g_TraceStore.ppDataStack[r][f]};
  }
  testsupport::Complex2D(w, rows, bins, 1);
  double re2 = 0.0, im2 = 0.0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(ntr) * bins; ++j) {
    re2 += w[j].real() * w[j].real();
    im2 += w[j].imag() * w[j].imag();
  }
  return im2 / re2;
}

// A store of 512 traces: 256 wavenumbers.
class FkDomainInverseTest : public DomainGeneratorTest {
 protected:
  std::pair<int, int> Capacity() const override { return {512, 8192}; }
};

}  // namespace

// What the user gets from the F-K generator once "Inverse transform from
// F-K domain(FFT)" turns its plane into waveforms, against the same event
// made in the frequency domain (trace i at i metres, the Ricker spectrum
// delayed by i / v ms). The Ricker line holds the conjugate points
// (-k, -f) too, so the inverse is real and gives the whole wavelet: peak
// 0.1024 on trace 0 as the reference's 0.1024, 0.1012 on trace 23. Before,
// with the line at the positive frequencies only, the traces were the real
// half of a complex record: 0.0512 and 0.0506 (0.500 and 0.494 of the
// reference), the dropped imaginary part as energetic as the traces (1.000,
// now below 1e-30). The event keeps the polarity of the time-domain Ricker
// and dips one way only (2.4 % of the energy at wavenumbers of the other
// sign, the leakage of 24 traces). The traces stand 1 m apart from 0 m, as
// the plane has them, so that they can go back to the F-K domain. A sine
// point is, as the frequency-domain sine, one complex exponential: a
// plane wave of amplitude 1 with the dip of its wavenumber.
TEST_F(FkDomainInverseTest, FkDomainPlaneBecomesItsEventThroughTheInverseFkTransform) {
  const int ntr = 24, rows = 256, bins = 1024;
  const std::map<int, float> dialog = {{Fd::IDC_SAMPLING_TIME, 0.1f}, {Fd::IDC_DATA_LENGTH, 1024},
                                       {Fd::IDC_TRACES, ntr},         {Fd::IDC_FREQUENCY, 100.0f},
                                       {Fd::IDC_VELOCITY, 1.0f}};
  Answer(Fd::IDD, dialog, {{Fd::IDC_FIRST_WAVEFORM + int{Fd::kLinearEvent}, 1}});
  ASSERT_TRUE(Run(ID_GENERATE_FREQUENCY_DOMAIN));
  ASSERT_TRUE(Run(ID_INVERSE_FFT));
  std::vector<float> referencePeak(ntr);
  for (int i = 0; i < ntr; ++i) {
    const std::vector<float> trace = Row(i, bins);
    referencePeak[i] = *std::max_element(trace.begin(), trace.end());
    ASSERT_EQ(std::max_element(trace.begin(), trace.end()) - trace.begin(), 10 * i) << i;
  }

  Answer(Fd::IDD, dialog, {{Fd::IDC_FIRST_WAVEFORM + int{Fd::kRicker}, 1}});
  ASSERT_TRUE(Run(ID_GENERATE_FK_DOMAIN));
  for (int k = 1; k < bins / 2; ++k)
    for (int r = 0; r < rows; ++r) {
      ASSERT_EQ(S((rows - r) % rows, bins - k), S(r, k)) << r << " " << k;
      ASSERT_EQ(Im(r, k), 0.0f);
    }
  EXPECT_LT(ImaginaryShareOfTheInverse(rows, bins, ntr), 1e-10);
  ASSERT_TRUE(Enabled(ID_INVERSE_FROM_FK));
  ASSERT_TRUE(Run(ID_INVERSE_FROM_FK));
  ASSERT_EQ(Count(), ntr);
  ASSERT_EQ(parameter.i_data_domain, kDomainTime);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.1f);
  for (int i = 0; i < ntr; ++i) {
    EXPECT_EQ(H(i).i_receiver, 100 * i) << "trace " << i << " at " << i << " m";
    const int at = ArgMin(i, 0, bins);
    const float peak = -S(i, at);
    if (i == 0) { EXPECT_NEAR(peak, referencePeak[0], 1e-4f * referencePeak[0]) << "the whole wavelet"; }
    EXPECT_GT(peak, 0.98f * referencePeak[i]) << i;
    EXPECT_LT(peak, 1.0001f * referencePeak[i]) << i;
    EXPECT_NEAR(at, 10 * i, 0.5 * i + 1) << "10 samples a trace, within 5 %";
  }
  // Transformed to the F-K domain again, the record has next to no energy
  // at wavenumbers of the opposite sign: no twin of the opposite dip.
  ASSERT_TRUE(Run(ID_TRANSFORM_TO_FK));
  ASSERT_EQ(Count(), 256);
  double opposite = 0.0, energy = 0.0;
  for (int r = 0; r < 256; ++r)
    for (int f = 1; f < bins; ++f) {
      if (f == bins / 2) continue;
      const double e = static_cast<double>(S(r, f)) * S(r, f) + static_cast<double>(Im(r, f)) * Im(r, f);
      energy += e;
      if ((r > 128) == (f < bins / 2) && r != 128) opposite += e;
    }
  EXPECT_LT(opposite, 0.05 * energy);

  // Band-limited noise made in the F-K domain is the plane of a real record
  // as well (before: the dropped imaginary part held as much energy as the
  // traces).
  std::map<int, float> band = dialog;
  band[Fd::IDC_BAND_LOW] = 10.0f;
  band[Fd::IDC_BAND_HIGH] = 400.0f;
  Answer(Fd::IDD, band, {{Fd::IDC_FIRST_WAVEFORM + int{Fd::kNoise}, 1}});
  ASSERT_TRUE(Run(ID_GENERATE_FK_DOMAIN));
  EXPECT_LT(ImaginaryShareOfTheInverse(rows, bins, ntr), 1e-10);

  Answer(Fd::IDD, dialog, {{Fd::IDC_FIRST_WAVEFORM + int{Fd::kSinWaves}, 1}});
  ASSERT_TRUE(Run(ID_GENERATE_FK_DOMAIN));
  ASSERT_TRUE(Run(ID_INVERSE_FROM_FK));
  ASSERT_EQ(Count(), ntr);
  const double pi = 3.141592653589793;
  for (int i = 0; i < ntr; ++i)
    for (int t = 0; t < bins; ++t) {
      // Column 10, wavenumber -25: 25 / 256 cycles later on each next trace.
      const double wanted = -std::cos(2.0 * pi * (10.0 * t / bins - 25.0 * i / rows));
      ASSERT_NEAR(S(i, t), wanted, 1e-4) << i << " " << t;
    }
}
