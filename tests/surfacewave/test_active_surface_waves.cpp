// The active surface-wave road: the phase-shift image of a synthetic record
// of one dispersive mode against numpy, its ridge and the automatic pick
// against c(f), the transform length at every resolution, the spread
// direction from the source position, the refusals of unusable grids, the
// picking rules, and the hand-over's arguments and shared block.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/parallel/parallel_for.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "support/recording_canvas.h"
#include "platform/paths.h"
#include "links/shared_block.h"
#include "phase_shift_references.inc"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/active/depth_and_group_velocity.h"
#include "surfacewave/active/dispersion_picking.h"
#include "surfacewave/active/pair_curves.h"
#include "surfacewave/active/phase_shift_image.h"
#include "surfacewave/active/quick_masw_keys.h"
#include "surfacewave/active/two_trace_phase_velocity.h"
#include "surfacewave/active/wavelength_lines.h"
#include "surfacewave/handover/sulvat_link.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "surfacewave_test_env.h"
#include "app/test_view_env.h"
#include "support/same_plans.h"
#include "support/user_report.h"
#include "support/shared_blocks.h"

using surfacewavetest::SurfaceWaveTest;

namespace active_surface_wave_test {

constexpr int kN = 1024;
constexpr double kDt = 0.001;
constexpr int kTraces = 24;

double PhaseVelocityOf(double f) { return surfacewavetest::DispersivePhaseVelocity(f); }

// The record of the numpy script: receivers at 2..25 m, source at 1 m.
std::vector<std::vector<float>> DispersiveRecord() {
  std::vector<double> x;
  for (int m = 0; m < kTraces; ++m) x.push_back(2.0 + m);
  return surfacewavetest::DispersiveRows(x, kN, kDt);
}

class ActiveSurfaceWaveTest : public SurfaceWaveTest {
 protected:
  void SetUp() override {
    SurfaceWaveTest::SetUp();
    saved = g_SurfaceWaveParams;
    CSurfaceWaveParams fresh;
    g_SurfaceWaveParams = fresh;
    g_SurfaceWaveParams.F_END = 50.0f;
  }
  void TearDown() override {
    g_SurfaceWaveParams = saved;
    SurfaceWaveTest::TearDown();
  }
  // The record with receivers at first..first+23 m (2 m unless given; or
  // reversed) and the source.
  void LoadRecord(float sourceM, bool reversed = false, int firstM = 2) {
    const auto rows = DispersiveRecord();
    std::vector<CHeader> headers(kTraces);
    for (int i = 0; i < kTraces; ++i) {
      const int m = reversed ? kTraces - 1 - i : i;
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * (firstM + m);
      headers[i].f_receiver = 100.0f * (firstM + m);
      headers[i].i_source = static_cast<int>(std::lround(sourceM * 100.0f));
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = kN;
      for (int j = 0; j < kN; ++j) g_TraceStore.ppData[i][j] = rows[m][j];
    }
    view->ReplaceRecordShown([&] { view->InstallReadTraces(kTraces, headers.data()); });
    // Loading sorts by receiver: a reversed spread is laid out afterwards.
    if (reversed)
      for (int i = 0; i < kTraces / 2; ++i) {
        std::swap(g_TraceStore.pHeaders[i], g_TraceStore.pHeaders[kTraces - 1 - i]);
        std::swap_ranges(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + kN, g_TraceStore.ppData[kTraces - 1 - i]);
      }
    g_TraceStore.nUndoSnapshots = 0;
    parameter.i_data_domain = kDomainTime;
    parameter.i_data_kind = kDataWaveform;
  }
  // Transforms the record in memory and picks its dispersion curve through
  // the menu commands.
  void TransformAndPick() {
    Answer(CPhaseVelocity::IDD);
    ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
    ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
    Answer(CDlgMinMaxFrequency::IDD);
    ASSERT_TRUE(Run(ID_PICK_PHASE_VELOCITIES));
  }
  int TransformOnly(int* decimation) {
    CPhaseVelocity transform;
    return transform.Transform(view.get(), g_SurfaceWaveParams, 0, 0, decimation);
  }
  CSurfaceWaveParams saved;
};

TEST(PhaseShiftFftLength, IsAPowerOfTwoNotBelowSamplesTimesResolution) {
  struct Case {
    int samples, resolution, expected;
  };
  const Case cases[] = {{1024, 1, 1024}, {1024, 2, 2048}, {1024, 3, 4096}, {1000, 5, 8192}, {1024, 6, 8192},
                        {1024, 7, 8192}, {1024, 9, 16384}, {1024, 10, 16384}, {3, 1, 8}, {1024, 0, 1024}};
  for (const Case& c : cases) {
    const int n = PhaseShiftFftLength(c.samples, c.resolution);
    EXPECT_EQ(n, c.expected) << c.samples << " x " << c.resolution;
    EXPECT_EQ(n & (n - 1), 0);
  }
}

TEST_F(ActiveSurfaceWaveTest, RecordIsBuiltAsTheOracleBuildsIt) {
  const auto rows = DispersiveRecord();
  for (const auto& s : kPsRecordSamples)
    EXPECT_NEAR(rows[static_cast<int>(s[0])][static_cast<int>(s[1])], s[2], 1e-4f * (1.0f + std::fabs(s[2])));
}

TEST_F(ActiveSurfaceWaveTest, PhaseShiftImageMatchesNumpyOnOneCoreAndMany) {
  std::vector<std::vector<float>> images;
  testsupport::RunOnSamePlans([&] {
    images.clear();
    for (int threads : {1, 0}) {
      view->m_nParallelThreads = threads;
      LoadRecord(1.0f);
      int d = 0;
      ASSERT_EQ(TransformOnly(&d), 1024);
      ASSERT_EQ(d, 1);
      ASSERT_EQ(Count(), 52);  // 0 .. 50 Hz at 0.9765625 Hz
      ASSERT_EQ(parameter.i_max_samples, 200);
      EXPECT_EQ(g_SurfaceWaveParams.PV_DIRECTION, 0);
      std::vector<float> all;
      for (int k = 0; k < Count(); ++k)
        for (int i = 0; i < 200; ++i) all.push_back(S(k, i));
      images.push_back(all);
      for (std::size_t a = 0; a < std::size(kPsFreqBins); ++a)
        for (std::size_t b = 0; b < std::size(kPsVelIndices); ++b)
          EXPECT_NEAR(S(kPsFreqBins[a], kPsVelIndices[b]), kPsImage[a][b], 1e-5)
              << "bin " << kPsFreqBins[a] << " velocity index " << kPsVelIndices[b];
    }
  });
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[1], images[0]);  // the same values whatever the number of cores
  // Headers of the image: frequency x 100 as receiver position, the velocity step in microseconds.
  EXPECT_EQ(H(10).i_receiver, 977);
  EXPECT_NEAR(H(10).f_receiver, 976.5625f, 1e-3f);
  EXPECT_FLOAT_EQ(H(10).f_sampling, 2500.0f);
  EXPECT_EQ(H(10).i_samples, 200);
}

// The image holds floor((end - start) / interval) velocities, as the CCA
// image does, also where the single-precision settings divide to a hair
// below the whole number (0.05 to 1.05 km/s every 2.5 m/s: 400).
TEST_F(ActiveSurfaceWaveTest, ImageCountsTheWholeNumberOfVelocitySteps) {
  struct Case {
    float start, end;
    int velocities;
  };
  for (const Case c : {Case{0.0f, 0.5f, 200}, Case{0.05f, 1.05f, 400}, Case{0.05f, 1.0512f, 400}}) {
    LoadRecord(1.0f);
    g_SurfaceWaveParams.fVelocityStart = c.start;
    g_SurfaceWaveParams.PV_END = c.end;
    int d = 0;
    ASSERT_EQ(TransformOnly(&d), 1024);
    EXPECT_EQ(parameter.i_max_samples, c.velocities) << c.end;
  }
}

