// Correlation, convolution, stacking and the time-domain operations, run as
// the program runs them and checked against numpy and scipy
// (oracle/make_correlation_references.py), and every command that changes
// traces undone and redone against the store's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_ids.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "correlation_references.inc"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "processing/wavelets/wavelet.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "core/commands/marlock95_functions.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/processing_command_ids.h"
#include "processing/stacking/stack.h"
#include "processing/wavelets/wavelet.h"
#include "support/store_bytes.h"
#include "support/undo_redo_check.h"
#include "support/user_report.h"
#include "test_processing_env.h"

namespace correlation_tests {

namespace refs = correlation_references;
using processingtest::ProcessingTest;
using testsupport::StoreBytes;

// The record of the reference script, exact in float.
float RecordSample(int i, int j) {
  // The remainder lies in 0..2000, so values run from -1000/256 to 1000/256 (about 3.9) in steps
  // of 1/256. Sample 1 of trace 0: 7919 + 3 = 7922, remainder 1919, less 1000 is 919, giving
  // 3.58984375.
  return static_cast<float>(((j * 7919 + i * 104729 + 3 * j * j) % 2001 - 1000) / 256.0);
}

// Base of the command tests: each loads the synthetic record into the global store, selects the
// reference trace, runs a command by its id and compares the rows left in the store.
class CorrelationTest : public ProcessingTest {
 protected:
  // The interval is in microseconds: 1000 is 1 ms, so times in ms below equal sample counts.
  void LoadRecord(int samples = 100) { Load(3, samples, 1000.0f, RecordSample); }
  // Clears first, so the selection is exactly the given list. It is static and touches only the
  // global parameter object, which lets the captureless lambdas of the undo table call it.
  static void Select(std::initializer_list<int> traces) {
    parameter.ClearSelection();
    for (int t : traces) parameter.pi_selected[t] = 1;
  }
  // Compares trace i (n values) with a reference row, relative to its peak.
  void ExpectRow(int i, const double* expected, int n, double tolerance = 2e-5) {
    // The tiny start value keeps the tolerance above 0 for an all-zero reference row, which then
    // still has to be matched almost exactly.
    double peak = 1e-30;
    for (int j = 0; j < n; ++j) peak = std::max(peak, std::fabs(expected[j]));
    // A failed ASSERT leaves only this helper, after the first bad sample; the calling test goes
    // on.
    for (int j = 0; j < n; ++j) ASSERT_NEAR(S(i, j), expected[j], tolerance * peak) << "trace " << i << " sample " << j;
  }
};

// The 100 samples are padded to 128, the next power of two, and both the global maximum and each
// header must report the new length.
TEST_F(CorrelationTest, PilotCorrelationMatchesNumpyAndFillsAPowerOfTwo) {
  LoadRecord();
  Select({1, 2});  // the pilot is the later one
  ASSERT_TRUE(Run(ID_CROSS_CORRELATION));
  EXPECT_EQ(parameter.i_max_samples, 128);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(H(i).i_samples, 128);
    ExpectRow(i, refs::kPilotCorrelation[i], 128);
  }
  // One command takes one snapshot, so a single undo is enough to go back.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_FLOAT_EQ(parameter.pf_trace_scale[0], 1.0f);
}

TEST_F(CorrelationTest, PilotCorrelationLagTimeDelaysTheResult) {
  LoadRecord();
  Select({2});
  // 10 ms is a delay of 10 samples at the record's 1 ms interval.
  parameter.f_correlation_lag_time = 10.0f;
  ASSERT_TRUE(Run(ID_CROSS_CORRELATION));
  for (int i = 0; i < 3; ++i) ExpectRow(i, refs::kPilotCorrelationLag10[i], 128);
  // parameter is shared with the other tests, so the lag is not left at 10.
  parameter.f_correlation_lag_time = 0.0f;
}

// No trace is selected after the load, so each command must refuse with its own message; the
// Japanese text says that no reference waveform is specified. The store must stay the same byte
// for byte.
TEST_F(CorrelationTest, CommandsWithoutAReferenceTraceChangeNothing) {
  LoadRecord();
  struct Case {
    int command;
    const char* message;
  } cases[] = {{ID_CROSS_CORRELATION, "基本波形が指定されていません"},
               {ID_CORRELATION_TIME_DOMAIN, "基本波形が指定されていません"},
               {ID_CONVOLUTION_TIME_DOMAIN, "基本波形が指定されていません"},
               {ID_CROSS_CORRELATION_OLD_FFT, "No trace is selected !"},
               {ID_CONVOLUTION, "Select a trace !"}};
  for (const Case& c : cases) {
    const StoreBytes before = StoreBytes::Take();
    // Emptied each time, so that the last message can only come from this command.
    ui().messages.clear();
    Run(c.command);
    EXPECT_EQ(ui().LastMessage(), c.message);
    EXPECT_TRUE(StoreBytes::Take() == before) << c.command;
    // A refusal must not leave a snapshot either, or the next undo would step back over a change
    // that never happened.
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0) << c.command;
  }
}

