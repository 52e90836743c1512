// Velocity-model plot: the grids of the modelling as cells, lines and
// symbols, constant grids, missing nodes, the axes and the legend.
#include <cmath>

#include "display/plots/model_grids.h"
#include "display/plots/model_plot.h"
#include "display_fixture.h"

using platform::CanvasCall;

class ModelPlotTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    contour = CColorContour();
    g_nDisplayMode = kDisplayVelocityModel;
    g_nContourSource = 1;
    g_fDistanceStep = 10.0f;
    g_fTimeStep = 5.0f;
    g_fVerticalExaggeration = 1.0f;
    parameter.plotscale = 20.0f;
    parameter.i_data_domain = kDomainTime;
    // 5 x 4 nodes 2 m apart, velocities growing with depth.
    CModelGrid& v = g_ModelGrids.velocity;
    v.Resize(5, 4, 2.0f);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) v.values[i * 4 + j] = 300.0f + 400.0f * j;
    v.vmin = 300.0f;
    v.vmax = 1500.0f;
  }
  void TearDown() override {
    g_ModelGrids = ModelGrids{};
    g_nContourSource = 0;
    contour = CColorContour();
    DisplayTest::TearDown();
  }
  static bool AllFinite(const platform::RecordingCanvas& dc) {
    for (const auto& c : dc.Calls())
      for (const auto& p : c.points)
        if (std::abs(p.x) > 1000000 || std::abs(p.y) > 1000000) return false;
    return true;
  }
};

TEST_F(ModelPlotTest, ColourCellsLegendAxesAndScale) {
  contour.i_plot_kind = 0;
  const auto dc = Paint();
  // 4 x 3 cells, each one flat polygon, and a legend box per band.
  EXPECT_EQ(dc.CallsOf(CanvasCall::Polygon).size(), 12u + 30u);
  EXPECT_EQ(dc.CallsOf(CanvasCall::Rectangle).size(), 30u);
  EXPECT_NE(dc.FindText("Elevation(m)"), nullptr);
  EXPECT_NE(dc.FindText("Distance"), nullptr);
  EXPECT_NE(dc.FindText("Legend"), nullptr);
  EXPECT_NE(dc.FindText(" Scale = 1 / 500 "), nullptr);
  EXPECT_NE(dc.FindText("  10"), nullptr);  // distance tick label
  EXPECT_EQ(parameter.i_vertical_axis, -1);
  // Levels spread over the velocity range; the steps of the axes stay.
  EXPECT_FLOAT_EQ(contour.f_level[1], 300.0f + 1200.0f / 28.0f / 2.0f);
  EXPECT_FLOAT_EQ(g_fDistanceStep, 10.0f);
  EXPECT_FLOAT_EQ(g_fTimeStep, 5.0f);
  // The same axes on the next paint.
  EXPECT_EQ(Paint().Texts(), dc.Texts());
}

TEST_F(ModelPlotTest, ConstantGridStaysFiniteInEveryPicture) {
  CModelGrid& v = g_ModelGrids.velocity;
  std::fill(v.values.begin(), v.values.end(), 1500.0f);
  v.vmin = v.vmax = 1500.0f;
  for (int kind : {-3, -2, -1, 0, 1, 2}) {
    contour.i_plot_kind = kind;
    const auto dc = Paint();
    EXPECT_TRUE(AllFinite(dc)) << kind;
    for (int k = 0; k < contour.i_number_of_levels; ++k)
      EXPECT_TRUE(std::isfinite(contour.f_level[k]) && contour.f_level[k] <= contour.f_level[k + 1]) << kind;
  }
  // Waveform data of silent traces: no amplitude range either.
  g_nContourSource = 0;
  LoadRecord(3, 8, 100, 1000.0f, [](int, int) { return 0.0f; });
  parameter.f_max_amplitude = 0.0f;
  contour.i_plot_kind = -2;
  EXPECT_TRUE(AllFinite(Paint()));
}

TEST_F(ModelPlotTest, MissingNodesLeaveTheirCellsEmptyAndLinesBreak) {
  g_ModelGrids.velocity.values[2 * 4 + 1] = -2000000.0f;  // node (2, 1)
  contour.i_plot_kind = 0;
  EXPECT_EQ(Paint().CallsOf(CanvasCall::Polygon).size(), 12u - 4u + 30u);
  contour.i_plot_kind = -2;  // rows: row 1 breaks at the missing node
  EXPECT_EQ(Paint().CallsOf(CanvasCall::Polyline).size(), 5u);
  contour.i_plot_kind = -1;
  EXPECT_EQ(Paint().CallsOf(CanvasCall::Ellipse).size(), 19u);
}

TEST_F(ModelPlotTest, OneColumnDrawsNoCellsAndAnEmptyGridNothing) {
  g_ModelGrids.velocity.Resize(1, 4, 2.0f);
  contour.i_plot_kind = 1;
  const auto dc = Paint();
  EXPECT_EQ(dc.CallsOf(CanvasCall::Polygon).size(), 30u);  // the legend only
  g_ModelGrids.velocity = CModelGrid{};
  EXPECT_TRUE(Paint().Calls().empty());
}

TEST(ModelAxis, TicksReachTheEndAndStepsFallBackWhenUnset) {
  float end = 0.0f;
  EXPECT_EQ(ModelAxisTicks(0.0f, 8.0f, 5.0f, &end), 3);
  EXPECT_FLOAT_EQ(end, 10.0f);
  EXPECT_EQ(ModelAxisTicks(0.0f, 10.0f, 5.0f, &end), 3);
  EXPECT_FLOAT_EQ(ModelAxisStep(0.0f, 80.0f), 10.0f);
  EXPECT_FLOAT_EQ(ModelAxisStep(2.0f, 80.0f), 2.0f);
  EXPECT_FLOAT_EQ(ModelAxisStep(-1.0f, 0.0f), 1.0f);
}

TEST_F(ModelPlotTest, ZoomedModelKeepsBothTitlesInTheScrolledWindow) {
  contour.i_plot_kind = 0;
  Paint(false);
  ExpectTitlesInEveryScrolledWindow({"Elevation(m)", "Distance"});
}