TEST_F(ActiveSurfaceWaveTest, RidgeAndAutomaticPickFollowTheDispersionCurve) {
  LoadRecord(1.0f);
  ASSERT_TRUE(view->TransformToPhaseVelocity(0, 50.0f));
  EXPECT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
  EXPECT_FLOAT_EQ(parameter.f_max_amplitude, 1.0f);
  const double df = 1.0 / (kN * kDt);
  // Above 50 m/s: below it the 1 m spacing aliases the mode (the picking
  // window and the shortest wavelength keep the picker out of there).
  for (int k = 5; k < Count(); ++k) {
    int best = 21;
    for (int i = 21; i < 200; ++i)
      if (S(k, i) > S(k, best)) best = i;
    EXPECT_NEAR(best * 2.5, PhaseVelocityOf(k * df), 2.5) << "bin " << k;
  }
  CSurfaceWaveParams& p = g_SurfaceWaveParams;
  p.bMedianFilter = 0;
  p.fPickFrequencyMin = 5.0f;
  p.fPickVelocityMin = 0.06f;
  std::vector<float> picks(Count()), values(Count()), frequencies(Count());
  std::vector<int> flags(Count());
  ASSERT_EQ(PickPhaseVelocityCurve(g_TraceStore.ppData, g_TraceStore.pHeaders, Count(), picks.data(), flags.data(),
                                   values.data(), frequencies.data(), p, 0, 1, 0.0f, 1),
            Count());
  EXPECT_EQ(picks[0], kNoPhaseVelocity);
  // The spread of 23 m resolves wavelengths up to 46 m (factor 2).
  EXPECT_FLOAT_EQ(p.fDistanceMax, 23.0f);
  EXPECT_FLOAT_EQ(p.fSpacingMin, 1.0f);
  int picked = 0;
  for (int k = 1; k < Count(); ++k) {
    const double f = k * df, c = PhaseVelocityOf(f);
    EXPECT_EQ(flags[k], 1);
    if (f < 5.0 || c / f / 2.0 > 23.0) {
      EXPECT_EQ(picks[k], kNoPhaseVelocity) << "bin " << k;
      continue;
    }
    ++picked;
    EXPECT_NEAR(picks[k], c, 2.5) << "bin " << k;
    EXPECT_GT(values[k], 0.99f);
  }
  EXPECT_GT(picked, 40);
}

TEST_F(ActiveSurfaceWaveTest, AReversedSpreadIsStackedFromTheTraceNextToTheSource) {
  // The same record with its traces in reverse order (source still at 1 m,
  // now beside the last trace) gives the same image, measured backward.
  LoadRecord(1.0f);
  int d = 0;
  ASSERT_GT(TransformOnly(&d), 0);
  std::vector<float> forward;
  for (int i = 0; i < 200; ++i) forward.push_back(S(20, i));
  LoadRecord(1.0f, true);
  ASSERT_GT(TransformOnly(&d), 0);
  EXPECT_EQ(g_SurfaceWaveParams.PV_DIRECTION, 1);
  for (int i = 0; i < 200; ++i) EXPECT_NEAR(S(20, i), forward[i], 1e-6f) << i;
}

// A source inside the spread (12.5 m on a spread of 0 to 23 m): the traces
// on either side carry the wave running away from it, and the ridge follows
// the known curve, the image resolving the 12 m of distances from the
// source (counted from one end of the spread it lay up to 250 m/s off).
TEST_F(ActiveSurfaceWaveTest, ASplitSpreadIsStackedByEachTracesDistanceFromTheSource) {
  std::vector<double> distances;
  for (int m = 0; m < kTraces; ++m) distances.push_back(std::fabs(m - 12.5));
  const auto rows = surfacewavetest::DispersiveRows(distances, kN, kDt);
  std::vector<CHeader> headers(kTraces);
  for (int i = 0; i < kTraces; ++i) {
    headers[i].i_channel = i + 1;
    headers[i].i_receiver = 100 * i;
    headers[i].f_receiver = 100.0f * i;
    headers[i].i_source = 1250;
    headers[i].f_sampling = 1000.0f;
    headers[i].i_samples = kN;
    for (int j = 0; j < kN; ++j) g_TraceStore.ppData[i][j] = rows[i][j];
  }
  view->ReplaceRecordShown([&] { view->InstallReadTraces(kTraces, headers.data()); });
  g_TraceStore.nUndoSnapshots = 0;
  parameter.i_data_domain = kDomainTime;
  parameter.i_data_kind = kDataWaveform;
  ASSERT_TRUE(view->TransformToPhaseVelocity(0, 50.0f));
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fDistanceMax, 12.0f);
  const double df = 1.0 / (kN * kDt);
  for (int k = 5; k < Count(); ++k) {
    int best = 21;
    for (int i = 21; i < 200; ++i)
      if (S(k, i) > S(k, best)) best = i;
    EXPECT_NEAR(best * 2.5, PhaseVelocityOf(k * df), 2.5) << "bin " << k;
  }
}

struct DirectionCase {
  std::vector<int> receivers, sources;
  float firstPeak, nextToLastPeak;
  int expected;
};

TEST(SpreadDirection, FollowsTheSourcePositionAt0MTooAndFallsBackToAmplitudes) {
  const DirectionCase cases[] = {
      {{200, 300, 400, 500}, {100, 100, 100, 100}, 1.0f, 5.0f, 0},   // source in front: amplitudes ignored
      {{200, 300, 400, 500}, {600, 600, 600, 600}, 5.0f, 1.0f, 1},   // source beyond the last trace
      {{200, 300, 400, 500}, {350, 350, 350, 350}, 1.0f, 1.0f, 1},   // at the middle: backward
      {{500, 400, 300, 200}, {600, 600, 600, 600}, 1.0f, 5.0f, 0},   // reversed spread, source at its first trace
      // A source at 0 m is a source position: the stronger end does not turn the spread.
      {{100, 200, 300, 400}, {0, 0, 0, 0}, 1.0f, 2.0f, 0},
      {{300, 200, 100, 0}, {0, 0, 0, 0}, 2.0f, 1.0f, 1},             // reversed spread toward the source at 0 m
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 1.0f, 1.0f, 0},                   // no spread, equal amplitudes (after AGC)
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 1.0f, 2.0f, 1},                   // no spread, the end is stronger
  };
  for (const DirectionCase& c : cases) {
    std::vector<CHeader> headers(4);
    std::vector<std::vector<float>> data(4, std::vector<float>(4, 0.5f));
    std::vector<float*> rows;
    for (int i = 0; i < 4; ++i) {
      headers[i].i_receiver = c.receivers[i];
      headers[i].i_source = c.sources[i];
      rows.push_back(data[i].data());
    }
    data[0][1] = c.firstPeak;
    data[2][3] = c.nextToLastPeak;
    EXPECT_EQ(CPhaseVelocity::SpreadDirection(4, headers.data(), rows.data(), 4), c.expected)
        << c.receivers[0] << " source " << c.sources[0];
  }
}

