// CMP cross-correlation gathers: which receiver pairs a CMP takes, the lag
// of the stacked correlation, separation classes that count every pair
// once, and the command's files, list and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "display/display_state.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/group/file_list.h"
#include "filelist/filelist_fixture.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/gathers/cmp_dialog.h"
#include "surfacewave/gathers/cmp_gathers.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "surfacewave_test_env.h"
#include "support/user_report.h"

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
  const std::vector<float> classes = {1.0f, 1.5f, 2.5f};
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

// The correlation length: the carried spectra's when every trace carries
// one of one length, else NextPowerOfTwo(longest trace, resolution).
TEST(CmpGathers, TheCorrelationLengthIsTheCarriedSpectraOrTheResolutionsPowerOfTwo) {
  struct Case {
    int resolution;
    int carried;  // spectrum length carried by every trace, 0: none
    int length;
  } cases[] = {{1, 0, 64}, {2, 0, 128}, {3, 0, 192}, {4, 0, 256}, {3, 64, 64}, {1, 128, 128}};
  for (const Case& c : cases) {
    std::vector<CCmpSource> sources = {Source(0.0f, {10.0f, 11.0f, 12.0f})};
    for (CCmpTrace& t : sources[0].traces) {
      t.spectrumRe.resize(static_cast<std::size_t>(c.carried));
      t.spectrumIm.resize(t.spectrumRe.size());
      if (c.carried > 0) SamplesSpectrum(t.samples.data(), 64, c.carried, t.spectrumRe.data(), t.spectrumIm.data());
    }
    CCmpSettings settings;
    settings.resolution = c.resolution;
    settings.maxPairStep = 2;
    CCmpCorrelator correlator(sources, settings);
    EXPECT_EQ(correlator.Length(), c.length) << c.resolution << " " << c.carried;
    CCmpGather gather;
    ASSERT_EQ(correlator.Build(10.0f, gather), 2);
    ASSERT_EQ(gather.rows[0].size(), static_cast<std::size_t>(c.length));
    const auto peak = std::max_element(gather.rows[0].begin(), gather.rows[0].end()) - gather.rows[0].begin();
    EXPECT_EQ(peak, 1) << c.resolution << " " << c.carried;
  }
}

TEST(CmpGathers, FilesAreNamedByTheCmpInCentimetres) {
  EXPECT_EQ(CmpGatherFileName(0.0f), "cmp_000000.sg2");
  EXPECT_EQ(CmpGatherFileName(46.0f), "cmp_004600.sg2");
}

class CmpCommandTest : public SurfaceWaveTest {
 protected:
  void BuildLine() {
    CFileList& g = g_FileList;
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
    g_FileList.FreeTraceTable();
    g_FileList.nTableCells = 0;
    g_FileList.nFiles = 0;
    g_FileList.bCmpCrossCorrelation = 0;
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
  EXPECT_EQ(g_FileList.nFiles, 24);
  EXPECT_EQ(g_FileList.bCmpCrossCorrelation, 1);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fBinSize, 2.0f);
}

// The command transforms the trace table's traces once, at their own
// length (factor 1), whatever the resolution: the gathers are 64 samples
// long on this line of 64-sample traces.
TEST_F(CmpCommandTest, TheGathersCorrelateTheTableSpectraOfFactorOne) {
  for (int resolution : {1, 2, 3}) {
    BuildLine();
    g_SurfaceWaveParams.nResolution = resolution;
    ui().messages.clear();
    ui().QueueAnswer(platform::IDNO);  // no new list
    Answer(CDlgPhaseVelocityCMP::IDD);
    Run(ID_CALCULATE_CMPCC_GATHERS);
    EXPECT_TRUE(MessageShown("CMP files have been calculated !"));
    EXPECT_EQ(g_FileList.Cell(0, 5)->nSpectrum, 64) << resolution;
    filelist_test::Buffers b(64, 8192);
    ASSERT_GT(
        CSeg2File().ReadSeg2(home.Path(CmpGatherFileName(10.0f)), b.rows.data(), b.headers.data(), {}, UserReport()),
        1);
    EXPECT_EQ(b.headers[0].i_samples, 64) << resolution;
    // Receivers 1 m apart with delays of 1 sample per metre.
    const auto& row = b.data[0];
    EXPECT_EQ(std::max_element(row.begin(), row.begin() + 64) - row.begin(), 1) << resolution;
  }
  g_SurfaceWaveParams.nResolution = 1;
}

TEST_F(CmpCommandTest, ABinThatCannotStepIsRefused) {
  for (const char* bin : {"0", "0.0"}) {
    BuildLine();
    ui().messages.clear();
    Answer(CDlgPhaseVelocityCMP::IDD, {{CDlgPhaseVelocityCMP::IDC_VALUE1, bin}});
    EXPECT_EQ(view->CalculateCmpccGathers(1, 1), 0) << bin;
    EXPECT_TRUE(MessageShown("bin size must be larger than 0")) << bin;
    EXPECT_FALSE(std::filesystem::exists(home.Path(CmpGatherFileName(0.0f))));
    EXPECT_EQ(g_FileList.nFiles, 1);
  }
}

