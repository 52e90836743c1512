// Geometry pictures: the traces of a file group, an empty group, a
// downhole group and the stations of a microtremor array.
#include "display/display_commands_hooks.h"
#include "display/plots/geometry_plot.h"
#include "display_fixture.h"

using platform::CanvasCall;
using platform::Point;
using platform::Rgb;

namespace {

// s sources and r receivers 1 m apart; sources 0.5 m before the first receiver.
CGroupGeometry ShotGroup(int s, int r) {
  CGroupGeometry g;
  g.sources = s;
  g.receivers = r;
  for (int j = 0; j < r; ++j) g.receiverPositions.push_back(j * 100);
  for (int k = 0; k < s; ++k) g.sourcePositions.push_back(-50 + k * 1200);
  g.record = [](int row, int column) {
    CGroupTraceRecord rec;
    rec.present = column == 5 ? 0 : 1;  // column 5 holds no trace
    rec.hasData = 1;
    rec.marked = row == 1 && column == 0 ? 1 : 0;
    rec.header.i_source = row * 1200 - 50;
    return rec;
  };
  return g;
}

}  // namespace

class GeometryPlotTest : public DisplayTest {
 protected:
  void TearDown() override {
    g_DisplayCommandHooks = CDisplayCommandHooks{};
    DisplayTest::TearDown();
  }
};

TEST_F(GeometryPlotTest, TracesOfTwoShotsOnTwentyFourReceivers) {
  CGeometryPlot plot;
  plot.f_xscale = plot.f_yscale = 20.0f;
  platform::RecordingCanvas dc;
  plot.DrawGroupGeometry(dc, ShotGroup(2, 24), 300, 300, "m", 0);
  const auto circles = dc.CallsOf(CanvasCall::Ellipse);
  // 2 x 23 traces and 2 source marks.
  ASSERT_EQ(circles.size(), 2u * 23u + 2u);
  // The axis starts at the first source, 0.5 m (10 units) before receiver 0.
  EXPECT_EQ(circles[0].points[0], (Point{320, -310}));  // receiver 0, row 0
  EXPECT_EQ(circles[1].points[0], (Point{340, -310}));  // 20 units to the right
  EXPECT_EQ(circles[23].points[0], (Point{310, -310}));  // the source, at the axis's start
  EXPECT_EQ(circles[0].brush.color, Rgb(255, 255, 0));
  const auto pixels = dc.CallsOf(CanvasCall::Pixel);
  ASSERT_EQ(pixels.size(), 2u);  // the records without a trace
  EXPECT_EQ(pixels[0].points[0], (Point{410, -300}));
  // Row 1 starts 20 units lower; its first trace is marked.
  EXPECT_EQ(circles[23].brush.color, Rgb(0, 255, 255));  // source mark of row 0
  EXPECT_EQ(circles[24].points[0], (Point{320, -330}));
  EXPECT_EQ(circles[24].brush.color, Rgb(255, 0, 0));
  EXPECT_NE(dc.FindText("1"), nullptr);
  EXPECT_NE(dc.FindText("2"), nullptr);
  EXPECT_NE(dc.FindText("Shot No."), nullptr);
  EXPECT_NE(dc.FindText("Distance (m)"), nullptr);
  EXPECT_NE(dc.FindText("-0.5"), nullptr);  // the source widens the range
}

