// Spectral analyses and frequency-domain commands: octave bands and their
// table, cosine components that add up to the trace, coherence, the
// old-FFT spectrum, the derivative of spectra, the wavelet and refraction
// convolutions, and their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "processing/processing_command_ids.h"
#include "processing/wavelets/wavelet.h"
#include "processing/wavelets/wavelet.h"
#include "processing/spectral/frequency_domain.h"
#include "test_processing_env.h"

namespace frequency_domain_test {

using processingtest::ProcessingTest;

constexpr double kPi = 3.141592653589793;

class FrequencyDomainTest : public ProcessingTest {
 protected:
  // Each line becomes one row, and a row ends at the first field that is not a number, so a line
  // of words still counts as an empty row. A missing file gives an empty table, which the callers'
  // size checks catch.
  std::vector<std::vector<double>> ReadTable(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<double>> table;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      table.emplace_back();
      for (double v; fields >> v;) table.back().push_back(v);
    }
    return table;
  }
};

TEST(FrequencyBands, OctavesAndThirdsFromTheMinimumFrequency) {
  // Seven centres double from the given minimum, 1 to 64 Hz, and each lower edge is the centre
  // divided by the square root of 2: for i = 3, centre 8 and edge about 5.66.
  const std::vector<COctaveBand> octaves = OctaveBands(1.0f, 0);
  ASSERT_EQ(octaves.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(octaves[i].centre, static_cast<float>(1 << i));
    EXPECT_FLOAT_EQ(octaves[i].lower, static_cast<float>((1 << i) / std::sqrt(2.0)));
  }
  // Third-octave centres grow by the cube root of 2, so three steps double them and band 3 lies at
  // 2 Hz. The edges lie a sixth of an octave to either side, about 0.891 and 1.122 for the first
  // band.
  const std::vector<COctaveBand> thirds = OctaveBands(1.0f, 1);
  ASSERT_EQ(thirds.size(), 30u);
  EXPECT_FLOAT_EQ(thirds[0].centre, 1.0f);
  EXPECT_FLOAT_EQ(thirds[0].lower, static_cast<float>(std::exp2(-1.0 / 6)));
  EXPECT_FLOAT_EQ(thirds[0].upper, static_cast<float>(std::exp2(1.0 / 6)));
  EXPECT_FLOAT_EQ(thirds[3].centre, 2.0f);
  // The minimum scales the whole series: 3, 6, 12.
  EXPECT_FLOAT_EQ(OctaveBands(3.0f, 0)[2].centre, 12.0f);
}

TEST_F(FrequencyDomainTest, OctaveAnalysisWritesTheBandMaximaOfEveryTrace) {
  // Trace 0: 8 Hz, trace 1: 32 Hz, both of amplitude 1 at 1 ms.
  Load(2, 2048, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(2 * kPi * (i == 0 ? 8 : 32) * j / 1000.0)); });
  const std::string folder = home.Path("data");
  platform::MakeFolders(folder);
  g_csDataFolder = folder;
  const std::vector<float> before = Row(0, 2048);
  // Answers are queued before Run, because the dialog opens and closes inside the command.
  AnswerFloat(1.0f);
  Run(ID_OCTAVE_ANALYSIS);
  EXPECT_TRUE(MessageShown("Octave analysis result saved into"));
  const auto table = ReadTable(platform::JoinPath(folder, "OctaveAnalysis.txt"));
  // One leading row plus the seven octave bands. Three columns come before the traces, so trace i
  // is in column 3 + i.
  ASSERT_EQ(table.size(), 8u);
  ASSERT_EQ(table[0].size(), 5u);
  EXPECT_NEAR(table[0][3], 1.0, 1e-3);
  for (int b = 1; b <= 7; ++b) {
    ASSERT_EQ(table[b].size(), 5u);
    // Row b holds the band centred on 2^(b-1) Hz, which puts 8 Hz in row 4 and 32 Hz in row 6, the
    // rows compared below.
    EXPECT_FLOAT_EQ(static_cast<float>(table[b][0]), static_cast<float>(1 << (b - 1)));
  }
  // The sines start and stop abruptly: every band sees some of their edges.
  EXPECT_GT(table[4][3], 0.8) << "8 Hz in the 8 Hz band";
  EXPECT_GT(table[4][3], 3.0 * table[2][3]) << "8 Hz beyond the 2 Hz band";
  EXPECT_GT(table[6][4], 0.8) << "32 Hz in the 32 Hz band";
  EXPECT_GT(table[6][4], 3.0 * table[4][4]);
  EXPECT_TRUE(Row(0, 2048) == before) << "the traces are not changed";
  AnswerFloat(1.0f, platform::IDCANCEL);
  // The third-octave command has a file name of its own, so the file left by the octave run cannot
  // upset these checks. Neither Cancel nor a minimum of 0 may create it.
  const std::string third = platform::JoinPath(folder, "OneThirdOctaveAnalysis.txt");
  Run(ID_THIRD_OCTAVE_ANALYSIS);
  EXPECT_FALSE(platform::FileExists(third));
  AnswerFloat(0.0f);
  Run(ID_THIRD_OCTAVE_ANALYSIS);
  EXPECT_TRUE(MessageShown("above 0"));
  EXPECT_FALSE(platform::FileExists(third));
}

