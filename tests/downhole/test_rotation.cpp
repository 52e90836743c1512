// Horizontal-component rotation and the polarization of downhole records:
// the least-squares angle against numpy (a rotated pair with noise, and the
// principal eigenvector of a three-component arrival), the edge cases of the
// angle, windows and lengths, component sorting, and the polarization of
// pairs and of four traces per depth on the traces in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "downhole/polarization.h"
#include "downhole/rotation.h"
#include "downhole_test_env.h"
#include "support/scripted_ui.h"
#include "polarization_refs.inc"
#include "support/temp_home.h"

namespace {

using downholetest::At;
using downholetest::kPi;

TEST(Rotation, LeastSquaresAngleAgreesWithNumpy) {
  using namespace polarization_refs;
  for (const RotationCase& c : kRotation) {
    // RotatePair overwrites its input samples, so the reference arrays are copied.
    std::vector<float> x(c.x, c.x + kSamples), y(c.y, c.y + kSamples), outX(kSamples), outY(kSamples);
    CHeader hx = At(1, 1, kSamples, 500.0f), hy = At(1, 2, kSamples, 500.0f);
    // The last five arguments are a flag for a given angle, that angle in radians, a flag for the
    // time window, and its start and end. All are off here, so the angle is fitted over the whole
    // record.
    const float theta = RotatePair(hx, hy, x.data(), y.data(), outX.data(), outY.data(), 0, 0.0f, 0, 0.0f, 0.0f);
    EXPECT_NEAR(theta, c.expected, 1e-4f) << c.angle;
    // The turned pair: the first component along the line, in place too.
    double along = 0.0, across = 0.0;
    for (int k = 0; k < kSamples; ++k) {
      along += outX[k] * outX[k];
      across += outY[k] * outY[k];
      EXPECT_FLOAT_EQ(x[k], outX[k]);
      // The expected value is built from the reference arrays, because x and y already hold the
      // rotated samples.
      EXPECT_NEAR(outX[k], std::cos(theta) * c.x[k] + std::sin(theta) * c.y[k], 1e-5f);
    }
    // The noise keeps the second component from vanishing, so the test asks for ten times more
    // energy along the line than across it.
    EXPECT_GT(along, 10.0 * across) << c.angle;
  }
}

// The horizontal direction the rotation finds is that of numpy's principal
// eigenvector of the three-component covariance.
TEST(Rotation, HorizontalDirectionOfALinearlyPolarizedArrivalAgreesWithTheEigenvector) {
  using namespace polarization_refs;
  for (const ThreeComponentCase& c : kThreeComponent) {
    std::vector<float> x(c.x, c.x + kSamples), y(c.y, c.y + kSamples);
    CHeader hx = At(1, 1, kSamples, 500.0f), hy = At(1, 2, kSamples, 500.0f);
    // Without output buffers the pair is rotated in place only.
    const float theta = RotatePair(hx, hy, x.data(), y.data(), nullptr, nullptr, 0, 0.0f, 0, 0.0f, 0.0f);
    float eigen = std::atan2(c.eigen[1], c.eigen[0]);
    // An eigenvector's sign is arbitrary, so atan2 may point the opposite way along the same line.
    // Adding pi brings it into the half circle RotatePair uses: -60 degrees becomes 120.
    if (eigen < 0.0f) eigen += kPi;
    // The line of y on x leans a little with the noise on x; within 2 degrees.
    EXPECT_NEAR(theta * 180.0f / kPi, eigen * 180.0f / kPi, 2.0f) << c.azimuth;
    EXPECT_NEAR(theta * 180.0f / kPi, c.azimuth, 2.0f) << c.azimuth;
  }
}

// Angles run from 0 up to pi, so y = -x gives 135 degrees and not -45. Then x' = x cos 135 + y sin
// 135 = -1.414 x: the first component comes out with its sign turned.
TEST(Rotation, EdgeCasesOfTheAngle) {
  struct Case {
    const char* what;
    float yOfX;  // y = yOfX * x
    float theta;
    float xFactor;  // x' / x
  } cases[] = {{"y zero", 0.0f, 0.0f, 1.0f},
               {"y = x", 1.0f, kPi / 4, std::sqrt(2.0f)},
               {"y = -x", -1.0f, 3 * kPi / 4, -std::sqrt(2.0f)}};
  for (const Case& c : cases) {
    std::vector<float> x(50), y(50);
    for (int k = 0; k < 50; ++k) x[k] = std::sin(0.3f * k), y[k] = c.yOfX * x[k];
    // Keeps the input, since the rotation replaces x.
    const std::vector<float> x0 = x;
    CHeader hx = At(1, 1, 50), hy = At(1, 2, 50);
    EXPECT_NEAR(RotatePair(hx, hy, x.data(), y.data(), nullptr, nullptr, 0, 0.0f, 0, 0.0f, 0.0f), c.theta, 1e-6f)
        << c.what;
    for (int k = 0; k < 50; ++k) {
      EXPECT_NEAR(x[k], c.xFactor * x0[k], 1e-5f) << c.what;
      EXPECT_NEAR(y[k], 0.0f, 1e-5f) << c.what;
    }
  }
}

TEST(Rotation, WindowsLengthsAndGivenAngles) {
  // Samples 0..9 point along 30 degrees, 10..19 along 120 degrees.
  std::vector<float> x(20), y(20);
  for (int k = 0; k < 20; ++k) {
    const float a = (k < 10 ? 30.0f : 120.0f) * kPi / 180.0f;
    // The factor runs through 1, 2, 3, so the amplitude varies while the direction within each
    // half stays fixed.
    x[k] = std::cos(a) * (1 + k % 3), y[k] = std::sin(a) * (1 + k % 3);
  }
  // One sample is one unit of time here. The window is cut to the record: 10 to 25 uses samples 10
  // to 19, and a start of -50 counts as 0. An empty window, with its end before its start, gives
  // angle 0.
  struct Case {
    const char* what;
    int use;
    float start, end;
    float degrees;
  } cases[] = {{"first half", 1, 0.0f, 10.0f, 30.0f},
               {"second half", 1, 10.0f, 25.0f, 120.0f},
               {"start before zero", 1, -50.0f, 10.0f, 30.0f},
               {"end before start", 1, 10.0f, 5.0f, 0.0f}};
  for (const Case& c : cases) {
    std::vector<float> a = x, b = y;
    // New headers for each case, because RotatePair may shorten i_samples.
    CHeader hx = At(1, 1, 20), hy = At(1, 2, 20);
    const float t = RotatePair(hx, hy, a.data(), b.data(), nullptr, nullptr, 0, 0.0f, c.use, c.start, c.end);
    EXPECT_NEAR(t * 180.0f / kPi, c.degrees, 1e-3f) << c.what;
  }
  // The outputs are filled with -9, so a write past the common length would show.
  std::vector<float> a = x, b = y, outX(20, -9.0f), outY(20, -9.0f);
  CHeader hx = At(1, 1, 20), hy = At(1, 2, 12);
  // With the flag set, the given angle is returned unchanged. The lengths 20 and 12 differ, so
  // both headers are cut to 12 and sample 12 of the output keeps its fill.
  EXPECT_FLOAT_EQ(RotatePair(hx, hy, a.data(), b.data(), outX.data(), outY.data(), 1, 0.5f, 0, 0, 0), 0.5f);
  EXPECT_EQ(hx.i_samples, 12);
  EXPECT_EQ(hy.i_samples, 12);
  EXPECT_FLOAT_EQ(outX[12], -9.0f);  // nothing past the shorter length
  // The plain rotation leaves its inputs alone.
  std::vector<float> c = x, d = y, e(20), f(20);
  CHeader gx = At(1, 1, 20), gy = At(1, 2, 20);
  RotateByAngle(gx, gy, c.data(), d.data(), e.data(), f.data(), 30.0f * kPi / 180.0f);
  EXPECT_EQ(c, x);
  // Sample 1 has amplitude 2 along 30 degrees, exactly the angle given, so the first output is 2
  // and the second 0.
  EXPECT_NEAR(e[1], std::hypot(x[1], y[1]), 1e-5f);
  EXPECT_NEAR(f[1], 0.0f, 1e-5f);
}

TEST(Rotation, TwoPairsShareOneAngle) {
  std::vector<float> x1(30), y1(30), x2(30), y2(30);
  for (int k = 0; k < 30; ++k) {
    const float s = std::sin(0.4f * k);
    x1[k] = s * std::cos(0.5f), y1[k] = s * std::sin(0.5f);
    // Twice the amplitude means four times the energy. Weighting the angles by it gives about (0.5
    // + 4 * 0.7) / 5 = 0.66, while a plain mean would be 0.6, the lower bound below.
    x2[k] = 2 * s * std::cos(0.7f), y2[k] = 2 * s * std::sin(0.7f);
  }
  CHeader h[4] = {At(1, 1, 30), At(1, 2, 30), At(1, 3, 30), At(1, 4, 30)};
  const float t = RotateTwoPairsCommonAngle(h[0], h[1], h[2], h[3], x1.data(), y1.data(), x2.data(), y2.data(),
                                            nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 3, 1, 0.0f, 100.0f);
  // Energy-weighted between the two directions, nearer the stronger pair.
  EXPECT_GT(t, 0.6f);
  EXPECT_LT(t, 0.7f);
  // Pair 1 shorter than the window of pair 2 is read only to its own length.
  CHeader g[4] = {At(1, 1, 10), At(1, 2, 10), At(1, 3, 30), At(1, 4, 30)};
  // These buffers hold exactly 10 samples while the window reaches 30, so reading pair 1 over the
  // length of pair 2 would run out of bounds.
  std::vector<float> a(x1.begin(), x1.begin() + 10), b(y1.begin(), y1.begin() + 10);
  RotateTwoPairsCommonAngle(g[0], g[1], g[2], g[3], a.data(), b.data(), x2.data(), y2.data(), nullptr, nullptr,
                            nullptr, nullptr, 0, 0.0f, 0, 1, 0.0f, 30.0f);
  // Each pair keeps its own length; the 30 samples of pair 2 are not imposed on pair 1.
  EXPECT_EQ(g[0].i_samples, 10);
}

// The trace store and parameter are globals that the tested functions change in place, so they are
// set up anew for every test. Put fills a trace but not the trace count, which a test must set
// itself before calling a function that relies on it.
class TraceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateTraceStore(16, 64));
    ASSERT_TRUE(parameter.AllocateArrays(16));
  }
  void TearDown() override {
    // The count goes back to 0 before the store is freed, so it does not refer to traces that are
    // gone.
    parameter.i_number_of_traces = 0;
    FreeTraceStore();
  }
  // Trace i: depth, component, samples = amplitude * wavelet along angle
  // (x for odd components, y for even ones).
  void Put(int i, float depth, int component, float angleDeg, float amplitude = 1.0f) {
    g_TraceStore.pHeaders[i] = At(depth, component, 64);
    const float a = angleDeg * kPi / 180.0f;
    const bool x = component % 2 == 1;
    for (int k = 0; k < 64; ++k)
      g_TraceStore.ppData[i][k] = amplitude * std::sin(0.3f * k) * (x ? std::cos(a) : std::sin(a));
    // -0.001 marks a trace without a pick; a test that needs one sets it afterwards.
    parameter.pf_pick[i] = -0.001f;
  }
  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
  CDownholeTable table{16};
};