TEST_F(ActiveSurfaceWaveTest, UnusableGridsAndEmptyOffsetWindowsAreRefusedWithTracesKept) {
  struct Case {
    float interval, offsetMin, offsetMax;
    const char* message;
  };
  const Case cases[] = {{0.0f, 0.0f, 100000.0f, "interval must be larger than 0"},
                        {-0.001f, 0.0f, 100000.0f, "interval must be larger than 0"},
                        {0.0025f, 500.0f, 600.0f, "No trace lies in the offset range"}};
  for (const Case& c : cases) {
    LoadRecord(1.0f);
    ui().messages.clear();
    g_SurfaceWaveParams.PV_INTERVAL = c.interval;
    g_SurfaceWaveParams.fOffsetMin = c.offsetMin;
    g_SurfaceWaveParams.fOffsetMax = c.offsetMax;
    const float before = S(3, 100);
    EXPECT_FALSE(view->TransformToPhaseVelocity(0, 50.0f));
    EXPECT_TRUE(MessageShown(c.message));
    EXPECT_EQ(Count(), kTraces);
    EXPECT_EQ(S(3, 100), before);
    EXPECT_EQ(parameter.i_data_kind, kDataWaveform);
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  }
}

TEST_F(ActiveSurfaceWaveTest, EveryResolutionTransformsWithinTheStore) {
  for (int resolution : {3, 5, 10}) {
    LoadRecord(1.0f);
    g_SurfaceWaveParams.nResolution = resolution;
    g_SurfaceWaveParams.F_END = 20.0f;
    int d = 0;
    const int n = TransformOnly(&d);
    ASSERT_EQ(n, PhaseShiftFftLength(kN, resolution));
    const double df = 1000.0 / n;
    // The ridge is still where the mode is (frequencies on the finer grid).
    const int k = static_cast<int>(std::lround(15.0 / df / d));
    int best = 1;
    for (int i = 1; i < 200; ++i)
      if (S(k, i) > S(k, best)) best = i;
    EXPECT_NEAR(best * 2.5, PhaseVelocityOf(k * df * d), 7.5) << resolution;
    EXPECT_LE(Count(), g_TraceStore.nMaxTraces);
  }
}

TEST_F(ActiveSurfaceWaveTest, ACcaMarkLeftInTheParametersDoesNotTurnARecordIntoSpac) {
  LoadRecord(1.0f);
  g_SurfaceWaveParams.iMethod = 2;
  Answer(CPhaseVelocity::IDD);
  int d = 0;
  CPhaseVelocity transform;
  EXPECT_EQ(transform.Transform(view.get(), g_SurfaceWaveParams, 1, 0, &d), 1024);  // the phase-shift length
  EXPECT_EQ(g_SurfaceWaveParams.iMethod, 0);
  EXPECT_TRUE(DialogErrors().empty());
  // The cancelled dialog changes nothing.
  LoadRecord(1.0f);
  Answer(CPhaseVelocity::IDD, {}, {}, platform::IDCANCEL);
  EXPECT_FALSE(view->TransformToPhaseVelocity(1, 40.0f));
  EXPECT_EQ(Count(), kTraces);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
}

TEST_F(ActiveSurfaceWaveTest, UndoBringsTheRecordBack) {
  LoadRecord(1.0f);
  const float before = S(7, 321);
  ASSERT_TRUE(view->TransformToPhaseVelocity(0, 50.0f));
  bool restored = false;
  view->ReplaceRecordShown([&] { restored = view->RestoreUndoSnapshot(); });
  ASSERT_TRUE(restored);
  EXPECT_EQ(Count(), kTraces);
  EXPECT_EQ(S(7, 321), before);
}

// A hand-made image: traces of n samples at 1 m/s per sample.
struct SmallImage {
  SmallImage(int traces, int n, float frequencyStep) : rows(traces, std::vector<float>(n, 0.1f)), headers(traces) {
    for (int t = 0; t < traces; ++t) {
      headers[t].i_receiver = static_cast<int>(std::lround(t * frequencyStep * 100.0f));
      headers[t].i_samples = n;
      headers[t].f_sampling = 1000.0f;
      pointers.push_back(rows[t].data());
    }
  }
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  std::vector<float*> pointers;
};

TEST(PickPhaseVelocityCurve, FollowsTheWindowAndWavelengthRules) {
  struct Case {
    const char* what;
    int peakSample;
    float frequency;
    int maximum;
    float expected;
  };
  const Case cases[] = {
      {"maximum inside", 300, 10.0f, 1, 300.0f},
      {"maximum on the last sample", 499, 10.0f, 1, kNoPhaseVelocity},
      {"minimum inside (CCA misfit)", 250, 10.0f, 0, 250.0f},
      {"minimum on the last sample", 499, 10.0f, 0, kNoPhaseVelocity},
      {"wavelength 150 m beyond twice the 47 m spread", 300, 2.0f, 1, kNoPhaseVelocity},
      {"below the lowest velocity", 20, 10.0f, 1, kNoPhaseVelocity},
  };
  for (const Case& c : cases) {
    SmallImage image(2, 500, c.frequency);
    for (float& v : image.rows[1]) v = c.maximum == 1 ? 0.0f : 1.0f;
    image.rows[1][c.peakSample] = c.maximum == 1 ? 5.0f : 0.01f;
    CSurfaceWaveParams p;
    p.PV_END = 0.6f;
    p.bMedianFilter = 0;
    p.fPickFrequencyMin = 1.0f;
    p.fDistanceMax = 47.0f;
    p.fSpacingMin = 1.0f;
    float picks[2] = {0, 0}, values[2] = {0, 0}, freqs[2] = {0, 0};
    int flags[2] = {0, 0};
    EXPECT_EQ(PickPhaseVelocityCurve(image.pointers.data(), image.headers.data(), 2, picks, flags, values, freqs, p, 0,
                                     0, 0.0f, c.maximum),
              2);
    EXPECT_FLOAT_EQ(picks[1], c.expected) << c.what;
    EXPECT_EQ(picks[0], kNoPhaseVelocity);
    EXPECT_FLOAT_EQ(p.fPickVelocityMax, 0.5f);  // the top of the image
  }
}

TEST_F(ActiveSurfaceWaveTest, PickingDialogDefaultsAndCancel) {
  SmallImage image(3, 500, 10.0f);
  image.rows[1][300] = 2.0f;
  image.rows[2][200] = 2.0f;
  CSurfaceWaveParams& p = g_SurfaceWaveParams;
  p.iMethod = 1;
  p.iSpacDimension = 2;
  p.fDistanceMax = 1000.0f;
  p.fSpacingMin = 0.0f;
  p.bMedianFilter = 0;
  float picks[3] = {0, 123.0f, 0}, values[3], freqs[3];
  int flags[3] = {0, 0, 0};
  Answer(CDlgMinMaxFrequency::IDD, {}, {}, platform::IDCANCEL);
  EXPECT_EQ(PickPhaseVelocityCurve(image.pointers.data(), image.headers.data(), 3, picks, flags, values, freqs, p, 1, 0,
                                   150.0f, 1),
            0);
  EXPECT_EQ(picks[1], 123.0f);  // untouched after Cancel
  EXPECT_EQ(p.nPickDialogCancels, 1);
  EXPECT_FLOAT_EQ(p.fWavelengthMaxFactor, 4.0f);  // the SPAC defaults were applied before the dialog
  EXPECT_FLOAT_EQ(p.fPickFrequencyMin, 0.5f);     // an array of at least 100 m
  // After a cancel the stored limits stand as they are.
  p.fPickFrequencyMin = 15.0f;
  Answer(CDlgMinMaxFrequency::IDD);
  EXPECT_EQ(PickPhaseVelocityCurve(image.pointers.data(), image.headers.data(), 3, picks, flags, values, freqs, p, 1, 0,
                                   150.0f, 1),
            3);
  EXPECT_EQ(picks[1], kNoPhaseVelocity);  // 10 Hz is below 15 Hz
  EXPECT_FLOAT_EQ(picks[2], 200.0f);
}