TEST_F(CorrelationTest, PaddedResultsThatDoNotFitTheRowsAreRefused) {
  // Rows of 100 samples: the pilot correlation needs 128, the time-domain
  // correlation 512.
  DestroyView();
  // Reopening the view with rows of 100 samples brings the limit into force; the other tests run
  // in a view whose rows take the padded lengths.
  OpenView(4, 100);
  LoadRecord();
  Select({0});
  // Both commands have to check the padded length before they write, since the bytes are compared
  // after the refusal.
  for (int command : {ID_CROSS_CORRELATION, ID_CORRELATION_TIME_DOMAIN}) {
    const StoreBytes before = StoreBytes::Take();
    ui().messages.clear();
    Run(command);
    EXPECT_TRUE(MessageShown("more than the 100 samples")) << command;
    EXPECT_TRUE(StoreBytes::Take() == before) << command;
  }
  // Commands that pad in work buffers of their own still run.
  ASSERT_TRUE(Run(ID_AUTO_CORRELATION));
  // Uses the selection of trace 0 made before the loop, which has to outlast the refused commands
  // and the auto-correlation; with nothing selected this command would refuse.
  ASSERT_TRUE(Run(ID_CONVOLUTION));
  EXPECT_EQ(H(0).i_samples, 100);
}

// Pilot correlation of traces near the float's largest or of denormal
// values with an ordinary pilot, or of ordinary traces with such a pilot,
// gives the ordinary record's result scaled (within the float's rounding of
// its peak, or the spacing of denormal values); a whole record near the
// float's largest, whose products lie beyond the float's range, gives them
// as the float's largest of their sign (not infinity), and auto-correlation
// the same.
TEST_F(CorrelationTest, RecordsAtTheEndsOfTheFloatsRangeCorrelateAsAtOrdinaryScale) {
  LoadRecord();
  Select({2});
  ASSERT_TRUE(Run(ID_CROSS_CORRELATION));
  std::vector<std::vector<float>> ordinary;
  // Copies of the rows, because the loads below replace the store's contents.
  for (int i = 0; i < 3; ++i) ordinary.push_back(Row(i, 128));
  // Samples stay below 4 in size, so the first factor keeps them under 2^127, inside the float's
  // range. The second turns the step of 1/256 into 2^-143, still a multiple of the smallest
  // denormal 2^-149, so no sample is rounded.
  for (const double factor : {0x1p125, 0x1p-135}) {
    for (const bool pilot : {false, true}) {
      SCOPED_TRACE(testing::Message() << factor << (pilot ? " pilot" : " traces"));
      Load(3, 100, 1000.0f, [&](int i, int j) {
        // With pilot set only trace 2 is scaled, otherwise only traces 0 and 1, so one side of
        // each product stays ordinary.
        return static_cast<float>(RecordSample(i, j) * ((i == 2) == pilot ? factor : 1.0));
      });
      Select({2});
      ASSERT_TRUE(Run(ID_CROSS_CORRELATION));
      // The pilot's own correlation takes the factor twice: the last part.
      for (int i = 0; i < (pilot ? 2 : 3); ++i) {
        // Trace 2 is reached here only when the other traces carry the factor; it is then an
        // ordinary trace with an ordinary pilot and keeps its size.
        const double scale = i == 2 ? 1.0 : factor;
        double peak = 0.0;
        for (const float v : ordinary[i]) peak = std::max(peak, std::fabs(static_cast<double>(v)));
        // The relative part of the tolerance vanishes for the tiny factor, where results can only
        // be multiples of FLT_TRUE_MIN; four such steps are allowed instead.
        for (int j = 0; j < 128; ++j)
          ASSERT_NEAR(S(i, j), ordinary[i][j] * scale, 2e-5 * peak * scale + 4.0 * FLT_TRUE_MIN) << i << " " << j;
      }
    }
  }
  for (const int command : {ID_CROSS_CORRELATION, ID_AUTO_CORRELATION}) {
    Load(3, 100, 1000.0f, [](int i, int j) { return static_cast<float>(RecordSample(i, j) * 0x1p125); });
    // Needed by the pilot correlation only; auto-correlation runs without a selection.
    Select({2});
    ASSERT_TRUE(Run(command));
    // The comparison fails for infinity and for NaN alike, so it also catches an overflow inside
    // the transforms.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < H(i).i_samples; ++j) ASSERT_LE(std::fabs(S(i, j)), FLT_MAX) << command << " " << i << " " << j;
  }
}

