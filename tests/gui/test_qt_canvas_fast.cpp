// Lines written straight into an image: the same pixels as the painter's
// one-pixel pen for every kind of polyline (inside, across the edges, far
// outside, dense pixel columns, closed, with repeated points), through the
// canvas as well; exclusive-or, styled, wide, clipped and transformed
// drawing stays with the painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <string>
#include <vector>

#include "gui/qt_canvas.h"
#include "gui/qt_canvas_raster.h"

using namespace platform;
using gui::ImageLines;
using gui::QtCanvas;

namespace {

// The same polylines are drawn by two routes, straight into the image's pixels and through
// QPainter, and the two pictures must be equal. The first tests compare ImageLines with a bare
// painter on random device points. The later ones run one drawing function on two QtCanvas
// objects, one of them forced through the painter, and use DirectLineCount to tell which route was
// taken. Random input comes from generators with fixed seeds, so a failing case comes back on the
// next run.
constexpr int kWidth = 61;
constexpr int kHeight = 47;

// Both routes must start from the same white ground, since whole images are compared.
QImage Blank(QImage::Format format = QImage::Format_RGB32) {
  QImage image(kWidth, kHeight, format);
  image.fill(Qt::white);
  return image;
}

// What the painter draws for these device points with the canvas's pen.
QImage PainterPolyline(const std::vector<QPoint>& points, QRgb color, QImage::Format format = QImage::Format_RGB32) {
  QImage image = Blank(format);
  QPainter p(&image);
  QPen pen{QColor(color)};
  // Width 0 is Qt's cosmetic pen: one pixel wide under any transformation.
  pen.setWidth(0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.drawPolyline(points.data(), static_cast<int>(points.size()));
  return image;
}

QImage DirectPolyline(const std::vector<QPoint>& points, QRgb color, QImage::Format format = QImage::Format_RGB32) {
  QImage image = Blank(format);
  ImageLines lines;
  // Begin sets the image and colour that the following Polyline writes with, so it has to come
  // first.
  lines.Begin(image, color);
  lines.Polyline(points.data(), static_cast<int>(points.size()));
  return image;
}

std::string Describe(const std::vector<QPoint>& points) {
  std::string s;
  for (const QPoint& p : points) s += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ") ";
  return s;
}

// One family of random polylines. Both ends of the coordinate range are included, and a closed
// figure gets one point more than the count given here.
struct Scenario {
  const char* name;
  int points;
  int low, high;        // coordinate range (x; y scaled to the height)
  int plumbPercent;     // chance that a point stays in the column of the one before
  int repeatPercent;    // chance that a point repeats the one before
  bool closed;
};

std::vector<QPoint> RandomPolyline(const Scenario& s, std::mt19937& rng) {
  std::uniform_int_distribution<int> coord(s.low, s.high);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<QPoint> points;
  while (static_cast<int>(points.size()) < s.points) {
    // Scaling by 47/61 fits y to the image's height: the highest x inside, 60, gives 60 * 47 / 61
    // = 46, the last row.
    QPoint p(coord(rng), coord(rng) * kHeight / kWidth);
    if (!points.empty()) {
      if (percent(rng) < s.plumbPercent) p.setX(points.back().x());
      // This comes after the column step, so a repeat replaces the whole point, whatever that step
      // did.
      if (percent(rng) < s.repeatPercent) p = points.back();
    }
    points.push_back(p);
  }
  if (s.closed) points.push_back(points.front());
  return points;
}

}  // namespace

TEST(ImageLines, DrawTheSamePixelsAsThePainter) {
  const Scenario scenarios[] = {
      {"single segments", 2, 0, kWidth - 1, 0, 0, false},
      {"short polylines inside", 4, 0, kWidth - 1, 0, 0, false},
      {"long polylines inside", 40, 0, kWidth - 1, 0, 0, false},
      {"dense pixel columns", 60, 0, kWidth - 1, 75, 0, false},
      {"repeated points", 12, 0, kWidth - 1, 30, 25, false},
      {"just over the edges", 12, -3, kWidth + 2, 30, 0, false},
      {"across the edges", 12, -40, kWidth + 40, 0, 0, false},
      {"far outside", 12, -100000, 100000, 20, 0, false},
      {"closed figures", 6, -5, kWidth + 5, 20, 0, true},
  };
  // One generator runs through all the scenarios, so a change to one of them, or its early stop,
  // changes the polylines of those after it.
  std::mt19937 rng(20240611);
  for (const Scenario& s : scenarios) {
    int mismatches = 0;
    // A scenario stops at its third mismatch, which keeps a broken build from flooding the log.
    for (int trial = 0; trial < 400 && mismatches < 3; ++trial) {
      const std::vector<QPoint> points = RandomPolyline(s, rng);
      // Green is 0 and red stays below 200, so no line can vanish against the white ground.
      const QRgb color = qRgb(static_cast<int>(rng() % 200), 0, static_cast<int>(rng() % 256));
      if (DirectPolyline(points, color) != PainterPolyline(points, color)) {
        ++mismatches;
        ADD_FAILURE() << s.name << ": " << Describe(points);
      }
    }
  }
}

TEST(ImageLines, AllThirtyTwoBitFormatsTakeTheSamePixels) {
  std::mt19937 rng(7);
  const Scenario s{"", 30, -5, kWidth + 5, 40, 0, false};
  for (QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (int trial = 0; trial < 50; ++trial) {
      const std::vector<QPoint> points = RandomPolyline(s, rng);
      // The colour is opaque, so plain and premultiplied alpha store the same pixel value.
      EXPECT_EQ(DirectPolyline(points, qRgb(0, 128, 255), format), PainterPolyline(points, qRgb(0, 128, 255), format))
          << format << " " << Describe(points);
    }
  }
  EXPECT_FALSE(ImageLines::Supports(QImage(10, 10, QImage::Format_RGB888)));
  // One pixel over the limit in width alone is enough to be refused.
  EXPECT_FALSE(ImageLines::Supports(QImage(ImageLines::kMaxSide + 1, 4, QImage::Format_RGB32)));
  EXPECT_TRUE(ImageLines::Supports(QImage(10, 10, QImage::Format_ARGB32_Premultiplied)));
}

namespace {

// A trace-like polyline in logical units (y up), many samples a pixel.
std::vector<Point> LogicalTrace(std::mt19937& rng, int samples, int x0, int width, int base, int swing) {
  std::uniform_int_distribution<int> noise(-swing, swing);
  std::vector<Point> points;
  for (int i = 0; i < samples; ++i) {
    // The product is formed in 64 bits before dividing. With 3000 samples over 200 units, 15
    // samples share each x, about 40 to a pixel at 96 dpi.
    const int x = x0 + static_cast<int>(static_cast<long long>(i) * width / samples);
    int y = base + noise(rng);
    // Shaded lobes: down to the base line and back.
    if (y > base && i % 3 == 0) {
      // For a base of -60 and y = -40 the points run -40, -60, -40 at one x, a stroke that goes
      // back over itself within a single pixel column.
      points.push_back({x, y});
      points.push_back({x, base});
    }
    points.push_back({x, y});
  }
  return points;
}

// Draws with the canvas twice, straight into the image and through the
// painter, and returns both pictures and the count of direct lines.
struct Pair {
  QImage direct, painter;
  long long directLines = 0;
};

// The drawing function runs twice and must make identical calls each time, so any random numbers
// in it have to be drawn beforehand or from a generator seeded inside it. Each canvas lives in its
// own block and is gone before the images are returned.
template <typename Draw>
Pair DrawBothWays(Draw draw, QImage::Format format = QImage::Format_RGB32, int dpi = 96) {
  Pair result;
  result.direct = Blank(format);
  result.painter = Blank(format);
  {
    QtCanvas dc(result.direct, dpi, dpi);
    draw(dc);
    result.directLines = dc.DirectLineCount();
  }
  {
    QtCanvas dc(result.painter, dpi, dpi, QtCanvas::Lines::kThroughPainter);
    draw(dc);
    EXPECT_EQ(dc.DirectLineCount(), 0);
  }
  return result;
}

}  // namespace

TEST(QtCanvasDirectLines, TracesLinesAndScrollingMatchThePainter) {
  // At 254 dpi a logical unit is exactly one pixel; at 96 and 120 it is a fraction of one, so
  // rounding comes into play.
  for (int dpi : {96, 254, 120}) {
    for (const Point org : {Point{0, 0}, Point{-37, 25}, Point{300, -90}}) {
      const auto draw = [&](Canvas& dc) {
        // Seeded inside the function, so that both runs get the same traces.
        std::mt19937 local(static_cast<unsigned>(dpi * 1000 + org.x));
        dc.SetWindowOrg(org);
        dc.SelectPen({PS_SOLID, 0, Rgb(0, 0, 0)});
        const std::vector<Point> trace = LogicalTrace(local, 3000, -20, 200, -60, 40);
        dc.Polyline(trace.data(), static_cast<int>(trace.size()));
        dc.SelectPen({PS_SOLID, 1, Rgb(200, 0, 0)});  // one logical unit: still one pixel
        const std::vector<Point> other = LogicalTrace(local, 500, 10, 120, -100, 90);
        dc.Polyline(other.data(), static_cast<int>(other.size()));
        dc.SetROP2(R2_BLACK);
        dc.MoveTo(-5, 5);
        dc.LineTo(150, -170);
        dc.SetROP2(R2_COPYPEN);
        const Point closed[] = {{20, -20}, {80, -30}, {50, -90}, {20, -20}};
        dc.Polyline(closed, 4);
        // Two equal points make a line without length, which both routes must treat alike.
        const Point two[] = {{30, -40}, {30, -40}};
        dc.Polyline(two, 2);
      };
      const Pair pair = DrawBothWays(draw, QImage::Format_RGB32, dpi);
      EXPECT_EQ(pair.direct, pair.painter) << dpi << " " << org.x << "," << org.y;
      // Five line calls are made above. Requiring at least four direct ones shows that the equal
      // pictures are not just two painter runs.
      EXPECT_GE(pair.directLines, 4);
    }
  }
}

TEST(QtCanvasDirectLines, OtherDrawingStaysWithThePainter) {
  std::mt19937 rng(5);
  const std::vector<Point> trace = LogicalTrace(rng, 400, 0, 150, -50, 30);
  struct Case {
    const char* name;
    // The second argument lets a case change the painter behind the canvas's back, so the canvas
    // cannot rely on its own pen and mode alone when it picks the route.
    void (*setup)(Canvas&, QPainter*);
  };
  // The wide pen of 10 units is about 3.8 pixels at the default 96 dpi, too wide for one-pixel
  // lines.
  const Case cases[] = {
      {"exclusive or", [](Canvas& dc, QPainter*) { dc.SetROP2(R2_XORPEN); }},
      {"not exclusive or", [](Canvas& dc, QPainter*) { dc.SetROP2(R2_NOTXORPEN); }},
      {"inverting", [](Canvas& dc, QPainter*) { dc.SetROP2(R2_NOT); }},
      {"dashed", [](Canvas& dc, QPainter*) { dc.SelectPen({PS_DASH, 0, Rgb(0, 0, 255)}); }},
      {"dotted", [](Canvas& dc, QPainter*) { dc.SelectPen({PS_DOT, 0, Rgb(0, 0, 255)}); }},
      {"wide", [](Canvas& dc, QPainter*) { dc.SelectPen({PS_SOLID, 10, Rgb(0, 0, 255)}); }},
      {"clipped", [](Canvas&, QPainter* p) { p->setClipRect(QRect(5, 5, 30, 20)); }},
      {"transformed", [](Canvas&, QPainter* p) { p->translate(3, 2); }},
      {"window mapped", [](Canvas&, QPainter* p) { p->setWindow(0, 0, 30, 20); }},
      {"viewport moved", [](Canvas&, QPainter* p) { p->setViewport(5, 5, kWidth, kHeight); }},
      {"antialiased", [](Canvas&, QPainter* p) { p->setRenderHint(QPainter::Antialiasing, true); }},
      {"half opaque", [](Canvas&, QPainter* p) { p->setOpacity(0.5); }},
  };
  for (const Case& c : cases) {
    const auto draw = [&](QtCanvas& dc) {
      c.setup(dc, dc.Painter());
      dc.Polyline(trace.data(), static_cast<int>(trace.size()));
      dc.MoveTo(0, 0);
      dc.LineTo(140, -120);
    };
    const Pair pair = DrawBothWays(draw);
    // Equal pixels alone would not show which route was used; the count does.
    EXPECT_EQ(pair.directLines, 0) << c.name;
    EXPECT_EQ(pair.direct, pair.painter) << c.name;
  }
  // A format the lines do not handle, and a device that is no image.
  QImage rgb888(kWidth, kHeight, QImage::Format_RGB888);
  rgb888.fill(Qt::white);
  QtCanvas onRgb888(rgb888, 96, 96);
  onRgb888.Polyline(trace.data(), static_cast<int>(trace.size()));
  EXPECT_EQ(onRgb888.DirectLineCount(), 0);
}

TEST(QtCanvasDirectLines, PainterOnAnImageAndPlainPenAfterSpecialOnes) {
  std::mt19937 rng(11);
  const std::vector<Point> trace = LogicalTrace(rng, 800, 0, 150, -60, 50);
  // A canvas over a painter that the host keeps, on an image.
  QImage a = Blank(), b = Blank();
  {
    // The painter is declared before the canvas and so outlives it.
    QPainter painter(&a);
    QtCanvas dc(painter, a.size(), 96, 96, true);
    dc.Polyline(trace.data(), static_cast<int>(trace.size()));
    // The count goes up by one for the whole polyline, not for each of its segments.
    EXPECT_EQ(dc.DirectLineCount(), 1);
  }
  {
    QPainter painter(&b);
    QtCanvas dc(painter, b.size(), 96, 96, true, QtCanvas::Lines::kThroughPainter);
    dc.Polyline(trace.data(), static_cast<int>(trace.size()));
  }
  EXPECT_EQ(a, b);
  // Back to a plain pen after exclusive-or and a dashed pen: direct again,
  // and the exclusive-or lines undo themselves.
  QImage c = Blank();
  {
    QtCanvas dc(c, 96, 96);
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen({PS_SOLID, 0, Rgb(255, 255, 255)});
    dc.Polyline(trace.data(), static_cast<int>(trace.size()));
    // The second pass inverts the same pixels again and brings back the white ground, so only the
    // last polyline remains.
    dc.Polyline(trace.data(), static_cast<int>(trace.size()));
    dc.SetROP2(R2_COPYPEN);
    dc.SelectPen({PS_DASH, 0, Rgb(0, 0, 0)});
    dc.SelectPen({PS_SOLID, 0, Rgb(0, 0, 0)});
    dc.Polyline(trace.data(), static_cast<int>(trace.size()));
    EXPECT_EQ(dc.DirectLineCount(), 1);
  }
  // Picture a was drawn without selecting a pen, so this also requires a new canvas to start with
  // a solid black one-pixel pen.
  EXPECT_EQ(c, a);
}

TEST(QtCanvasDirectLines, PolygonOutlinesMatchThePainter) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<int> coord(-30, 200);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<Point> polygon;
    const int n = 3 + trial % 9;
    // At 96 dpi the range -30 to 200 is about -11 to 76 pixels, so many polygons cross the edges
    // of the 61 by 47 image.
    for (int i = 0; i < n; ++i) polygon.push_back({coord(rng), -coord(rng)});
    if (trial % 5 == 0) polygon.push_back(polygon.front());  // closed by hand
    // Fill rule, brush and closing by hand follow the remainders of the trial by 2, 3 and 5, so 60
    // trials meet each mix of remainders twice.
    const int fill = trial % 2 ? WINDING : ALTERNATE;
    const Brush brush = trial % 3 == 0   ? Brush{BS_NULL}
                        : trial % 3 == 1 ? Brush{BS_SOLID, Rgb(0, 200, 0)}
                                         : Brush{BS_HATCHED, Rgb(0, 0, 200), HS_DIAGCROSS};
    const auto draw = [&](Canvas& dc) {
      dc.SetPolyFillMode(fill);
      dc.SelectBrush(brush);
      dc.SelectPen({PS_SOLID, 0, Rgb(200, 0, 0)});
      dc.Polygon(polygon.data(), static_cast<int>(polygon.size()));
    };
    const Pair pair = DrawBothWays(draw);
    // Only the outline counts as a direct line, with or without a fill under it.
    EXPECT_EQ(pair.directLines, 1);
    EXPECT_EQ(pair.direct, pair.painter) << trial;
  }
}

