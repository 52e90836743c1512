// The dispersive surface-wave record and the synthetic microtremor array
// records: the phase velocity measured between traces against the model's,
// the plane waves' delays against the array geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>

#include "core/arrays.h"
#include "formats/seg2/seg2_file.h"
#include "modelling/synthetics/surface_waves/dispersive_surface_wave.h"
#include "modelling/synthetics/surface_waves/microtremor_dialog.h"
#include "modelling/synthetics/surface_waves/microtremor_synthesizer.h"
#include "modelling_test_env.h"
#include "platform/paths.h"
#include "processing/fft/fft_engine.h"
#include "surfacewave/array/dlg_spac2d.h"
#include "support/user_report.h"

using modellingtest::ModellingTest;
using modellingtest::StoreState;

namespace {

// The model's phase velocity, smoothed over five frequency bins, written
// out here from the curve's table.
double ModelVelocity(int k) {
  // One bin is 1/8.192 Hz, the spacing of an 8192-sample record at 1 ms. The pieces meet at their
  // ends: 700 m/s at 10 Hz, 300 at 30 Hz and 100 at 50 Hz, from where the curve stays flat.
  auto raw = [](int bin) {
    const double f = bin * (1.0 / 8.192);
    return f < 10 ? 800 - 10 * f : f < 30 ? 700 - 20 * (f - 10) : f < 50 ? 300 - 10 * (f - 30) : 100.0;
  };
  // The average needs two neighbours on both sides, so bins near the ends take the raw value. The
  // phase test starts at k = 1, which is such a bin: 0.122 Hz gives about 798.8 m/s.
  if (k < 2 || k > 4093) return raw(k);
  return (raw(k - 2) + raw(k - 1) + raw(k) + raw(k + 1) + raw(k + 2)) / 5.0;
}

// Copies the row into a real-input transform of double precision and returns bins 0 to n / 2
// inclusive, 4097 of them for 8192 samples. The remaining bins of a real signal are complex
// conjugates and carry nothing new.
std::vector<std::complex<double>> SpectrumOf(const float* samples, int n) {
  fft_engine::RealBuffer<double> buffer(n);
  for (int j = 0; j < n; ++j) buffer.in()[j] = samples[j];
  buffer.Forward();
  std::vector<std::complex<double>> out(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) out[k] = {buffer.re()[k], buffer.im()[k]};
  return out;
}

// Index of the largest sample of a row.
int PeakIndex(const float* row, int n) { return static_cast<int>(std::max_element(row, row + n) - row); }

// Signed lag of a behind b on a ring of n samples, from -n / 2 + 1 to n / 2. The second "+ n" is
// needed because % keeps the sign of a negative operand: a = 10, b = 8190, n = 8192 gives -8180,
// then 12.
int CyclicDifference(int a, int b, int n) {
  int d = ((a - b) % n + n) % n;
  return d > n / 2 ? d - n : d;
}

// Scripts the two dialogs that the array command shows in turn, the array's shape first and the
// record's settings second. A run that gets past the first dialog needs both answers.
class ArrayRecordTest : public ModellingTest {
 protected:
  // The answer of the "2D SPAC" dialog: the array's shape and size, and for
  // the linear array its receivers and their spacing.
  void AnswerShape(int shape, float size, int receivers = 0, float spacing = 0.0f) {
    using S = CDlgSpac2D;
    std::map<int, float> texts = {{S::IDC_ARRAY_SIZE, size}};
    if (receivers > 0) texts.insert({{S::IDC_RECEIVERS, receivers}, {S::IDC_RECEIVER_SPACING, spacing}});
    Answer(S::IDD, texts, {{S::ShapeButton(shape), 1}});
  }
  // The waveform is an offset from the first waveform button, so the kinds must be numbered in the
  // order of the buttons.
  void AnswerArray(int directions, int files, float start, float interval, int waveform, float noise = 0.0f) {
    using M = CDlgMicrotremorArray;
    Answer(M::IDD, {{M::IDC_DIRECTIONS, directions}, {M::IDC_FILES, files}, {M::IDC_START_ANGLE, start},
                    {M::IDC_ANGLE_INTERVAL, interval}, {M::IDC_NOISE, noise}},
           {{M::IDC_FIRST_WAVEFORM + waveform, 1}});
  }
  // File numbers start at 1 and are padded to two digits, so file 1 is MicrotremorArrayData_01.sg2
  // in the current folder.
  std::string RecordPath(int file) const {
    char name[64];
    std::snprintf(name, sizeof name, "MicrotremorArrayData_%02d.sg2", file);
    return platform::JoinPath(platform::CurrentFolder(), name);
  }
};

}  // namespace