// The order changes only inside a receiver: 2, 1 becomes 1, 2 and 5, 2 becomes 2, 5, while the two
// traces of component 1 at depth 2 stay put. The result 3 matches the three receivers.
TEST_F(TraceStoreTest, ComponentsAreSortedWithinEachReceiver) {
  Put(0, 1, 2, 0), Put(1, 1, 1, 0), Put(2, 2, 1, 0), Put(3, 2, 1, 10), Put(4, 3, 5, 0), Put(5, 3, 2, 0);
  // Marked samples show where a trace's data went, which the headers alone would not.
  g_TraceStore.ppData[0][1] = 111.0f;
  g_TraceStore.ppData[3][1] = 333.0f;
  EXPECT_EQ(SortComponentsPerReceiver(g_TraceStore.ppData, g_TraceStore.pHeaders, 6, 16, 64), 3);
  const int components[6] = {1, 2, 1, 1, 2, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g_TraceStore.pHeaders[i].i_component, components[i]) << i;
  EXPECT_FLOAT_EQ(g_TraceStore.ppData[1][1], 111.0f);  // the samples moved with the header
  EXPECT_FLOAT_EQ(g_TraceStore.ppData[3][1], 333.0f);  // equal components keep their order
}

// Two pairs and a lone component 5 leave two traces: each pair shrinks to its maximum component
// and the lone trace is dropped. The second pair lies along 100 degrees, below 180, so its wavelet
// comes back with its sign unchanged.
TEST_F(TraceStoreTest, PairsBecomeTheirMaximumComponents) {
  Put(0, 1, 1, 40), Put(1, 1, 2, 40), Put(2, 1, 5, 0), Put(3, 2, 1, 100), Put(4, 2, 2, 100);
  parameter.i_number_of_traces = 5;
  EXPECT_EQ(RotateTracePairs(0, table), 1);
  ASSERT_EQ(parameter.i_number_of_traces, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(g_TraceStore.pHeaders[i].i_component, 1);
    for (int k = 0; k < 64; ++k) EXPECT_NEAR(g_TraceStore.ppData[i][k], std::sin(0.3f * k), 1e-5f) << i;
  }
  // Receiver 200 is the 2 m depth, so the result of the second pair has moved up to index 1.
  EXPECT_EQ(g_TraceStore.pHeaders[1].i_receiver, 200);
}

