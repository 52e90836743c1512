// Tau-p velocity analyses: the energy spectrum of a gather over velocities
// and slownesses, the pitch rule of the constant-velocity analysis, the
// velocity analysis of the record in memory and the spectra of every shot
// of a file list, on plane waves of known apparent velocity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/filelist_fixture.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "processing/transforms/taup.h"
#include "processing/transforms/taup_record.h"
#include "support/user_report.h"
#include "support/view_harness.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/taup/dlg_taup.h"
#include "surfacewave/taup/taup_command_ids.h"
#include "surfacewave/taup/taup_spectra.h"

namespace taup_analyses_test {

// Peaks at exactly 1 for t = 0 and dips to about -0.45 on either side (at a * a = 1.5), so the
// positive peak is also the largest magnitude of a trace. At 30 Hz the pulse crosses zero about
// 7.5 ms from its centre.
double RickerPulse(double t, double f) {
  const double a = 3.141592653589793 * f * t;
  return (1.0 - 2.0 * a * a) * std::exp(-a * a);
}

// A gather of a plane wave leaving the source at v m/s: receivers 2 m
// apart from 2 m, 1 ms sampling.
struct PlaneWaveGather {
  // Positions are in centimetres and offsets in metres. At 400 m/s trace i peaks at sample 30 + 5
  // * (i + 1), so trace 0 peaks at 35 and trace 23 at 150; a gather has to be long enough to hold
  // its last arrival.
  PlaneWaveGather(int traces, int samples, double v, int sourceCm = 0)
      : data(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(samples))),
        headers(static_cast<std::size_t>(traces)) {
    for (int i = 0; i < traces; ++i) {
      CHeader& h = headers[i];
      h.i_channel = i + 1;
      h.i_source = sourceCm;
      h.i_receiver = sourceCm + 200 * (i + 1);
      h.f_receiver = static_cast<float>(h.i_receiver);
      h.i_component = 1;
      // In microseconds: 1000 is the 1 ms that the arrival formula below assumes.
      h.f_sampling = 1000.0f;
      h.i_samples = samples;
      const double offset = (h.i_receiver - sourceCm) / 100.0;
      for (int j = 0; j < samples; ++j) data[i][j] = static_cast<float>(RickerPulse((j - 30.0 - offset / v * 1000.0) / 1000.0, 30.0));
      // The pointers refer to the buffers inside data, so data must not be resized afterwards, and
      // a copied gather would still point into the original.
      rows.push_back(data[i].data());
    }
  }
  std::vector<std::vector<float>> data;
  std::vector<CHeader> headers;
  std::vector<float*> rows;
};

// On a tie the first index wins; an empty vector gives 0.
int ArgMax(const std::vector<float>& v) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(v.size()); ++i)
    if (v[i] > v[best]) best = i;
  return best;
}

TEST(TaupSpectrum, EveryTraceIsDividedByItsLargestMagnitude) {
  // Odd traces hold a trough of -5 beside the pulse (peak 1): the analyses'
  // copy divides them by the magnitude 5.
  PlaneWaveGather g(6, 120, 400.0);
  for (int i = 1; i < 6; i += 2) g.data[i][100] = -5.0f;
  CTaupRecord normalised(g.rows.data(), g.headers.data(), 6, 120, 1.0f);
  normalised.NormalizeEachTrace();
  for (int i = 0; i < 6; ++i) {
    const float peak = (i % 2) ? 5.0f : 1.0f;
    float largest = 0.0f;
    for (int j = 0; j < 120; ++j) {
      // The normalised copy lies in one block, trace after trace, 120 samples each.
      const float value = normalised.work[static_cast<std::size_t>(i) * 120 + j];
      ASSERT_FLOAT_EQ(value, g.data[i][j] / peak) << i << " " << j;
      largest = std::max(largest, std::fabs(value));
    }
    EXPECT_FLOAT_EQ(largest, 1.0f) << i;
  }
  // Trace 1, sample 100: -5 / 5 = -1. The trough keeps its sign, because only the divisor is a
  // magnitude.
  EXPECT_FLOAT_EQ(normalised.work[120 + 100], -1.0f);
}