TEST_F(CorrelationTest, AutoCorrelationMatchesNumpyInBothForms) {
  LoadRecord();
  ASSERT_TRUE(Run(ID_AUTO_CORRELATION));
  for (int i = 0; i < 3; ++i) ExpectRow(i, refs::kAutoCorrelation[i], 100);
  EXPECT_EQ(H(0).i_samples, 100);
  // The first run replaced the traces by their auto-correlations, so the second form needs the
  // record loaded afresh.
  LoadRecord();
  // The command reads its second form from this flag of the view, not from a dialog.
  view->bSQRT_in_AutoCorrelation = 1;
  ASSERT_TRUE(Run(ID_AUTO_CORRELATION));
  for (int i = 0; i < 3; ++i) ExpectRow(i, refs::kAutoCorrelationRoot[i], 100);
}

TEST_F(CorrelationTest, TimeDomainCorrelationAndOldFftAgree) {
  LoadRecord();
  Select({0});
  ASSERT_TRUE(Run(ID_CORRELATION_TIME_DOMAIN));
  // The result length is not the next power of two: 100 samples grow to 512 here, while 600
  // samples below are cut to 512.
  EXPECT_EQ(H(2).i_samples, 512);
  for (int i = 0; i < 3; ++i) ExpectRow(i, refs::kCorrelationTimeDomain[i], 512);
  // The lengths by record length.
  for (auto [n, length] : {std::pair{600, 512}, {1500, 1024}, {3000, 2048}}) {
    Load(2, n, 1000.0f, RecordSample);
    Select({0});
    ASSERT_TRUE(Run(ID_CORRELATION_TIME_DOMAIN));
    EXPECT_EQ(H(1).i_samples, length) << n;
    if (n == 600) {
      // The old FFT of 600 samples correlates the first 512 of them.
      const std::vector<float> timeDomain = Row(1, 512);
      // Loaded again because the time-domain run has overwritten both traces; its result for trace
      // 1 was copied before.
      Load(2, 600, 1000.0f, RecordSample);
      Select({0});
      ASSERT_TRUE(Run(ID_CROSS_CORRELATION_OLD_FFT));
      EXPECT_EQ(H(1).i_samples, 512);
      // Two routines are compared with each other here, not with a double-precision reference, so
      // the tolerance is wider: 0.2 % of the value at lag 0.
      for (int j = 0; j < 512; ++j) ASSERT_NEAR(S(1, j), timeDomain[j], 2e-3 * std::fabs(timeDomain[0])) << j;
    }
  }
}

TEST_F(CorrelationTest, ConvolutionsMatchNumpyAndKeepTheWavelet) {
  LoadRecord();
  Select({0});
  // Kept for comparison, since ID_CONVOLUTION must leave the selected trace itself untouched; its
  // reference rows are therefore checked from trace 1 on.
  const std::vector<float> wavelet = Row(0, 100);
  ASSERT_TRUE(Run(ID_CONVOLUTION));
  EXPECT_EQ(Row(0, 100), wavelet);
  for (int i = 1; i < 3; ++i) ExpectRow(i, refs::kConvolution[i], 100);
  LoadRecord();
  Select({0});
  ASSERT_TRUE(Run(ID_CONVOLUTION_TIME_DOMAIN));
  // The time-domain form convolves the selected trace too, so here trace 0 is compared as well.
  for (int i = 0; i < 3; ++i) ExpectRow(i, refs::kConvolutionTimeDomain[i], 100);
}

TEST_F(CorrelationTest, OldFftRefusesTracesLongerThanItCanTake) {
  // 4100 samples are just above the limit of 4096 that the message has to name.
  Load(2, 4100, 250.0f, RecordSample);
  Select({0});
  const StoreBytes before = StoreBytes::Take();
  Run(ID_CROSS_CORRELATION_OLD_FFT);
  EXPECT_TRUE(MessageShown("4096"));
  EXPECT_TRUE(StoreBytes::Take() == before);
}