TEST_F(TraceStoreTest, AnsweringNoKeepsBothRotatedComponents) {
  Put(0, 1, 1, 40), Put(1, 1, 2, 40);
  parameter.i_number_of_traces = 2;
  // The answer has to be queued before the call that asks. With No both rotated traces stay, the
  // second one near zero because the pair lies on one line.
  scripted.ui.QueueAnswer(platform::IDNO);
  EXPECT_EQ(RotateTracePairs(1, table), 1);
  EXPECT_EQ(parameter.i_number_of_traces, 2);
  EXPECT_NEAR(g_TraceStore.ppData[0][5], std::sin(1.5f), 1e-5f);
  EXPECT_NEAR(g_TraceStore.ppData[1][5], 0.0f, 1e-5f);
}

TEST_F(TraceStoreTest, ManualAngleOfTheDepthAndTheWindowAroundThePick) {
  // Early samples along 20 degrees, late ones along 70; picked at 40 ms.
  Put(0, 1, 1, 20), Put(1, 1, 2, 20);
  for (int k = 40; k < 64; ++k) {
    g_TraceStore.ppData[0][k] = 5 * std::sin(0.3f * k) * std::cos(70 * kPi / 180);
    g_TraceStore.ppData[1][k] = 5 * std::sin(0.3f * k) * std::sin(70 * kPi / 180);
  }
  // The window is relative to the pick at 40: 0 to 30 covers samples 40 to the end of the record,
  // -40 to 0 covers samples 0 to 39. The end is exclusive, since the strong sample 40 along 70
  // degrees would otherwise spoil the 20 degree fit.
  struct Case {
    const char* what;
    int useWindow, manual;
    float start, end, manualDeg;
    float pick;
    float expectedDeg;  // the angle that makes trace 1 vanish
  } cases[] = {{"window after the pick", 1, 0, 0.0f, 30.0f, 0.0f, 40.0f, 70.0f},
               {"window before the pick", 1, 0, -40.0f, 0.0f, 0.0f, 40.0f, 20.0f},
               {"no pick: whole record", 1, 0, -40.0f, 0.0f, 0.0f, -0.001f, -1.0f},
               {"manual angle", 0, 1, 0.0f, 0.0f, 70.0f, 40.0f, 70.0f}};
  // Every run rotates the store in place, so the unrotated samples are kept and copied back, and
  // the headers, picks and trace count are set again.
  const std::vector<float> x(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + 64),
      y(g_TraceStore.ppData[1], g_TraceStore.ppData[1] + 64);
  for (const Case& c : cases) {
    std::copy(x.begin(), x.end(), g_TraceStore.ppData[0]);
    std::copy(y.begin(), y.end(), g_TraceStore.ppData[1]);
    g_TraceStore.pHeaders[0] = At(1, 1, 64), g_TraceStore.pHeaders[1] = At(1, 2, 64);
    // A pick on the first trace of the pair is enough to place the window.
    parameter.pf_pick[0] = c.pick, parameter.pf_pick[1] = -0.001f;
    parameter.i_number_of_traces = 2;
    table.m_bUseTimeWindow = c.useWindow;
    table.m_fWindowStart = c.start, table.m_fWindowEnd = c.end;
    table.m_D[0][0] = 1.0f, table.m_nDepth = 1;
    // The manual angle is found through the depth entry at 1 m and is in degrees, whereas
    // RotatePair works in radians.
    table.m_bManualRotation[0] = c.manual, table.m_fManualRotation[0] = c.manualDeg;
    scripted.ui.QueueAnswer(platform::IDNO);
    ASSERT_EQ(RotateTracePairs(1, table), 1) << c.what;
    // A negative expected angle marks the case whose fit mixes both directions; only the success
    // of the call is checked.
    if (c.expectedDeg < 0) continue;
    // The trace along the other direction keeps a part; along the window's
    // direction the perpendicular component vanishes there.
    const int from = c.expectedDeg == 70.0f ? 40 : 0, to = c.expectedDeg == 70.0f ? 64 : 40;
    for (int k = from; k < to; ++k) EXPECT_NEAR(g_TraceStore.ppData[1][k], 0.0f, 1e-4f) << c.what << " " << k;
  }
}

