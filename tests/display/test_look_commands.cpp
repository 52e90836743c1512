// Commands that change how the data look do change the drawing: Shade
// spectrum fills spectra or draws them as lines, Fit in window fits the plot
// into the window both ways, Delete all picks leaves no pick mark.
#include <gtest/gtest.h>

#include <cmath>

#include "display/commands/display_commands_ids.h"
#include "display/display_fixture.h"
#include "picking/picking_command_ids.h"
#include "processing/processing_command_ids.h"

namespace {

class LookCommandsTest : public DisplayTest {
 protected:
  // Each trace is a sine within -1 and 1, shifted by 0.3 radians from its neighbour, so every
  // trace has signal to draw.
  void LoadShot(int traces = 24) {
    LoadRecord(traces, 512, 100, 500.0f,
               [](int t, int j) { return std::sin(0.05f * static_cast<float>(j) + 0.3f * static_cast<float>(t)); });
  }
  bool Run(int id) { return view->m_commands.Execute(id); }
  // Reads the menu check mark the way a menu would, through a fresh command object: 1 is checked,
  // 0 is not.
  int Check(int id) {
    platform::CCmdUI ui(id);
    view->m_commands.UpdateUi(ui);
    return ui.m_check;
  }
};

TEST_F(LookCommandsTest, ShadeSpectrumSwitchesSpectraBetweenFilledAndLines) {
  LoadShot(6);
  ASSERT_TRUE(Run(ID_SPECTRUM_DFT));
  // The shapes counted below are spectra only once the transform has moved the data into the
  // frequency domain.
  ASSERT_EQ(parameter.i_data_domain, kDomainFrequency);
  int shaded = Check(ID_SHADE_SPECTRUM);
  // Three rounds cover both states and the way back, whichever state comes first: for example 1,
  // 0, 1.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(shaded);
    const platform::RecordingCanvas dc = Paint();
    const std::size_t fills = dc.CallsOf(platform::CanvasCall::Polygon).size();
    const std::size_t lines = dc.CallsOf(platform::CanvasCall::Polyline).size();
    if (shaded == 1) {
      EXPECT_EQ(fills, 6u) << "each spectrum filled down to its baseline";
      EXPECT_EQ(lines, 0u);
    } else {
      EXPECT_EQ(fills, 0u);
      EXPECT_EQ(lines, 6u) << "each spectrum drawn as a line";
    }
    ASSERT_TRUE(Run(ID_SHADE_SPECTRUM));
    EXPECT_EQ(Check(ID_SHADE_SPECTRUM), 1 - shaded);
    shaded = 1 - shaded;
  }
}

TEST_F(LookCommandsTest, FitInWindowFitsThePlotIntoTheWindowBothWays) {
  platform::FakeViewHost host;
  view->AttachHost(&host);
  struct Case {
    int traces, width, height, direction;
  };
  constexpr int H = kPlotDirectionHorizontal, V = kPlotDirectionVertical;
  // Few and many traces, a low window and a vertical plot: a fit that scales only one direction
  // would fail on some of them.
  const Case cases[] = {{24, 1024, 700, H}, {60, 1024, 500, H}, {4, 1366, 700, H}, {48, 800, 700, V}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traces);
    LoadShot(c.traces);
    parameter.i_plot_direction = c.direction;
    host.client = platform::Rect{0, 0, c.width, c.height};
    ASSERT_TRUE(Run(ID_FIT_IN_WINDOW));
    // The extent read below is set by drawing, so the new scales show only after a paint.
    Paint();
    // The plot's extent in pixels of the 96-dpi window.
    const int right = (view->m_nPlotRight * 96 + platform::kLogicalUnitsPerInch - 1) / platform::kLogicalUnitsPerInch;
    // The division rounds up, so a partly covered pixel counts as used and cannot slip past the
    // limit.
    const int bottom = (view->m_nPlotBottom * 96 + platform::kLogicalUnitsPerInch - 1) / platform::kLogicalUnitsPerInch;
    EXPECT_LE(right, c.width);
    EXPECT_LE(bottom, c.height);
    // ... and fills most of it.
    EXPECT_GE(right, c.width * 6 / 10);
    // For a 1024 x 700 window the plot must reach at least 614 x 420 pixels, which rules out
    // passing by shrinking it to almost nothing.
    EXPECT_GE(bottom, c.height * 6 / 10);
  }
  parameter.i_plot_direction = kPlotDirectionHorizontal;
  // The view holds a pointer to the local host, so it is detached before the host goes out of
  // scope.
  view->AttachHost(nullptr);
}

TEST_F(LookCommandsTest, DeleteAllPicksLeavesNoPickMark) {
  LoadShot(12);
  ASSERT_TRUE(Run(ID_PICK_FIRST_BREAKS_MANUALLY));
  ASSERT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
  for (int i = 0; i < 12; ++i) {
    // The picks are written straight into the shared arrays, at 20 to 31, each with its flag set,
    // instead of being clicked.
    parameter.pf_pick[i] = 20.0f + i;
    parameter.pi_pick_flag[i] = 1;
  }
  // Repaints on every call and counts both circles and red lines, so a mark left in either form is
  // noticed.
  const auto marks = [&] {
    const platform::RecordingCanvas dc = Paint();
    std::size_t n = dc.CallsOf(platform::CanvasCall::Ellipse).size();
    for (const auto& line : dc.CallsOf(platform::CanvasCall::Line))
      if (line.pen.color == platform::Rgb(255, 0, 0)) ++n;  // the short marks of the picks
    return n;
  };
  // Without this check the zero at the end would prove nothing. It is a lower bound because one
  // pick may draw more than one shape.
  ASSERT_GE(marks(), 12u);
  // The command asks for confirmation, so the answer must be queued before it runs.
  ui.ui.QueueAnswer(platform::IDYES);
  ASSERT_TRUE(Run(ID_DELETE_ALL_PICKS));
  EXPECT_EQ(marks(), 0u);
  g_nMouseMode = kMouseNone;
}

}  // namespace