TEST_F(CorrelationTest, SourceConvolutionKeepsTheSpectrumHermitian) {
  LoadRecord();
  ASSERT_TRUE(Run(ID_FFT));
  // Read after the transform, because it is the length of the spectrum, by which bin k and its
  // mirror n - k are found.
  const int n = parameter.i_max_samples;
  const std::vector<float> re0 = Row(0, n);
  platform::DialogResponse r;
  r.templateId = CDlgWavelet::IDD;
  r.texts = {{CDlgWavelet::IDC_FREQUENCY, "100"}};
  // Checks the button of type 5, the Ricker wavelet; the type number is the button's offset from
  // the first one.
  r.values = {{CDlgWavelet::IDC_FIRST_TYPE + 5, 1}};
  ui().QueueDialog(r);
  ASSERT_TRUE(Run(ID_SOURCE_CONVOLUTION));
  EXPECT_EQ(g_sourceWaveletType, 5);
  EXPECT_FLOAT_EQ(g_sourceWaveletFrequency, 100.0f);
  EXPECT_EQ(S(0, 0), 0.0f) << "the Ricker spectrum is 0 at 0 Hz";
  // Once the traces are spectra, this field holds the bin spacing in Hz instead of an interval in
  // ms.
  const float df = parameter.f_sampling_ms;
  for (int k = 1; k < n / 2; k += 7) {
    const float f = k * df;
    // Ricker amplitude 2/sqrt(pi) f^2/fp^3 exp(-f^2/fp^2) with fp = 100 Hz, hence the divisors
    // 1.0e6 and 1.0e4. At f = 100 it is about 0.00415.
    const float s = 2.0f / std::sqrt(3.14159265f) * f * f / 1.0e6f * std::exp(-f * f / 1.0e4f);
    EXPECT_NEAR(S(0, k), re0[k] * s, 1e-5f + 1e-4f * std::fabs(re0[k] * s)) << k;
    EXPECT_EQ(S(0, n - k), S(0, k));
    // ppDataStack holds the imaginary parts. They change sign at the mirror bin while the real
    // parts are equal; without both, the inverse transform would no longer be real.
    EXPECT_EQ(g_TraceStore.ppDataStack[0][n - k], -g_TraceStore.ppDataStack[0][k]);
  }
  // A wavelet dialog without a type is refused by the dialog.
  platform::DialogResponse none;
  none.templateId = CDlgWavelet::IDD;
  none.texts = {{CDlgWavelet::IDC_FREQUENCY, "100"}};
  // Clears every type button while the dialog is open. The frequency stays valid, so the missing
  // type is the only reason for the refusal.
  none.action = [](platform::CDialog& d) {
    for (int k = 0; k < kWaveletTypes; ++k) d.CheckDlgButton(CDlgWavelet::IDC_FIRST_TYPE + k, 0);
  };
  ui().QueueDialog(none);
  const StoreBytes before = StoreBytes::Take();
  Run(ID_SOURCE_CONVOLUTION);
  EXPECT_FALSE(ui().dialogErrors.empty());
  EXPECT_TRUE(StoreBytes::Take() == before);
}

TEST_F(CorrelationTest, TimeDomainOperationsMatchNumpy) {
  struct Case {
    int command;
    // Points at the first row of a reference table, so that expected[i] is the 100 samples of
    // trace i.
    const double (*expected)[100];
  } cases[] = {{ID_REMOVE_DC, refs::kRemoveDc},
               {ID_REMOVE_LINEAR_TREND, refs::kRemoveTrend},
               {ID_DIFFERENTIAL, refs::kDifferential},
               {ID_INTEGRATION_IN_TIME, refs::kIntegrationInTime}};
  for (const Case& c : cases) {
    // Each command starts from the untouched record, and the snapshot count of 1 below holds for
    // every round because loading starts the undo list anew.
    LoadRecord();
    ASSERT_TRUE(Run(c.command));
    for (int i = 0; i < 3; ++i) ExpectRow(i, c.expected[i], 100, 1e-5);
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1) << c.command;
  }
}

TEST_F(CorrelationTest, DifferentialOfSelectedTracesAndOfARamp) {
  Load(2, 10, 1000.0f, [](int i, int j) { return static_cast<float>(j * (i + 1)); });
  Select({1});
  // Answers the question asked when traces are selected: Yes limits the command to them.
  ui().QueueAnswer(platform::IDYES);
  ASSERT_TRUE(Run(ID_DIFFERENTIAL));
  for (int j = 0; j < 10; ++j) {
    // Trace 1 rises by 2 per sample of 0.001 s, which is 2000 per second. The first and last
    // samples must give it too, though they have a neighbour on one side only.
    EXPECT_FLOAT_EQ(S(1, j), 2000.0f);
    EXPECT_FLOAT_EQ(S(0, j), static_cast<float>(j)) << "not selected";
  }
}

