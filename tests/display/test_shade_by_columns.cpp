// Shaded wiggles on raster canvases: a stroke from the curve to the
// baseline in every device pixel column of a lobe, so that the shaded side
// is solid however sparse the samples are; a canvas that wants every point
// keeps the stroke at each shaded sample.
#include <set>

#include "display/plots/trace_curve.h"
#include "display/plots/trace_drawing.h"
#include "display_fixture.h"

using platform::CanvasCall;
using platform::Point;

namespace {

// Samples 1 ms apart at 10 logical units per ms on a 127-dpi axis: sample j
// at time 10 j, in pixel 5 j.
CTraceTimeAxis Axis(bool alongY = false) {
  CTraceTimeAxis axis;
  axis.sampling = 1000.0f;
  axis.hscale = 10.0f;
  axis.dpi = 127;
  axis.alongY = alongY;
  return axis;
}

// Amplitudes are baseline - sample (factor 1).
std::vector<Point> Build(const CTraceTimeAxis& axis, const std::vector<float>& samples, int shading,
                         bool byColumns = true) {
  CTraceCurveBuilder builder;
  const CTraceAmplitude amplitude{100, 1.0f, 0.0f, false, shading, byColumns};
  const int n = static_cast<int>(samples.size());
  std::vector<Point> out(static_cast<std::size_t>(CTraceCurveBuilder::Room(axis, 0, n, amplitude)));
  out.resize(static_cast<std::size_t>(builder.Build(axis, samples.data(), 0, n, amplitude, out.data())));
  return out;
}

// Points of a curve along x: amplitude coordinates (y = -amplitude).
std::vector<Point> AlongX(const std::vector<std::pair<int, int>>& timeAmplitude) {
  std::vector<Point> out;
  for (auto [t, a] : timeAmplitude) out.push_back({t, -a});
  return out;
}

// The pixels in which the polyline has a stroke to the baseline (100) and
// straight back.
std::set<int> StrokedColumns(const CTraceTimeAxis& axis, const std::vector<Point>& line) {
  std::set<int> columns;
  for (std::size_t k = 1; k + 1 < line.size(); ++k) {
    const Point& p = line[k];
    const bool onBaseline = axis.alongY ? p.x == 100 : p.y == -100;
    const bool sameTime = axis.alongY ? line[k - 1].y == p.y : line[k - 1].x == p.x;
    if (onBaseline && sameTime && line[k - 1] == line[k + 1]) columns.insert(axis.Pixel(axis.alongY ? -p.y : p.x));
  }
  return columns;
}

std::set<int> Range(int first, int last) {
  std::set<int> s;
  for (int c = first; c <= last; ++c) s.insert(c);
  return s;
}

}  // namespace

TEST(ShadeByColumns, EveryColumnOfALobeGetsAStrokeEvenBetweenSparseSamples) {
  // Amplitudes 100, 60, 60, 140, 100 at times 0 .. 40 (pixels 0 .. 20): the
  // positive side (below the baseline) up to the crossing at 25 (pixel
  // 12.5), the negative side after it.
  const std::vector<float> samples = {0, 40, 40, -40, 0};
  struct Case {
    int shading;
    bool alongY;
    std::set<int> columns;
  } cases[] = {
      {1, false, Range(1, 12)},
      {-1, false, Range(13, 19)},
      {1, true, Range(1, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shading * 10 + c.alongY);
    const CTraceTimeAxis axis = Axis(c.alongY);
    const std::vector<Point> line = Build(axis, samples, c.shading);
    EXPECT_EQ(StrokedColumns(axis, line), c.columns);
    // The samples are all there, in order.
    const std::vector<Point> plain = Build(axis, samples, 0);
    std::size_t next = 0;
    for (const Point& p : line)
      if (next < plain.size() && p == plain[next]) ++next;
    EXPECT_EQ(next, plain.size());
  }
}

TEST(ShadeByColumns, SamplesDenserThanPixelsGetOneStrokeAtTheFurthestPoint) {
  CTraceTimeAxis axis = Axis();
  axis.hscale = 1.0f;  // times 0, 1, 2, 3: one pixel at 25 dpi
  axis.dpi = 25;
  EXPECT_EQ(Build(axis, {10, 30, 5, 20}, 1), AlongX({{0, 90}, {1, 70}, {1, 100}, {1, 70}, {2, 95}, {3, 80}}));
  // Past four points the run keeps its first, extremes and last.
  EXPECT_EQ(Build(axis, {10, 30, 5, 40, 20}, 1),
            AlongX({{0, 90}, {3, 60}, {3, 100}, {3, 60}, {2, 95}, {4, 80}}));
  // Without columns: the strokes at the samples as before.
  EXPECT_EQ(Build(axis, {10, -5}, 1, false), AlongX({{0, 90}, {0, 100}, {0, 90}, {1, 105}}));
}

class ShadedPlotTest : public DisplayTest {};

TEST_F(ShadedPlotTest, ScreensGetColumnStrokesPrintersAndEveryPointCanvasesSampleStrokes) {
  // Two traces of a slow sine at 1 ms, 10 units (about 3.8 pixels) per ms.
  LoadRecord(2, 64, 1000, 1000.0f, [](int, int j) { return std::sin(j * 0.4f); }, 10.0f, 20.0f, 0.05f, 1);
  platform::RecordingCanvas screen(platform::Rect{-10000, 10000, 100000, -100000});
  screen.SetEveryPoint(false);
  view->OnDraw(screen);
  platform::RecordingCanvas printer(platform::Rect{-10000, 10000, 100000, -100000});
  printer.SetEveryPoint(false);
  printer.SetPrinting(true);
  view->OnDraw(printer);
  const platform::RecordingCanvas every = Paint(true);
  auto points = [](const platform::RecordingCanvas& dc) {
    std::size_t n = 0;
    for (const CanvasCall& c : dc.CallsOf(CanvasCall::Polyline))
      if (c.pen.color == platform::Rgb(0, 0, 0) && c.pen.width == 1) n += c.points.size();
    return n;
  };
  // With under one sample per pixel the screen gets more strokes (one per
  // column) than there are shaded samples.
  EXPECT_GT(points(screen), points(every));
  EXPECT_EQ(points(printer), points(every));
}
