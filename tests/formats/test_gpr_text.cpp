// The radar text export (gain curve removed, one scan per trace) and the
// sonic log conversion into three SEG-2 files.
#include <cmath>

#include "app/command_ids.h"
#include "app/view_state.h"
#include "formats/format_fixtures.h"
#include "formats/radar/gpr_radar_read.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/recorders/velocity_logging/sonic_log_converter.h"
#include "formats/test_recorder_support.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/user_report.h"

using namespace rectest;

namespace {

// Decibels to an amplitude factor: 20 dB gives 10, 40 dB gives 100, and 6 dB about 1.995.
double Lin(double db) { return std::pow(10.0, db / 20.0); }

class GprTest : public RecorderViewTest {};

}  // namespace

TEST_F(GprTest, GainCurveIsInterpolatedBetweenItsPoints) {
  // Interpolation is linear in the factor, not in decibels. For j = 24 the position is 25, which
  // is 24/49 of the way from position 1 (factor 1) to position 50 (factor 10), so about 5.41;
  // interpolating the decibels would give about 3.09. The last row puts ten points on four
  // samples, so positions coincide.
  struct Case {
    int j, n;
    std::vector<double> gains;
    double expected;
  } cases[] = {
      {0, 100, {6, 12, 20}, Lin(6)},     // positions 1, 50, 100
      {49, 100, {6, 12, 20}, Lin(12)},
      {99, 100, {6, 12, 20}, Lin(20)},
      {24, 100, {0, 20, 20}, 24 * (10.0 - 1.0) / 49 + 1.0},
      {5, 100, {}, 1.0},                 // no gain point
      {5, 100, {20}, 10.0},              // one point: constant
      {0, 1, {0, 20, 40}, 100.0},        // positions 1, 0, 1: the last segment
      {3, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1.0},
  };
  platform::SetCurrentFolder(home.Home());
  for (const Case& c : cases) {
    // Sample j holds 1 + j; the reader divides it by the gain and multiplies by 10000.
    Write("gain.txt", fixtures::GprScan(c.n, 0.0001, c.gains, 1));
    ui().QueueFile(File("gain.txt"));
    Run(ID_OPEN_GPR_FILE);
    ASSERT_EQ(Count(), 1) << c.j << " " << c.n;
    // Turns the stored sample back into the gain that was applied: S is (1 + j) / gain x 10000.
    // The tolerance is relative because the factors run from 1 to 100 and the samples are floats.
    EXPECT_NEAR((1.0 + c.j) * 10000.0 / S(0, c.j), c.expected, 1e-6 * c.expected)
        << c.j << " " << c.n << " " << c.gains.size();
  }
}

TEST_F(GprTest, OpenGprInstallsRadarTracesInNanoseconds) {
  LoadShot();
  // Kept so that the undo at the end can be compared with the whole earlier state and not just a
  // few samples.
  const Memory shot = Memory::Take();
  platform::SetCurrentFolder(home.Home());
  // The last argument is the value of the first sample, so the three scans can be told apart:
  // sample 4 of the second is 2 + 4 = 6. Gains of 0 dB divide by 1 and leave just the factor
  // 10000.
  Write("gpr.txt", fixtures::GprScan(100, 0.0001, {0, 0, 0}, 1) + fixtures::GprScan(100, 0.0001, {0, 0, 0}, 2) + fixtures::GprScan(100, 0.0001, {0, 0, 0}, 3));
  // Cleared first, so the 1 expected below must have been set by the import.
  g_bNanoseconds = 0;
  ui().QueueFile(File("gpr.txt"));
  Run(ID_OPEN_GPR_FILE);
  ASSERT_EQ(Count(), 3);
  EXPECT_FLOAT_EQ(S(1, 4), 6.0f * 10000.0f);
  EXPECT_EQ(H(2).i_component, 1000);
  EXPECT_EQ(H(2).i_channel, 1);
  EXPECT_EQ(H(2).i_samples, 100);
  EXPECT_NEAR(parameter.f_sampling_ms, 0.0001f, 1e-9f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 100.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 0.05f);
  EXPECT_EQ(g_bNanoseconds, 1);
  // The log belongs in the log folder; the second check makes sure that it is not left beside the
  // data.
  EXPECT_TRUE(platform::FileExists(platform::LogPath("radar.txt")));
  EXPECT_FALSE(platform::FileExists(File("radar.txt")));
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(Memory::Take() == shot);
}