TEST_F(TraceStoreTest, FourTracesPerDepthBecomeLeftAndRightMaximumComponents) {
  for (int d = 0; d < 2; ++d) {
    Put(4 * d + 0, 1.0f + d, 1, 30, 1), Put(4 * d + 1, 1.0f + d, 2, 30, 1);
    // Components 3 and 4 share the 30 degree line but have amplitude -2. A common angle must leave
    // that sign in place, so the right-hand traces are expected at -2 and not 2.
    Put(4 * d + 2, 1.0f + d, 3, 30, -2), Put(4 * d + 3, 1.0f + d, 4, 30, -2);
  }
  parameter.i_number_of_traces = 8;
  table.m_bRotateCommonAngle = 1;
  EXPECT_EQ(PolarizeDownhole4(1, table), 1);
  ASSERT_EQ(parameter.i_number_of_traces, 4);
  // rfind with position 0 tests for a prefix, so only the start of the message is fixed and the
  // rest may vary.
  EXPECT_EQ(scripted.ui.LastMessage().rfind("Rotated angle = 30.0", 0), 0u) << scripted.ui.LastMessage();
  // The pair 3 and 4 is renumbered as component 2, which leaves two traces for each depth.
  const int components[4] = {1, 2, 1, 2};
  const float amplitudes[4] = {1, -2, 1, -2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_TraceStore.pHeaders[i].i_component, components[i]);
    EXPECT_NEAR(g_TraceStore.ppData[i][5], amplitudes[i] * std::sin(1.5f), 1e-4f) << i;
  }
}

