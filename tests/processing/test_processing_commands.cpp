// The processing commands driven as the program drives them: dialogs
// answered by the scripted user, traces checked in the trace store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/auto_pick_params.h"
#include "app/command_ids.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/commands/command_progress.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/spectral/windowed_fft.h"
#include "platform/drawing/canvas.h"
#include "platform/paths.h"
#include <cstdio>
#include "picking/picking_command_ids.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/filter_test.h"
#include "processing/gain/agc.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/processing_command_ids.h"
#include "spectral_references.inc"
#include "support/recording_canvas.h"
#include "support/store_state.h"
#include "test_processing_env.h"

namespace refs = spectral_references;
using processingtest::ProcessingTest;
using processingtest::TestSignal;

using testsupport::CancellingUi;
using testsupport::StoreState;

TEST_F(ProcessingTest, StandardBandPassMatchesNumpyAndTakesOneUndoLevel) {
  LoadSignal(3, 200, 1000.0f);
  AnswerBandPass(10.0f, 100.0f, 20.0f, 30.0f);
  ASSERT_TRUE(Run(ID_BPF));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(i, j), (i + 1) * refs::kBandPass200[j], 2e-5 * (i + 1)) << i << " " << j;
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_EQ(g_TraceStore.bDataModified, 1);
  EXPECT_FLOAT_EQ(g_BandPassSettings.fLowCut, 10.0f);
  EXPECT_FLOAT_EQ(g_BandPassSettings.fHighSlope, 30.0f);
  EXPECT_EQ(g_TraceStore.ppData[0][200], 0.0f) << "nothing written past the trace";
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_FLOAT_EQ(S(0, 10), TestSignal(10, 1.0));
}

TEST_F(ProcessingTest, EveryBandPassCommandGivesEachBinItsResponse) {
  // 1,024 samples at 1 ms, 10-100 Hz at 20 dB/octave: the 9.8 Hz bin at
  // -0.68 dB, 4.9 Hz at -20.7 dB and 2 Hz at -47.1 dB, each within 0.01 dB
  // (a negative half shifted by one bin gives -2.07, -23.3 and -52.3 dB).
  struct Case {
    int command, samples;
  } cases[] = {{ID_BPF, 1024}, {ID_BPF_DFT, 1024}, {ID_BPF_OLD_FFT, 2048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Load(1, c.samples, 1000.0f, [](int, int j) { return j == 0 ? 1.0f : 0.0f; });
    AnswerBandPass(10.0f, 100.0f, 20.0f, 20.0f);
    ASSERT_TRUE(Run(c.command));
    ASSERT_EQ(H(0).i_samples, 1024);
    processingtest::ExpectGainsOfTheResponse(g_TraceStore.ppData[0], 1024, refs::kResponse513);
  }
}

TEST_F(ProcessingTest, SteppedBandPassFilterTestAndQelAgcFilterAsNumpyDoes) {
  // The first Ctrl+L: low cut 5 Hz, no high cut, through 512 points.
  LoadSignal(1, 200, 1000.0f);
  Run(ID_FILTER_UP);
  for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(0, j), refs::kSteppedUp200[j], 2e-5) << j;
  // The filter test's waveform of the selected trace, 10-100 Hz, 20 and 30 dB/octave.
  Run(ID_FILTER_OFF);
  parameter.pi_selected[0] = 1;
  g_BandPassSettings = {10.0f, 100.0f, 20.0f, 30.0f};
  Run(ID_FILTER_TEST);
  ASSERT_EQ(view->m_FilterTest->filtered.size(), 200u);
  for (int j = 0; j < 200; ++j) ASSERT_NEAR(view->m_FilterTest->filtered[j], refs::kBandPass200[j], 2e-5) << j;
  g_nMouseMode = kMouseNone;
  // QEL AGC: the envelope and the gain smoothed by the 1-50 Hz response.
  Load(1, 1024, 1000.0f, [](int, int j) { return static_cast<float>(1.0 + 0.5 * std::sin(0.05 * j)); });
  Answer(CAgc::IDD, {{CAgc::IDC_GAIN, "60"}, {CAgc::IDC_HIGH_CUT, "50"}, {CAgc::IDC_SLOPE, "20"}},
         {{CAgc::IDC_NORMALIZE, 0}});
  Run(ID_QEL_AGC);
  for (int j = 0; j < 1024; ++j) ASSERT_NEAR(S(0, j), refs::kQelAgc1024[j], 2e-5 * refs::kQelAgc1024[j]) << j;
}