TEST_F(GprTest, DamagedExportsLeaveTheTraces) {
  LoadShot();
  const Memory shot = Memory::Take();
  platform::SetCurrentFolder(home.Home());
  // A valid scan, used below with its last 8 characters missing, so that row fails by its length
  // and not by its header.
  const std::string good = fixtures::GprScan(10, 0.001, {0, 6}, 1);
  // Eleven gain points are one more than the ten accepted by the interpolation test. The other
  // rows break the sample count, the number format or the amount of data.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"eleven gain points", fixtures::GprScan(10, 0.001, std::vector<double>(11, 0.0), 1)},
      {"negative samples", "-5 0 0.001 0 0\nw 1\n"},
      {"words for numbers", "abc def\n"},
      {"cut scan", good.substr(0, good.size() - 8)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    Write("bad.txt", c.text);
    ui().QueueFile(File("bad.txt"));
    Run(ID_OPEN_GPR_FILE);
    // Comparing all of memory shows that a reader failing halfway has not already replaced traces
    // or parameters.
    EXPECT_TRUE(Memory::Take() == shot) << c.what;
  }
  Run(ID_OPEN_GPR_FILE);  // cancelled dialog
  EXPECT_EQ(ui().LastMessage(), "Data file could not be opened");
  EXPECT_TRUE(Memory::Take() == shot);
}

TEST_F(GprTest, SonicHeaderGivesLevelsAndTheSearchStopsAtTheEnd) {
  // The three values have no fixed place. Counting equals signs, step, start and end are numbers 8
  // to 10 in the first row, 10 to 12 in the second and 14 to 16 in the third. Start may lie above
  // end, and step stays positive then. Too few signs must give false, not a read past the text.
  struct Case {
    const char* text;
    bool ok;
    long step, start, end;
  } cases[] = {
      {"a=1 b=2 c=3 d=4 e=5 f=6 g=11 h=500 i=1000 j=3000", true, 500, 1000, 3000},
      {"=1=2=3=4=5=6=9=0=12=500=3000=1000", true, 500, 3000, 1000},
      {"=1=2=3=4=5=6=9=0=3=0=0=0=0=250=0=100", true, 250, 0, 100},
      {"=1=2=3=4=5", false, 0, 0, 0},
      {"no signs at all", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    long step = 0, start = 0, end = 0;
    ASSERT_EQ(CSonicLogConverter::ParseHeader(c.text, step, start, end), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(step, c.step) << c.text;
    EXPECT_EQ(start, c.start) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
}

TEST_F(GprTest, SonicConversionWritesThreeSeg2FilesOfTheLevelsHeld) {
  CSonicLogConverter converter;
  EXPECT_EQ(converter.SetNames(File("well.LGX")), File("well.hed"));
  // Levels run from 3000 down to 1000 in steps of 500, which makes 5.
  Write("well.hed", "=0=0=0=0=0=0=11=500=3000=1000\n");
  std::string data;
  for (int level = 0; level < 5; ++level) {
    // One level is 64 leading bytes and three components of 512 two-byte samples: 64 + 3 x 1024 =
    // 3136 bytes.
    data += std::string(64, '\0');
    for (int u = 0; u < 3; ++u)
      for (int j = 0; j < 512; ++j) {
        std::string w(2, '\0');
        // The value names its origin: hundreds for the level, tens for the component, units for j
        // % 5. A mix-up of the three shows at once, as in S(2, 3) = 200 + 10 + 3 for the middle
        // component.
        Put16(w, 0, level * 100 + u * 10 + (j % 5));
        data += w;
      }
  }
  // The 100 extra bytes are less than a level and must not count as a sixth.
  Write("well.LGX", data + std::string(100, '\0'));
  // 15 is 5 levels times 3 components.
  ASSERT_EQ(converter.Convert(), 15);
  EXPECT_EQ(converter.i_levels, 5);
  std::vector<CHeader> h(viewtest::kTestMaxTraces);
  CSeg2File seg2;
  ASSERT_EQ(seg2.ReadSeg2(File("well_middle.sg2"), g_TraceStore.ppData, h.data(), {}, UserReport()), 5);
  // The receiver is the level divided by 10: 3000, 2500, ... 1000 become 300, 250, ... 100.
  for (int c = 0; c < 5; ++c) EXPECT_EQ(h[c].i_receiver, 300 - 50 * c);
  EXPECT_NEAR(h[0].f_sampling, 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(S(2, 3), 200.0f + 10.0f + 3.0f);

  // A header promising more levels than the data holds converts what is held.
  Write("well.hed", "=0=0=0=0=0=0=11=1=0=1000000000\n");
  EXPECT_EQ(converter.Convert(), 15);
  Write("well.hed", "=0=0=0=0=0=0=11=0=0=1000\n");  // step 0
  EXPECT_EQ(converter.Convert(), 0);
}