// A refraction line: 24 receivers 1 m apart and five shots, the first 11 m
// before the first receiver and the last 34 m after it. Every mark lies at
// its distance along the axis, which runs from the first shot (its left
// tick, "-11.0") to the last (its right tick, "34.0").
TEST_F(GeometryPlotTest, ShotsBeforeTheFirstReceiverLieOnTheAxis) {
  CGeometryPlot plot;
  plot.f_xscale = plot.f_yscale = 20.0f;
  CGroupGeometry g;
  g.sources = 5;
  g.receivers = 24;
  for (int j = 0; j < 24; ++j) g.receiverPositions.push_back(j * 100);
  g.sourcePositions = {-1100, 50, 1150, 2250, 3400};
  g.record = [](int, int) {
    CGroupTraceRecord rec;
    rec.present = 1;
    rec.hasData = 1;
    return rec;
  };
  platform::RecordingCanvas dc;
  plot.DrawGroupGeometry(dc, g, 300, 300, "m", 0);
  const int x0 = 300, right = 300 + 45 * 20;
  int lowest = 1 << 30, highest = -(1 << 30);
  for (const CanvasCall& c : dc.CallsOf(CanvasCall::Ellipse)) {
    const int centre = (c.points[0].x + c.points[1].x) / 2;
    lowest = std::min(lowest, centre);
    highest = std::max(highest, centre);
  }
  EXPECT_EQ(lowest, x0);      // the shot at -11 m on the left tick
  EXPECT_EQ(highest, right);  // the shot at 34 m on the right tick
  // The ticks at both ends of the distance axis.
  bool leftTick = false, rightTick = false;
  for (const CanvasCall& c : dc.CallsOf(CanvasCall::Line)) {
    if (c.points[0].x != c.points[1].x || c.points[0].y != 50 - 300) continue;
    leftTick |= c.points[0].x == x0;
    rightTick |= c.points[0].x == right;
  }
  EXPECT_TRUE(leftTick);
  EXPECT_TRUE(rightTick);
  EXPECT_NE(dc.FindText("-11.0"), nullptr);
  EXPECT_NE(dc.FindText("34.0"), nullptr);
}

TEST_F(GeometryPlotTest, AnEmptyGroupDrawsNothing) {
  CGeometryPlot plot;
  for (const CGroupGeometry& g : {CGroupGeometry{}, ShotGroup(0, 24)}) {
    platform::RecordingCanvas dc;
    plot.DrawGroupGeometry(dc, g, 300, 300, "m", 1);
    EXPECT_TRUE(dc.CallsOf(CanvasCall::Line).empty());
    EXPECT_TRUE(dc.Texts().empty());
  }
  CGroupGeometry downhole;
  downhole.downhole = 1;
  platform::RecordingCanvas dc;
  plot.DrawGroupGeometry(dc, downhole, 300, 300, "m", 0);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(GeometryPlotTest, DownholeGroupByDepthWithSecondComponents) {
  CGroupGeometry g = ShotGroup(3, 4);
  g.downhole = 1;
  g.twoComponents = 2;
  g.record = [](int row, int) {
    CGroupTraceRecord rec;
    rec.present = 1;
    rec.hasData = 1;
    rec.secondComponent = 2;
    rec.header.i_source = 1000 + row * 200;  // 10, 12, 14 m
    return rec;
  };
  g.traceColor = [](int, int, int flag) { return flag ? Rgb(0, 0, 255) : Rgb(100, 255, 0); };
  CGeometryPlot plot;
  plot.f_xscale = plot.f_yscale = 10.0f;
  platform::RecordingCanvas dc;
  plot.DrawGroupGeometry(dc, g, 300, 300, "m", 0);
  const auto circles = dc.CallsOf(CanvasCall::Ellipse);
  ASSERT_EQ(circles.size(), 3u * 4u * 2u);
  EXPECT_EQ(circles[2].points[0], (Point{320, -310}));  // row 0, column 1: depth 10 m on top
  EXPECT_EQ(circles[2].brush.color, Rgb(100, 255, 0));
  EXPECT_EQ(circles[3].points[0], (Point{320, -330}));  // its second component below
  EXPECT_EQ(circles[8].points[0], (Point{310, -330}));  // row 1, 2 m deeper
  EXPECT_EQ(circles[3].brush.color, Rgb(0, 0, 255));
  EXPECT_NE(dc.FindText("Channel number"), nullptr);
  EXPECT_NE(dc.FindText("Receiver depth (m)"), nullptr);
  EXPECT_NE(dc.FindText("14.0"), nullptr);
}

// The texts of the axes never lie over one another, also on the short axes
// of a downhole group: three channels, and one or two close depths.
TEST_F(GeometryPlotTest, AxisTextsOfASmallDownholeGroupDoNotOverlap) {
  for (const int span : {0, 1, 20}) {
    CGroupGeometry g = ShotGroup(2, 3);
    g.downhole = 1;
    g.record = [span](int row, int) {
      CGroupTraceRecord rec;
      rec.present = 1;
      rec.hasData = 1;
      rec.header.i_source = 500 + row * span * 10;
      return rec;
    };
    CGeometryPlot plot;
    plot.f_xscale = plot.f_yscale = 20.0f;
    platform::RecordingCanvas dc;
    plot.DrawGroupGeometry(dc, g, 300, 300, "m", 0);
    struct Box {
      std::string text;
      platform::Rect r;
    };
    std::vector<Box> boxes;
    for (const CanvasCall& c : dc.CallsOf(CanvasCall::Text)) {
      if (c.font.escapement != 0) continue;  // the rotated title
      dc.SelectFont(c.font);
      const platform::Size size = dc.GetTextExtent(c.text);
      boxes.push_back({c.text, {c.points[0].x, c.points[0].y, c.points[0].x + size.cx, c.points[0].y - size.cy}});
    }
    ASSERT_EQ(boxes.size(), 5u) << span;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const platform::Rect& a = boxes[i].r;
        const platform::Rect& b = boxes[j].r;
        const bool apart = a.right <= b.left || b.right <= a.left || a.bottom >= b.top || b.bottom >= a.top;
        EXPECT_TRUE(apart) << span << ": \"" << boxes[i].text << "\" over \"" << boxes[j].text << "\"";
      }
  }
}