TEST_F(FrequencyDomainTest, FourierComponentsAddUpToTheTrace) {
  // The three loaded traces are replaced by 64 components, so the store needs many more rows than
  // the input does.
  Reopen(128, 256);
  const int n = 100;
  Load(3, n, 2000.0f, [](int i, int j) {
    return static_cast<float>(0.3 + std::sin(0.21 * j + i) + 0.5 * std::cos(0.05 * j * j / n) + 0.01 * j);
  });
  // Copied now because the command overwrites the traces it decomposes.
  const std::vector<float> trace = Row(1, n);
  ExpectRefused(ID_FOURIER_DECOMPOSITION, "Error ! No trace is selected !");
  parameter.pi_selected[1] = 1;
  Run(ID_FOURIER_DECOMPOSITION);
  ASSERT_EQ(Count(), 64);  // N = 128
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // At 2 ms and 128 points a bin is 3.90625 Hz wide. The receiver field carries the frequency in
  // hundredths: component 5 is 19.53125 Hz, stored as 1953.
  const float df = 1000.0f / (128 * 2.0f);
  EXPECT_EQ(H(5).i_receiver, static_cast<int>(5 * df * 100.0f));
  double mean = 0.0;
  for (float v : trace) mean += v;
  mean /= 128.0;  // the mean over the zero-padded transform
  // Component 0 is constant along the trace, so two distant samples must both equal the mean.
  EXPECT_NEAR(S(0, 0), mean, 1e-5);
  EXPECT_NEAR(S(0, 50), mean, 1e-5);
  // The components miss only the Nyquist frequency.
  double worst = 0.0, nyquist = 0.0;
  std::vector<double> padded(128, 0.0);
  std::copy(trace.begin(), trace.end(), padded.begin());
  // The coefficient of bin 64 is the alternating sum of the padded samples over 128. At sample j
  // it contributes that value with the sign of (-1)^j, which is added back before the comparison.
  for (int j = 0; j < 128; ++j) nyquist += padded[j] * (j % 2 ? -1.0 : 1.0) / 128.0;
  for (int j = 0; j < n; ++j) {
    double sum = 0.0;
    for (int k = 0; k < 64; ++k) sum += S(k, j);
    worst = std::max(worst, std::fabs(sum + nyquist * (j % 2 ? -1.0 : 1.0) - trace[j]));
  }
  EXPECT_LT(worst, 1e-4);
}