// The curves picked on the images of two spreads are two shots, each at the
// centre of its own spread (its first receiver plus half its length), which
// each image carries in its headers; the overlay draws the curve of the
// shown image, no other. A CMP gather's curve is the shot at its CMP.
TEST_F(ActiveSurfaceWaveTest, CurvesOfTwoSpreadsAreTwoShotsAtTheCentresOfTheirSpreads) {
  for (int first : {2, 26}) {
    LoadRecord(1.0f, false, first);
    TransformAndPick();
    // Registered straight after the picking, without "Pick first breaks manually".
    ASSERT_TRUE(Enabled(ID_REGISTER_FIRST_BREAK_PICKS)) << first;
    ASSERT_TRUE(Run(ID_REGISTER_FIRST_BREAK_PICKS));
  }
  ASSERT_EQ(g_PickDataSet.ShotCount(), 2);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fSource, 13.5f);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[1].fSource, 37.5f);
  EXPECT_GT(g_PickDataSet.shots[0].fTime.size(), 10u);
  EXPECT_EQ(g_PickDataSet.shots[1].fTime.size(), g_PickDataSet.shots[0].fTime.size());
  for (int i = 0; i < Count(); ++i) ASSERT_EQ(g_TraceStore.pHeaders[i].i_source, 3750) << i;

  // The overlay: one polyline piece per pair of neighbouring picks.
  platform::RecordingCanvas dc(platform::Rect{-100000, 100000, 100000, -100000});
  dc.SetEveryPoint(true);
  view->DrawPickOverlay(dc, 0, 0);
  int current = 0, others = 0;
  for (const auto& c : dc.CallsOf(platform::CanvasCall::Line)) {
    if (c.pen.color == platform::Rgb(255, 0, 255)) ++current;
    if (c.pen.color == platform::Rgb(0, 255, 0)) ++others;
  }
  const int pieces = static_cast<int>(g_PickDataSet.shots[1].fTime.size()) - 1;
  EXPECT_EQ(current, pieces);
  EXPECT_EQ(others, 0);
  // A CMP gather's curve is the shot at its CMP (the gather's source position).
  g_SurfaceWaveParams.iMode = 1;
  LoadRecord(7.0f, false, 50);
  TransformAndPick();
  ASSERT_TRUE(Run(ID_REGISTER_FIRST_BREAK_PICKS));
  ASSERT_EQ(g_PickDataSet.ShotCount(), 3);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fSource, 7.0f);
  // Back on a record, first breaks picked by hand are registered as such.
  LoadRecord(1.0f);
  Run(ID_PICK_FIRST_BREAKS_MANUALLY);
  EXPECT_TRUE(Enabled(ID_REGISTER_FIRST_BREAK_PICKS));
  g_PickDataSet.Clear();
}

// The dispersion curve picked on the image is drawn over it at once, and the
// status says what is picked; back on the record, first arrivals again.
TEST_F(ActiveSurfaceWaveTest, PicksOfTheImageAreDrawnOverItWithTheirStatus) {
  LoadRecord(1.0f);
  TransformAndPick();
  int picked = 0;
  for (int i = 0; i < parameter.i_number_of_traces; ++i) picked += parameter.pf_pick[i] > 0.0f ? 1 : 0;
  ASSERT_GT(picked, 10);
  const int onScreen = g_bOnScreen;
  g_bOnScreen = 1;
  auto paint = [this] {
    platform::RecordingCanvas dc(platform::Rect{-100000, 100000, 100000, -100000});
    dc.SetEveryPoint(true);
    view->OnDraw(dc);
    return dc;
  };
  auto marks = [](const platform::RecordingCanvas& dc) {
    int count = 0;
    for (const auto& c : dc.CallsOf(platform::CanvasCall::Ellipse))
      if (c.brush.color == platform::Rgb(255, 0, 0)) ++count;
    return count;
  };
  const auto image = paint();
  EXPECT_EQ(marks(image), picked);
  EXPECT_NE(image.FindText("Status : Pick phase velocity"), nullptr);
  LoadRecord(1.0f);
  Run(ID_PICK_FIRST_BREAKS_MANUALLY);
  EXPECT_NE(paint().FindText("Status : Pick first arrival"), nullptr);
  g_bOnScreen = onScreen;
}

// Opening a record while the picks of an image are shown keeps them as the
// image's shot: no shot at 0 m with every receiver at 0.
TEST_F(ActiveSurfaceWaveTest, OpeningARecordOverPickedImageKeepsItsCurveAsItsShot) {
  LoadRecord(1.0f);
  TransformAndPick();
  std::vector<float> picked;
  for (int k = 0; k < Count(); ++k)
    if (parameter.pf_pick[k] > 0.0f) picked.push_back(parameter.pf_pick[k]);
  ASSERT_GT(picked.size(), 10u);
  viewtest::Shot next;
  next.Write(File("next.sg2"));
  ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, platform::IDOK});  // new data, not appended
  ASSERT_TRUE(doc->OnOpenDocument(File("next.sg2")));
  ASSERT_EQ(parameter.i_data_kind, kDataWaveform);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  const CShotPicks& shot = g_PickDataSet.shots[0];
  EXPECT_FLOAT_EQ(shot.fSource, 13.5f);
  EXPECT_EQ(shot.fTime, picked);
  EXPECT_GT(shot.fReceiver.front(), 0.0f);  // frequencies, not receivers at 0
  g_PickDataSet.Clear();
}

// A result file read into the image's picks: the picks take the current
// traveltime quality, and with amplitude reading on the mouse stays in
// amplitude reading unless a record matched a frequency.
TEST_F(ActiveSurfaceWaveTest, AResultFileGivesItsPicksTheCurrentQuality) {
  struct Case {
    const char* text;
    float pick;
    int mouseMode;
  };
  // Trace 10 is 9.765625 Hz: 9.83 Hz is only near it, 9.7656 Hz matches.
  const Case cases[] = {{"1\n250 0 9.83 0.5\n", 250.0f, kMouseAmplitudeReading},
                         {"1\n260 0 9.7656 0.5\n", 260.0f, kMouseFirstArrivalPicking}};
  LoadRecord(1.0f);
  Answer(CPhaseVelocity::IDD);
  ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
  Run(ID_TRAVELTIME_QUALITY_3);
  for (const Case& c : cases) {
    Run(ID_PICK_AMPLITUDE);
    ASSERT_EQ(g_bAmplitudePicks, 1);
    {
      std::ofstream out(File("curve.rst"));
      out << c.text;
    }
    ui().QueueFile(File("curve.rst"));
    ASSERT_TRUE(Run(ID_OPEN_PHASE_VELOCITY_FILE));
    EXPECT_EQ(ui().LastMessage(), "Phase velocity file has beem read !");
    EXPECT_EQ(parameter.pf_pick[10], c.pick) << c.text;
    EXPECT_EQ(parameter.pi_pick_flag[10], 3) << c.text;
    EXPECT_EQ(g_nMouseMode, c.mouseMode) << c.text;
  }
  g_bAmplitudePicks = 0;
}

TEST(SulvatCurveArguments, KeepEveryDataNameOneArgument) {
  const float x[2] = {5.0f, -6.5f}, pick[2] = {300.0f, -250.0f}, extra[2] = {0.5f, -1.0f};
  const auto args = SulvatCurveArguments(2, x, pick, extra, "-MASW1D_123456789", "shot 1 \"a\" -x.sg2", 1);
  const std::vector<std::string> expected = {"-3",        "-MASW1D_123456789", "-2",        "-5.000000", "-300.000000",
                                             "-0.500000", "-6.500000",         "-250.000000", "--1.000000",
                                             "-shot_1_\"a\"_-x.sg2"};
  EXPECT_EQ(args, expected);
  const auto blank = SulvatCurveArguments(0, x, pick, extra, " ", "", 0);
  EXPECT_EQ(blank, (std::vector<std::string>{"-1", "-0", "-"}));
}