TEST_F(CorrelationTest, VspTransformsAndTables) {
  // A single spike at sample 5, of height 1, 2 and 3 on the three traces, shows where each trace
  // is moved to.
  Load(3, 50, 1000.0f, [](int i, int j) { return j == 5 ? 1.0f + i : 0.0f; });
  parameter.pf_pick[0] = 10.0f;
  parameter.pf_pick[1] = kNoPick;
  parameter.pf_pick[2] = 3.7f;
  ASSERT_TRUE(Run(ID_TWO_WAY_TIME_TRANSFORM));
  // The pick of 10 ms delays trace 0 by 10 samples, from 5 to 15; the samples left free at the
  // start become 0 and the pick itself doubles to 20.
  EXPECT_EQ(S(0, 15), 1.0f);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(S(0, j), 0.0f);
  EXPECT_FLOAT_EQ(parameter.pf_pick[0], 20.0f);
  EXPECT_EQ(S(1, 5), 2.0f) << "no pick, no shift";
  // A pick of 3.7 ms moves the spike by 3 samples, not 4: the shift is cut to whole samples, not
  // rounded.
  EXPECT_EQ(S(2, 8), 3.0f);

  Load(3, 50, 1000.0f, [](int i, int j) { return static_cast<float>(j + i); });
  ui().QueueAnswer(platform::IDCANCEL);  // not normalised
  ASSERT_TRUE(Run(ID_VERTICAL_SUMMATION));
  EXPECT_EQ(Count(), 3);
  // Every trace receives the same sum over all traces, and the number of traces does not change.
  for (int t = 0; t < 3; ++t) EXPECT_FLOAT_EQ(S(t, 4), 4 + 5 + 6.0f);

  // The two commands below write their files to the current folder, so it has to be the temporary
  // home from which they are read.
  platform::SetCurrentFolder(home.Path(""));
  Load(2, 4, 500.0f, [](int i, int j) { return j == 1 || j == 3 ? (i == 0 ? -1.0f : 2.0f) : 0.1f; });
  Run(ID_TOTAL_ENERGY);
  std::ifstream energy(home.Path("energy.txt"));
  std::vector<float> sums;
  for (float v; energy >> v;) sums.push_back(v);
  // Absolute values are summed across the traces for each sample: 0.1 + 0.1 = 0.2 and |-1| + 2 =
  // 3. Squares would give 5 instead of 3.
  EXPECT_EQ(sums, (std::vector<float>{0.2f, 3.0f, 0.2f, 3.0f}));
  Run(ID_SIGNAL_DURATION);
  std::ifstream duration(home.Path("Duration.dat"));
  int index;
  float receiver, source, seconds;
  ASSERT_TRUE(duration >> index >> receiver >> source >> seconds);
  EXPECT_FLOAT_EQ(seconds, 0.001f);  // samples 1 and 3 at 0.5 ms
}

TEST(StackKernels, MatchTheReferenceAndTheirEdgeCases) {
  std::vector<std::vector<double>> data(3, std::vector<double>(100));
  std::vector<double*> rows;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 100; ++j) data[i][j] = RecordSample(i, j);
    rows.push_back(data[i].data());
  }
  std::vector<double> out(100);
  // Methods 0 to 3 each have a reference row; the 5 is the window length passed on to them.
  for (int method = 0; method < 4; ++method) {
    CStack::StackTraces(3, 100, method, 5, rows.data(), out.data());
    for (int j = 0; j < 100; ++j)
      ASSERT_NEAR(out[j], refs::kStack[method][j], 1e-4 * (1 + std::fabs(refs::kStack[method][j]))) << method << " " << j;
  }
  // out still holds the stack of method 3, so a 0 shows that the routine clears it when no method
  // applies.
  CStack::StackTraces(3, 100, -1, 5, rows.data(), out.data());
  EXPECT_EQ(out[50], 0.0) << "no method chosen";
  std::vector<double> lag(100);
  SemblanceByLag(data[0].data(), data[1].data(), lag.data(), 100);
  for (int j = 0; j < 100; ++j) ASSERT_NEAR(lag[j], refs::kSemblanceByLag[j], 1e-4 * refs::kSemblanceByLag[j]);
  // Identical traces: semblance 1, weighted stack 3 x the sample.
  for (int i = 1; i < 3; ++i) data[i] = data[0];
  // rows still points into the vectors just assigned; this holds because vectors of equal size are
  // copied into the storage they already have.
  CStack::StackTraces(3, 100, 2, 4, rows.data(), out.data());
  EXPECT_NEAR(out[40], 1.0, 1e-6);
  CStack::StackTraces(3, 100, 3, 1, rows.data(), out.data());
  EXPECT_NEAR(out[40], 3 * data[0][40], 1e-4);
  // Peak-normalised sum leaves silent rows out.
  std::vector<float> a = {1, -4, 2}, silent = {0, 0, 0};
  float* pair[2] = {a.data(), silent.data()};
  std::vector<double> sum(3);
  StackNormalizedTraces(2, 3, pair, sum.data());
  // The first row is divided by its peak of 4. The silent row has a peak of 0 and must be skipped,
  // as dividing by it would spoil the sum.
  EXPECT_EQ(sum, (std::vector<double>{0.25, -1.0, 0.5}));
}