TEST(QtCanvasDirectLines, LinesAlongTheEdgesOfTheImageMatchThePainter) {
  // Points a few pixels either side of the image's edges, at resolutions
  // where logical units and pixels do not divide evenly.
  std::mt19937 rng(3);
  for (int dpi : {72, 96, 120, 254, 600}) {
    for (int trial = 0; trial < 40; ++trial) {
      const Point org{static_cast<int>(rng() % 41) - 20, static_cast<int>(rng() % 41) - 20};
      // Integer division drops the fraction: at 96 dpi device column 61 becomes 61 * 254 / 96 =
      // 161 units, which is 60.85 pixels, so points fall between pixels.
      auto logicalX = [&](int device) { return org.x + device * platform::kLogicalUnitsPerInch / dpi; };
      auto logicalY = [&](int device) { return org.y - device * platform::kLogicalUnitsPerInch / dpi; };
      // Half the cases stay within a pixel of the edges: all inside the
      // bounds that need no clipping.
      const int reach = trial % 2 ? 1 : 4;
      std::uniform_int_distribution<int> edge(-reach, reach);
      std::vector<Point> points;
      for (int i = 0; i < 12; ++i) {
        // Each coordinate is near the low edge, around 0, or the high one, around 61 or 47, the
        // first column or row outside.
        const int dx = rng() % 2 ? edge(rng) : kWidth + edge(rng);
        const int dy = rng() % 2 ? edge(rng) : kHeight + edge(rng);
        // About one coordinate in three is replaced by a place inside the image, chosen separately
        // for x and y, so lines also run from an edge into the middle.
        points.push_back({logicalX(rng() % 3 ? dx : static_cast<int>(rng() % kWidth)),
                          logicalY(rng() % 3 ? dy : static_cast<int>(rng() % kHeight))});
      }
      const auto draw = [&](Canvas& dc) {
        dc.SetWindowOrg(org);
        dc.Polyline(points.data(), static_cast<int>(points.size()));
      };
      const Pair pair = DrawBothWays(draw, QImage::Format_RGB32, dpi);
      EXPECT_EQ(pair.direct, pair.painter) << dpi << " " << trial;
    }
  }
}