TEST_F(ActiveSurfaceWaveTest, CoherencesBesideTheCurveGoIntoTheSharedBlock) {
  setenv("MARLOCK_BLOCK_PREFIX", ("active_test_" + std::to_string(getpid()) + "_").c_str(), 1);
  CSharedBlock block;
  ASSERT_NE(block.MapSharedMemory(kSpacSharedBlockName, kSpacSharedBlockBytes, false), nullptr);
  // Two coherence traces at 5 and 12 m, a 0.5 Hz step; three curve points,
  // the last of which lies between samples.
  std::vector<CHeader> headers(2);
  std::vector<std::vector<float>> data(2, std::vector<float>(40));
  std::vector<float*> rows;
  for (int k = 0; k < 2; ++k) {
    headers[k].i_receiver = k == 0 ? 500 : 1250;
    headers[k].i_samples = 40;
    headers[k].f_sampling = 500.0f;
    for (int j = 0; j < 40; ++j) data[k][j] = 0.01f * j + k;
    rows.push_back(data[k].data());
  }
  const float frequencies[3] = {2.0f, 7.5f, 3.25f};
  EXPECT_EQ(FillSpacSharedBlock(block, 2, headers.data(), rows.data(), 3, frequencies, 1), 2);
  auto word = [&block](std::size_t w) {
    std::uint32_t v = 0;
    EXPECT_TRUE(block.Read(w * 4, &v, 4, false));
    return v;
  };
  auto real = [&word](std::size_t w) {
    const std::uint32_t v = word(w);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  };
  EXPECT_EQ(word(0), 2u);
  EXPECT_EQ(word(1), 3u);
  EXPECT_EQ(word(2), 3u);
  EXPECT_FLOAT_EQ(real(257), 5.0f);
  EXPECT_FLOAT_EQ(real(258), 12.0f);
  EXPECT_FLOAT_EQ(real(513 + 1), 0.15f);          // trace 0, point 1 (7.5 Hz = sample 15)
  EXPECT_FLOAT_EQ(real(513 + 16384 + 0), 1.04f);  // trace 1, point 0 (2 Hz = sample 4)
  EXPECT_FLOAT_EQ(real(4194817 + 16384 + 1), 7.5f);
  EXPECT_EQ(word(513 + 2), 0u);  // no sample at 3.25 Hz: the slot keeps what it held
  EXPECT_EQ(word(8389121), 1u);
  testsupport::RemoveSharedBlock(kSpacSharedBlockName);
  unsetenv("MARLOCK_BLOCK_PREFIX");
}

// A first start with nothing stored: receivers 1 m apart, sources 2 m
// apart, receivers standing still.
TEST_F(ActiveSurfaceWaveTest, FieldStepsStartFromTheirDefaults) {
  CSurfaceWaveParams p;
  p.LoadSettings();
  EXPECT_FLOAT_EQ(p.ReceiverInterval, 1.0f);
  EXPECT_FLOAT_EQ(p.SourceInterval, 2.0f);
  EXPECT_EQ(p.bMoveReceivers, 0);
}

TEST_F(ActiveSurfaceWaveTest, ImageSettingsStartFromTheUnitDefaults) {
  for (const char* unit : {"m", "ft"}) {
    g_csUnit = unit;
    CPhaseVelocityParams p;
    p.PV_END = 9.0f;
    p.LoadImageSettings();
    EXPECT_FLOAT_EQ(p.PV_END, std::string(unit) == "ft" ? 2.0f : 0.5f);
    EXPECT_FLOAT_EQ(p.PV_INTERVAL, std::string(unit) == "ft" ? 0.01f : 0.0025f);
  }
  g_csUnit = "m";
  // Stored lines come back.
  CPhaseVelocityParams p;
  p.nConstantVelocityLines = 3;
  p.fWavelength[2] = 75.0f;
  p.SaveWavelengthLines();
  CPhaseVelocityParams q;
  q.LoadImageSettings();
  EXPECT_EQ(q.nConstantVelocityLines, 3);
  EXPECT_FLOAT_EQ(q.fWavelength[2], 75.0f);
}

class Masw2DTest : public ActiveSurfaceWaveTest {
 protected:
  // Three shots of the record moving along the line by 1 m, source 1 m in
  // front of the first receiver.
  void BuildList() {
    CFileList& g = g_FileList;
    g.FreeTraceTable();
    ASSERT_GT(g.AllocateTraceTable(3, 26), 0);
    g.n_souurce = 3;
    g.n_receiver = 26;
    g.nFiles = 3;
    const auto rows = DispersiveRecord();
    for (int shot = 0; shot < 3; ++shot)
      for (int r = 0; r < kTraces; ++r) {
        CHeader h;
        h.i_source = 100 * (1 + shot);
        h.i_receiver = 100 * (2 + r + shot);
        h.i_samples = kN;
        h.f_sampling = 1000.0f;
        h.i_channel = r + 1;
        g.CellForWrite(shot, r + shot)->SetPrimary(rows[r].data(), h);
      }
    g_PickDataSet.Clear();
    g_csDataFolder = home.Home();
  }
  void TearDown() override {
    g_FileList.FreeTraceTable();
    g_FileList.nTableCells = 0;
    g_FileList.nFiles = 0;
    g_PickDataSet.Clear();
    g_csDataFolder.clear();
    ActiveSurfaceWaveTest::TearDown();
  }
};

TEST_F(Masw2DTest, EveryShotIsTransformedAndPickedWithOneSetOfDialogs) {
  BuildList();
  Load(4, 64, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); });
  Answer(CPhaseVelocity::IDD);
  Answer(CDlgMinMaxFrequency::IDD,
         {{CDlgMinMaxFrequency::IDC_MIN_FREQUENCY, "8"}, {CDlgMinMaxFrequency::IDC_VELOCITY_MIN, "60"}},
         {{CDlgMinMaxFrequency::IDC_MEDIAN, 0}});
  ASSERT_TRUE(Enabled(ID_TRANSFORM_AND_PICK_2D));
  ASSERT_TRUE(Run(ID_TRANSFORM_AND_PICK_2D));
  EXPECT_TRUE(DialogErrors().empty());
  const std::string path = platform::JoinPath(home.Home(), "phase_velocity_curves.pvs");
  EXPECT_TRUE(MessageShown("Dispersion curves were saved into " + path));
  ASSERT_EQ(g_PickDataSet.ShotCount(), 3);
  for (int shot = 0; shot < 3; ++shot) {
    const CShotPicks& curve = g_PickDataSet.shots[shot];
    EXPECT_FLOAT_EQ(curve.fSource, 13.5f + shot);  // the spread centre
    ASSERT_GT(curve.fTime.size(), 30u);
    for (std::size_t k = 0; k < curve.fTime.size(); ++k) {
      EXPECT_GE(curve.fReceiver[k], 8.0f);
      EXPECT_NEAR(curve.fTime[k], PhaseVelocityOf(curve.fReceiver[k]), 2.5) << shot << " " << curve.fReceiver[k];
    }
  }
  // The file holds the three curves; the record in memory is the one from before.
  CPickDataSet reread;
  EXPECT_EQ(reread.ReadPickFile(path), 3);
  EXPECT_EQ(reread.ShotCount(), 3);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(S(3, 5), 8.0f);
  EXPECT_EQ(parameter.i_data_kind, kDataWaveform);
}