TEST(CorrelationRoutines, FftFamilyConventions) {
  // An impulse at 0 and one at 3 give 1/N at lag 3.
  std::vector<float> a(8, 0.0f), b(8, 0.0f), out(8);
  a[0] = 1.0f;
  b[3] = 1.0f;
  float* traces[3] = {out.data(), a.data(), b.data()};
  // Rows 1 and 2 are correlated into row 0 of the same array. The result is the mean of a[j] b[j +
  // m], hence 1/8 at the lag by which b follows a.
  CrossCorrelateTraces(8, 1, 2, 0, traces, traces);
  for (int m = 0; m < 8; ++m) EXPECT_NEAR(out[m], m == 3 ? 0.125f : 0.0f, 1e-7f) << m;
  // Constant traces 1 and -1: -1 at every lag.
  std::vector<float> ones(512, 1.0f), minus(512, -1.0f), result(512);
  float* pairRows[3] = {result.data(), ones.data(), minus.data()};
  CrossCorrelateTraces(512, 1, 2, 0, pairRows, pairRows);
  for (int m = 0; m < 512; m += 51) EXPECT_NEAR(result[m], -1.0f, 1e-5f);
  // Circular sums of the time-domain routines.
  const std::vector<double> x = {1, 2, 3, 4}, y = {0, 1, 0, 0};
  std::vector<double> c(4);
  CorrelateCircular(x.data(), y.data(), c.data(), 4);
  // Lag m sums x[j] y[(j + m) % 4] without dividing by 4. As y is 1 at index 1 only, lag 0 picks
  // x[1] = 2 and lag 2 wraps round to x[3] = 4.
  EXPECT_EQ(c, (std::vector<double>{2, 1, 4, 3}));
  // The pilot correlator gives the same sums, of any length, unpadded.
  for (const std::vector<float>& a : {std::vector<float>{1, 2, 3, 4}, std::vector<float>{1, -2, 3, 0.5f, 7}}) {
    const int n = static_cast<int>(a.size());
    std::vector<float> b(a.size());
    // Gives a sequence without symmetry, so that swapped arguments or a reversed lag would show:
    // for n = 4 it is -0.5, -1.5, 1.5, 0.5.
    for (int j = 0; j < n; ++j) b[j] = static_cast<float>((3 * j + 1) % n) - 1.5f;
    const std::vector<double> ad(a.begin(), a.end()), bd(b.begin(), b.end());
    std::vector<double> sums(a.size());
    CorrelateCircular(ad.data(), bd.data(), sums.data(), n);
    CPilotCorrelator correlator(n, CPilotCorrelator::kCircularSums);
    correlator.SetPilot(a.data(), n);
    std::vector<float> fft(a.size());
    correlator.Correlate(b.data(), n, fft.data());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(fft[i], sums[i], 1e-5) << n << " lag " << i;
    // So does the correlation of two half spectra (the gathers' path), N times.
    std::vector<std::complex<double>> sa, sb;
    fft_engine::RealBuffer<double> work(n);
    // One buffer transforms both sequences in turn, so each spectrum is copied out before the next
    // forward run overwrites it.
    for (const auto& [samples, spectrum] : {std::pair{&ad, &sa}, std::pair{&bd, &sb}}) {
      std::copy(samples->begin(), samples->end(), work.in());
      work.Forward();
      // A real sequence needs only bins 0 to n/2, three of them for both n = 4 and n = 5.
      for (int k = 0; k <= n / 2; ++k) spectrum->emplace_back(work.re()[k], work.im()[k]);
    }
    CorrelateHalfSpectra(sa.data(), sb.data(), work);
    // The correlation comes back in the buffer's input array. The transforms are unscaled, so it
    // is divided by n here.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(work.in()[i] / n, sums[i], 1e-9) << n << " lag " << i;
  }
  // One bin: a conj(b), and its normalised form (1, 1) where a spectrum is 0.
  EXPECT_EQ(CrossSpectrumBin({1, 2}, {3, -1}), std::complex<double>(1, 7));
  // 2i times the conjugate 4i is -8, divided by the magnitudes 2 and 4 gives -1.
  EXPECT_EQ(NormalizedCrossSpectrumBin({0, 2}, {0, -4}), std::complex<double>(-1, 0));
  EXPECT_EQ(NormalizedCrossSpectrumBin({0, 0}, {3, 1}), std::complex<double>(1, 1));
  ConvolveCircular(x.data(), y.data(), c.data(), 4);
  // Convolving with a 1 at index 1 delays x by one sample, and the last value wraps round to the
  // front.
  EXPECT_EQ(c, (std::vector<double>{4, 1, 2, 3}));
}

