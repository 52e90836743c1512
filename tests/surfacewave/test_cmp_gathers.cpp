// CMP cross-correlation gathers: which receiver pairs a CMP takes, the lag
// of the stacked correlation, separation classes that count every pair
// once, and the command's files, list and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "filelist/file_group.h"
#include "surfacewave/gathers/cmp_dialog.h"
#include "surfacewave/gathers/cmp_gathers.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "surfacewave_test_env.h"

using surfacewavetest::SurfaceWaveTest;

namespace cmp_gathers_test {

// A pulse at `at` samples (64 samples, 1 ms).
std::vector<float> Pulse(int at) {
  std::vector<float> x(64, 0.0f);
  x[static_cast<std::size_t>(at)] = 1.0f;
  x[static_cast<std::size_t>(at + 1)] = 0.5f;
  return x;
}

// One source with receivers at the positions; trace k's pulse is delayed by
// its receiver position in samples.
CCmpSource Source(float source, const std::vector<float>& receivers) {
  CCmpSource s;
  for (float r : receivers) {
    CCmpTrace t;
    t.source = source;
    t.receiver = r;
    t.samplingUs = 1000.0f;
    t.samples = Pulse(static_cast<int>(std::fabs(r - source)));
    s.traces.push_back(t);
  }
  return s;
}

TEST(CmpGathers, APairIsTakenOnlyInsideTheBinOnOneSideAndBeyondTheMinimumOffset) {
  struct Case {
    const char* what;
    float source;
    std::vector<float> receivers;
    float cmp;
    int pairs;
  };
  const Case cases[] = {
      {"both on one side, midpoint at the centre", 0.0f, {10.0f, 12.0f}, 10.0f, 1},
      {"straddling the source", 11.0f, {10.0f, 12.0f}, 10.0f, 0},
      {"midpoint 0.005 m beyond half a bin", 0.0f, {10.0f, 14.01f}, 10.0f, 1},
      {"midpoint 0.02 m beyond half a bin", 0.0f, {10.0f, 14.04f}, 10.0f, 0},
      {"a receiver 1.5 m from the source", 8.5f, {10.0f, 12.0f}, 10.0f, 0},
      {"a receiver 1.6 m from the source", 8.4f, {10.0f, 12.0f}, 10.0f, 1},
  };
  for (const Case& c : cases) {
    std::vector<CCmpSource> sources = {Source(c.source, c.receivers)};
    CCmpSettings settings;
    settings.binSize = 2.0f;
    settings.maxPairStep = 2;
    CCmpCorrelator correlator(sources, settings);
    CCmpGather gather;
    correlator.Build(c.cmp, gather);
    EXPECT_EQ(gather.pairs, c.pairs) << c.what;
  }
}

TEST(CmpGathers, TheStackedCorrelationPeaksAtTheDelayOfTheFartherTrace) {
  // Receivers 10..13 m from a source at 0: delays of 1 sample per metre.
  std::vector<CCmpSource> sources = {Source(0.0f, {10.0f, 11.0f, 12.0f, 13.0f})};
  CCmpSettings settings;
  settings.binSize = 4.0f;
  settings.maxPairStep = 3;
  CCmpCorrelator correlator(sources, settings);
  CCmpGather gather;
  ASSERT_EQ(correlator.Build(9.5f, gather), 3);  // centre 11.5
  for (int s = 0; s < 3; ++s) {
    const auto& row = gather.rows[s];
    const int peak = static_cast<int>(std::max_element(row.begin(), row.end()) - row.begin());
    EXPECT_EQ(peak, s + 1);
    EXPECT_FLOAT_EQ(row[s + 1], 1.0f);
    EXPECT_EQ(gather.headers[s].i_receiver, 100 * (s + 1));
    EXPECT_EQ(gather.headers[s].i_source, 950);
    EXPECT_EQ(gather.headers[s].i_gain, 10);
    EXPECT_FLOAT_EQ(gather.headers[s].f_sampling, 1000.0f);
  }
}

TEST(CmpGathers, EveryPairCountsInOneSeparationClassOnly) {
  // Spacings of 1 and 1.5 m: pair distances 1, 1.5, 2.5.
  std::vector<CCmpSource> sources = {Source(0.0f, {10.0f, 11.0f, 12.5f})};
  const std::vector<float> classes = PairDistanceClasses(sources, 1.0f);
  ASSERT_EQ(classes, (std::vector<float>{1.0f, 1.5f, 2.5f}));
  EXPECT_EQ(NeighbourSpacings(sources).size(), 2u);
  CCmpSettings settings;
  settings.binSize = 10.0f;
  settings.classes = classes;
  CCmpCorrelator correlator(sources, settings);
  CCmpGather gather;
  ASSERT_EQ(correlator.Build(6.0f, gather), 3);
  EXPECT_EQ(gather.pairs, 3);
  EXPECT_EQ(gather.headers[0].i_receiver, 100);
  EXPECT_EQ(gather.headers[1].i_receiver, 150);
  EXPECT_EQ(gather.headers[2].i_receiver, 250);
}

TEST(CmpGathers, FilesAreNamedByTheCmpInCentimetres) {
  EXPECT_EQ(CmpGatherFileName(0.0f), "cmp_000000.sg2");
  EXPECT_EQ(CmpGatherFileName(46.0f), "cmp_004600.sg2");
}

class CmpCommandTest : public SurfaceWaveTest {
 protected:
  void BuildLine() {
    CFileGroup& g = g_FileGroup;
    g.FreeTraceTable();
    ASSERT_GT(g.AllocateTraceTable(1, 48), 0);
    g.n_souurce = 1;
    g.n_receiver = 48;
    g.nFiles = 1;
    for (int r = 0; r < 48; ++r) {
      CHeader h;
      h.i_source = -500;
      h.i_receiver = 100 * r;
      h.i_samples = 64;
      h.f_sampling = 1000.0f;
      g.CellForWrite(0, r)->SetPrimary(Pulse(5 + r).data(), h);
    }
    g_csDataFolder = home.Home();
  }
  void TearDown() override {
    g_FileGroup.FreeTraceTable();
    g_FileGroup.nTableCells = 0;
    g_FileGroup.nFiles = 0;
    g_FileGroup.bCmpCrossCorrelation = 0;
    g_csDataFolder.clear();
    SurfaceWaveTest::TearDown();
  }
};

TEST_F(CmpCommandTest, ALineOfFortyEightReceiversGivesTwentyFourGathersAndANewList) {
  BuildLine();
  ui().QueueAnswer(platform::IDYES);
  Answer(CDlgPhaseVelocityCMP::IDD);
  ASSERT_TRUE(Enabled(ID_CALCULATE_CMPCC_GATHERS));
  Run(ID_CALCULATE_CMPCC_GATHERS);
  EXPECT_TRUE(DialogErrors().empty());
  EXPECT_TRUE(MessageShown("CMP files have been calculated !"));
  for (int c = 0; c < 24; ++c)
    EXPECT_TRUE(std::filesystem::exists(home.Path(CmpGatherFileName(2.0f * c)))) << c;
  EXPECT_FALSE(std::filesystem::exists(home.Path(CmpGatherFileName(48.0f))));
  EXPECT_EQ(g_FileGroup.nFiles, 24);
  EXPECT_EQ(g_FileGroup.bCmpCrossCorrelation, 1);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fBinSize, 2.0f);
}

TEST_F(CmpCommandTest, ABinThatCannotStepIsRefused) {
  for (const char* bin : {"0", "0.0"}) {
    BuildLine();
    ui().messages.clear();
    Answer(CDlgPhaseVelocityCMP::IDD, {{CDlgPhaseVelocityCMP::IDC_VALUE1, bin}});
    EXPECT_EQ(view->CalculateCmpccGathers(1, 1), 0) << bin;
    EXPECT_TRUE(MessageShown("bin size must be larger than 0")) << bin;
    EXPECT_FALSE(std::filesystem::exists(home.Path(CmpGatherFileName(0.0f))));
    EXPECT_EQ(g_FileGroup.nFiles, 1);
  }
}

}  // namespace cmp_gathers_test