TEST_F(Masw2DTest, NothingWrittenIsNeverReportedAsSaved) {
  BuildList();
  g_csDataFolder = home.Path("missing/folder");
  Answer(CPhaseVelocity::IDD);
  Answer(CDlgMinMaxFrequency::IDD);
  ASSERT_EQ(view->TransformAndPickPhaseVelocity2D(1), 1);
  EXPECT_FALSE(MessageShown("were saved"));
  EXPECT_TRUE(MessageShown("Dispersion curves could not be saved into"));
}

TEST_F(Masw2DTest, CancelLeavesThePickDataSetAndTheTracesAsTheyWere) {
  BuildList();
  CShotPicks old;
  old.fSource = 42.0f;
  g_PickDataSet.shots.push_back(old);
  Load(4, 64, 1000.0f, [](int t, int j) { return static_cast<float>(t * j); });
  Answer(CPhaseVelocity::IDD);
  Answer(CDlgMinMaxFrequency::IDD, {}, {}, platform::IDCANCEL);
  EXPECT_EQ(view->TransformAndPickPhaseVelocity2D(1), 0);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  EXPECT_EQ(g_PickDataSet.shots[0].fSource, 42.0f);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(S(3, 5), 15.0f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
}

TEST(TwoTracePhaseVelocities, GiveTheVelocityOfADelayBelowHalfACycle) {
  // The second trace is the first delayed by 10 samples (10 ms) over 3 m: 300 m/s.
  const int n = 1024;
  std::vector<float> a(n), b(n);
  surfacewavetest::Uniform u(7);
  for (float& v : a) v = static_cast<float>(u.Next() - 0.5);
  for (int j = 0; j < n; ++j) b[j] = a[(j - 10 + n) % n];
  const auto points = TwoTracePhaseVelocities(a.data(), b.data(), n, 1.0f, 3.0f, 0, 5.0f, 0);
  ASSERT_FALSE(points.empty());
  EXPECT_GE(points.front().frequency, 5.0f);
  int checked = 0;
  for (const CTwoTracePoint& p : points) {
    if (p.frequency >= 45.0f) break;  // the phase wraps at 50 Hz
    EXPECT_NEAR(p.velocity, 300.0f, 0.3f) << p.frequency;
    ++checked;
  }
  EXPECT_GT(checked, 30);
  EXPECT_LT(points.back().frequency, 250.0f);  // bins below a quarter of the transform
}

TEST(PhaseVelocityResultFile, RecordsGoToTheTraceOfTheirFrequency) {
  std::vector<CHeader> headers(4);
  for (int i = 0; i < 4; ++i) headers[i].f_receiver = 1000.0f * i;  // 0, 10, 20, 30 Hz
  const std::vector<CPhaseVelocityRecord> records = {
      {250.0f, 10.004f, 0.5f},  // within 0.01: counted
      {220.0f, 20.05f, 0.7f},   // the nearest trace, not counted
      {999.0f, 25.0f, 1.0f},    // nothing within 0.1
  };
  float picks[4] = {-1, -1, -1, -1}, extra[4] = {0, 0, 0, 0};
  int flags[4] = {0, 0, 0, 0};
  EXPECT_EQ(ApplyPhaseVelocityRecords(records, headers.data(), 4, picks, flags, extra, 2), 1);
  EXPECT_EQ(picks[1], 250.0f);
  EXPECT_EQ(extra[1], 0.5f);
  EXPECT_EQ(flags[1], 2);
  EXPECT_EQ(picks[2], 220.0f);
  EXPECT_EQ(picks[0], -1.0f);
  EXPECT_EQ(picks[3], -1.0f);
}

// A result file shorter than its count gives what it holds and says so; one
// with a record that is not numbers is refused whole, naming the line.
TEST_F(ActiveSurfaceWaveTest, ResultFilesReadWhatIsThereAndSayWhatIsNot) {
  const std::string path = home.Path("curve.rst");
  testsupport::WriteFileBytes(path, "2000000000\n300 0 10 1\n280 0 12 1\n");
  std::vector<CPhaseVelocityRecord> records;
  std::string error, note;
  ASSERT_TRUE(ReadPhaseVelocityResultFile(path, records, &error, &note));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].frequency, 12.0f);
  EXPECT_NE(note.find("holds 2 whole records of the 2000000000"), std::string::npos) << note;
  testsupport::WriteFileBytes(path, "3\n300 0 10 1\n280 0 12 1\nbad 0 14 1\n");
  EXPECT_FALSE(ReadPhaseVelocityResultFile(path, records, &error, &note));
  EXPECT_EQ(error, "Line 4 of curve.rst: \"bad\" is not a number a float holds.");
  EXPECT_FALSE(ReadPhaseVelocityResultFile(home.Path("missing.rst"), records));
}

TEST_F(ActiveSurfaceWaveTest, TwoTraceCommandsNeedTwoSelectedTraces) {
  LoadRecord(1.0f);
  parameter.ClearSelection();
  parameter.pi_selected[3] = 1;
  Run(ID_TWO_TRACE_PHASE_VELOCITY);
  EXPECT_TRUE(MessageShown(" Select 2 traces ! "));
  EXPECT_EQ(g_SurfaceWaveParams.nShift, 0);
  // With two, the dialog's N shift is kept.
  parameter.pi_selected[5] = 1;
  Answer(CDlgPhaseVelocity::IDD, {{CDlgPhaseVelocity::IDC_N_SHIFT, "2"}});
  Run(ID_TWO_TRACE_PHASE_SUBTRACTION);
  EXPECT_TRUE(MessageShown(" Selected traces are 5.000000 m and 7.000000 m"));
  EXPECT_EQ(g_SurfaceWaveParams.nShift, 2);
}

// "From all traces (phase difference average)" over a phase-velocity image
// takes the record under it, puts the curve into the image's picks and
// lets the user pick on the image; on the record itself picking stays as it
// was.
TEST_F(ActiveSurfaceWaveTest, PhaseDifferenceAverageOverAnImageStartsPickingOnIt) {
  LoadRecord(1.0f);
  Answer(CDlgPhaseVelocity::IDD);
  ASSERT_TRUE(Enabled(ID_PHASE_DIFFERENCE_AVERAGE));
  Run(ID_PHASE_DIFFERENCE_AVERAGE);
  EXPECT_EQ(g_nMouseMode, kMouseNone);
  Answer(CPhaseVelocity::IDD);
  ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
  ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
  view->m_bShowPicks = 0;
  Answer(CDlgPhaseVelocity::IDD);
  ASSERT_TRUE(Enabled(ID_PHASE_DIFFERENCE_AVERAGE));
  Run(ID_PHASE_DIFFERENCE_AVERAGE);
  EXPECT_TRUE(ui().dialogErrors.empty());
  EXPECT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
  EXPECT_EQ(view->m_iPickDomain, kDomainFrequency) << "the picks are phase velocities";
  EXPECT_EQ(view->m_bShowPicks, 1);
  EXPECT_EQ(parameter.i_data_kind, kDataPhaseVelocity) << "the image stays";
  // The curve is the image's picks: each frequency trace within the
  // curve's 4 to 40 Hz has the phase velocity there, the others none.
  int picked = 0;
  for (int t = 0; t < Count(); ++t) {
    const double f = H(t).f_receiver / 100.0;
    if (f > 5.0 && f < 39.0) {
      EXPECT_NEAR(parameter.pf_pick[t], PhaseVelocityOf(f), 1.0) << f << " Hz";
      EXPECT_EQ(parameter.pi_pick_flag[t], 1);
      ++picked;
    } else if (f < 3.0 || f > 41.0) {
      EXPECT_EQ(parameter.pi_pick_flag[t], 3) << f << " Hz";
      EXPECT_LT(parameter.pf_pick[t], 0.0f) << f << " Hz";
    }
  }
  EXPECT_GT(picked, 5);
  g_nMouseMode = kMouseNone;
}