TEST_F(FrequencyDomainTest, CoherenceOfATraceWithItselfIsOne) {
  Load(3, 64, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.3 * j * (i + 1)) + 0.1 * (j % 5)); });
  ExpectRefused(ID_COHERENCE, "No trace is selected !");
  parameter.pi_selected[2] = 1;
  // The domain is set by hand to reach the second refusal, then put back so that the command can
  // run on the same traces.
  parameter.i_data_domain = kDomainFrequency;
  ExpectRefused(ID_COHERENCE, "Not time domain data");
  parameter.i_data_domain = kDomainTime;
  Run(ID_COHERENCE);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
  EXPECT_EQ(parameter.i_max_samples, 32);
  EXPECT_EQ(H(0).i_samples, 32);
  // The headers report 32 samples, but all 64 bins are checked, real parts in ppData and imaginary
  // parts in ppDataStack. The selected trace 2 against itself gives 1 + 0i.
  for (int i = 0; i < 64; ++i) {
    EXPECT_NEAR(S(2, i), 1.0f, 1e-5) << i;
    EXPECT_NEAR(g_TraceStore.ppDataStack[2][i], 0.0f, 1e-5) << i;
    const float re = S(0, i), im = g_TraceStore.ppDataStack[0][i];
    // Against another trace the phase is free, but the magnitude must still be 1 in every bin.
    EXPECT_NEAR(re * re + im * im, 1.0f, 1e-4) << i;
  }
}

TEST_F(FrequencyDomainTest, OldFftSpectrumKeepsTheLowestSixteenthOfHalfTheRecord) {
  // 1000 samples: 512 transformed, 32 kept; a sine on bin 4 of 512.
  Load(2, 1000, 1000.0f, [](int i, int j) { return static_cast<float>((i + 1) * std::cos(2 * kPi * 4 * j / 512.0)); });
  Run(ID_OLD_FFT_POWER_SPECTRUM);
  EXPECT_EQ(parameter.i_max_samples, 32);
  EXPECT_EQ(H(1).i_samples, 32);
  EXPECT_EQ(parameter.i_data_domain, kDomainFrequency);
  // After the transform this field holds the bin width in Hz, here 1.953125, and no longer a time
  // step.
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1000.0f / 512.0f);
  // A unit cosine on an exact bin sums to N/2 = 256, and the result is stored negated. Doubling
  // the trace doubles the value, so this is an amplitude, not a power.
  EXPECT_NEAR(S(0, 4), -256.0f, 1e-2);
  EXPECT_NEAR(S(1, 4), -512.0f, 1e-2);
  EXPECT_NEAR(S(0, 10), 0.0f, 1e-2);
  // By the same rule 10 samples would give 8 transformed and 8/16 = 0 kept, hence the refusal.
  Load(2, 10, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  ExpectRefused(ID_OLD_FFT_POWER_SPECTRUM, "too short");
}