TEST_F(ProcessingTest, AutomaticPickingBandPassesAsTheBandPassCommandDoes) {
  // Picking with its band-pass (1 Hz to 5 x 40 Hz, 20 dB/octave) picks what
  // picking without it picks on the record the band-pass command filtered.
  auto load = [&] {
    std::uint32_t state = 11;
    Load(8, 1000, 500.0f, [&](int i, int j) {
      state = state * 1664525u + 1013904223u;
      const float noise = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.4f;
      const int start = 300 + 25 * i;
      const float wave = j < start ? 0.0f : std::sin(0.25f * (j - start)) * std::exp(-(j - start) / 150.0f);
      return noise + wave + 0.3f * std::sin(0.9f * j);  // and a hum far above the band
    });
  };
  view->m_AutoPickParams->PICKFREQENCY = 40.0f;
  view->m_AutoPickParams->PICKBPF = 1;
  load();
  Run(ID_PICK_FIRST_BREAKS_AUTOMATICALLY);
  const std::vector<float> withBandPass(parameter.pf_pick, parameter.pf_pick + 8);
  load();
  AnswerBandPass(1.0f, 200.0f, 20.0f, 20.0f);
  Run(ID_BPF);
  view->m_AutoPickParams->PICKBPF = 0;
  Run(ID_PICK_FIRST_BREAKS_AUTOMATICALLY);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(parameter.pf_pick[i], withBandPass[i]) << i;
    EXPECT_NEAR(parameter.pf_pick[i], (300 + 25 * i) * 0.5f, 5.0f) << i;
  }
  g_nMouseMode = kMouseNone;
}

TEST_F(ProcessingTest, CosineTaperBandPassMatchesNumpy) {
  LoadSignal(1, 200, 1000.0f);
  AnswerBandPass(20.0f, 150.0f, 20.0f, 20.0f);
  ASSERT_TRUE(Run(ID_BPF_COSINE_TAPER));
  for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(0, j), refs::kCosineBandPass200[j], 2e-5) << j;
}

TEST_F(ProcessingTest, BadBandPassInputChangesNothing) {
  LoadSignal(2, 200, 1000.0f);  // Nyquist 500 Hz
  struct Case {
    float low, high, lowSlope, highSlope;
    int command;
    const char* message;
  } cases[] = {
      {600.0f, 5000.0f, 20.0f, 20.0f, ID_BPF, "Nyquist"},
      {100.0f, 10.0f, 20.0f, 20.0f, ID_BPF, "above the low-cut"},
      {10.0f, 100.0f, 0.0f, 20.0f, ID_BPF, "slopes"},
      {-1.0f, 100.0f, 20.0f, 20.0f, ID_BPF_PRECISE, "negative"},
      {10.0f, 20.0f, 20.0f, 20.0f, ID_BPF_COSINE_TAPER, "Wrong filter parameters !"},
      {10.0f, 100.0f, 20.0f, -3.0f, ID_BPF_DFT, "slopes"},
  };
  const CBandPassSettings settings = g_BandPassSettings;
  for (const Case& c : cases) {
    const StoreState before = StoreState::Take();
    ui().messages.clear();
    AnswerBandPass(c.low, c.high, c.lowSlope, c.highSlope);
    Run(c.command);
    EXPECT_TRUE(MessageShown(c.message)) << c.message;
    EXPECT_TRUE(StoreState::Take() == before) << c.message;
    EXPECT_FLOAT_EQ(g_BandPassSettings.fLowCut, settings.fLowCut);
  }
}

TEST_F(ProcessingTest, BandPassRefusesBrokenTraces) {
  struct Case {
    int samples;
    float dtUs;
    float bad;
  } cases[] = {{1, 1000.0f, 0.0f}, {100, 0.0f, 0.0f}, {100, -2.0f, 0.0f}, {100, 1000.0f, NAN}, {100, 1000.0f, INFINITY}};
  for (const Case& c : cases) {
    Load(2, c.samples, c.dtUs, [&](int, int j) { return j == 5 && c.bad != 0.0f ? c.bad : 1.0f; });
    if (std::isnan(c.bad) || std::isinf(c.bad)) g_TraceStore.ppData[1][5] = c.bad;
    const StoreState before = StoreState::Take();
    ui().messages.clear();
    AnswerBandPass(10.0f, 100.0f, 20.0f, 20.0f);
    Run(ID_BPF);
    EXPECT_FALSE(ui().messages.empty()) << c.samples << " " << c.dtUs;
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, before.snapshots);
    EXPECT_EQ(ui().PendingDialogs(), 1u) << "refused before the dialog";
    while (ui().PendingDialogs()) {
      platform::CDialog d(1, "");
      ui().RunModal(d);
    }
  }
}

TEST_F(ProcessingTest, CancelInTheBandPassDialogChangesNothing) {
  LoadSignal(2, 200, 1000.0f);
  const StoreState before = StoreState::Take();
  AnswerBandPass(10.0f, 100.0f, 20.0f, 20.0f, platform::IDCANCEL);
  Run(ID_BPF);
  EXPECT_TRUE(StoreState::Take() == before);
}

TEST_F(ProcessingTest, CancelInTheProgressWindowPutsEverythingBack) {
  LoadSignal(4, 300, 1000.0f);
  // Two earlier commands fill both undo levels.
  AnswerFloat(2.0f);
  Run(ID_AMPLITUDE_MULTIPLY_CONSTANT);
  AnswerFloat(3.0f);
  Run(ID_AMPLITUDE_MULTIPLY_CONSTANT);
  const StoreState before = StoreState::Take();
  CancellingUi cancelling;
  platform::Ui* previous = platform::SetUi(&cancelling);
  platform::DialogResponse r;
  r.templateId = 151;
  r.texts = {{1006, "10"}, {1008, "100"}, {1007, "20"}, {1009, "20"}};
  cancelling.QueueDialog(r);
  view->m_commands.Execute(ID_BPF);
  cancelling.QueueDialog(r);
  view->m_commands.Execute(ID_BPF_PRECISE);
  view->m_commands.Execute(ID_POWER_SPECTRUM);
  view->m_commands.Execute(ID_FFT);
  platform::SetUi(previous);
  EXPECT_TRUE(StoreState::Take() == before);
  EXPECT_EQ(g_BandPassSettings.fLowCut, 1.0f);
}

