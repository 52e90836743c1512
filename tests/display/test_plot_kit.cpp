// Plot kit: font sizes, label widths, component pens, chunked polylines and
// polygons, and the generic axes' label spacing.
#include <gtest/gtest.h>

#include "display/axes/plot_font.h"
#include "display/axes/plot_kit.h"
#include "display/plots/trace_drawing.h"
#include "support/recording_canvas.h"

using namespace platform;

TEST(PlotFont, SizesFollowTheSystemScale) {
  // Only the pair 6, 1 gives the larger sizes, and even there the small Japanese font stays at 35.
  // Every other pair, 0, 0 included, gives 35 and 40.
  struct Case {
    int major, minor;
    int englishSmall, englishNormal, japaneseSmall, japaneseNormal;
  } cases[] = {{6, 1, 52, 60, 35, 60}, {6, 2, 35, 40, 35, 40}, {10, 0, 35, 40, 35, 40}, {0, 0, 35, 40, 35, 40}};
  for (const Case& c : cases) {
    CPlotFont plotFont(c.major, c.minor);
    // One font object serves all four calls, so each call has to overwrite what the one before it
    // set.
    Font f;
    EXPECT_EQ(plotFont.CreateSmallFont(f, 0), c.englishSmall);
    EXPECT_EQ(f.face, "Arial");
    plotFont.CreateNormalFont(f, 0);
    EXPECT_EQ(f.height, c.englishNormal);
    EXPECT_EQ(plotFont.CreateSmallFont(f, 1), c.japaneseSmall);
    EXPECT_EQ(f.charset, 128);
    plotFont.CreateNormalFont(f, 1);
    EXPECT_EQ(f.height, c.japaneseNormal);
  }
  CPlotFont plotFont;
  Font f;
  // Escapement counts tenths of a degree, so 900 is a quarter turn; the last argument picks its
  // direction.
  plotFont.CreateRotatedFont(f, 0, 1);
  EXPECT_EQ(f.escapement, 900);
  plotFont.CreateRotatedFont(f, 0, 0);
  EXPECT_EQ(f.escapement, -900);
  plotFont.CreateNormalFont(f, 0);
  EXPECT_EQ(f.escapement, 0) << "a rotated font leaves the plot font unrotated";
}

TEST(PlotKit, LabelWidthByMagnitudeSignAndDecimals) {
  // The whole numbers fit 25 units per digit plus 25: 10 gives 75 and 100000 gives 175. Two
  // decimals lift 99999 from 150 to 170.
  struct Case {
    float value;
    int decimals, width;
  } cases[] = {{-1234.5f, 1, 155}, {0.0f, 0, 50}, {10.0f, 0, 75}, {99999.0f, 2, 170}, {100000.0f, 0, 175}};
  for (const Case& c : cases) EXPECT_EQ(EstimateLabelWidth(c.value, c.decimals), c.width) << c.value;
}