// The first group of four is complete, the second mixes depths 2 and 3. One bad group makes the
// whole call return 0, and the trace count stays at 8 although the first group could have been
// reduced.
TEST_F(TraceStoreTest, UnequalDepthsInAGroupOfFourStopWithAMessage) {
  Put(0, 1, 1, 30), Put(1, 1, 2, 30), Put(2, 1, 3, 30), Put(3, 1, 4, 30);
  Put(4, 2, 1, 30), Put(5, 2, 2, 30), Put(6, 3, 3, 30), Put(7, 3, 4, 30);
  parameter.i_number_of_traces = 8;
  EXPECT_EQ(PolarizeDownhole4(0, table), 0);
  EXPECT_EQ(scripted.ui.LastMessage(), "Error : Number of traces in same depth is not equal to 4");
  EXPECT_EQ(parameter.i_number_of_traces, 8);
}

// Each depth has a single trace, so there is nothing to rotate and the call returns 0. Lone traces
// are kept here, unlike in a gather where at least one pair is found.
TEST_F(TraceStoreTest, NoPairLeavesTheTracesAlone) {
  Put(0, 1, 1, 30), Put(1, 2, 1, 30), Put(2, 3, 1, 30);
  parameter.i_number_of_traces = 3;
  const float before = g_TraceStore.ppData[1][7];
  EXPECT_EQ(RotateTracePairs(0, table), 0);
  EXPECT_EQ(parameter.i_number_of_traces, 3);
  EXPECT_FLOAT_EQ(g_TraceStore.ppData[1][7], before);
}

}  // namespace