TEST_F(ProcessingTest, FftAndInverseRestoreTheTracesWithTheAppendedZeros) {
  Load(2, 1000, 1000.0f, [](int i, int j) { return (i + 1) * TestSignal(j, 1.0); });
  ASSERT_TRUE(Run(ID_FFT));
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_EQ(parameter.i_max_samples, 1024);
  EXPECT_FLOAT_EQ(H(0).f_sampling, 976.5625f);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.9765625f);
  EXPECT_GT(parameter.f_max_amplitude_im, 0.0f);
  Run(ID_INVERSE_FFT);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  EXPECT_EQ(H(1).i_samples, 1024);
  EXPECT_NEAR(H(1).f_sampling, 1000.0f, 1e-3);
  for (int j = 0; j < 1000; j += 37) EXPECT_NEAR(S(1, j), 2 * TestSignal(j, 1.0), 1e-5);
  for (int j = 1000; j < 1024; ++j) EXPECT_NEAR(S(1, j), 0.0f, 1e-5);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);  // only the forward transform took one
}

TEST_F(ProcessingTest, FftRefusesWhenTheSpectrumDoesNotFitTheRows) {
  Load(1, 3000, 1000.0f, [](int, int j) { return TestSignal(j, 1.0); });  // 4096 bins fit rows of 4096 samples
  ASSERT_TRUE(Run(ID_FFT));
  DestroyView();
  OpenView(4, 3000);
  Load(1, 2500, 1000.0f, [](int, int j) { return TestSignal(j, 1.0); });
  const StoreState before = StoreState::Take();
  Run(ID_FFT);
  EXPECT_TRUE(MessageShown("MAX_SAMPLE"));
  EXPECT_TRUE(StoreState::Take() == before);
}

TEST_F(ProcessingTest, DftPairReproducesTheTraces) {
  Load(2, 300, 500.0f, [](int i, int j) { return (i + 1) * TestSignal(j, 0.5); });
  ASSERT_TRUE(Run(ID_DFT));
  EXPECT_EQ(g_TraceStore.bTransformedByDft, 1);
  EXPECT_FALSE(Enabled(ID_INVERSE_FFT));
  Run(ID_INVERSE_DFT);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  for (int j = 0; j < 300; j += 7) EXPECT_NEAR(S(1, j), 2 * TestSignal(j, 0.5), 2e-5);
}

TEST_F(ProcessingTest, PowerSpectrumMatchesScipy) {
  Load(2, 200, 2000.0f, [](int, int j) { return TestSignal(j, 2.0); });
  ASSERT_TRUE(Run(ID_POWER_SPECTRUM));
  EXPECT_EQ(parameter.i_max_samples, 128);
  EXPECT_EQ(parameter.i_samples_shown, 32);
  EXPECT_EQ(parameter.i_data_kind, kDataSpectrum);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1000.0f / (256 * 2.0f));
  for (int k = 0; k < 128; ++k) ASSERT_NEAR(S(1, k), refs::kPowerSpectrum200[k], 1e-6) << k;
  // A constant trace of 1000 samples at 1 ms: 1000/1024 at 0 Hz.
  Load(1, 1000, 1000.0f, [](int, int) { return 1.0f; });
  ASSERT_TRUE(Run(ID_POWER_SPECTRUM));
  EXPECT_NEAR(S(0, 0), 1000.0f / 1024.0f, 1e-6);
  EXPECT_EQ(H(0).i_samples, 512);
  // Outside the time domain: refused.
  ui().messages.clear();
  Run(ID_POWER_SPECTRUM);
  EXPECT_TRUE(MessageShown("Not time domain data"));
}

TEST_F(ProcessingTest, PowerSpectrumOfLongTracesKeepsTheDoublePrecisionAmplitudes) {
  // 16,000 samples into 16,384 bins, each trace within 1e-6 of its peak of
  // the amplitudes computed in double precision: plain amplitudes, ones
  // whose squares overflow single precision, ones whose squares fall among
  // its denormals, a trace at a sampling interval of its own, and one whose
  // single-precision transform itself overflows.
  Reopen(5, 16384);
  const double scale[] = {1.0, 1e25, 1e-20, 3.0, 1e36};
  Load(5, 16000, 500.0f, [&](int i, int j) {
    return static_cast<float>(scale[i] * (TestSignal(j, 0.5) + 0.01 * ((j * 7919 + i * 104729) % 1000 - 500) / 500.0));
  });
  g_TraceStore.pHeaders[3].f_sampling = 2000.0f;
  std::vector<std::vector<float>> expected(5, std::vector<float>(8192));
  for (int i = 0; i < 5; ++i) AmplitudeSpectrum(expected[i].data(), 8192, g_TraceStore.ppData[i], 16000, 0.0005f, nullptr);
  ASSERT_TRUE(Run(ID_POWER_SPECTRUM));
  for (int i = 0; i < 5; ++i) {
    const float peak = *std::max_element(expected[i].begin(), expected[i].end());
    for (int k = 0; k < 8192; ++k) ASSERT_NEAR(S(i, k), expected[i][k], 1e-6 * peak) << "trace " << i << " bin " << k;
    EXPECT_EQ(H(i).i_samples, 8192);
  }
  EXPECT_FLOAT_EQ(H(0).f_sampling, 1000.0f * 1000.0f / (16384.0f * 0.5f));
  EXPECT_FLOAT_EQ(H(3).f_sampling, 1000.0f * 1000.0f / (16384.0f * 2.0f));
}