TEST_F(ModellingTest, DispersiveRecordTravelsAtTheModelsPhaseVelocity) {
  ASSERT_TRUE(Run(ID_DISPERSIVE_SURFACE_WAVE));
  ASSERT_EQ(Count(), kDispersiveTraces);
  // Fatal on failure, because the code below reads the rows as 8192 samples.
  ASSERT_EQ(parameter.i_max_samples, 8192);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
  EXPECT_EQ(H(0).i_channel, 0);
  // Receiver positions are whole centimetres: trace 7 stands at 7 x 5 m = 35 m.
  EXPECT_EQ(H(7).i_receiver, 3500);
  EXPECT_EQ(H(7).i_gain, 20);
  EXPECT_EQ(H(7).f_delay, 0.0f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 500.0f);
  // Trace 0 is the zero-phase pulse at time 0, wrapping around the end.
  EXPECT_EQ(PeakIndex(g_TraceStore.ppData[0], 8192), 0);
  // A zero-phase pulse is symmetric about time 0, and sample 8191 is the cyclic neighbour before
  // sample 0.
  EXPECT_NEAR(S(0, 1), S(0, 8191), 1e-6f);

  // The phase difference between traces 10 and 11 (5 m apart), unwrapped
  // along frequency, gives the phase velocity of every frequency.
  const auto a = SpectrumOf(g_TraceStore.ppData[10], 8192), b = SpectrumOf(g_TraceStore.ppData[11], 8192);
  // At 99 Hz and 100 m/s the lag over 5 m is 4.95 cycles, so a single wrapped phase cannot tell
  // the velocity. Starting from phase 0 at bin 0, the sum of the steps can, since the true step
  // between neighbouring bins stays far below pi.
  double unwrapped = 0.0, previous = 0.0;
  for (int k = 1; k * kDispersiveFrequencyStep < 99.0; ++k) {
    const double phase = std::arg(b[k] * std::conj(a[k]));
    double step = phase - previous;
    while (step > std::numbers::pi) step -= 2 * std::numbers::pi;
    while (step < -std::numbers::pi) step += 2 * std::numbers::pi;
    unwrapped += step;
    previous = phase;
    const double f = k * kDispersiveFrequencyStep;
    // The farther trace lags, so the unwrapped phase is negative and the minus sign makes the
    // velocity positive. About -31.1 rad at 99 Hz gives 100 m/s.
    const double measured = -2.0 * std::numbers::pi * f * 5.0 / unwrapped;
    ASSERT_NEAR(measured, ModelVelocity(k), 1e-3 * ModelVelocity(k)) << f << " Hz";
  }
  // Nothing above 100 Hz.
  double above = 0.0;
  // Bin 820 is the first one above the limit: 820 / 8.192 = 100.1 Hz, while bin 819 is at 99.98
  // Hz.
  for (int k = 820; k <= 4096; ++k) above = std::max(above, std::abs(a[k]));
  EXPECT_LT(above, 1e-3);
  EXPECT_NEAR(DispersionCurveVelocity(5.0), 750.0, 1e-9);
  EXPECT_NEAR(DispersionCurveVelocity(60.0), 100.0, 1e-9);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

// A store of 64 traces by 8192 samples: long enough for the dispersive record but with too few
// rows, so the number of traces alone causes the refusal.
class SmallStoreTest : public ModellingTest {
 protected:
  std::pair<int, int> Capacity() const override { return {64, 8192}; }
};

TEST_F(SmallStoreTest, DispersiveRecordNeedsRoomForItsTraces) {
  Load(2, 10, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  const StoreState before = StoreState::Take();
  Run(ID_DISPERSIVE_SURFACE_WAVE);
  EXPECT_TRUE(MessageShown("number of traces"));
  EXPECT_TRUE(StoreState::Take() == before);
}

TEST_F(ArrayRecordTest, PlaneWavesReachTheReceiversAtTheirProjectedDelays) {
  AnswerShape(CMamArray::kTriangle4, 20.0f);  // (0, 0), (20, 0), (10, 17.32), (10, 5.77)
  AnswerArray(1, 1, 0.0f, 10.0f, CDlgMicrotremorArray::kDeltaFunction);
  ASSERT_TRUE(Run(ID_MICROTREMOR_ARRAY_DATA));
  ASSERT_EQ(Count(), 4);
  ASSERT_EQ(parameter.i_max_samples, 8192);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 4.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 25.0f);
  // This is not the receiver's x coordinate, which would be 1000 in centimetres for 10 m.
  EXPECT_EQ(H(3).i_receiver, 300);
  EXPECT_EQ(H(3).i_gain, 10);
  EXPECT_EQ(H(3).i_channel, 4);
  // Angle 0 travels along x at 200 m/s: receivers at x = 20 and 10 m are
  // 100 and 50 ms (25 and 12.5 samples) behind the first one.
  const int first = PeakIndex(g_TraceStore.ppData[0], 8192);
  // The lag is taken cyclically because a delayed pulse may wrap past the end of the record. The
  // tolerance of one sample also lets the half-sample delays of 12.5 peak at 12 or 13.
  EXPECT_NEAR(CyclicDifference(PeakIndex(g_TraceStore.ppData[1], 8192), first, 8192), 25, 1);
  EXPECT_NEAR(CyclicDifference(PeakIndex(g_TraceStore.ppData[2], 8192), first, 8192), 12.5, 1);
  EXPECT_NEAR(CyclicDifference(PeakIndex(g_TraceStore.ppData[3], 8192), first, 8192), 12.5, 1);
  // The record is on disk too.
  CSeg2File seg2;
  // Both bounds of each index are inclusive, so this is 4 rows of 8192 samples. The release below
  // has to name the same bounds.
  float** rows = AllocFloatMatrix(0, 3, 0, 8191);
  std::vector<CHeader> headers(4);
  ASSERT_EQ(seg2.ReadSeg2(RecordPath(1), rows, headers.data(), {}, UserReport()), 4);
  // Exact equality: the samples must come back from the file without rounding or scaling.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::vector<float>(rows[i], rows[i] + 8192), Row(i)) << i;
  FreeFloatMatrix(rows, 0, 3, 0, 8191);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

TEST_F(ArrayRecordTest, OppositeDirectionsShareTheirDistancesAndFilesAreNumbered) {
  std::vector<CHeaderXY> receivers(3);
  receivers[1].f_x = 30.0f;
  receivers[2].f_y = 40.0f;
  CMicrotremorSynthesizer synthesizer(platform::CurrentFolder());
  float** rows = AllocFloatMatrix(0, 2, 0, 8191);
  std::vector<CHeader> headers(3);
  std::vector<std::vector<float>> records;
  // The angles are 180 degrees apart, and the measured lags must agree in sign as well as in size.
  for (float angle : {25.0f, 205.0f}) {
    synthesizer.SynthesizeDirection(receivers.data(), headers.data(), rows, 3, angle, 0, 0, 99, 0.0f,
                                    platform::CurrentFolder());
    std::vector<int> peaks;
    for (int j = 0; j < 3; ++j) peaks.push_back(PeakIndex(rows[j], 8192));
    records.push_back({static_cast<float>(CyclicDifference(peaks[1], peaks[0], 8192)),
                       static_cast<float>(CyclicDifference(peaks[2], peaks[0], 8192))});
  }
  EXPECT_EQ(records[0], records[1]) << "the same seed, the same direction vector, the same record";
  FreeFloatMatrix(rows, 0, 2, 0, 8191);
  std::ifstream log(platform::LogPath("mam.txt"));
  // Extraction from a missing or empty log leaves this at -1, so the check for 0 below fails
  // instead of passing by chance.
  int index = -1;
  float distance = 0, df = 0, delay = 0;
  log >> index >> distance >> df >> delay;
  EXPECT_EQ(index, 0);
  // The frequency step of 8192 samples at 4 ms: 1000 / 32768 = 0.0305 Hz.
  EXPECT_NEAR(df, 1000.0f / (8192 * 4.0f), 1e-6f);

  AnswerShape(CMamArray::kCca6, 40.0f);
  AnswerArray(2, 10, 0.0f, 90.0f, CDlgMicrotremorArray::kDeltaFunction, 5.0f);
  ASSERT_TRUE(Run(ID_MICROTREMOR_ARRAY_DATA));
  ASSERT_EQ(Count(), 6);
  for (int file = 1; file <= 10; ++file) EXPECT_TRUE(platform::FileExists(RecordPath(file))) << file;
  // Two directions do not multiply the files: ten are asked for and no eleventh appears.
  EXPECT_FALSE(platform::FileExists(RecordPath(11)));
  CSeg2File seg2;
  float** last = AllocFloatMatrix(0, 5, 0, 8191);
  std::vector<CHeader> lastHeaders(6);
  ASSERT_EQ(seg2.ReadSeg2(RecordPath(10), last, lastHeaders.data(), {}, UserReport()), 6);
  EXPECT_EQ(std::vector<float>(last[5], last[5] + 8192), Row(5)) << "the last record stays in memory";
  FreeFloatMatrix(last, 0, 5, 0, 8191);
}

TEST_F(ArrayRecordTest, WaveformFileProblemsAreRefusedAndChangeNothing) {
  Load(2, 10, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  const StoreState before = StoreState::Take();
  AnswerShape(CMamArray::kTriangle4, 20.0f);
  AnswerArray(1, 1, 0.0f, 10.0f, CDlgMicrotremorArray::kWaveformFile);
  Run(ID_MICROTREMOR_ARRAY_DATA);
  EXPECT_TRUE(MessageShown("MicrotremorArrayData.dat cannot be opened"));
  EXPECT_TRUE(StoreState::Take() == before);
  // A file with one block of samples is too short for two directions.
  {
    // The inner scope closes the stream, so the whole file is on disk before the command reads it.
    std::ofstream data(platform::JoinPath(platform::CurrentFolder(), kMicrotremorWaveformFile));
    for (int j = 0; j < 8192; ++j) data << (j == 100 ? 1.0 : 0.0) << (j % 10 == 9 ? "\n" : " ");
  }
  AnswerShape(CMamArray::kTriangle4, 20.0f);
  AnswerArray(2, 1, 0.0f, 10.0f, CDlgMicrotremorArray::kWaveformFile);
  Run(ID_MICROTREMOR_ARRAY_DATA);
  EXPECT_TRUE(MessageShown("too few samples"));
  EXPECT_TRUE(StoreState::Take() == before);
  // The shortage is reported before a first record file is written.
  EXPECT_FALSE(platform::FileExists(RecordPath(1)));
  // One direction reads the one block: the pulse at sample 100 of receiver 0's wave.
  AnswerShape(CMamArray::kTriangle4, 20.0f);
  AnswerArray(1, 1, 0.0f, 10.0f, CDlgMicrotremorArray::kWaveformFile);
  ASSERT_TRUE(Run(ID_MICROTREMOR_ARRAY_DATA));
  EXPECT_TRUE(platform::FileExists(RecordPath(1)));
}

TEST_F(ArrayRecordTest, LinearArrayTakesTheDialogsReceiversAndSpacing) {
  // Five receivers 10 m apart span 40 m, so the expected delays, up to 50 samples at the last
  // trace, follow the spacing and not the size of 20 passed here.
  AnswerShape(CMamArray::kLinearArray, 20.0f, 5, 10.0f);
  AnswerArray(1, 1, 0.0f, 10.0f, CDlgMicrotremorArray::kDeltaFunction);
  ASSERT_TRUE(Run(ID_MICROTREMOR_ARRAY_DATA));
  ASSERT_EQ(Count(), 5);
  // Receivers every 10 m along x: 50 ms (12.5 samples) apart at 200 m/s.
  const int first = PeakIndex(g_TraceStore.ppData[0], 8192);
  for (int i = 1; i < 5; ++i)
    EXPECT_NEAR(CyclicDifference(PeakIndex(g_TraceStore.ppData[i], 8192), first, 8192), 12.5 * i, 1) << i;
  // Cancel in the array dialog ends the command before the record's own dialog.
  const StoreState after = StoreState::Take();
  // Forgets the dialogs of the first run, so the list compared at the end holds those of the
  // cancelled run alone.
  ui().shownDialogs.clear();
  Answer(CDlgSpac2D::IDD, {}, {}, platform::IDCANCEL);
  Run(ID_MICROTREMOR_ARRAY_DATA);
  EXPECT_TRUE(StoreState::Take() == after);
  EXPECT_EQ(ui().shownDialogs, std::vector<int>{CDlgSpac2D::IDD});
}

TEST_F(ArrayRecordTest, WaveformFileIsReadBlockByBlock) {
  {
    std::ofstream data(platform::JoinPath(platform::CurrentFolder(), kMicrotremorWaveformFile));
    // One full block and five samples more. Each value is its own index, which shows where a block
    // starts, and integers this small are exact in a float.
    for (int j = 0; j < 8192 + 5; ++j) data << j << "\n";
  }
  CMicrotremorSynthesizer synthesizer(platform::CurrentFolder());
  std::vector<float> block(8192);
  EXPECT_EQ(synthesizer.ReadWaveform(block.data()), 8192);
  EXPECT_EQ(block[8191], 8191.0f);
  EXPECT_EQ(synthesizer.ReadWaveform(block.data()), 5);
  EXPECT_EQ(block[4], 8196.0f);
  // The rest of a short block is zeroed; otherwise this sample would still hold 5 from the first
  // read.
  EXPECT_EQ(block[5], 0.0f);
  // With no file to open, reading yields 0 samples and does not fail hard.
  CMicrotremorSynthesizer none("/nonexistent-folder");
  EXPECT_EQ(none.ReadWaveform(block.data()), 0);
  EXPECT_EQ(none.nSamples, 0);
}