TEST_F(FrequencyDomainTest, DifferentialMultipliesSpectraByIOmega) {
  Load(1, 16, 1000.0f, [](int, int j) { return static_cast<float>(j % 3); });
  ExpectRefused(ID_SPECTRUM_DIFFERENTIAL, "Not frequency domain data");
  // The spectrum is written by hand as (1 + j) + 0.5i, deliberately without the symmetry of a real
  // trace, so that the test shows which half the command reads.
  for (int j = 0; j < 16; ++j) {
    g_TraceStore.ppData[0][j] = 1.0f + j;
    g_TraceStore.ppDataStack[0][j] = 0.5f;
  }
  parameter.i_data_domain = kDomainFk;
  parameter.f_sampling_ms = 2.0f;  // Hz per bin
  Run(ID_SPECTRUM_DIFFERENTIAL);
  // Multiplying a + ib by iw gives -bw + iaw. Bin 3 holds 4 + 0.5i and w is 2 pi times 6 Hz, about
  // 37.7, so the result is about -18.85 + 150.8i.
  const float w3 = static_cast<float>(2 * 3.1415926535 * 3 * 2.0);
  EXPECT_NEAR(S(0, 3), -0.5f * w3, 1e-3);
  EXPECT_NEAR(g_TraceStore.ppDataStack[0][3], 4.0f * w3, 1e-3);
  // Bin 13 mirrors bin 3 (16 - 3) and must be its conjugate. Its own input, 14 + 0.5i, has no
  // influence: the upper half is rebuilt from the lower one.
  EXPECT_NEAR(S(0, 13), S(0, 3), 1e-3);
  EXPECT_NEAR(g_TraceStore.ppDataStack[0][13], -g_TraceStore.ppDataStack[0][3], 1e-3);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

TEST_F(FrequencyDomainTest, WaveletConvolutionUsesTheChosenWavelet) {
  Load(2, 100, 1000.0f, [](int i, int j) { return j == 10 + i ? 1.0f : 0.0f; });
  Answer(CDlgWavelet::IDD, {{CDlgWavelet::IDC_FREQUENCY, "30"}}, {{CDlgWavelet::IDC_FIRST_TYPE + 8, 1}},
         platform::IDCANCEL);
  const std::vector<float> before = Row(0, 100);
  Run(ID_WAVELET_CONVOLUTION);
  EXPECT_TRUE(Row(0, 100) == before) << "Cancel changes nothing";
  // The delta function: 1 at its first two samples.
  Answer(CDlgWavelet::IDD, {{CDlgWavelet::IDC_FREQUENCY, "30"}}, {{CDlgWavelet::IDC_FIRST_TYPE + 8, 1}});
  Run(ID_WAVELET_CONVOLUTION);
  EXPECT_EQ(g_sourceWaveletType, 8);
  EXPECT_FLOAT_EQ(g_sourceWaveletFrequency, 30.0f);
  // The 100 samples are padded to the next power of two, and the longer length stays in the
  // headers.
  EXPECT_EQ(parameter.i_max_samples, 128);
  EXPECT_EQ(H(0).i_samples, 128);
  for (int j = 0; j < 128; ++j) {
    // A spike at 10 convolved with ones at samples 0 and 1 gives samples 10 and 11, scaled by
    // 1/128. Trace 1 starts one sample later.
    EXPECT_NEAR(S(0, j), j == 10 || j == 11 ? 1.0f / 128 : 0.0f, 1e-6) << j;
    EXPECT_NEAR(S(1, j), j == 11 || j == 12 ? 1.0f / 128 : 0.0f, 1e-6) << j;
  }
  // Starting from -1 keeps an unsaved setting from passing as type 8.
  int type = -1;
  CSettingsSection().GetInt("i_wavelet", type);
  EXPECT_EQ(type, 8);
  // These globals outlive the test, so they are reset for whatever runs next in the same process.
  g_sourceWaveletType = kWaveletRicker;
  g_sourceWaveletFrequency = 0.0f;
}

TEST_F(FrequencyDomainTest, RefractionConvolutionPairsForwardAndReverseTracesAtOneReceiver) {
  Load(4, 32, 1000.0f, [](int i, int j) { return j == 3 + i ? 1.0f : 0.0f; });
  ExpectRefused(ID_REFRACTION_CONVOLUTION, "share a receiver");
  // Traces 0, 1 forward at 0 and 1 m; 2, 3 reverse at 1 and 0 m.
  for (int i = 0; i < 4; ++i) g_TraceStore.pHeaders[i].i_component = i < 2 ? 1 : 2;
  g_TraceStore.pHeaders[2].i_receiver = 100;
  g_TraceStore.pHeaders[3].i_receiver = 0;
  Run(ID_REFRACTION_CONVOLUTION);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(H(0).i_receiver, 0);
  EXPECT_EQ(H(1).i_receiver, 100);
  // Spikes at 3 and 6 (trace 0 with trace 3): one at 9, scaled by 1/32.
  EXPECT_NEAR(S(0, 9), 1.0f / 32, 1e-6);
  EXPECT_NEAR(S(1, 9), 1.0f / 32, 1e-6);  // 4 + 5
  // The first convolution replaced the four traces with two, so Undo must bring them back before
  // the reversed variant can use the same pairs.
  Run(ID_EDIT_UNDO_TRACES);
  ASSERT_EQ(Count(), 4);
  Run(ID_REFRACTION_REVERSED_CONVOLUTION);
  // The reverse trace written backwards: its spike at 6 moves to 31 - 6.
  ASSERT_EQ(Count(), 2);
  float peak = 0.0f;
  int at = -1;
  for (int j = 0; j < 32; ++j)
    if (std::fabs(S(0, j)) > peak) {
      peak = std::fabs(S(0, j));
      at = j;
    }
  // Reversal moves the spike from 6 to 25, and 3 + 25 = 28. Without it the peak would be at 9. The
  // modulo allows for the circular wrap of a 32-point convolution.
  EXPECT_EQ(at, (3 + (32 - 1 - 6)) % 32);
}

}  // namespace frequency_domain_test