// A line of two shots at -2 m and 14 m whose files are listed: the
// receivers as given (cm), each written once per component.
class CmpListCommandTest : public CmpCommandTest {
 protected:
  void WriteLine(const std::vector<int>& receivers, int components) {
    const std::string folder = home.Path("line");
    CFileList& g = g_FileList;
    filelist_test::ResetGroup(g);
    for (int shot = 0; shot < 2; ++shot) {
      std::vector<int> positions;
      std::vector<float> marks;
      for (int r : receivers)
        for (int c = 0; c < components; ++c) {
          positions.push_back(r);
          marks.push_back(static_cast<float>(10 * shot + c + 1));
        }
      const std::string name = platform::Format("shot%d.sg2", shot + 1);
      ASSERT_TRUE(filelist_test::WriteShot(platform::JoinPath(folder, name), shot == 0 ? -200 : 1400, positions, marks));
      g.AddNumberedFile(name, 0.0f, 0.0f, 1.0f);
    }
    g.apply_source_position[0] = g.apply_receiver_position[0] = 1;
    g.SetCurrentFolder(folder);
    g_csDataFolder = home.Path("gathers");
    platform::MakeFolders(g_csDataFolder);
    platform::SetCurrentFolder(home.Home());
    ui().QueueAnswer(platform::IDOK);  // "Input waveform data ?"
    Run(ID_SET_UP_GEOMETRY);
    ASSERT_EQ(g.bTracesLoaded, 1);
    ui().messages.clear();
  }
  void TearDown() override {
    filelist_test::ResetGroup(g_FileList);
    CmpCommandTest::TearDown();
  }
};

// The receiver spacings of the list's files decide between one spacing and
// several: the components at one receiver give none, and several spacings
// give the pair distances, also written to "CheckReceiverSpacing.txt".
TEST_F(CmpListCommandTest, TheSpacingsComeFromTheListsFiles) {
  struct Case {
    const char* what;
    std::vector<int> receivers;
    int components;
    std::string pairDistances;  // the file's text, empty when not written
  } cases[] = {
      {"two components at each receiver 1 m apart", {0, 100, 200, 300, 400, 500}, 2, ""},
      {"spacings of 1 and 1.5 m", {0, 100, 250, 350}, 1,
       "4\n0 1.000000\n1 1.500000\n2 2.500000\n3 3.500000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(platform::LogPath("CheckReceiverSpacing.txt"));
    WriteLine(c.receivers, c.components);
    ui().QueueAnswer(platform::IDNO);  // no new list
    Run(ID_CALCULATE_CMPCC_GATHERS);
    EXPECT_TRUE(MessageShown("CMP files have been calculated !"));
    EXPECT_EQ(MessageShown("Number of receiver spacings = 2"), !c.pairDistances.empty());
    if (c.pairDistances.empty())
      EXPECT_FALSE(std::filesystem::exists(platform::LogPath("CheckReceiverSpacing.txt")));
    else
      EXPECT_EQ(testsupport::ReadFileBytes(platform::LogPath("CheckReceiverSpacing.txt")), c.pairDistances);
    EXPECT_EQ(g_FileList.nFiles, 2) << "the list is kept";
  }
}

// With a new list the gathers are read into the trace table and the first
// one is shown, so that the next transformation works on it.
TEST_F(CmpListCommandTest, ANewListOfGathersIsLoadedAndItsFirstGatherShown) {
  WriteLine({0, 100, 200, 300, 400, 500}, 1);
  ui().QueueAnswer(platform::IDYES);
  Run(ID_CALCULATE_CMPCC_GATHERS);
  CFileList& g = g_FileList;
  ASSERT_GT(g.nFiles, 1);
  EXPECT_EQ(g.bCmpCrossCorrelation, 1);
  EXPECT_EQ(g.bGroupBrowsing, 1);
  EXPECT_EQ(g.bTracesLoaded, 1);
  EXPECT_EQ(g.n_souurce, g.nFiles);
  EXPECT_EQ(g_nDisplayMode, kDisplayTraces);
  // The first gather's own file, as it was written.
  filelist_test::Buffers b(16, 8192);
  const int n = CSeg2File().ReadSeg2(g.ResolveFilePath(0), b.rows.data(), b.headers.data(), {}, UserReport());
  ASSERT_GT(n, 1);
  ASSERT_EQ(Count(), n);
  for (int t = 0; t < n; ++t) {
    EXPECT_EQ(H(t).i_source, b.headers[static_cast<std::size_t>(t)].i_source) << t;
    EXPECT_EQ(H(t).i_receiver, b.headers[static_cast<std::size_t>(t)].i_receiver) << t;
    EXPECT_FLOAT_EQ(S(t, 3), b.data[static_cast<std::size_t>(t)][3]) << t;
  }
  EXPECT_EQ(H(0).i_receiver, 100);  // separation 1 m
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_EQ(g.iCurrentFile, 1);
  EXPECT_GT(Count(), 0);
}

}  // namespace cmp_gathers_test
