// Theoretical traveltime curves: the two-layer times by hand, the VSP
// reflector fits, the model commands and the model dragged with the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/synthetics/traveltimes/traveltime_dialogs.h"
#include "picking/fitting/lsm.h"
#include "picking/mouse/plot_position.h"
#include "picking/picking_command_ids.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "support/recording_canvas.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "picking_fixture.h"

namespace {

// At each offset the three times are checked against closed formulas. The ratio V1/V2 = 0.2 is the
// sine of the critical angle, and a head wave exists only from the critical distance on; nearer
// than that the model reports the reflection time in its place.
TEST(TheoreticalTraveltime, TwoLayerTimesAgreeWithTheHandComputedOnes) {
  CTheoreticalTraveltime m;  // V1 0.3, V2 1.5, D 5 (defaults)
  // Cosine of the critical angle: sqrt(0.96), about 0.98.
  const float c = std::sqrt(1.0f - 0.2f * 0.2f);
  const float critical = 2.0f * 0.2f * (5.0f / c);  // about 2.041 m
  struct Case {
    float offset;
    bool headWave;
  };
  // At the critical distance the two formulas meet: both give about 34.02 ms, so the choice of
  // branch there does not change the time. At 3 m they differ by about 0.14 ms, and at 40 m the
  // head wave comes at about 59.3 ms against 137.4 ms.
  for (const Case k : {Case{2.0f, false}, Case{critical, true}, Case{3.0f, true}, Case{40.0f, true}}) {
    float direct, head, reflection, offset, headPath, reflectionPath;
    // Both positions are moved by 10 m, so a time computed from a position instead of from the
    // distance between the two would fail.
    m.ComputeTraveltimes(&direct, &head, &reflection, &offset, &headPath, &reflectionPath, 10.0f, 10.0f + k.offset);
    const float x = k.offset;
    EXPECT_NEAR(direct, x / 0.3f, 1e-4f);
    // The reflected ray is as long as the straight line to the mirror image of the source at twice
    // the depth, hence (2 * 5)^2 = 100 under the root.
    EXPECT_NEAR(reflection, std::sqrt(100.0f + x * x) / 0.3f, 1e-3f);
    const float expected = k.headWave ? 2.0f * 5.0f * c / 0.3f + x / 1.5f : reflection;
    EXPECT_NEAR(head, expected, 1e-3f) << x;
  }
  // No faster second layer: the reflection stands for the head wave.
  m.V2 = 0.2f;
  float direct, head, reflection, offset, headPath, reflectionPath;
  m.ComputeTraveltimes(&direct, &head, &reflection, &offset, &headPath, &reflectionPath, 0.0f, 30.0f);
  EXPECT_FLOAT_EQ(head, reflection);
  // With V1/V2 = 1.5 there is no critical angle, and the cosine formula would take the root of a
  // negative number; the path must still be a finite number.
  EXPECT_TRUE(std::isfinite(headPath));
}

TEST(TheoreticalTraveltime, StatusTextsAndEditLabels) {
  CTheoreticalTraveltime m;
  EXPECT_EQ(m.FormatStatusText(0), "Status : theoretical traveltime V1=0.3 V2=1.5 D=5.0 ");
  // editItem chooses the value being changed, and -1, nothing being edited, gives an empty label.
  const std::vector<std::pair<int, std::string>> labels = {{0, "modify:V1"}, {1, "modify:V2"}, {2, "modify:D1"}, {-1, ""}};
  for (const auto& [item, text] : labels) {
    m.editItem = item;
    EXPECT_EQ(m.GetEditItemText(0), text);
  }
  m.mode = 1;
  m.editItem = 1;
  // Item 1 is V2 in the table above; with mode 1 and argument 1 the same item is labelled as the
  // groundwater level.
  EXPECT_EQ(m.GetEditItemText(1), "修正:地下水位");
}

// Times of a VSP reflector y = e x + g from the model itself.
std::vector<double> VspTimes(const std::vector<double>& positions, double e, double g, float v, float source) {
  std::vector<double> times;
  const double line[2] = {e, g};
  // Receives the derivatives that the call writes beside the time; only the time is kept.
  double d[2];
  for (double x : positions) times.push_back(CLsm::VspReflectionTime(source, x, d, line, v));
  return times;
}

// The derivatives are checked first because a least-squares fit steps along them. The fits then
// get noise-free times from the same model, so they must return its reflector. They work with an
// angle and a distance, the times with a slope and an intercept: e = tan(angle) and g = -e *
// distance.
TEST(VspFits, DerivativesMatchFiniteDifferencesAndTheFitsRecoverTheReflector) {
  // Slope, intercept and slowness: the third value is 1/v, here 0.4 for 2.5 km/s.
  const double params[3] = {0.8, -20.0, 1.0 / 2.5};
  double d[3];
  const double t = CLsm::VspReflectionTimeSlowness(-5.0, 12.0, d, params);
  for (int k = 0; k < 3; ++k) {
    double moved[3] = {params[0], params[1], params[2]};
    const double h = 1e-6;
    moved[k] += h;
    double unused[3];
    const double t2 = CLsm::VspReflectionTimeSlowness(-5.0, 12.0, unused, moved);
    // The allowed error grows with the derivative, and the added 1 keeps it from shrinking to
    // nothing where the derivative is near zero.
    EXPECT_NEAR((t2 - t) / h, d[k], 1e-3 * (1.0 + std::fabs(d[k]))) << k;
  }

  // A reflector at 50 degrees crossing the borehole at 40 m, 2.5 km/s.
  const double e = std::tan(50.0 * 3.14152 / 180.0), g = -e * 40.0;
  std::vector<double> positions;
  for (int i = 0; i < 20; ++i) positions.push_back(2.0 + 1.5 * i);
  const std::vector<double> times = VspTimes(positions, e, g, 2.5f, -3.0f);
  // The start is 5 degrees and 5 m away from the answer, so a fit that returned its input would
  // fail.
  float angle = 55.0f, distance = 35.0f, rms = 0.0f;
  ASSERT_EQ(CLsm::FitVspReflector(positions.data(), times.data(), 20, &angle, &distance, 20, &rms, 2.5f, -3.0f), 1);
  EXPECT_NEAR(angle, 50.0f, 0.05f);
  EXPECT_NEAR(distance, 40.0f, 0.05f);
  EXPECT_LT(rms, 0.01f);

  // The velocity is now an unknown as well and starts at 2.2 instead of 2.5. Angle and distance
  // start nearer to the answer than before, and their tolerances are wider.
  float v = 2.2f;
  angle = 53.0f;
  distance = 38.0f;
  ASSERT_EQ(CLsm::FitVspReflectorAndVelocity(positions.data(), times.data(), 20, &angle, &distance, 50, &rms, &v,
                                             -3.0f, 0.2),
            1);
  EXPECT_NEAR(v, 2.5f, 0.02f);
  EXPECT_NEAR(angle, 50.0f, 0.3f);
  EXPECT_NEAR(distance, 40.0f, 0.3f);

  // Bad arguments leave the values as they were.
  angle = 53.0f;
  // A count of zero is refused with 0; rms is then set to the marker -999 instead of keeping the
  // last fit's value.
  EXPECT_EQ(CLsm::FitVspReflector(positions.data(), times.data(), 0, &angle, &distance, 20, &rms, 2.5f, -3.0f), 0);
  EXPECT_EQ(rms, -999.0f);
  EXPECT_EQ(angle, 53.0f);
}

using pickingtest::PickingTest;

class TraveltimeCommandsTest : public PickingTest {
 protected:
  void SetUp() override {
    PickingTest::SetUp();
    LoadMarked(12, 256, 1000.0f);  // receivers 0..11 m, source -1 m
    parameter.f_first_receiver = 0.0f;
    parameter.f_last_receiver = 11.0f;
  }
};

TEST_F(TraveltimeCommandsTest, TheDialogModelIsDrawnAndTheModeDecidesTheCurves) {
  Answer(CDlgTTHorizontal2Layer::IDD, {{CDlgTTHorizontal2Layer::IDC_VELOCITY1, "0.5"},
                                       {CDlgTTHorizontal2Layer::IDC_VELOCITY2, "2"},
                                       {CDlgTTHorizontal2Layer::IDC_DEPTH, "3"}});
  Run(ID_TWO_LAYER_MODEL_DIALOG);
  ASSERT_EQ(g_DisplayHooks.theoreticalCurveCount(*view), 3);
  // Curve 0 is the direct wave: 5 m at 0.5 km/s gives 10 ms.
  EXPECT_NEAR(g_DisplayHooks.theoreticalTime(*view, 0, 4), 5.0f / 0.5f, 1e-4f);  // 5 m from the source
  EXPECT_TRUE(Enabled(ID_DELETE_THEORETICAL_TRAVELTIME));
  Run(ID_MODEL_GROUND_WATER);
  // The ground water mode has one curve fewer, and changing the mode alone is enough to change the
  // count.
  EXPECT_EQ(g_DisplayHooks.theoreticalCurveCount(*view), 2);
  EXPECT_EQ(Query(ID_MODEL_GROUND_WATER).m_check, 1);
  Run(ID_MODEL_TWO_LAYER);
  EXPECT_EQ(g_DisplayHooks.theoreticalCurveCount(*view), 3);
  Run(ID_DELETE_THEORETICAL_TRAVELTIME);
  EXPECT_EQ(g_DisplayHooks.theoreticalCurveCount(*view), 0);
}

// The model's mode and values as they stand when the program closes are
// the model of its next start.
TEST_F(TraveltimeCommandsTest, TheModeAndTheModelAreKeptWhenTheViewCloses) {
  // All three values differ from the defaults 0.3, 1.5 and 5. The mode change below puts the
  // velocities back to 0.3 and 1.5 but leaves the depth, so 7 is the typed value that must survive
  // the closing.
  Answer(CDlgTTHorizontal2Layer::IDD, {{CDlgTTHorizontal2Layer::IDC_VELOCITY1, "0.5"},
                                       {CDlgTTHorizontal2Layer::IDC_VELOCITY2, "2"},
                                       {CDlgTTHorizontal2Layer::IDC_DEPTH, "7"}});
  Run(ID_TWO_LAYER_MODEL_DIALOG);
  Run(ID_MODEL_GROUND_WATER);  // mode 1 with V1 0.3 and V2 1.5, nothing stored yet
  DestroyView();
  BuildView();
  EXPECT_EQ(view->m_pTheoreticalTraveltime->mode, 1);
  EXPECT_EQ(view->m_pTheoreticalTraveltime->nCurves, 2);
  EXPECT_FLOAT_EQ(view->m_pTheoreticalTraveltime->V1, 0.3f);
  EXPECT_FLOAT_EQ(view->m_pTheoreticalTraveltime->V2, 1.5f);
  EXPECT_FLOAT_EQ(view->m_pTheoreticalTraveltime->D, 7.0f);
  EXPECT_EQ(Query(ID_MODEL_GROUND_WATER).m_check, 1);
}

TEST_F(TraveltimeCommandsTest, TheReflectionFitTakesThePickedTracesOnly) {
  parameter.ClearPicks();
  for (int i = 1; i < 12; ++i) {
    const float x = i + 1.0f;
    // The source is at -1 m, so trace i is i + 1 m away from it. Trace 5, for example: sqrt(36 +
    // 64) / 0.5 = 20 ms. Trace 0 stays without a pick and must not enter the fit.
    parameter.pf_pick[i] = std::sqrt(x * x + 4.0f * 16.0f) / 0.5f;  // V 0.5 km/s, D 4 m
  }
  Run(ID_FIT_TWO_LAYER_REFLECTION);
  EXPECT_NEAR(view->m_pTheoreticalTraveltime->V1, 0.5f, 0.01f);
  EXPECT_NEAR(view->m_pTheoreticalTraveltime->D, 4.0f, 0.05f);
  EXPECT_EQ(ui().LastMessage().rfind(" V1=0.5", 0), 0u) << ui().LastMessage();
  parameter.ClearPicks();
  // With no picks the fit has no data; it must report the error and leave V1 exactly as the last
  // good fit set it.
  const float v1 = view->m_pTheoreticalTraveltime->V1;
  Run(ID_FIT_TWO_LAYER_REFLECTION);
  EXPECT_EQ(ui().LastMessage(), "Error in Least Squear Method !");
  EXPECT_EQ(view->m_pTheoreticalTraveltime->V1, v1);
}

TEST_F(TraveltimeCommandsTest, DraggingTheDirectWaveSetsTheFirstVelocity) {
  platform::FakeViewHost host;
  view->AttachHost(&host);
  // Origin, scales and offsets are fixed here so that a time and a position lead to a known point
  // of the window.
  XORG_0 = 300;
  YORG_0 = 200;
  parameter.i_plot_direction = kPlotDirectionHorizontal;
  parameter.hscale = 10.0f;
  parameter.plotscale = 100.0f;
  parameter.f_time_offset = 0.0f;
  g_fDistanceAxisStart = 0.0f;
  g_fTriggerOffset = 0.0f;
  Run(ID_TWO_LAYER_MODEL_MOUSE);
  ASSERT_EQ(g_nMouseMode, kMouseTwoLayerModel);
  CTheoreticalTraveltime& m = *view->m_pTheoreticalTraveltime;
  m.V1 = 0.3f;
  // Run again after V1 is set by hand, so that the direct wave lies where the press below expects
  // it: 6 m / 0.3 km/s = 20 ms.
  Run(ID_TWO_LAYER_MODEL_MOUSE);
  platform::RecordingCanvas painted;  // the window paints the model over the record
  view->OnDraw(painted);
  // The direct wave at 5 m (6 m from the source): 20 ms.
  view->OnLButtonDown(platform::MK_LBUTTON, PlotPointOf(20.0f, 5.0f));
  // The press must have taken hold of item 0, V1, or the move below would change another value.
  ASSERT_EQ(m.editItem, 0);
  view->OnMouseMove(platform::MK_LBUTTON, PlotPointOf(15.0f, 5.0f));
  // The curve follows the mouse to 15 ms, so the velocity becomes 6 m / 15 ms = 0.4 km/s.
  EXPECT_NEAR(m.V1, 6.0f / 15.0f, 1e-3f);
  view->OnLButtonUp(0, PlotPointOf(15.0f, 5.0f));
  EXPECT_EQ(m.editItem, 0);
  // The host is local to this test while the view belongs to the fixture, so the view must let go
  // of it before it is destroyed.
  view->AttachHost(nullptr);
}

}  // namespace