TEST(TaupSpectrum, TheEnergyPeaksAtTheVelocityOfThePlaneWave) {
  const PlaneWaveGather g(24, 300, 400.0);
  CTaupSettings s;
  // Velocities are in km/s here, so the wave's 400 m/s is 0.4.
  s.TAUP_V_START = 0.0f;
  s.TAUP_V_END = 1.0f;
  s.TAUP_V_PITCH = 0.05f;
  s.TAUP_I_STACK_MENU = 0;
  std::vector<float> out, axis;
  // 1 / 0.05 in single precision is just below 20: 20 velocities, 0 .. 0.95.
  ASSERT_EQ(TaupSpectrumOfGather(g.rows.data(), g.headers.data(), 24, 300, s, out, axis, 1), 20);
  // 0 + 8 * 0.05 = 0.4 km/s.
  EXPECT_EQ(ArgMax(out), 8);
  // The spectrum is scaled so that its largest value is 1.
  EXPECT_FLOAT_EQ(out[8], 1.0f);
  EXPECT_NEAR(axis[8], 0.4f, 1e-6);
  EXPECT_FLOAT_EQ(out[0], 0.0f) << "a velocity of 0 has no line";
  // Over slownesses 1 .. 5 s/km: p = 2.5 is 400 m/s.
  s.TAUP_V_START = 1.0f;
  s.TAUP_V_END = 5.0f;
  s.TAUP_V_PITCH = 0.5f;
  // With the last argument 0 the range is read as slownesses in s/km. The step 0.5 is exact in
  // binary, so the end point is included: (5 - 1) / 0.5 + 1 = 9.
  ASSERT_EQ(TaupSpectrumOfGather(g.rows.data(), g.headers.data(), 24, 300, s, out, axis, 0), 9);
  EXPECT_EQ(ArgMax(out), 3);
  // The axis holds velocities even when the steps are slownesses: 1 / (1 + 3 * 0.5) = 0.4 km/s.
  EXPECT_NEAR(axis[3], 0.4f, 1e-6);
  // A silent gather gives zeros, not a division by zero.
  std::vector<std::vector<float>> silent(24, std::vector<float>(300, 0.0f));
  std::vector<float*> rows;
  for (auto& r : silent) rows.push_back(r.data());
  TaupSpectrumOfGather(rows.data(), g.headers.data(), 24, 300, s, out, axis, 0);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

// Over 0 .. 0.5 the pitches 0.0025, 0.005 and 0.01 need 201, 101 and 51 velocities. The capacities
// 201, 150 and 80 each get the finest pitch that fits, and 201 fits exactly.
TEST(TaupSpectrum, ThePitchGrowsWithTheTraceCapacity) {
  EXPECT_FLOAT_EQ(TaupVelocityPitch(0.5f, 201), 0.0025f);
  EXPECT_FLOAT_EQ(TaupVelocityPitch(0.5f, 150), 0.005f);
  EXPECT_FLOAT_EQ(TaupVelocityPitch(0.5f, 80), 0.01f);
  EXPECT_EQ(TaupCount(0.0f, 0.5f, 0.0025f), 201);
  EXPECT_EQ(TaupCount(0.0f, 0.5f, 0.005f), 101);
  EXPECT_EQ(TaupCount(0.0f, 0.5f, 0.01f), 51);
}

class TaupAnalysesTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    OpenView(64, 1024);
    // The commands store the dialog's values in this global, so it is reset before and after each
    // test to keep one test's ranges out of the next.
    g_TaupSettings = CTaupSettings{};
    // The velocity analysis writes velocity.txt to the current folder; this puts it in the test's
    // own home, where the test reads it back.
    platform::SetCurrentFolder(home.Path(""));
  }
  void TearDown() override {
    g_TaupSettings = CTaupSettings{};
    filelist_test::ResetGroup(g_FileList);
    DestroyView();
  }
  // Queues the reply to a dialog that has not opened yet, so it has to be called before the Run
  // that opens it.
  void Answer(int templateId, std::map<int, std::string> texts, std::map<int, int> values = {}, int button = 1) {
    platform::DialogResponse r;
    r.templateId = templateId;
    r.texts = std::move(texts);
    r.values = std::move(values);
    r.button = button;
    ui().QueueDialog(r);
  }
  void AnswerTaup(const char* minP, const char* maxP, const char* interval, int button = 1) {
    Answer(CTaup::IDD, {{CTaup::IDC_MIN_P, minP}, {CTaup::IDC_MAX_P, maxP}, {CTaup::IDC_INTERVAL, interval},
                        {CTaup::IDC_MIN_OFFSET, "0"}, {CTaup::IDC_MAX_OFFSET, "100"}},
           {{CTaup::IDC_METHOD, 1}}, button);
  }
  // Three shots of plane waves at 300, 400 and 500 m/s, 16 receivers each,
  // as a file list with its gathers loaded.
  void LoadLine() {
    const std::string folder = home.Path("line");
    platform::MakeFolders(folder);
    std::vector<std::string> names;
    const double velocities[] = {300.0, 400.0, 500.0};
    for (int k = 0; k < 3; ++k) {
      // The sources lie 1000 cm, that is 10 m, apart, and each spread moves along with its source.
      PlaneWaveGather g(16, 300, velocities[k], 1000 * k);
      names.push_back("shot" + std::to_string(k) + ".sg2");
      // ASSERT_EQ returns from the enclosing function when it fails, which is why this helper has
      // to return void.
      ASSERT_EQ(
          CSeg2File().WriteSeg2File(platform::JoinPath(folder, names.back()), g.rows.data(), g.headers.data(), 16, UserReport()), 1);
    }
    filelist_test::ListLine(g_FileList, names, folder);
    // 3 shots of 16 receivers make 48 traces. The geometry is built before the gathers are loaded.
    ASSERT_EQ(g_FileList.BuildGeometry(nullptr, 0), 48);
    g_FileList.LoadGatherTraces(nullptr, 0);
    ASSERT_EQ(g_FileList.bTracesLoaded, 1);
  }
};

