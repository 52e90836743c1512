// Phase velocities of CMP gathers: a line of shots of one dispersive mode
// c(f) gives c(f) back from one CMP (phase-difference and cross-correlation
// methods) and from every CMP of the line; coherence gathers, pair files,
// the rejection of classes whose phase wraps, the extrapolation command and
// the 2-D hand-over's survey-line words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/survey_line.h"
#include "app/command_ids.h"
#include "core/globals.h"
#include "assembly/menus.h"
#include "filelist/group/file_list.h"
#include "links/shared_block.h"
#include "picking/mute/dlg_mute.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "platform/ipc/shared_memory.h"
#include "platform/text.h"
#include "surfacewave/active/two_trace_phase_velocity.h"
#include "surfacewave/gathers/cmp_dialog.h"
#include "surfacewave/gathers/cmp_gathers.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "surfacewave_test_env.h"
#include "support/shared_blocks.h"

using surfacewavetest::DispersivePhaseVelocity;
using surfacewavetest::SurfaceWaveTest;

namespace cmp_phase_velocity_test {

constexpr int kSamples = 1024;
constexpr double kDt = 0.001;
constexpr int kReceivers = 24;
// 1 / 1.024 s = 0.9766 Hz. Bins 5 to 61, the band of the mode, are therefore 4.88 to 59.57 Hz.
constexpr double kDf = 1.0 / (kSamples * kDt);

// Shots at -1 m and at 25 m into receivers 0..23 m (1 m apart): every
// trace carries the mode delayed by its offset.
std::vector<CCmpSource> DispersiveLine() {
  // Both shots lie outside the spread, so no receiver pair has its source in between. Offsets run
  // from 1 to 24 m for the first shot and from 25 down to 2 m for the second, so the wave crosses
  // the line in both directions.
  std::vector<CCmpSource> line;
  for (double source : {-1.0, 25.0}) {
    std::vector<double> offsets;
    for (int r = 0; r < kReceivers; ++r) offsets.push_back(std::fabs(r - source));
    const auto rows = surfacewavetest::DispersiveRows(offsets, kSamples, kDt);
    CCmpSource s;
    for (int r = 0; r < kReceivers; ++r) {
      CCmpTrace t;
      t.source = static_cast<float>(source);
      t.receiver = static_cast<float>(r);
      t.samplingUs = 1000.0f;
      t.samples = rows[static_cast<std::size_t>(r)];
      s.traces.push_back(std::move(t));
    }
    line.push_back(std::move(s));
  }
  return line;
}

std::string ReadFile(const std::string& path) {
  // A file that is missing gives an empty text, so a comparison with the expected content fails
  // instead of throwing.
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The estimate's velocity at every frequency of the mode's band (bins 5..61).
void ExpectFollowsTheMode(const std::vector<float>& frequency, const std::vector<float>& velocity, float low,
                          float high, const std::string& what) {
  int checked = 0;
  for (std::size_t i = 0; i < frequency.size(); ++i) {
    const double f = frequency[i];
    // The margin of 0.001 Hz keeps the first and last bin in when their float frequency is
    // rounded. low and high narrow the band further for callers whose dialog limits the
    // frequencies.
    if (f < 5.0 * kDf - 1e-3 || f > 61.0 * kDf + 1e-3 || f < low || f > high) continue;
    EXPECT_NEAR(velocity[i], DispersivePhaseVelocity(f), 1e-4 * DispersivePhaseVelocity(f)) << what << " f=" << f;
    ++checked;
  }
  // Without this count an estimate with no points in the band would succeed unseen. Limits of 4 to
  // 40 Hz still leave bins 5 to 40, which is 36 points.
  EXPECT_GT(checked, 20) << what;
}

TEST(CmpPhaseVelocity, OneCmpGivesTheModeBackByPhaseDifferenceAndByCrossCorrelation) {
  const std::vector<CCmpSource> line = DispersiveLine();
  // Method 0 is the phase difference and 1 the cross-correlation. Both read the same line and have
  // to give the same curve.
  for (int method : {0, 1}) {
    CCmpSettings settings;
    settings.binSize = 4.0f;
    settings.method = method;
    // The phases of the single classes are kept in the gather only for the checks below.
    settings.phaseLists = true;
    // A step as large as the number of receivers excludes no pair, so the classes 1 to 3 alone
    // decide which separations are used.
    settings.maxPairStep = kReceivers;
    settings.firstClass = 1;
    settings.lastClass = 3;
    settings.capacity = 8192;
    CCmpCorrelator correlator(line, settings);
    CCmpGather gather;
    // The argument is the start of the bin, not its centre: with a bin of 4 m it takes pairs with
    // midpoints around 12 m. The result is one row for each class: 1, 2 and 3 m.
    ASSERT_EQ(correlator.Build(10.0f, gather), 3) << method;
    ASSERT_EQ(gather.phases.size(), 3u);
    EXPECT_FLOAT_EQ(gather.phases[0].separation, 1.0f);
    EXPECT_FLOAT_EQ(gather.phases[2].separation, 3.0f);
    // Bins 5..61 carry the mode (4.9 to 59.6 Hz); wrapped classes are
    // rejected, so the whole band follows c(f).
    ExpectFollowsTheMode(gather.frequency, gather.velocity, 0.0f, 1e9f, method == 0 ? "phase" : "correlation");
  }
}

TEST(CmpPhaseVelocity, AClassIsRejectedFromItsFirstWrappedPhaseOnward) {
  const double pi = 3.1415927;
  // Class 0 (1 m) measures 100 m/s everywhere; class 1 (2 m) agrees below
  // 6 Hz, exceeds 0.9 pi at 6 Hz and wraps back to a small phase after.
  CCmpPhaseList near, far;
  // The phase of a class is 2 pi f * separation / c, so two classes agree on a velocity when their
  // phases divided by their separations are equal.
  near.separation = 1.0f;
  far.separation = 2.0f;
  const double fs[] = {4.0, 5.0, 6.0, 7.0};
  for (double f : fs) {
    near.frequency.push_back(static_cast<float>(f));
    near.phase.push_back(static_cast<float>(2.0 * pi * f / 100.0));
    far.frequency.push_back(static_cast<float>(f));
  }
  // At 4 Hz the phase 0.503 over 2 m is again 100 m/s. The later values are chosen by hand: 2.9 at
  // 6 Hz is above 0.9 pi = 2.83, and 0.1 at 7 Hz looks like a small, valid phase.
  far.phase = {static_cast<float>(2.0 * pi * 4.0 * 2.0 / 100.0), 3.0f, 2.9f, 0.1f};
  std::vector<float> frequency, velocity;
  ASSERT_EQ(CmpPhaseVelocityEstimate({near, far}, frequency, velocity), 4);
  EXPECT_NEAR(velocity[0], 100.0f, 0.01f);                       // both agree
  // The estimate averages the phase per metre, not the velocities: (0.314 + 1.5) / 2 = 0.907 rad/m
  // gives 31.416 / 0.907 = 34.6 m/s. Class 1 still takes part here although its phase of 3.0 is
  // above 0.9 pi.
  EXPECT_NEAR(velocity[1], 2.0 * pi * 5.0 / ((2.0 * pi * 5.0 / 100.0 + 1.5) / 2.0), 0.01);  // 5 Hz: not yet tested
  EXPECT_NEAR(velocity[2], 100.0f, 0.01f);                       // 6 Hz: rejected
  // If class 1 came back with its 0.1 rad, the mean would be (0.440 + 0.05) / 2 = 0.245 rad/m and
  // the velocity about 180 m/s. The rejection has to last for all higher frequencies.
  EXPECT_NEAR(velocity[3], 100.0f, 0.01f);                       // stays rejected
  // No class left, or a zero phase: no point.
  CCmpPhaseList silent;
  silent.separation = 1.0f;
  // The two points fail for different reasons: at 1 Hz the phase is 0, which has no finite
  // velocity, and at 8 Hz the phase 3.0 is above 0.9 pi and rejects the only class.
  silent.frequency = {1.0f, 8.0f};
  silent.phase = {0.0f, 3.0f};
  EXPECT_EQ(CmpPhaseVelocityEstimate({silent}, frequency, velocity), 0);
  EXPECT_EQ(CmpPhaseVelocityEstimate({}, frequency, velocity), 0);
}

TEST(CmpPhaseVelocity, CoherenceGathersHoldTheCosineOfThePhaseAtTheFrequencyStep) {
  const std::vector<CCmpSource> line = DispersiveLine();
  CCmpSettings settings;
  settings.binSize = 4.0f;
  // Method 2 gives coherence: a row is then indexed by frequency bin and not by lag, and the file
  // name ends in .coh.
  settings.method = 2;
  settings.maxPairStep = kReceivers;
  settings.lastClass = 2;
  CCmpCorrelator correlator(line, settings);
  CCmpGather gather;
  ASSERT_EQ(correlator.Build(10.0f, gather), 2);
  EXPECT_EQ(CmpGatherFileName(10.0f, 2), "cmp_001000.coh");
  // For coherence f_sampling is the frequency step times 1000, here 976.5625, and not a sampling
  // time. The receiver position is still the separation in centimetres.
  EXPECT_FLOAT_EQ(gather.headers[1].f_sampling, static_cast<float>(kDf * 1000.0));
  EXPECT_EQ(gather.headers[1].i_receiver, 200);
  const double pi = 3.141592653589793;
  // Divided by its largest value: compare the shape against bin 5.
  for (int s : {1, 2}) {
    // Row 0 is the class of 1 m, so separation s is in row s - 1. Dividing by bin 5 removes the
    // unknown scale of the row from both sides of the comparison.
    const auto& row = gather.rows[static_cast<std::size_t>(s - 1)];
    auto expected = [&](int b) { return std::cos(2.0 * pi * b * kDf * s / DispersivePhaseVelocity(b * kDf)); };
    for (int b : {6, 12, 20, 33, 47, 61})
      EXPECT_NEAR(row[static_cast<std::size_t>(b)] / row[5], expected(b) / expected(5), 2e-3) << s << " " << b;
  }
}

// The commands work on globals: the file list's trace table, the pick set, the data folder and the
// surface wave parameters. The fixture fills the table on request and puts the globals back after
// each test.
class CmpPhaseVelocityCommandTest : public SurfaceWaveTest {
 protected:
  void SetUp() override {
    SurfaceWaveTest::SetUp();
    // The dialogs write their values into the global parameters, so a copy is taken after the base
    // set-up and restored in TearDown; otherwise the answers of one test would be the defaults of
    // the next.
    savedParams = g_SurfaceWaveParams;
  }
  // The dispersive line as the file list's trace table.
  void BuildTable() {
    const std::vector<CCmpSource> line = DispersiveLine();
    CFileList& g = g_FileList;
    // The table is freed first because a test may build it several times in a loop.
    g.FreeTraceTable();
    ASSERT_GT(g.AllocateTraceTable(2, kReceivers), 0);
    g.n_souurce = 2;
    g.n_receiver = kReceivers;
    g.nFiles = 2;
    for (int s = 0; s < 2; ++s)
      for (int r = 0; r < kReceivers; ++r) {
        const CCmpTrace& t = line[static_cast<std::size_t>(s)].traces[static_cast<std::size_t>(r)];
        CHeader h;
        // Positions in the headers are whole centimetres: the shot at -1 m becomes -100. Rounding,
        // unlike a cast, does not cut a value such as 99.99 down to 99.
        h.i_source = static_cast<int>(std::lround(t.source * 100.0f));
        h.i_receiver = 100 * r;
        h.f_receiver = 100.0f * r;
        h.i_samples = kSamples;
        h.f_sampling = 1000.0f;
        // Sources are the rows of the table and receivers its columns, in the order in which
        // DispersiveLine made them.
        g.CellForWrite(s, r)->SetPrimary(t.samples.data(), h);
      }
    g_csDataFolder = home.Home();
  }
  void TearDown() override {
    g_FileList.FreeTraceTable();
    g_FileList.nTableCells = 0;
    g_FileList.nFiles = 0;
    g_csDataFolder.clear();
    g_PickDataSet.Clear();
    g_SurfaceWaveParams = savedParams;
    SurfaceWaveTest::TearDown();
  }
  CSurfaceWaveParams savedParams;
};

TEST_F(CmpPhaseVelocityCommandTest, EveryCmpOfTheLineGivesACurveOfTheModeAndTheCurveFile) {
  BuildTable();
  // These three traces are what is on screen before the command. They are unrelated to the table
  // and serve to show that the undo snapshot holds them.
  Load(3, 16, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  Answer(CDlgPhaseVelocityCMP::IDD);  // bin 4 m: CMPs 0, 4, .. 20 m
  Answer(CDlgPhaseVelocity::IDD, {{CDlgPhaseVelocity::IDC_MIN_APPARENT_VELOCITY, "0.05"}});
  ASSERT_TRUE(Enabled(ID_PHASE_VELOCITY_CMP));
  Run(ID_PHASE_VELOCITY_CMP);
  EXPECT_TRUE(DialogErrors().empty());
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fMuteVelocityMin, 0.05f);  // the mute velocities of the dialog
  ASSERT_EQ(g_PickDataSet.ShotCount(), 6);
  for (int c = 0; c < 6; ++c) {
    // The pick set is used for curves here: a shot is one CMP, fSource its position in metres,
    // fReceiver the frequencies in Hz and fTime the phase velocities in m/s.
    const CShotPicks& shot = g_PickDataSet.shots[static_cast<std::size_t>(c)];
    EXPECT_FLOAT_EQ(shot.fSource, 4.0f * c);
    ASSERT_FALSE(shot.fReceiver.empty());
    EXPECT_GE(shot.fReceiver.front(), 4.0f);  // the frequency limits 4..40 Hz
    EXPECT_LE(shot.fReceiver.back(), 40.0f);
    ExpectFollowsTheMode(shot.fReceiver, shot.fTime, 4.0f, 40.0f, platform::Format("CMP %d", c));
  }
  const std::string curves = platform::JoinPath(SurfaceWaveDataFolder(), "cmp.pvs");
  EXPECT_TRUE(std::filesystem::exists(curves));
  // The cancel test requires that no cmp.pvs exists in this same folder, so the file is removed
  // once it has been checked.
  std::filesystem::remove(curves);
  // The CMP traces are in memory after the undo snapshot.
  EXPECT_EQ(parameter.i_number_of_traces, 6);
  // The sixth CMP is at 20 m, stored as 2000 cm.
  EXPECT_EQ(g_TraceStore.pHeaders[5].i_source, 2000);
  EXPECT_GE(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_EQ(parameterUndo1.i_number_of_traces, 3);
}

TEST_F(CmpPhaseVelocityCommandTest, CancelInEitherDialogChangesNothing) {
  // Four runs: two commands, each cancelled in its first and in its second dialog. The second
  // dialog gets an answer only when the first is accepted, since it does not open otherwise.
  for (int id : {ID_PHASE_VELOCITY_CMP, ID_PHASE_VELOCITY_ONE_CMP})
    for (int cancelledDialog : {0, 1}) {
      BuildTable();
      Load(3, 16, 1000.0f, [](int, int j) { return static_cast<float>(j); });
      Answer(CDlgPhaseVelocityCMP::IDD, {}, {}, cancelledDialog == 0 ? platform::IDCANCEL : platform::IDOK);
      if (cancelledDialog == 1) Answer(CDlgPhaseVelocity::IDD, {}, {}, platform::IDCANCEL);
      Run(id);
      EXPECT_EQ(parameter.i_number_of_traces, 3) << id << " " << cancelledDialog;
      EXPECT_FLOAT_EQ(g_TraceStore.ppData[2][5], 5.0f);
      // The snapshot may be taken only after both dialogs are accepted; one taken earlier would
      // leave an Undo step for a command that did nothing.
      EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0) << id;
      EXPECT_EQ(g_PickDataSet.ShotCount(), 0) << id;
      EXPECT_FALSE(std::filesystem::exists(platform::JoinPath(SurfaceWaveDataFolder(), "cmp.pvs")));
    }
}

TEST_F(CmpPhaseVelocityCommandTest, OneCmpBringsItsGatherAndItsPairFiles) {
  BuildTable();
  Load(3, 16, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  struct Case {
    int method;
    const char* pairFile;
    int kind;
  };
  // The pair file carries the CMP position and the separation in its name, and its ending depends
  // on the method: .8hd for the correlation and .coh for the coherence, which also changes the
  // data kind to 2.
  const Case cases[] = {{1, "cmp10.000000_separation2.8hd", 0}, {2, "cmp10.000000_separation2.coh", 2}};
  for (const Case& c : cases) {
    // The phase difference button is cleared explicitly and just one of the others is set, so that
    // the method under test is the only one chosen.
    Answer(CDlgPhaseVelocityCMP::IDD, {{CDlgPhaseVelocityCMP::IDC_VALUE2, "10"}},
           {{CDlgPhaseVelocityCMP::IDC_PHASE_DIFFERENCE, 0},
            {CDlgPhaseVelocityCMP::IDC_CROSS_CORRELATION, c.method == 1 ? 1 : 0},
            {CDlgPhaseVelocityCMP::IDC_COHERENCE, c.method == 2 ? 1 : 0}});
    Answer(CDlgPhaseVelocity::IDD, {{CDlgPhaseVelocity::IDC_MAX_SEPARATION, "3"}});
    ASSERT_TRUE(Enabled(ID_PHASE_VELOCITY_ONE_CMP));
    Run(ID_PHASE_VELOCITY_ONE_CMP);
    EXPECT_TRUE(DialogErrors().empty());
    // Three traces were also loaded before, so the count alone proves little. The headers do: 300
    // is the 3 m class and 1000 the CMP at 10 m, both in centimetres.
    EXPECT_EQ(parameter.i_number_of_traces, 3) << c.method;
    EXPECT_EQ(g_TraceStore.pHeaders[2].i_receiver, 300);
    EXPECT_EQ(g_TraceStore.pHeaders[0].i_source, 1000);
    EXPECT_EQ(parameter.i_data_kind, c.kind);
    EXPECT_EQ(g_SurfaceWaveParams.iMode, 1);
    EXPECT_TRUE(MessageShown(platform::Format("3 %d ", kSamples)));
    EXPECT_TRUE(std::filesystem::exists(home.Path(c.pairFile))) << c.pairFile;
  }
}

TEST_F(CmpPhaseVelocityCommandTest, ExtrapolationFillsTheGapAndShowsTheSourceAgain) {
  CFileList& g = g_FileList;
  g.FreeTraceTable();
  ASSERT_GT(g.AllocateTraceTable(2, 3), 0);
  g.n_souurce = 2;
  g.n_receiver = 3;
  g.nFiles = 2;
  g.sourcePositions = {0, 100};
  g.receiverPositions = {0, 2000, 4000};
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 3; ++r) {
      // The cells hold 1, 2, 3 for source 0 and 11, nothing, 13 for source 1, so a value tells
      // which cell it came from.
      if (s == 1 && r == 1) continue;  // the gap
      CHeader h;
      h.i_samples = 8;
      h.f_sampling = 1000.0f;
      std::vector<float> x(8, static_cast<float>(10 * s + r + 1));
      g.CellForWrite(s, r)->SetPrimary(x.data(), h);
    }
  // Source 1, the one with the gap, is the current one, so the traces shown after the command
  // include the filled cell.
  g.iCurrentFile = 1;
  Load(2, 16, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  ASSERT_TRUE(Enabled(ID_EXTRAPOLATE_CMPCC_GATHERS));
  Run(ID_EXTRAPOLATE_CMPCC_GATHERS);
  EXPECT_TRUE(MessageShown("1 traces were extrapolated !"));
  ASSERT_EQ(parameter.i_number_of_traces, 3);
  // The gap takes the trace of the other source at the same receiver, 2, and not a mean of its
  // neighbours 11 and 13. Its header still gets the position of its own source, 100 cm.
  EXPECT_FLOAT_EQ(g_TraceStore.ppData[1][0], 2.0f);  // source 0's trace at 20 m
  EXPECT_EQ(g_TraceStore.pHeaders[1].i_source, 100);
  EXPECT_FLOAT_EQ(parameter.f_max_amplitude, 13.0f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // Nothing more to fill: the traces stay as they are.
  Run(ID_EXTRAPOLATE_CMPCC_GATHERS);
  EXPECT_TRUE(MessageShown("0 traces were extrapolated !"));
  // A run that fills nothing must not add a snapshot, so the count stays at 1 from the first run.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

TEST_F(CmpPhaseVelocityCommandTest, TheTwoDimensionalHandOverCarriesTheSurveyLine) {
  struct Case {
    const char* name;
    int index;
    int command;       // word 0 of the block
    const char* list;  // the second text ("" when not written)
  };
  // Word 0 tells the reader how to find the line: 0 for no line, the index when there is one, and
  // -1 when the line goes by its name, which is then written as the second text.
  const Case cases[] = {{"", -1, 0, ""}, {"", 7, 7, ""}, {"north", -1, -1, "north"}};
  CSurveyLine* savedLine = g_pSurveyLine;
  const int savedMode = g_bAcquisitionMode;
  for (const Case& c : cases) {
    // A block made anew, so that words not written read 0.
    g_PickDataSet.UnmapSharedBlock();
    testsupport::RemoveSharedBlock("DremlinData");
    CSurveyLine line;
    line.m_csLineName = c.name;
    line.m_iLine = c.index;
    line.m_csFolder = home.Home();
    line.m_pProcedure = MakeFieldProcedure(0, line.m_Analysis);
    line.m_pProcedure->m_fLength = 47.0f;
    // The global points to a local object of this pass. It is set back right after the call,
    // before the first assertion that could leave the test, so that it never outlives the line.
    g_pSurveyLine = &line;
    g_bAcquisitionMode = 1;
    g_PickDataSet.shots.resize(2);
    EXPECT_EQ(view->ShowPhaseVelocityCurves2D("-MASW2D_"), 1);
    g_pSurveyLine = savedLine;
    g_bAcquisitionMode = savedMode;
    platform::SharedMemory block;
    ASSERT_TRUE(block.Open(CSharedBlock::SharedName("DremlinData")));
    std::int32_t word = 0;
    float length = 0.0f;
    block.ReadAt(0, &word, 4);
    block.ReadAt(40, &length, 4);
    std::vector<char> text(300), list(256);
    // The folder text has 300 bytes, so the list name follows at 2016116 + 300 = 2016416. Each
    // text is read up to its first zero byte.
    block.ReadAt(2016116, text.data(), text.size());
    block.ReadAt(2016416, list.data(), list.size());
    EXPECT_EQ(word, c.command) << c.name << c.index;
    EXPECT_FLOAT_EQ(length, 47.0f);
    EXPECT_EQ(std::string(text.data()), home.Home());
    EXPECT_EQ(std::string(list.data()), c.list);
  }
  g_PickDataSet.UnmapSharedBlock();
  testsupport::RemoveSharedBlock("DremlinData");
}

TEST_F(CmpPhaseVelocityCommandTest, VariableSpacingLogsItsClassesAndPairs) {
  // Spacings of 1 and 1.5 m: pair distances 1, 1.5 and 2.5 m.
  std::vector<CCmpSource> sources(1);
  const auto rows = surfacewavetest::DispersiveRows({10.0, 11.0, 12.5}, 64, kDt);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    CCmpTrace t;
    t.receiver = r == 0 ? 10.0f : r == 1 ? 11.0f : 12.5f;
    t.samplingUs = 1000.0f;
    t.samples = rows[r];
    sources[0].traces.push_back(t);
  }
  CCmpSettings settings;
  // The bin starts at 6 m and is 10 m wide, so its centre is 11 m, the CMP in the log. The pair
  // midpoints 10.5, 11.75 and 11.25 m all fall inside.
  settings.binSize = 10.0f;
  settings.classes = {1.0f, 1.5f, 2.5f};
  settings.logFolder = home.Home();
  CCmpCorrelator correlator(sources, settings);
  CCmpGather gather;
  ASSERT_EQ(correlator.Build(6.0f, gather), 3);
  // The second, equal call shows that the logs grow and are not written anew: the list of classes
  // checked at the end appears twice.
  ASSERT_EQ(correlator.Build(6.0f, gather), 3);  // appended
  const std::string pairs = ReadFile(platform::LogPath("PhaseVelocityCMPCalVariableSpacing.txt"));
  // A class reaches from its own distance up to the next one, with the upper end left out. The
  // pair of 1 m is listed under 1 to 1.5, while the pair of 1.5 m is not and belongs to the next
  // class.
  EXPECT_EQ(pairs.find("11.000000 - 21.000000 1.000000 - 1.500000 \n"
                       "CMP=11.000000 Separation=1 distance=1.000000 offset=10.000000 \n"
                       "11.000000 - 21.000000 1.500000 - 2.500000 \n"),
            0u);
  EXPECT_NE(pairs.rfind("100000000.000000 \n"), std::string::npos);  // the last class is open above
  EXPECT_EQ(ReadFile(platform::LogPath("PhaseVelocityCMPCalMultiSeparationVariableSpacing")),
            "11.000000 1\n11.000000 2\n11.000000 3\n11.000000 1\n11.000000 2\n11.000000 3\n");
}

TEST_F(CmpPhaseVelocityCommandTest, MenusOfferTheCmpCommandsAndTheResultFile) {
  platform::MenuResource menu = LoadMenuResource(IDR_MAINFRAME, 0);
  for (int id : {ID_PHASE_VELOCITY_ONE_CMP, ID_PHASE_VELOCITY_CMP, ID_EXTRAPOLATE_CMPCC_GATHERS,
                 ID_OPEN_PHASE_VELOCITY_FILE}) {
    // A command needs both a handler in the view and a place in the menu; with only one of them
    // the user could not run it.
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
    ASSERT_NE(menu.FindPopupOf(id), nullptr) << id;
  }
  // File > Option, beside the first-arrival files.
  EXPECT_EQ(menu.FindPopupOf(ID_OPEN_PHASE_VELOCITY_FILE), menu.FindPopupOf(ID_OPEN_FIRST_ARRIVAL_FILE));
  EXPECT_EQ(menu.FindPopupOf(ID_PHASE_VELOCITY_CMP), menu.FindPopupOf(ID_PHASE_VELOCITY_COMMON_SOURCE));
}

}  // namespace cmp_phase_velocity_test
