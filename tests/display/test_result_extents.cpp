// A result is drawn on its own axes at once, and an Undo draws the record
// on the record's: the 1-D SPAC coherence shows its curves without Fit in
// window, and a record brought back from its tau-p transform is drawn over
// its own distances at its own scale, whatever the user did to the image.
#include <gtest/gtest.h>

#include <cmath>

#include "app/command_ids.h"
#include "display/display_fixture.h"
#include "processing/processing_command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace {

class ResultExtentsTest : public DisplayTest {
 public:
  void LoadShot() {
    LoadRecord(24, 1024, 100, 250.0f, [](int t, int j) {
      const float time = j * 0.25f - t * 5.0f;  // ms
      return time > 0.0f ? std::sin(2.0f * 3.14159265f * 0.03f * time) * std::exp(-time / 80.0f) : 0.0f;
    });
  }
  bool Run(int id) { return view->m_commands.Execute(id); }
  // The black trace curves of a wiggle paint.
  std::size_t TracesDrawn() { return PolylinesOf(Paint(), platform::Rgb(0, 0, 0)).size(); }
};

TEST_F(ResultExtentsTest, TheOneDimensionalSpacShowsItsCurvesAtOnce) {
  for (int plotKind : {-3, 0}) {
    SCOPED_TRACE(plotKind);
    LoadShot();
    contour.i_plot_kind = plotKind;
    // Axes set by hand keep the extents the command gives.
    parameter.b_fixed_range = 1;
    g_fTimeStep = 100.0f;
    g_fDistanceStep = 5.0f;
    ASSERT_TRUE(Run(ID_SPAC_1D));
    ASSERT_EQ(parameter.i_data_kind, kDataCoherence);
    EXPECT_FLOAT_EQ(parameter.f_first_receiver, 0.0f);
    EXPECT_FLOAT_EQ(parameter.f_last_receiver, 23.0f);
    const platform::RecordingCanvas dc = Paint();
    if (plotKind == -3) EXPECT_EQ(PolylinesOf(dc, platform::Rgb(0, 0, 0)).size(), 24u);
    else EXPECT_FALSE(dc.CallsOf(platform::CanvasCall::Polygon).empty() && dc.CallsOf(platform::CanvasCall::Image).empty());
    // The whole plot stays within a few screens.
    EXPECT_LT(view->m_nPlotBottom, 20000);
    parameter.b_fixed_range = 0;
  }
  contour.i_plot_kind = -3;
}

TEST_F(ResultExtentsTest, UndoOfTheTaupTransformDrawsTheRecordOnItsOwnDistanceAxis) {
  platform::FakeViewHost host;
  view->AttachHost(&host);
  LoadShot();
  Paint();
  const float plotscale = parameter.plotscale;
  const int bottom = view->m_nPlotBottom;
  ASSERT_EQ(TracesDrawn(), 24u);
  ASSERT_TRUE(Run(ID_TAUP_TRANSFORM));
  ASSERT_EQ(parameter.i_number_of_traces, 9);
  // The p rows are drawn over most of the height the record took.
  Paint();
  EXPECT_GT(view->m_nPlotBottom, bottom / 2);
  ASSERT_TRUE(Run(ID_FIT_IN_WINDOW));
  ASSERT_TRUE(Run(ID_ENLARGE_VERTICAL_SCALE));
  EXPECT_EQ(TracesDrawn(), 9u);
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  ASSERT_EQ(parameter.i_number_of_traces, 24);
  EXPECT_EQ(TracesDrawn(), 24u);
  EXPECT_FLOAT_EQ(parameter.f_first_receiver, 0.0f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 23.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, plotscale);
  EXPECT_EQ(view->m_nPlotBottom, bottom);
  EXPECT_NE(Paint().FindText("Distance (m)"), nullptr);
  // Redo shows the p rows again on their own axis.
  ASSERT_TRUE(Run(ID_EDIT_REDO_TRACES));
  EXPECT_NE(Paint().FindText("p (s/km)"), nullptr);
  view->AttachHost(nullptr);
}

}  // namespace