TEST_F(ProcessingTest, PhaseSpectrumMatchesNumpy) {
  Load(1, 200, 2000.0f, [](int, int j) { return TestSignal(j, 2.0); });
  ASSERT_TRUE(Run(ID_PHASE_SPECTRUM));
  EXPECT_EQ(parameter.i_max_samples, 32);
  for (int k = 1; k < 32; ++k) EXPECT_NEAR(S(0, k), refs::kPhase200[k], 1e-4) << k;
}

TEST_F(ProcessingTest, SpectrumDftKeepsHalfOrASixteenth) {
  Load(1, 256, 1000.0f, [](int, int j) { return TestSignal(j, 1.0); });
  ASSERT_TRUE(Run(ID_SPECTRUM_DFT));
  EXPECT_EQ(parameter.i_max_samples, 128);
  EXPECT_LE(S(0, 5), 0.0f);  // the power is stored negated
  Load(1, 257, 1000.0f, [](int, int j) { return j % 3 == 0 ? 0.0f : 1.0f; });
  ASSERT_TRUE(Run(ID_SPECTRUM_DFT_DB));
  EXPECT_EQ(parameter.i_max_samples, 16);
  for (int k = 0; k < 16; ++k) EXPECT_TRUE(std::isfinite(S(0, k)));
}

