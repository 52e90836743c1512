// The mouse modes of the trace display driven through the view's handlers
// with a recording view host: picking by click and drag, the hit
// tolerance, amplitude picks, the shot mark, velocity lines, trace
// selection, the manual mute and the time measurement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/option_commands.h"
#include "core/dialogs/generic_dialogs.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "picking/amplitude/amp_read.h"
#include "picking/mouse/mouse_state.h"
#include "picking/mouse/plot_position.h"
#include "picking/picking_command_ids.h"
#include "support/recording_canvas.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/filter_test.h"
#include "picking_fixture.h"

namespace {

using platform::CanvasCall;
using platform::Point;

// Plays mouse events into the view's handlers and reads the results from the picks, the trace
// store, the mouse mode and the drawing calls the fake host records. SetUp loads six traces,
// sample j of trace i being 1000 i + j at 1 ms a sample, and fixes the plot scales so that At can
// turn a time and a distance into a point. A test switches on a mode by command or through
// g_nMouseMode, then sends button and move events in the order a user would cause them. The
// picking options are globals, so both SetUp and TearDown set them.
class MouseModesTest : public pickingtest::PickingTest {
 protected:
  void SetUp() override {
    PickingTest::SetUp();
    view->AttachHost(&host);
    LoadMarked(6, 256, 1000.0f);
    parameter.ClearPicks();
    // Time along x from 300 (10 units a ms), distance down from 200 (100
    // units a metre): trace i lies at y = -(200 + 100 i).
    XORG_0 = 300;
    YORG_0 = 200;
    parameter.i_plot_direction = kPlotDirectionHorizontal;
    parameter.hscale = 10.0f;
    parameter.plotscale = 100.0f;
    parameter.f_time_offset = 0.0f;
    g_fDistanceAxisStart = 0.0f;
    g_fTriggerOffset = 0.0f;
    g_iContinuousPicking = 1;
    g_bAmplitudePicks = 0;
  }
  void TearDown() override {
    g_iContinuousPicking = 1;
    g_bAmplitudePicks = 0;
    // The host is a member of the fixture, so the view has to let go of it before the fixture is
    // destroyed.
    view->AttachHost(nullptr);
    PickingTest::TearDown();
  }
  // With the scales of SetUp, 25 ms at 2 m gives x = 300 + 250 = 550 and y = -(200 + 200) = -400.
  static Point At(float ms, float metres) { return PlotPointOf(ms, metres); }
  void Click(Point p) {
    view->OnLButtonDown(platform::MK_LBUTTON, p);
    view->OnLButtonUp(0, p);
  }
  // The button stays down over a halfway move and a final one, so the mode under test has an
  // earlier position to replace.
  void Drag(Point from, Point to) {
    view->OnLButtonDown(platform::MK_LBUTTON, from);
    view->OnMouseMove(platform::MK_LBUTTON, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    view->OnMouseMove(platform::MK_LBUTTON, to);
    view->OnLButtonUp(0, to);
  }
  // Searches the client calls recorded so far, not just those of the last event, and wants the
  // exact text, trailing blanks included.
  bool TextDrawn(const std::string& text) const {
    for (const CanvasCall& c : host.clientCalls)
      if (c.kind == CanvasCall::Text && c.text == text) return true;
    return false;
  }
  std::vector<float> Picks() const { return {parameter.pf_pick, parameter.pf_pick + 6}; }
  platform::FakeViewHost host;
};

TEST_F(MouseModesTest, AClickMovesOnePickAndADragSetsAStraightLineOfPicks) {
  Run(ID_PICK_FIRST_BREAKS_MANUALLY);
  ASSERT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
  Run(ID_TRAVELTIME_QUALITY_2);
  Click(At(25.0f, 2.0f));
  EXPECT_EQ(Picks(), (std::vector<float>{kNoPick, kNoPick, 25.0f, kNoPick, kNoPick, kNoPick}));
  EXPECT_EQ(parameter.pi_pick_flag[2], 2);

  const int invalidations = host.invalidations;
  // The drag runs from 10 ms at trace 1 to 40 ms at trace 4, or 10 ms a metre, so traces 2 and 3
  // get 20 and 30 ms and the 25 ms clicked before is replaced. The middle position, 20 ms at 2.5
  // m, must leave no trace in the picks.
  view->OnLButtonDown(platform::MK_LBUTTON, At(10.0f, 1.0f));
  view->OnMouseMove(platform::MK_LBUTTON, At(20.0f, 2.5f));
  view->OnMouseMove(platform::MK_LBUTTON, At(40.0f, 4.0f));
  // The rubber line is drawn (and erased) in XOR on the backing image; no
  // repaint while dragging.
  EXPECT_EQ(host.invalidations, invalidations);
  // Counted before the button is released: the first move draws a line, the second draws it again
  // to erase it and then draws the new one, which makes three.
  int xorLines = 0;
  for (const CanvasCall& c : host.clientCalls) xorLines += c.kind == CanvasCall::Line && c.rop2 == platform::R2_XORPEN;
  EXPECT_EQ(xorLines, 3);
  view->OnLButtonUp(0, At(40.0f, 4.0f));
  EXPECT_EQ(Picks(), (std::vector<float>{kNoPick, 10.0f, 20.0f, 30.0f, 40.0f, kNoPick}));
  EXPECT_GT(host.invalidations, invalidations);
}

TEST_F(MouseModesTest, ATraceIsHitOnlyWithinFifteenUnits) {
  g_nMouseMode = kMouseFirstArrivalPicking;
  // With this setting the press alone sets the pick, so the cases below send no release.
  g_iContinuousPicking = -1;
  struct Case {
    int offset;  // logical units beside trace 3
    int hit;     // trace whose pick changes, -1 none
  };
  // The limit itself is a miss: 14 units hit and 15 do not. Traces lie 100 units apart, so 86
  // units beyond trace 3 is 14 short of trace 4, which takes the pick.
  for (const Case c : {Case{0, 3}, Case{14, 3}, Case{-14, 3}, Case{15, -1}, Case{-15, -1}, Case{86, 4}}) {
    parameter.ClearPicks();
    Point p = At(12.0f, 3.0f);
    // y falls as the distance grows, so subtracting a positive offset moves the point towards
    // trace 4.
    p.y -= c.offset;
    view->OnLButtonDown(platform::MK_LBUTTON, p);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parameter.pf_pick[i], i == c.hit ? 12.0f : kNoPick) << c.offset;
  }
}

TEST_F(MouseModesTest, AmplitudeModeTakesTheSampleUnderTheClick) {
  Run(ID_PICK_AMPLITUDE);
  ASSERT_EQ(g_nMouseMode, kMouseAmplitudeReading);
  Click(At(5.0f, 1.0f));
  // The pick holds the amplitude, 1005 for sample 5 of trace 1, and the time of the click is kept
  // apart in the readings.
  EXPECT_FLOAT_EQ(parameter.pf_pick[1], 1005.0f);
  EXPECT_FLOAT_EQ(view->m_AmplitudeReadings->time[1], 5.0f);
}

TEST_F(MouseModesTest, TheShotMarkMovesTheTracesSoThatItsTimeBecomesZero) {
  Run(ID_CORRECT_SHOT_TIME);
  ASSERT_EQ(g_nMouseMode, kMouseShotMark);
  // The press is enough to end the mode. It is made at trace 0 but moves trace 2 as well: the old
  // sample 5, 2005, comes first, and sample 10 now holds the old sample 15.
  view->OnLButtonDown(platform::MK_LBUTTON, At(5.0f, 0.0f));
  EXPECT_EQ(g_nMouseMode, kMouseNone);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_FLOAT_EQ(S(2, 0), 2005.0f);
  EXPECT_FLOAT_EQ(S(2, 10), 2015.0f);
}

TEST_F(MouseModesTest, AVelocityLineShowsItsVelocityAndIsKeptByTheRightButton) {
  Run(ID_LINEAR_VELOCITY_LINE);
  ASSERT_EQ(g_nMouseMode, kMouseVelocityLine);
  view->OnLButtonDown(platform::MK_LBUTTON, At(10.0f, 0.0f));
  // 5 m in 10 ms is 500 m/s.
  view->OnMouseMove(platform::MK_LBUTTON, At(20.0f, 5.0f));
  EXPECT_TRUE(TextDrawn("velocity=500.0m/sec "));
  view->OnLButtonUp(0, At(20.0f, 5.0f));
  EXPECT_TRUE(TextDrawn("Push right button of mouse to complete"));
  // Releasing the left button leaves the line pending at step 2; the right button completes it,
  // and then it is among the kept lines.
  EXPECT_EQ(g_DisplayHooks.velocityLineStep(*view), 2);
  view->OnRButtonDown(platform::MK_RBUTTON, At(20.0f, 5.0f));
  const CVelocityLineSet lines = g_DisplayHooks.velocityLines(*view);
  ASSERT_EQ(lines.count, 1);
  EXPECT_FLOAT_EQ(lines.t1[0], 10.0f);
  EXPECT_FLOAT_EQ(lines.x2[0], 5.0f);
  Run(ID_DELETE_ALL_VELOCITY_LINES);
  EXPECT_EQ(g_DisplayHooks.velocityLines(*view).count, 0);
}

TEST_F(MouseModesTest, DragSelectionTogglesOnlyTracesOfTheEditedComponent) {
  // Traces 0, 2 and 4 get component 1, the others component 2. The drag crosses traces 0 to 3: 0
  // was selected and goes off, 2 goes on, 1 and 3 are skipped for their component, and 4 lies
  // outside.
  for (int i = 0; i < 6; ++i) g_TraceStore.pHeaders[i].i_component = 1 + i % 2;
  view->m_iEditedComponent = 1;
  g_nMouseMode = kMouseTraceSelection;
  parameter.pi_selected[0] = 1;
  Drag(At(5.0f, 0.0f), At(5.0f, 3.0f));
  EXPECT_EQ(std::vector<int>(parameter.pi_selected, parameter.pi_selected + 6),
            (std::vector<int>{0, 0, 1, 0, 0, 0}));
}

TEST_F(MouseModesTest, TheManualMuteKeepsTheTracesBetweenTwoLinesAfterConfirmation) {
  // The samples are all 1, so after the mute each one shows its own factor.
  Load(4, 64, 1000.0f, [](int, int) { return 1.0f; });
  Run(ID_MANUAL_MUTE);
  ASSERT_EQ(g_nMouseMode, kMouseManualMute);
  // Line 1: t = 10 + 2 x (0.5 m a ms); line 2: t = 30 + 2 x.
  Drag(At(10.0f, 0.0f), At(16.0f, 3.0f));
  EXPECT_EQ(view->m_PickMouse->muteState, 2);
  // Both answers are queued ahead, because the second line sets off the questions before Drag
  // returns.
  ui().QueueAnswer(platform::IDOK);
  Answer(CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "0"}});
  Drag(At(30.0f, 0.0f), At(36.0f, 3.0f));
  EXPECT_EQ(g_nMouseMode, kMouseNone);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // The samples tested lie on both sides of each line. On trace 1 the lines pass 12 and 32 ms:
  // samples 12 and 31 stay, 11 and 32 become 0, so the first line belongs to the part kept and the
  // second does not.
  for (int i = 0; i < 4; ++i)
    for (int j : {0, 9 + 2 * i, 10 + 2 * i, 29 + 2 * i, 30 + 2 * i, 63})
      EXPECT_FLOAT_EQ(S(i, j), j >= 10 + 2 * i && j < 30 + 2 * i ? 1.0f : 0.0f) << i << " " << j;

  // Cancel leaves the traces as they are.
  Run(ID_MANUAL_MUTE);
  Drag(At(10.0f, 0.0f), At(16.0f, 3.0f));
  ui().QueueAnswer(platform::IDCANCEL);
  Drag(At(12.0f, 0.0f), At(18.0f, 3.0f));
  // Cancel drops the lines drawn but leaves the mode on, so that they can be drawn again.
  EXPECT_EQ(view->m_PickMouse->muteState, 0);
  EXPECT_EQ(g_nMouseMode, kMouseManualMute);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

TEST_F(MouseModesTest, WithoutEditingADragMeasuresTheTimeDifference) {
  g_nMouseMode = kMouseNone;
  // Both ends lie at 1 m, so the 50 ms between them is the whole measurement.
  Drag(At(100.0f, 1.0f), At(150.0f, 1.0f));
  EXPECT_TRUE(TextDrawn("50.00msec"));
}

}  // namespace