TEST_F(ActiveSurfaceWaveTest, NeighbouringPairsGiveTheDispersionCurveAtTheirOwnFrequencies) {
  LoadRecord(1.0f);
  const double df = 1.0 / (kN * kDt);
  CPairCurveSettings settings;  // 4 to 40 Hz, offsets beyond 1.5 m
  for (bool correlation : {false, true}) {
    const CPairCurve curve = correlation
                                 ? CurveFromCrossCorrelation(g_TraceStore.ppData, g_TraceStore.pHeaders, kTraces, settings)
                                 : CurveFromPhaseDifference(g_TraceStore.ppData, g_TraceStore.pHeaders, kTraces, settings);
    EXPECT_EQ(curve.pairs, 22) << "the pair at 1 and 2 m from the source is left out";
    ASSERT_EQ(curve.frequency.size(), 127u);
    int checked = 0;
    for (std::size_t i = 0; i < curve.frequency.size(); ++i) {
      const int bin = static_cast<int>(i) + 1;
      EXPECT_NEAR(curve.frequency[i], bin * df, 1e-4);  // each value beside its own frequency
      if (bin < 5 || bin > 40) continue;
      EXPECT_NEAR(curve.velocity[i], PhaseVelocityOf(bin * df), 0.2) << correlation << " bin " << bin;
      ++checked;
    }
    EXPECT_EQ(checked, 36);
    if (!correlation) { EXPECT_EQ(curve.velocity[41], 0.0f); }  // 41 Hz is beyond the limit
  }
  // Receivers on both sides of the source give no pair.
  for (int i = 0; i < kTraces; ++i) g_TraceStore.pHeaders[i].i_source = 1300;
  settings.minOffset = 0.0f;
  const CPairCurve straddling =
      CurveFromPhaseDifference(g_TraceStore.ppData, g_TraceStore.pHeaders, 2, settings);
  EXPECT_EQ(straddling.pairs, 1);
  g_TraceStore.pHeaders[1].i_source = 250;
  g_TraceStore.pHeaders[0].i_source = 250;
  EXPECT_EQ(CurveFromPhaseDifference(g_TraceStore.ppData, g_TraceStore.pHeaders, 2, settings).pairs, 0);
}

TEST_F(Masw2DTest, CommonSourceCurvesGoIntoThePickDataSetAndTheirFile) {
  BuildList();
  Load(4, 64, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); });
  Answer(CDlgPhaseVelocity::IDD);
  ASSERT_TRUE(Enabled(ID_PHASE_VELOCITY_COMMON_SOURCE));
  ASSERT_EQ(view->PhaseVelocityCommonSource(), 1);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 3);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[1].fSource, 2.0f);
  const CShotPicks& shot = g_PickDataSet.shots[0];
  ASSERT_FALSE(shot.fTime.empty());
  for (std::size_t k = 0; k < shot.fTime.size(); ++k)
    EXPECT_NEAR(shot.fTime[k], PhaseVelocityOf(shot.fReceiver[k]), 0.2) << shot.fReceiver[k];
  const std::string path = platform::JoinPath(SurfaceWaveDataFolder(), "common_source.pvs");
  CPickDataSet reread;
  EXPECT_EQ(reread.ReadPickFile(path), 3);
  std::remove(path.c_str());
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(S(3, 5), 8.0f);
}

TEST(VelocityToDepth, PutsEachSampleAtAThirdOfItsWavelength) {
  // 11 frequency traces 0 .. 10 Hz, 2.5 m/s per sample; depth 0 .. 15 m.
  const int n = 11, samples = 40;
  std::vector<std::vector<float>> data(n, std::vector<float>(samples, 0.0f));
  std::vector<float*> rows;
  std::vector<CHeader> headers(n);
  for (int i = 0; i < n; ++i) {
    headers[i].i_receiver = 100 * i;
    headers[i].f_sampling = 2500.0f;
    rows.push_back(data[i].data());
  }
  data[2][24] = 7.0f;    // 60 m/s at 2 Hz: 30 m, depth 10 m
  data[0][24] = 100.0f;  // frequency 0 has no wavelength
  ASSERT_TRUE(VelocityToDepth(n, samples, headers.data(), rows.data(), 15.0f));
  EXPECT_FLOAT_EQ(data[6][24], 7.0f);
  EXPECT_EQ(headers[6].i_receiver, 900);
  for (int i = 0; i < n; ++i) EXPECT_NE(data[i][24], 100.0f) << i;
  EXPECT_FALSE(VelocityToDepth(n, samples, headers.data(), rows.data(), 0.0f));
}

// What the group velocity analysis wrote into the folder: the rows and
// headers of "GroupVelocityAnalysis.sg2" and the lines (velocity, time,
// centre) of "GroupVelocityAnalysis.txt".
struct GroupVelocityOutput {
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  int count = 0;
  std::vector<std::array<double, 3>> lines;
};

GroupVelocityOutput ReadGroupVelocityOutput(const std::string& folder, int samples) {
  GroupVelocityOutput out;
  out.rows.assign(64, std::vector<float>(static_cast<std::size_t>(samples)));
  out.headers.resize(64);
  std::vector<float*> pointers;
  for (auto& r : out.rows) pointers.push_back(r.data());
  out.count = CSeg2File().ReadSeg2(platform::JoinPath(folder, "GroupVelocityAnalysis.sg2"), pointers.data(),
                                   out.headers.data(), {}, UserReport());
  std::istringstream text(testsupport::ReadFileBytes(platform::JoinPath(folder, "GroupVelocityAnalysis.txt")));
  std::array<double, 3> line{};
  while (text >> line[0] >> line[1] >> line[2]) out.lines.push_back(line);
  return out;
}

// The largest |x| among samples j - w/2 .. j - w/2 + w - 1 for every j.
std::vector<float> MovingMaximum(const std::vector<float>& x, int w) {
  const int n = static_cast<int>(x.size());
  std::vector<float> m(x.size(), 0.0f);
  for (int j = 0; j < n; ++j)
    for (int i = std::max(0, j - w / 2); i < std::min(n, j - w / 2 + w); ++i) m[j] = std::max(m[j], std::fabs(x[i]));
  return m;
}