TEST_F(TaupAnalysesTest, VelocityAnalysisReportsThePlaneWavesVelocityAndLeavesTheTraces) {
  PlaneWaveGather g(24, 300, 400.0);
  for (int i = 0; i < 24; ++i) std::copy(g.data[i].begin(), g.data[i].end(), g_TraceStore.ppData[i]);
  view->ReplaceRecordShown([&] { view->InstallReadTraces(24, g.headers.data()); });
  parameter.i_data_domain = kDomainTime;
  // An analysis only reads the record, so it must not add an undo snapshot; the count is compared
  // after the run.
  const int snapshots = g_TraceStore.nUndoSnapshots;
  AnswerTaup("1", "5", "0.1");
  Run(ID_TAUP_VELOCITY_ANALYSIS);
  // The peak is at p = 2.5 s/km, the step 1 + 15 * 0.1, and 1 / 2.5 km/s is 400 m/s.
  EXPECT_TRUE(MessageShown("The phase velocity of maximum semblance is 400.000000m/s.")) << ui().LastMessage();
  std::ifstream in(home.Path("velocity.txt"));
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, 40);  // p = 1 .. 4.9: 4 / 0.1 is just below 40 in single precision
  ASSERT_EQ(Count(), 24);
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 300; ++j) ASSERT_EQ(S(i, j), g.data[i][j]) << i << " " << j;
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots);
  EXPECT_FLOAT_EQ(g_TaupSettings.TAUP_V_END, 5.0f);
  // A reversed range is refused.
  ui().messages.clear();
  AnswerTaup("5", "1", "0.1");
  Run(ID_TAUP_VELOCITY_ANALYSIS);
  EXPECT_TRUE(MessageShown("minimum p"));
}

TEST_F(TaupAnalysesTest, SpectraOfTheFileListFollowTheShotsVelocities) {
  Run(ID_TAUP_VELOCITY_INTERVAL);
  EXPECT_TRUE(MessageShown("Set up the geometry")) << "no gathers yet";
  LoadLine();
  Answer(CDlgTaup::IDD, {{CDlgTaup::IDC_MAX_VELOCITY, "1.0"}, {CDlgTaup::IDC_MIN_OFFSET, "0"},
                         {CDlgTaup::IDC_MAX_OFFSET, "100"}});
  Run(ID_TAUP_VELOCITY_INTERVAL);
  // Each shot of the list becomes one trace, with the velocities running along its samples.
  ASSERT_EQ(Count(), 3);
  // A capacity of 64 traces: the pitch 0.0025 becomes 0.005, then 0.01.
  EXPECT_FLOAT_EQ(g_TaupSettings.TAUP_V_PITCH, 0.01f);
  // 0 .. 1.0 km/s by 0.01, both ends included.
  EXPECT_EQ(parameter.i_max_samples, 101);
  EXPECT_EQ(parameter.i_data_domain, kDomainFrequency);
  EXPECT_EQ(parameter.i_display_variant, 3);
  // The shots' 0.3, 0.4 and 0.5 km/s divided by the pitch of 0.01.
  const int expected[] = {30, 40, 50};
  for (int s = 0; s < 3; ++s) {
    std::vector<float> row(g_TraceStore.ppData[s], g_TraceStore.ppData[s] + 101);
    EXPECT_EQ(ArgMax(row), expected[s]) << s;
    // A spectrum is placed at the middle of its spread, in centimetres: the receivers of shot 0
    // run from 200 to 3200, which gives 1700; shot 1 gives 2700.
    EXPECT_EQ(H(s).i_receiver, 1000 * s + (200 + 3200) / 2);
    // The sampling field carries the velocity pitch times 1e6, here 10000.
    EXPECT_FLOAT_EQ(H(s).f_sampling, 0.01f * 1e6f);
  }
  // Constant p: 1 .. 5 s/km by 0.5.
  AnswerTaup("1", "5", "0.5");
  // The record in memory now holds the spectra of the first run, yet three shots come out again:
  // the command works from the gathers of the file list.
  Run(ID_TAUP_SLOWNESS_INTERVAL);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(parameter.i_max_samples, 9);
  // Shot 1 is the 400 m/s wave, whose 2.5 s/km lies on the grid; the 3.33 s/km of shot 0 would
  // fall between two steps.
  std::vector<float> row(g_TraceStore.ppData[1], g_TraceStore.ppData[1] + 9);
  EXPECT_EQ(ArgMax(row), 3);  // 2.5 s/km
}

}  // namespace taup_analyses_test