TEST(PlotKit, ComponentPens) {
  // With colour flag 1 the component chooses the colour and the line stays solid; with -1 the line
  // is black and the dash style tells components apart. Highlighting overrides both with solid
  // red.
  struct Case {
    int component, highlight, colorFlag, style;
    Color color;
  } cases[] = {
      {2, 0, 1, PS_SOLID, Rgb(0, 0, 255)}, {3, 0, -1, PS_DASH, Rgb(0, 0, 0)}, {5, 0, -1, PS_DASHDOTDOT, 0},
      {9, 0, 1, PS_SOLID, Rgb(0, 200, 200)}, {1, 0, 1, PS_SOLID, 0},        {2, 1, -1, PS_SOLID, Rgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    // Neither start value is an expected result, so an output that is left unset fails the check.
    int style = -1;
    Color color = 1;
    GetComponentPen(style, color, c.component, c.highlight, c.colorFlag);
    EXPECT_EQ(style, c.style) << c.component;
    EXPECT_EQ(color, c.color) << c.component;
  }
}

TEST(PlotKit, PolylinesAndPolygonsInChunksThatShareTheirEnds) {
  // One point more than a full chunk of 8210 segments needs to begin a second chunk.
  std::vector<Point> points(8211);
  for (int i = 0; i < 8211; ++i) points[i] = {i, -i % 50};
  RecordingCanvas dc;
  DrawPolylineChunks(points.data(), 8211, 8210, dc);
  auto lines = dc.CallsOf(CanvasCall::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points.size(), 8211u);
  // The first chunk takes points 0 to 8210. The second starts again at the shared point 8210,
  // which is also the last, and so holds just that one.
  EXPECT_EQ(lines[1].points.size(), 1u);
  dc.Clear();
  DrawPolylineChunks(points.data(), 8211, 100000, dc);  // chunk limited to 8210
  EXPECT_EQ(dc.CallsOf(CanvasCall::Polyline).size(), 2u);

  dc.Clear();
  FillTracePolygons(points.data(), 8211, 8200, dc, -7);
  auto polygons = dc.CallsOf(CanvasCall::Polygon);
  ASSERT_EQ(polygons.size(), 2u);
  // Points 0 to 8200 make 8201, and two corners on the baseline close the polygon: first below the
  // last point, then below the first.
  ASSERT_EQ(polygons[0].points.size(), 8203u);
  EXPECT_EQ(polygons[0].points[8201], (Point{8200, -7}));
  EXPECT_EQ(polygons[0].points[8202], (Point{0, -7}));
  EXPECT_EQ(polygons[1].points.front(), points[8200]);
  // The second polygon repeats point 8200 so that the fill has no gap: points 8200 to 8210 are 11,
  // plus two corners.
  EXPECT_EQ(polygons[1].points.size(), 11u + 2u);

  dc.Clear();
  // Here the baseline is the vertical line x = 40, so the closing corners keep the y of the end
  // points.
  FillTracePolygonsTransposed(points.data(), 5, 8200, dc, 40);
  polygons = dc.CallsOf(CanvasCall::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].points[5], (Point{40, points[4].y}));
  EXPECT_EQ(polygons[0].points[6], (Point{40, points[0].y}));
}

TEST(PlotKit, FrameAxesSkipLabelsCloserThan120Units) {
  CPlotFrame frame(0);
  CPlotAxes axes;
  axes.xmin = 0.0f;
  axes.xmax = 1000.0f;
  axes.xstep = 100.0f;
  // At one unit per step of scale the ticks lie 100 units apart, under the limit of 120, so every
  // second label is dropped.
  axes.xscale = 1.0f;
  axes.ymin = 0.0f;
  axes.ymax = 10.0f;
  axes.ystep = 5.0f;
  axes.yscale = 10.0f;
  axes.ComputeTickCounts(0);
  // Both ends count as ticks: 1000 / 100 + 1 = 11 and 10 / 5 + 1 = 3.
  EXPECT_EQ(axes.nx, 11);
  EXPECT_EQ(axes.ny, 3);
  RecordingCanvas dc;
  int right = 0, top = 0;
  DrawFrameAxes(dc, frame, axes, right, top);
  // The frame starts at 200 both ways: 200 + 1000 x 1 = 1200 across and 200 + 10 x 10 = 300 up.
  EXPECT_EQ(right, 1200);
  EXPECT_EQ(top, 300);
  const std::vector<std::string> expected = {"0", "200", "400", "600", "800", "1000"};
  std::vector<std::string> xLabels;
  for (const auto& c : dc.CallsOf(CanvasCall::Text))
    if (c.points[0].y == 50 - 200) xLabels.push_back(c.text);
  EXPECT_EQ(xLabels, expected);
  const auto* label200 = dc.FindText("200");
  ASSERT_NE(label200, nullptr);
  // The tick for 200 lies at 200 + 200 = 400, and its label starts 50 units to the left of it.
  EXPECT_EQ(label200->points[0], (Point{400 - 50, -150}));
}