// Group velocity analysis from its menu command on the selected trace (a
// pulse at sample 500, receivers 120 m apart): every band of the trace and
// its envelope in "GroupVelocityAnalysis.sg2" (the band's moving maximum
// over 20 ms, floor(0.02 / dt) samples: 20 at 1 ms, 40 at 0.5 ms, 5 at 4 ms,
// smoothed below a fifth of the band's upper edge) and the arrival of every
// band the record resolves in "GroupVelocityAnalysis.txt".
TEST_F(ActiveSurfaceWaveTest, GroupVelocityAnalysisWritesEveryBandWithItsEnvelopeAndArrival) {
  const int n = 2048;
  g_csDataFolder = home.Home();
  for (const auto& [dtUs, window] : {std::pair{1000.0f, 20}, std::pair{500.0f, 40}, std::pair{4000.0f, 5}}) {
    // The files of the run before are the user's now: this run's would take other names.
    std::filesystem::remove(home.Path("GroupVelocityAnalysis.sg2"));
    std::filesystem::remove(home.Path("GroupVelocityAnalysis.txt"));
    Load(3, n, dtUs, [](int i, int j) { return i == 1 && j == 500 ? 1.0f : 0.0f; });
    parameter.pi_selected[1] = 1;
    ui().messages.clear();
    Answer(CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "120"}});
    ASSERT_TRUE(Run(ID_GROUP_VELOCITY_ANALYSIS));
    EXPECT_TRUE(MessageShown("Group velocity analysis completed"));
    const GroupVelocityOutput out = ReadGroupVelocityOutput(home.Home(), n);
    ASSERT_EQ(out.count, 60) << "30 bands up to 128 Hz, each with its envelope";
    CHeader trace;
    trace.i_samples = n;
    trace.f_sampling = dtUs;
    for (int b = 0; b < 30; ++b) {
      EXPECT_EQ(out.headers[2 * b].i_receiver, 200 * b);
      EXPECT_EQ(out.headers[2 * b + 1].i_receiver, 200 * b);
      EXPECT_EQ(out.headers[2 * b + 1].i_component, 2);
      std::vector<float> envelope = MovingMaximum(out.rows[2 * b], window);
      BandPassTrace(envelope.data(), trace, 0.0f, 0.0f, 20.0f, 20.0f, 0.1f, std::pow(2.0f, (b - 7.5f) / 3.0f) / 5.0f);
      double worst = 0.0, peak = 0.0;
      for (int j = 0; j < n; ++j) {
        worst = std::max(worst, std::fabs(static_cast<double>(out.rows[2 * b + 1][j]) - envelope[j]));
        peak = std::max(peak, std::fabs(static_cast<double>(envelope[j])));
      }
      EXPECT_LE(worst, 1e-4 * peak) << dtUs << " " << b;
    }
    // Every band the record resolves (a cycle of its centre within the
    // record) has its arrival; below that an envelope may peak at time 0,
    // and such a band has no line.
    std::size_t resolved = 0;
    for (int k = -8; k <= 21; ++k) resolved += std::pow(2.0, k / 3.0) * n * dtUs / 1e6 >= 1.0;
    ASSERT_GE(out.lines.size(), resolved) << dtUs;
    ASSERT_LE(out.lines.size(), 30u) << dtUs;
    const double t = 500.0 * dtUs / 1e6;
    for (const auto& [velocity, time, centre] : out.lines) {
      if (centre < 8.0) continue;
      EXPECT_NEAR(time, t, 0.06 * t) << dtUs << " " << centre;
      EXPECT_NEAR(velocity, 120.0 / time, 1e-3 * velocity) << dtUs << " " << centre;
    }
  }
  float kept = 0.0f;
  CSettingsSection().GetFloat("GroupVelocitySeparation", kept);
  EXPECT_FLOAT_EQ(kept, 120.0f);
  g_csDataFolder.clear();
}

TEST_F(ActiveSurfaceWaveTest, GroupVelocityFilesNotWrittenAreNeverReportedCompleted) {
  g_csDataFolder = home.Path("missing/folder");
  Load(2, 256, 1000.0f, [](int, int j) { return j == 100 ? 1.0f : 0.0f; });
  parameter.pi_selected[0] = 1;
  Answer(CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "100"}});
  Run(ID_GROUP_VELOCITY_ANALYSIS);
  EXPECT_TRUE(MessageShown("Could not write " + home.Path("missing/folder/GroupVelocityAnalysis.txt")));
  EXPECT_TRUE(MessageShown("Could not write " + home.Path("missing/folder/GroupVelocityAnalysis.sg2")));
  EXPECT_FALSE(MessageShown("Group velocity analysis completed"));
  g_csDataFolder.clear();
}

TEST_F(ActiveSurfaceWaveTest, SuccessiveCrossCorrelationKeepsTheDelayBetweenTracesAndUndoes) {
  Load(4, 64, 1000.0f, [](int t, int j) { return j == 10 + 3 * t ? 1.0f : 0.0f; });
  Answer(CDlgIntegerInput::IDD, {{CDlgIntegerInput::IDC_VALUE, "2"}});
  Run(ID_SUCCESSIVE_CROSS_CORRELATION);
  ASSERT_EQ(Count(), 2);
  for (int i = 0; i < 2; ++i) {
    int peak = 0;
    for (int j = 1; j < 64; ++j)
      if (S(i, j) > S(i, peak)) peak = j;
    EXPECT_EQ(peak, 6) << i;  // 6 samples between traces two apart
  }
  bool restored = false;
  view->ReplaceRecordShown([&] { restored = view->RestoreUndoSnapshot(); });
  ASSERT_TRUE(restored);
  EXPECT_EQ(Count(), 4);
}

TEST(WavelengthLines, EndAtTheBorderTheyReachFirst) {
  CPhaseVelocityParams p;
  p.MinMaxPlot = 1;
  p.fSpacingMin = 1.0f;
  p.fDistanceMax = 23.0f;
  p.nConstantVelocityLines = 2;
  p.fWavelength[0] = 20.0f;
  p.fWavelength[1] = 40.0f;
  const auto lines = WavelengthLines(p, 50.0f, 500.0f);
  ASSERT_EQ(lines.size(), 4u);
  const float expected[4][3] = {{2.0f, 50.0f, 100.0f}, {46.0f, 500.0f / 46.0f, 500.0f}, {20.0f, 25.0f, 500.0f},
                                {40.0f, 12.5f, 500.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(lines[i].wavelength, expected[i][0]);
    EXPECT_FLOAT_EQ(lines[i].frequency, expected[i][1]);
    EXPECT_FLOAT_EQ(lines[i].velocity, expected[i][2]);
    EXPECT_EQ(lines[i].limit, i < 2 ? 1 : 0);
  }
  p.MinMaxPlot = 0;
  EXPECT_EQ(WavelengthLines(p, 50.0f, 500.0f).size(), 2u);
}

TEST_F(ActiveSurfaceWaveTest, TheViewSetupStoresTheWavelengthLines) {
  LoadRecord(1.0f);
  ASSERT_TRUE(view->TransformToPhaseVelocity(0, 50.0f));
  g_SurfaceWaveParams.nConstantVelocityLines = 2;
  Answer(CDlgSetupPVView::IDD, {{CDlgSetupPVView::IDC_LINE0, "33"}});
  ASSERT_TRUE(Enabled(ID_SETUP_PHASE_VELOCITY_VIEW));
  Run(ID_SETUP_PHASE_VELOCITY_VIEW);
  EXPECT_TRUE(DialogErrors().empty());
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fWavelength[0], 33.0f);
  CPhaseVelocityParams stored;
  stored.LoadImageSettings();
  EXPECT_EQ(stored.nConstantVelocityLines, 2);
  EXPECT_FLOAT_EQ(stored.fWavelength[0], 33.0f);
}

TEST_F(ActiveSurfaceWaveTest, MoreCurvesThanTheDispersionProgramTakesAreNotHandedOver) {
  g_PickDataSet.shots.resize(252);
  EXPECT_EQ(view->ShowPhaseVelocityCurves2D("-Marlock95"), 0);
  EXPECT_TRUE(MessageShown("The number of phase velocity curves is larger than 251 !"));
  g_PickDataSet.Clear();
}

TEST_F(ActiveSurfaceWaveTest, F7StepsThroughTransformationPickingAndHandOver) {
  LoadRecord(1.0f);
  g_MaswKeySteps.m_iState = 1;
  EXPECT_EQ(g_MaswKeySteps.GetStepLabel(), "MASW");
  Answer(CPhaseVelocity::IDD);
  view->OnQuickMaswKey();
  EXPECT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.F_END, 40.0f);
  EXPECT_EQ(g_MaswKeySteps.GetStepLabel(), "Pick PV 1D");
  Answer(CDlgMinMaxFrequency::IDD);
  view->OnQuickMaswKey();
  EXPECT_EQ(g_MaswKeySteps.m_iState, 3);
  EXPECT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
  EXPECT_TRUE(DialogErrors().empty());
  g_MaswKeySteps.m_iState = 0;
}

}  // namespace active_surface_wave_test