TEST_F(ProcessingTest, ExtractSingleFrequencyKeepsOneSinusoid) {
  Load(1, 1024, 1000.0f, [](int, int j) { return TestSignal(j, 1.0) - 0.001f * j; });
  platform::DialogResponse r;
  r.templateId = 210;
  r.texts = {{1162, "50"}};
  ui().QueueDialog(r);
  ASSERT_TRUE(Run(ID_EXTRACT_SINGLE_FREQUENCY));
  // 50 Hz lies between bins 51 (49.8 Hz) and 52: the 0.5-amplitude sine stays, slightly leaked.
  float peak = 0.0f;
  for (int j = 0; j < 1024; ++j) peak = std::max(peak, std::fabs(S(0, j)));
  EXPECT_NEAR(peak, 0.5f, 0.05f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

TEST_F(ProcessingTest, IntegrationOfAConstantLeavesNearlyNothingAndChangesTheUnit) {
  Load(1, 100, 1000.0f, [](int, int) { return 1.0f; });
  parameter.cs_amplitude_unit = "Gal";
  AnswerBandPass(0.1f, 5000.0f, 20.0f, 20.0f, platform::IDCANCEL);
  ASSERT_TRUE(Run(ID_INTEGRATION));
  for (int j = 0; j < 100; ++j) EXPECT_NEAR(S(0, j), 0.0f, 1e-5);
  EXPECT_EQ(parameter.cs_amplitude_unit, "Kine");
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // With the band-pass: still one undo level, and the global cuts stay.
  AnswerBandPass(0.5f, 200.0f, 20.0f, 20.0f);
  Run(ID_INTEGRATION);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 2);
  EXPECT_EQ(g_BandPassSettings.fLowCut, 1.0f);
  EXPECT_EQ(parameter.cs_amplitude_unit, "cm");
}

TEST_F(ProcessingTest, SteppedFilterStepsFromTheUnfilteredTraces) {
  LoadSignal(2, 500, 1000.0f);
  const std::vector<float> original = Row(0, 500);
  Run(ID_FILTER_DOWN);
  EXPECT_FLOAT_EQ(g_interactiveBpf.m_fHighCut, 1000.0f);
  Run(ID_FILTER_DOWN);
  EXPECT_FLOAT_EQ(g_interactiveBpf.m_fHighCut, 800.0f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  Run(ID_FILTER_UP);
  EXPECT_FLOAT_EQ(g_interactiveBpf.m_fLowCut, 5.0f);
  Run(ID_FILTER_UP);
  EXPECT_FLOAT_EQ(g_interactiveBpf.m_fLowCut, 7.5f);
  EXPECT_EQ(g_interactiveBpf.StatusText(), "Status : LCF=7.500000Hz  HCF=800.000000Hz ");
  EXPECT_TRUE(Query(ID_FILTER_OFF).m_check);
  Run(ID_FILTER_OFF);
  EXPECT_EQ(Row(0, 500), original);
  EXPECT_FALSE(g_interactiveBpf.IsActive());
}

// The test gives back only its own copy of the unfiltered samples, and only
// while nothing else changed the traces: picks made meanwhile stay; an edit
// (a polarity reversal) ends the test with the filtered traces shown and
// its own Undo; so do Undo and a record read.
TEST_F(ProcessingTest, FilterOffGivesBackNothingOverLaterWork) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    bool stillActive;
  } cases[] = {
      {"picks made", [&] {
         parameter.pf_pick[0] = 12.0f;
         parameter.pi_pick_flag[0] = 1;
       }, true},
      {"polarity reversed", [&] {
         parameter.pi_selected[1] = 1;
         ASSERT_TRUE(Run(ID_REVERSE_POLARITY));
       }, false},
      {"Undo", [&] { ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadSignal(2, 500, 1000.0f);
    const std::vector<float> original = Row(1, 500);
    Run(ID_FILTER_DOWN);
    const std::vector<float> filtered = Row(1, 500);
    ASSERT_NE(filtered, original);
    c.meanwhile();
    EXPECT_EQ(Enabled(ID_FILTER_OFF), c.stillActive);
    if (c.stillActive) {
      Run(ID_FILTER_OFF);
      EXPECT_EQ(Row(1, 500), original);
      EXPECT_FLOAT_EQ(parameter.pf_pick[0], 12.0f) << "a pick made while filtered";
      continue;
    }
    const std::vector<float> shown = Row(1, 500);
    Run(ID_FILTER_OFF);
    EXPECT_EQ(Row(1, 500), shown) << "nothing given back over the later work";
    if (std::string(c.what) == "polarity reversed") {
      for (int j = 0; j < 500; ++j) ASSERT_FLOAT_EQ(shown[static_cast<std::size_t>(j)], -filtered[static_cast<std::size_t>(j)]);
      ASSERT_TRUE(Enabled(ID_EDIT_UNDO_TRACES));
      Run(ID_EDIT_UNDO_TRACES);
      EXPECT_EQ(Row(1, 500), filtered) << "the reversal's own Undo";
    }
  }
}

TEST_F(ProcessingTest, FilterTestNeedsASelectedTraceAndNeverChangesRows) {
  LoadSignal(2, 300, 1000.0f);
  Run(ID_FILTER_TEST);
  EXPECT_TRUE(MessageShown("Select a trace"));
  EXPECT_NE(g_nMouseMode, kMouseFilterTest);
  parameter.pi_selected[1] = 1;
  const std::vector<float> original = Row(1, 300);
  g_BandPassSettings.fLowCut = 10.0f;
  g_BandPassSettings.fHighCut = 40.0f;
  Run(ID_FILTER_TEST);
  EXPECT_EQ(g_nMouseMode, kMouseFilterTest);
  EXPECT_EQ(Row(1, 300), original);
  // The same cut frequencies always give the same waveform.
  view->DrawFilterTestOverlay();
  g_nMouseMode = kMouseNone;
}

namespace filter_test_drawing {

using platform::CanvasCall;

bool Magenta(const CanvasCall& c) { return c.pen.color == platform::Rgb(255, 0, 255); }

// The markers as drawn: the magenta lines of width 6, left to right.
std::vector<CanvasCall> Markers(const platform::RecordingCanvas& dc) {
  std::vector<CanvasCall> markers;
  for (const CanvasCall& c : dc.CallsOf(CanvasCall::Line))
    if (Magenta(c) && c.pen.width == 6) markers.push_back(c);
  return markers;
}

// The long curves drawn with pens of the colour (or of any other colour).
std::vector<CanvasCall> Curves(const platform::RecordingCanvas& dc, bool magenta) {
  std::vector<CanvasCall> curves;
  for (const CanvasCall& c : dc.CallsOf(CanvasCall::Polyline))
    if (Magenta(c) == magenta && c.points.size() > 100) curves.push_back(c);
  return curves;
}

double MeanY(const CanvasCall& c) {
  double sum = 0.0;
  for (const platform::Point& p : c.points) sum += p.y;
  return sum / static_cast<double>(c.points.size());
}

}  // namespace filter_test_drawing

// The filter test as the user sees it: the filtered waveform lies on the
// tested trace (a band that passes the signal gives the trace's own wiggle
// back), the spectrum and the two markers lie below it inside the window,
// the status line shows the filter test alone; a press on a marker and a
// drag move that cut within its limits, and the marker is drawn where it
// was dragged.
TEST_F(ProcessingTest, FilterTestIsDrawnOnTheTestedTraceAndItsMarkersAreDragged) {
  using namespace filter_test_drawing;
  Load(3, 512, 1000.0f, [](int i, int j) { return (i + 1) * std::sin(2.0f * 3.14159265f * 20.0f * j / 1000.0f); });
  parameter.pi_selected[1] = 1;
  g_BandPassSettings.fLowCut = 2.0f;
  g_BandPassSettings.fHighCut = 50.0f;
  Run(ID_FILTER_TEST);
  ASSERT_EQ(g_nMouseMode, kMouseFilterTest);
  platform::RecordingCanvas dc;
  view->OnDraw(dc);
  const std::vector<CanvasCall> traces = Curves(dc, false), overlay = Curves(dc, true);
  ASSERT_EQ(traces.size(), 3u);
  ASSERT_GE(overlay.size(), 1u);
  const CanvasCall& tested = traces[1];
  const CanvasCall& waveform = overlay[0];
  ASSERT_EQ(waveform.pen.width, 4);
  ASSERT_EQ(waveform.points.size(), tested.points.size());
  int peak = 0, worst = 0;
  const int baseline = static_cast<int>(std::lround(MeanY(tested)));
  for (std::size_t k = 0; k < tested.points.size(); ++k) {
    ASSERT_EQ(waveform.points[k].x, tested.points[k].x) << k;
    peak = std::max(peak, std::abs(tested.points[k].y - baseline));
    if (k > 50 && k < tested.points.size() - 50)
      worst = std::max(worst, std::abs(waveform.points[k].y - tested.points[k].y));
  }
  EXPECT_GE(peak, 10);
  EXPECT_LE(worst, peak / 5) << "the filtered waveform lies on the tested trace";
  std::vector<CanvasCall> markers = Markers(dc);
  ASSERT_EQ(markers.size(), 2u);
  const platform::Rect window = dc.ClipBox();
  for (const CanvasCall& m : markers) {
    EXPECT_EQ(m.points[0].x, m.points[1].x);
    EXPECT_EQ(std::max(m.points[0].y, m.points[1].y), baseline - 100) << "below the tested trace";
    EXPECT_EQ(std::min(m.points[0].y, m.points[1].y), baseline - 300);
    EXPECT_GT(m.points[0].x, window.left);
    EXPECT_LT(m.points[0].x, window.right);
    EXPECT_GT(std::min(m.points[0].y, m.points[1].y), window.bottom) << "inside the window";
  }
  EXPECT_LT(markers[0].points[0].x, markers[1].points[0].x);
  const std::vector<std::string> texts = dc.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Status : in edit mode        "), 0);
  EXPECT_NE(dc.FindText("Status : filter test Low cut=2.000000Hz High cut=50.000000Hz"), nullptr);

  // Press on the low-cut marker, drag it to the right and release.
  const int y = baseline - 200;
  const int lowX = markers[0].points[0].x, highX = markers[1].points[0].x;
  const int target = (lowX + highX) / 2;
  view->OnLButtonDown(platform::MK_LBUTTON, {lowX + 5, y});
  view->OnMouseMove(platform::MK_LBUTTON, {target, y});
  dc.Clear();
  view->OnDraw(dc);
  const std::vector<std::string> modifying = dc.Texts();
  EXPECT_TRUE(std::any_of(modifying.begin(), modifying.end(), [](const std::string& t) {
    return t.rfind("Status : filter test", 0) == 0 && t.find("modify：Low cut frequency") != std::string::npos;
  })) << "the low cut is being modified";
  view->OnLButtonUp(platform::MK_LBUTTON, {target, y});
  EXPECT_GT(g_BandPassSettings.fLowCut, 2.0f);
  dc.Clear();
  view->OnDraw(dc);
  markers = Markers(dc);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_NEAR(markers[0].points[0].x, target, 1) << "the marker is drawn where it was dragged";
  // The low cut stays 1 Hz below the high cut and above 1 Hz; the high cut
  // stays 1 Hz above the low cut.
  view->OnLButtonDown(platform::MK_LBUTTON, {target, y});
  view->OnMouseMove(platform::MK_LBUTTON, {highX + 500, y});
  EXPECT_FLOAT_EQ(g_BandPassSettings.fLowCut, 49.0f);
  view->OnMouseMove(platform::MK_LBUTTON, {window.left - 500, y});
  EXPECT_FLOAT_EQ(g_BandPassSettings.fLowCut, 1.0f);
  view->OnMouseMove(platform::MK_LBUTTON, {target, y});
  view->OnLButtonUp(platform::MK_LBUTTON, {target, y});
  view->OnLButtonDown(platform::MK_LBUTTON, {highX - 5, y});
  view->OnMouseMove(platform::MK_LBUTTON, {lowX, y});
  EXPECT_FLOAT_EQ(g_BandPassSettings.fHighCut, g_BandPassSettings.fLowCut + 1.0f);
  view->OnLButtonUp(platform::MK_LBUTTON, {lowX, y});
  g_nMouseMode = kMouseNone;
}

// A press takes the low-cut marker within 30 screen pixels of its line (on
// either side), not farther; dragging it moves the low cut.
TEST_F(ProcessingTest, FilterTestMarkersAreTakenWithinThirtyScreenPixels) {
  LoadSignal(2, 300, 1000.0f);
  parameter.pi_selected[1] = 1;
  g_BandPassSettings.fLowCut = 10.0f;
  g_BandPassSettings.fHighCut = 100.0f;
  Run(ID_FILTER_TEST);
  ASSERT_EQ(g_nMouseMode, kMouseFilterTest);
  platform::RecordingCanvas dc;
  view->OnDraw(dc);  // the markers are drawn with the overlay
  const CFilterTestState& s = *view->m_FilterTest;
  const int y = (s.markerTop + s.markerBottom) / 2;
  const int pixel = platform::DeviceToLogical(1000, 96);  // logical units of 1000 pixels at 96 dpi
  ASSERT_GT(s.markerX[1] - s.markerX[0], 60 * pixel / 1000) << "the markers stand apart";
  struct PressCase {
    int pixels;
    int taken;
  } cases[] = {{25, 0}, {-25, 0}, {-29, 0}, {-31, -1}};
  for (const PressCase& c : cases) {
    view->OnLButtonDown(platform::MK_LBUTTON, {s.markerX[0] + c.pixels * pixel / 1000, y});
    EXPECT_EQ(s.dragged, c.taken) << c.pixels;
    view->OnLButtonUp(platform::MK_LBUTTON, {s.markerX[0], y});
  }
  g_nMouseMode = kMouseNone;
}

TEST_F(ProcessingTest, AmplitudeCommands) {
  Load(3, 50, 1000.0f, [](int i, int j) { return i == 1 ? 0.0f : (i + 1) * std::sin(j * 0.3f); });
  Run(ID_AMPLITUDE_NORMALIZE_EACH);
  EXPECT_NEAR(parameter.pf_max_amplitude[0], 1.0f, 1e-6);
  EXPECT_NEAR(parameter.pf_max_amplitude[2], 1.0f, 1e-6);
  EXPECT_EQ(parameter.pf_max_amplitude[1], 0.0f);
  AnswerFloat(150.0f);
  ui().messages.clear();
  const int snapshots = g_TraceStore.nUndoSnapshots;
  Run(ID_TRUNCATE_SPIKE_NOISE);
  EXPECT_TRUE(MessageShown("Wrong threshhold value !"));
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots);
  AnswerFloat(0.0f);
  Run(ID_TRUNCATE_SPIKE_NOISE);
  for (int j = 0; j < 50; ++j) EXPECT_EQ(S(0, j), 0.0f);
}

TEST_F(ProcessingTest, SpectralDivisionByReceiverGroups) {
  // Six traces at three receivers, two each.
  std::vector<CHeader> headers(6);
  for (int i = 0; i < 6; ++i) {
    headers[i].i_receiver = 100 * (i / 2);
    headers[i].f_sampling = 1000.0f;
    headers[i].i_samples = 8;
    for (int j = 0; j < 8; ++j) g_TraceStore.ppData[i][j] = (i % 2 == 0) ? 6.0f * (i + 1) : (j == 3 ? 0.0f : 2.0f);
  }
  for (int i = 0; i < 6; ++i) g_TraceStore.pHeaders[i] = headers[i];
  parameter.i_number_of_traces = 6;
  parameter.i_max_samples = 8;
  Run(ID_CONSIDER_FREQUENCY_DOMAIN);
  ASSERT_TRUE(Run(ID_SPECTRAL_DIVISION));
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(H(2).i_channel, 2);
  EXPECT_FLOAT_EQ(S(1, 0), 18.0f / 2.0f);
  EXPECT_EQ(S(1, 3), 0.0f);  // division by zero gives 0
}

TEST_F(ProcessingTest, OtherBandPassVariants) {
  // Old FFT: 1000-sample traces become 512-sample traces.
  LoadSignal(2, 1000, 1000.0f);
  AnswerBandPass(10.0f, 100.0f, 20.0f, 20.0f);
  ASSERT_TRUE(Run(ID_BPF_OLD_FFT));
  EXPECT_EQ(parameter.i_max_samples, 512);
  EXPECT_EQ(H(1).i_samples, 512);
  // Old FFT refuses traces it cannot take.
  DestroyView();
  OpenView(4, 8192);
  LoadSignal(1, 4097, 1000.0f);
  AnswerBandPass(10.0f, 100.0f, 20.0f, 20.0f);
  ui().messages.clear();
  Run(ID_BPF_OLD_FFT);
  EXPECT_TRUE(MessageShown("4096"));
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  // DFT and precise band-pass agree with the standard one in the pass band.
  LoadSignal(1, 300, 1000.0f);
  AnswerBandPass(20.0f, 80.0f, 40.0f, 40.0f);
  ASSERT_TRUE(Run(ID_BPF_DFT));
  const std::vector<float> dft = Row(0, 300);
  LoadSignal(1, 300, 1000.0f);
  AnswerBandPass(20.0f, 80.0f, 40.0f, 40.0f);
  ASSERT_TRUE(Run(ID_BPF_PRECISE));
  // Both keep mostly the 50 Hz sine of amplitude 0.5.
  float peakDft = 0.0f, peakPrecise = 0.0f;
  for (int j = 50; j < 250; ++j) {
    peakDft = std::max(peakDft, std::fabs(dft[j]));
    peakPrecise = std::max(peakPrecise, std::fabs(S(0, j)));
  }
  EXPECT_NEAR(peakDft, 0.5f, 0.1f);
  EXPECT_NEAR(peakPrecise, 0.5f, 0.1f);
}

TEST_F(ProcessingTest, BandPassOfAComplexSpectrumKeepsItHermitian) {
  LoadSignal(1, 256, 1000.0f);
  ASSERT_TRUE(Run(ID_FFT));
  AnswerBandPass(20.0f, 80.0f, 20.0f, 20.0f);
  ASSERT_TRUE(Run(ID_BPF_SPECTRUM));
  EXPECT_EQ(parameter.i_max_samples, 256);
  Run(ID_INVERSE_FFT);
  // Back in time: the 50 Hz sine remains, the 5 and 300 Hz ones are gone.
  float peak = 0.0f;
  for (int j = 50; j < 200; ++j) peak = std::max(peak, std::fabs(S(0, j)));
  EXPECT_NEAR(peak, 0.5f, 0.08f);
}

TEST_F(ProcessingTest, SpectrumSmoothingCommands) {
  Load(2, 64, 1000.0f, [](int, int k) { return static_cast<float>(1.0 + std::pow(std::cos(k / 3.0), 2) + 0.1 * k); });
  Run(ID_CONSIDER_FREQUENCY_DOMAIN);
  parameter.f_sampling_ms = 1.0f;  // df 1 Hz
  AnswerFloat(3.0f);  // too narrow: refused, nothing changed
  ui().messages.clear();
  Run(ID_PARZEN_WINDOW);
  EXPECT_TRUE(MessageShown("Error in parameters !"));
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  AnswerFloat(10.0f);
  ASSERT_TRUE(Run(ID_PARZEN_WINDOW));
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(S(1, k), refs::kParzen64[k], 2e-5);
  parameter.f_sampling_ms = 0.5f;
  Load(1, 64, 1000.0f, [](int, int k) { return static_cast<float>(1.0 + std::pow(std::cos(k / 3.0), 2) + 0.1 * k); });
  Run(ID_CONSIDER_FREQUENCY_DOMAIN);
  parameter.f_sampling_ms = 0.5f;
  AnswerFloat(20.0f);
  ASSERT_TRUE(Run(ID_LOG_WINDOW));
  for (int k = 0; k < 64; ++k) EXPECT_NEAR(S(0, k), refs::kKonnoOhmachi64[k], 2e-5);
  AnswerFloat(0.0f);
  ui().messages.clear();
  Run(ID_LOG_WINDOW);
  EXPECT_FALSE(ui().messages.empty());
}

TEST_F(ProcessingTest, DomainSwitchesAndTimeShift) {
  LoadSignal(1, 128, 1000.0f);
  Run(ID_CONSIDER_PHASE_VELOCITY);
  EXPECT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
  EXPECT_EQ(parameter.i_display_variant, 2);
  EXPECT_FALSE(Enabled(ID_CONSIDER_PHASE_VELOCITY));  // a second time does nothing
  LoadSignal(1, 128, 1000.0f);
  ASSERT_TRUE(Run(ID_FFT));
  Run(ID_SHOW_IMAGINARY_PART);
  EXPECT_EQ(parameter.i_data_domain, kDomainImaginary);
  Run(ID_SHOW_REAL_PART);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  // The shift comes from the "Shift all traces" dialog of the time-shift
  // commands; its "Change data length" box is the view's, kept for the time
  // shifts of the traces.
  platform::DialogResponse shift;
  shift.templateId = 144;
  shift.texts = {{1001, "4"}};
  shift.values = {{1327, 1}};
  ui().QueueDialog(shift);
  const int snapshots = g_TraceStore.nUndoSnapshots;
  Run(ID_SPECTRUM_TIME_SHIFT);
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots + 1);  // the shift takes its own undo level
  EXPECT_EQ(view->bChangeDataLength, 1) << "the box is kept";
  Run(ID_INVERSE_FFT);
  for (int j = 10; j < 100; j += 9) EXPECT_NEAR(S(0, j), TestSignal(j + 4, 1.0), 0.02f) << j;
}