TEST(TimeDomainRoutines, TaperWindowBandPassAndAlignment) {
  CMarlock95Functions functions;
  std::vector<float> x(20, 1.0f);
  // At 1 ms the window rises over 4 samples to full gain at 6, stays there for 4 and falls over 5,
  // reaching 0 at 6 + 4 + 5 = 15, the value returned.
  EXPECT_EQ(functions.ApplyTaperWindow(x.data(), 1.0f, 20, 6.0f, 4.0f, 4.0f, 5.0f), 15);
  const std::vector<float> tapered = {0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0, 0, 0, 0, 0};
  EXPECT_EQ(x, tapered);
  std::fill(x.begin(), x.end(), 1.0f);
  functions.ApplyTaperWindow(x.data(), 1.0f, 20, 6.0f, 4.0f, 0.0f, 0.0f);
  // Without tapers the window ends before sample 10, which the tapered window above still passes
  // with gain 1.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(x[i], i >= 6 && i < 10 ? 1.0f : 0.0f) << i;

  // A record delayed by 5 samples against its reference is moved back.
  std::vector<std::vector<float>> reference(2, std::vector<float>(32)), record(2, std::vector<float>(32));
  for (int j = 0; j < 32; ++j) {
    reference[1][j] = j == 10 ? 1.0f : 0.0f;
    record[1][j] = j == 15 ? 1.0f : 0.0f;
    record[0][j] = static_cast<float>(j);
  }
  float* refRows[2] = {reference[0].data(), reference[1].data()};
  float* rows[2] = {record[0].data(), record[1].data()};
  EXPECT_EQ(functions.AlignTracesByCorrelation(2, 1, 32, refRows, rows), 1);
  EXPECT_EQ(record[1], reference[1]);
  // The shift of 5 is found on trace 1 but applied to every trace: the ramp of trace 0 now starts
  // at 5, and samples from 27 on, which would come from beyond the end, are 0.
  EXPECT_EQ(record[0][0], 5.0f);
  EXPECT_EQ(record[0][27], 0.0f);

  // The cosine-taper band-pass keeps a tone inside the band and removes one outside.
  std::vector<float> tone(256), hum(256);
  for (int j = 0; j < 256; ++j) {
    tone[j] = static_cast<float>(std::sin(2 * 3.141592653589793 * 100.0 * j / 1000.0));
    hum[j] = static_cast<float>(std::sin(2 * 3.141592653589793 * 5.0 * j / 1000.0));
  }
  std::vector<CHeader> headers(2);
  for (CHeader& h : headers) {
    h.f_sampling = 1000.0f;
    h.i_samples = 256;
  }
  float* pair[2] = {tone.data(), hum.data()};
  const std::vector<float> original = tone;
  ASSERT_EQ(functions.BandPassCosineTaper(2, pair, headers.data(), 40.0f, 250.0f), 1);
  // Only the middle half is compared. The tone has 25.6 cycles in 256 samples, so its ends do not
  // join up and the filter disturbs them.
  for (int j = 64; j < 192; j += 17) EXPECT_NEAR(tone[j], original[j], 0.05f) << j;
  float residue = 0.0f;
  for (int j = 64; j < 192; ++j) residue = std::max(residue, std::fabs(hum[j]));
  EXPECT_LT(residue, 0.05f);
  EXPECT_EQ(functions.BandPassCosineTaper(2, pair, headers.data(), 100.0f, 120.0f), 0) << "no pass band";
}

TEST(StackDialog, MethodWindowAndResult) {
  platform::ScopedScriptedUi scripted;
  CStack dlg;
  platform::DialogResponse r;
  r.templateId = CStack::IDD;
  r.texts = {{CStack::IDC_WINDOW, "2.5"}};
  r.values = {{CStack::IDC_SEMBLANCE, 1}};
  scripted.ui.QueueDialog(r);
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  // The same number that StackTraces takes for semblance.
  EXPECT_EQ(dlg.m_iMethod, 2);
  EXPECT_FLOAT_EQ(dlg.m_fWindowMs, 2.5f);
  EXPECT_EQ(g_stackDialogResult, 1);
  r.texts = {{CStack::IDC_WINDOW, "0"}};
  scripted.ui.QueueDialog(r);
  dlg.DoModal();
  EXPECT_FALSE(scripted.ui.dialogErrors.empty()) << "window below 0.001 ms refused";
  scripted.ui.QueueDialog(CStack::IDD, platform::IDCANCEL);
  dlg.DoModal();
  EXPECT_EQ(g_stackDialogResult, 0);
}

// Adds the global file list that the group commands read, filled with SEG-2 files written for the
// test. The record in the store still has to be loaded and selected separately.
class CorrelationGroupTest : public CorrelationTest {
 protected:
  // A list of SEG-2 files of the record (file k scaled by k + 1).
  void MakeGroup(int files, int tracesInLast = 3) {
    // Emptied first, since a test may call this twice and the count is checked at the end.
    g_FileList.nFiles = 0;
    for (int k = 0; k < files; ++k) {
      // Only the last file can be shorter; three rows are built for it all the same, and the
      // writer is told how many to take.
      const int traces = k == files - 1 ? tracesInLast : 3;
      std::vector<std::vector<float>> data(3, std::vector<float>(100));
      std::vector<float*> rows;
      std::vector<CHeader> headers(3);
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 100; ++j) data[i][j] = (k + 1) * RecordSample(i, j);
        rows.push_back(data[i].data());
        headers[i].i_channel = i + 1;
        headers[i].i_receiver = 100 * i;
        headers[i].f_sampling = 1000.0f;
        headers[i].i_samples = 100;
      }
      const std::string path = File(platform::Format("f%d.sg2", k + 1));
      ASSERT_EQ(CSeg2File().WriteSeg2File(path, rows.data(), headers.data(), traces, UserReport()), 1);
      g_FileList.AddNumberedFile(path, 0.0f, 0.0f, 1.0f);
    }
    ASSERT_EQ(g_FileList.nFiles, files);
  }
  void TearDown() override {
    // The list is global and would otherwise hand this test's files to the next one.
    g_FileList.nFiles = 0;
    CorrelationTest::TearDown();
  }
};

