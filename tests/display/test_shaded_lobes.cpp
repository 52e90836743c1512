// Shaded wiggles as filled lobes: each run of the curve on the shaded side
// of the baseline becomes one polygon closed where the curve crosses the
// baseline; a canvas that wants every point keeps the strokes.
#include "display/trace_drawing.h"
#include "display_fixture.h"

using platform::CanvasCall;
using platform::Point;

namespace {

// Points of a curve along x: amplitude coordinates (y = -amplitude).
std::vector<Point> AlongX(const std::vector<std::pair<int, int>>& timeAmplitude) {
  std::vector<Point> out;
  for (auto [t, a] : timeAmplitude) out.push_back({t, -a});
  return out;
}

}  // namespace

TEST(ShadedLobes, EachRunOnTheShadedSideIsOnePolygonClosedAtTheCrossings) {
  // Baseline 100; amplitudes below it are the positive samples' side.
  const std::vector<Point> curve = AlongX({{0, 100}, {10, 80}, {20, 90}, {30, 110}, {40, 120}, {50, 95}, {60, 100}});
  struct Case {
    int shading;
    std::vector<std::vector<Point>> lobes;
  } cases[] = {
      // Positive side: from 0 (on the baseline) down to 80 and back up,
      // crossing at 25; then from the crossing at 48 over 95 to 60.
      {1, {AlongX({{0, 100}, {10, 80}, {20, 90}, {25, 100}, {25, 100}, {0, 100}}),
           AlongX({{48, 100}, {50, 95}, {60, 100}, {60, 100}, {48, 100}})}},
      // Negative side: from the crossing at 25 over 110 and 120 to 48.
      {-1, {AlongX({{25, 100}, {30, 110}, {40, 120}, {48, 100}, {48, 100}, {25, 100}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shading);
    platform::RecordingCanvas dc;
    dc.SelectBrush(platform::Brush{platform::BS_SOLID, platform::Rgb(0, 0, 255)});
    FillShadedLobes(curve.data(), static_cast<int>(curve.size()), 100, c.shading, false, 8200, dc);
    const auto polygons = dc.CallsOf(CanvasCall::Polygon);
    ASSERT_EQ(polygons.size(), c.lobes.size());
    for (std::size_t k = 0; k < polygons.size(); ++k) {
      EXPECT_EQ(polygons[k].points, c.lobes[k]) << k;
      EXPECT_EQ(polygons[k].brush.color, platform::Rgb(0, 0, 255));
    }
  }
}

TEST(ShadedLobes, AlongYTheAmplitudeIsX) {
  // Time runs down (y = -time); amplitude x around the baseline 50.
  const std::vector<Point> curve = {{50, 0}, {40, -10}, {60, -20}};
  platform::RecordingCanvas dc;
  FillShadedLobes(curve.data(), 3, 50, 1, true, 8200, dc);
  const auto polygons = dc.CallsOf(CanvasCall::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].points, (std::vector<Point>{{50, 0}, {40, -10}, {50, -15}, {50, -15}, {50, 0}}));
}

class ShadedPlotTest : public DisplayTest {};

TEST_F(ShadedPlotTest, ScreensGetLobesAndCanvasesThatWantEveryPointGetStrokes) {
  // Two traces of a sine, shaded positive.
  LoadRecord(2, 64, 1000, 1000.0f, [](int, int j) { return std::sin(j * 0.4f); }, 10.0f, 20.0f, 0.05f, 1);
  for (int direction : {0, 1}) {
    SCOPED_TRACE(direction);
    parameter.i_plot_direction = direction;
    const platform::RecordingCanvas screen = Paint(false);
    const auto lobes = screen.CallsOf(CanvasCall::Polygon);
    EXPECT_GE(lobes.size(), 2u * 4u);  // at least four positive half-waves per trace
    for (const CanvasCall& c : lobes) EXPECT_EQ(c.brush.color, c.pen.color);
    const platform::RecordingCanvas every = Paint(true);
    EXPECT_TRUE(every.CallsOf(CanvasCall::Polygon).empty());
  }
}