TEST_F(GeometryPlotTest, ArrayStationsUseTheHorizontalScaleOnBothAxes) {
  CHeaderXY stations[3];
  stations[0].f_x = 0.0f, stations[0].f_y = 10.0f;
  stations[1].f_x = 10.0f, stations[1].f_y = 0.0f;
  stations[2].f_x = 5.0f, stations[2].f_y = 5.0f;
  const int use[5] = {0, 1, 0, 1, 0};  // no station in use after index 3
  CGeometryPlot plot;
  plot.f_xscale = 10.0f;
  plot.f_yscale = 99.0f;
  platform::RecordingCanvas dc;
  plot.DrawArrayGeometry(dc, stations, 3, 300, 300, 0, use, 5);
  const auto circles = dc.CallsOf(CanvasCall::Ellipse);
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(circles[0].points[0], (Point{306, -306}));
  EXPECT_EQ(circles[1].points[0], (Point{406, -406}));
  EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(GeometryPlotTest, DisplayModesThreeAndFourDrawThroughTheView) {
  view->GeometryPlot().f_xscale = view->GeometryPlot().f_yscale = 20.0f;
  g_nDisplayMode = kDisplayGeometry;
  EXPECT_TRUE(Paint().CallsOf(CanvasCall::Ellipse).empty());  // no group
  g_DisplayCommandHooks.groupGeometry = [](CGroupGeometry& g) {
    g = ShotGroup(2, 24);
    return true;
  };
  g_DisplayCommandHooks.groupCmpCrossCorrelation = [] { return 1; };
  const auto dc = Paint();
  EXPECT_EQ(dc.CallsOf(CanvasCall::Ellipse).size(), 48u);
  EXPECT_NE(dc.FindText("CMPCC Gather No."), nullptr);
  EXPECT_GT(view->m_nPlotRight, 300 + 22 * 20);
  g_nDisplayMode = kDisplayArrayGeometry;
  EXPECT_TRUE(Paint().CallsOf(CanvasCall::Ellipse).empty());  // no array set up
}

TEST_F(GeometryPlotTest, ScalesPersistInTheSettings) {
  {
    CGeometryPlot plot;
    EXPECT_FLOAT_EQ(plot.f_xscale, 20.0f);
    plot.f_xscale = 7.5f;
    plot.f_yscale = 3.0f;
  }
  CGeometryPlot again;
  EXPECT_FLOAT_EQ(again.f_xscale, 7.5f);
  EXPECT_FLOAT_EQ(again.f_yscale, 3.0f);
}

TEST_F(GeometryPlotTest, ZoomedGeometryKeepsBothTitlesInTheScrolledWindow) {
  view->GeometryPlot().f_xscale = view->GeometryPlot().f_yscale = 20.0f;
  g_nDisplayMode = kDisplayGeometry;
  g_DisplayCommandHooks.groupGeometry = [](CGroupGeometry& g) {
    g = ShotGroup(2, 24);
    return true;
  };
  Paint(false);
  ExpectTitlesInEveryScrolledWindow({"Distance (m)", "Shot No."});
}