TEST_F(CorrelationGroupTest, CorrelationOfAListOfOneFileEqualsTheSingleFileResult) {
  MakeGroup(1);
  LoadRecord();
  Select({2});
  ASSERT_TRUE(Run(ID_GROUP_CROSS_CORRELATION));
  for (int i = 0; i < 3; ++i) ExpectRow(i, refs::kPilotCorrelation[i], 128);
  // Two files scaled by 1 and 2: the average of 1 and 4 times the result.
  MakeGroup(2);
  LoadRecord();
  Select({2});
  ASSERT_TRUE(Run(ID_GROUP_CROSS_CORRELATION));
  // In the second file both trace and pilot are doubled, so their product is 4 times as large, and
  // (1 + 4) / 2 = 2.5.
  for (int j = 0; j < 128; j += 13) EXPECT_NEAR(S(1, j), 2.5 * refs::kPilotCorrelation[1][j], 1e-4) << j;
  // Undo gives the record back.
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(H(0).i_samples, 100);
  EXPECT_EQ(S(1, 7), RecordSample(1, 7));
}

TEST_F(CorrelationGroupTest, FilesWithoutTheSelectedChannelReuseTheLastReference) {
  MakeGroup(2, 2);  // the second file has no trace 2
  LoadRecord();
  Select({2});
  // The missing pilot is not doubled with the second file, so that file contributes 2 times the
  // result, not 4, and the average is (1 + 2) / 2 = 1.5.
  ASSERT_TRUE(Run(ID_GROUP_CROSS_CORRELATION));
  // Trace 0: file 1 with its own pilot, file 2 (x2) with file 1's pilot.
  for (int j = 0; j < 128; j += 11) EXPECT_NEAR(S(0, j), 1.5 * refs::kPilotCorrelation[0][j], 1e-4) << j;
}

TEST_F(CorrelationGroupTest, CoherenceOfIdenticalTracesIsOne) {
  MakeGroup(2);
  LoadRecord();
  Select({1});
  ASSERT_TRUE(Run(ID_GROUP_COHERENCE));
  EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  // The record is padded to 128 samples and half of the bins are kept, spaced 1000 / 128 = 7.8125
  // Hz.
  EXPECT_EQ(H(0).i_samples, 64);
  EXPECT_NEAR(parameter.f_sampling_ms, 1000.0f / 128.0f, 1e-4f);
  // Trace 1 is compared with itself, so the real part is 1 and the imaginary part, held in
  // ppDataStack, is 0. Bin 0 is left out of the check.
  for (int l = 1; l < 64; l += 9) {
    EXPECT_NEAR(S(1, l), 1.0f, 1e-5f);
    EXPECT_NEAR(g_TraceStore.ppDataStack[1][l], 0.0f, 1e-5f);
  }
}

// Every command that changes traces, run, undone and redone against the
// store's bytes.
TEST_F(CorrelationGroupTest, EveryCommandIsUndoneAndRedone) {
  struct Case {
    int command;
    // Left empty for commands that need neither a selection nor an answer; the loop tests it
    // before the call.
    std::function<void()> setup;
  } cases[] = {
      {ID_CROSS_CORRELATION, [] { Select({1}); }},
      {ID_AUTO_CORRELATION, nullptr},
      {ID_CORRELATION_TIME_DOMAIN, [] { Select({0}); }},
      {ID_CROSS_CORRELATION_OLD_FFT, [] { Select({0}); }},
      {ID_CONVOLUTION, [] { Select({0}); }},
      {ID_CONVOLUTION_TIME_DOMAIN, [] { Select({0}); }},
      {ID_GROUP_CROSS_CORRELATION, [] { Select({1}); }},
      {ID_GROUP_COHERENCE, [] { Select({1}); }},
      {ID_REMOVE_DC, nullptr},
      {ID_REMOVE_LINEAR_TREND, nullptr},
      {ID_DIFFERENTIAL, nullptr},
      {ID_INTEGRATION_IN_TIME, nullptr},
      {ID_TWO_WAY_TIME_TRANSFORM, [] { parameter.pf_pick[1] = 4.0f; }},
      {ID_VERTICAL_SUMMATION, [this] { ui().QueueAnswer(platform::IDOK); }},
  };
  // One file is enough for the two group commands; the others work on the store alone.
  MakeGroup(1);
  for (const Case& c : cases) {
    LoadRecord();
    // Runs after the load, so that the selection, pick or queued answer applies to the fresh
    // record.
    if (c.setup) c.setup();
    testsupport::ExpectUndoneAndRedone(*this, c.command);
  }
}

}  // namespace correlation_tests