TEST_F(ProcessingTest, WindowedFftWritesTheFileOnlyAfterOk) {
  LoadSignal(2, 4096, 1000.0f);
  ui().messages.clear();
  Run(ID_WFFT);
  EXPECT_TRUE(MessageShown("No trace is selected !"));
  parameter.pi_selected[1] = 1;
  const std::string path = home.Path("wfft.dat");
  ui().QueueDialog(216, platform::IDCANCEL);
  Run(ID_WFFT);
  EXPECT_FALSE(platform::FileExists(path));
  platform::DialogResponse r;
  r.templateId = 216;
  ui().QueueDialog(r);  // the preset: 64 samples, "1/2"
  Run(ID_WFFT);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::int32_t head[4];
  float steps[2];
  ASSERT_EQ(std::fread(head, sizeof head, 1, f), 1u);
  ASSERT_EQ(std::fread(steps, sizeof steps, 1, f), 1u);
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  EXPECT_EQ(head[1], 1);
  EXPECT_EQ(head[2], 253);  // (4096 - 64) / 16 + 1
  EXPECT_EQ(head[3], 16);
  EXPECT_FLOAT_EQ(steps[0], 16.0f);
  EXPECT_EQ(size, 24 + 253 * 16 * 4);
  EXPECT_EQ(CountWindows(10, 4, 16), 0);
}

// Option > Under construction: "test" is enabled and draws the view again;
// "test999" is enabled and changes nothing.
TEST_F(ProcessingTest, TheUnderConstructionEntriesAreEnabled) {
  LoadSignal(3, 200, 1000.0f);
  platform::FakeViewHost window;
  view->AttachHost(&window);
  const StoreState before = StoreState::Take();
  const std::size_t told = ui().messages.size();
  for (const int id : {ID_UNDER_CONSTRUCTION_TEST, ID_UNDER_CONSTRUCTION_TEST999}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(Enabled(id));
    const int drawn = window.invalidations;
    ASSERT_TRUE(Run(id));
    EXPECT_EQ(window.invalidations - drawn, id == ID_UNDER_CONSTRUCTION_TEST ? 1 : 0);
  }
  EXPECT_TRUE(StoreState::Take() == before);
  EXPECT_EQ(ui().messages.size(), told);
  view->AttachHost(static_cast<platform::ViewHost*>(nullptr));
}
