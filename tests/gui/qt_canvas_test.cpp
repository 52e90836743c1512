// The Qt canvas on an image: logical 0.1 mm units with y up land on the
// expected pixels; text, fills, exclusive-or and images follow the device
// context rules the drawing code expects.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QSvgGenerator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "gui/qt_canvas.h"

using namespace platform;
using gui::QtCanvas;

namespace {

// At one dot per logical unit a unit is a pixel: device (x, y) = (x, -y).
constexpr int kDpi = platform::kLogicalUnitsPerInch;

// A new QImage holds undefined pixels until it is filled, and the tests tell ink from background
// by comparing with pure white.
QImage WhiteImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

bool IsWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }

// Grows a rectangle pixel by pixel. It starts null, and uniting a null rectangle with another
// gives the other one, so a blank image comes back empty. right() and bottom() of the result are
// the last inked column and row themselves, not one past them.
QRect InkBounds(const QImage& image) {
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!IsWhite(image, x, y)) r = r.united(QRect(x, y, 1, 1));
  return r;
}

}  // namespace

TEST(QtCanvas, LineLandsOnItsPixelsWithYUpAndLastPixelExcluded) {
  QImage image = WhiteImage(100, 100);
  {
    // The inner block ends the canvas, and its painting with it, before the pixels are read below.
    QtCanvas dc(image, kDpi, kDpi);
    dc.MoveTo(10, -20);
    dc.LineTo(50, -20);
  }
  // The 40 columns 10 to 49 are black on row 20. The end point, column 50, stays white, as a
  // device context's LineTo leaves it out; the white rows 19 and 21 show that the line is one
  // pixel thick.
  for (int x = 10; x < 50; ++x) EXPECT_EQ(image.pixel(x, 20), qRgb(0, 0, 0)) << x;
  EXPECT_TRUE(IsWhite(image, 50, 20));
  EXPECT_TRUE(IsWhite(image, 30, 19));
  EXPECT_TRUE(IsWhite(image, 30, 21));
}

TEST(QtCanvas, MappingFollowsResolutionAndWindowOrigin) {
  struct Case {
    int dpi;
    Point org;
    Point logical;
    QPoint device;
  };
  // Device x is (x - org.x) * dpi / 254 and device y is (org.y - y) * dpi / 254. In the second
  // case 127 * 96 / 254 = 48 and 508 * 96 / 254 = 192; in the third 130 - 100 = 30 and -50 + 60 =
  // 10.
  const Case cases[] = {
      {96, {0, 0}, {254, -254}, {96, 96}},
      {96, {0, 0}, {127, -508}, {48, 192}},
      {254, {100, -50}, {130, -60}, {30, 10}},   // scrolled: the origin moves
      {254, {0, 40}, {5, 30}, {5, 10}},          // positive y lies above the origin
  };
  for (const Case& c : cases) {
    QImage image = WhiteImage(300, 300);
    QtCanvas dc(image, c.dpi, c.dpi);
    dc.SetWindowOrg(c.org);
    EXPECT_EQ(dc.ToDevice(c.logical), c.device) << c.dpi << " " << c.logical.x << "," << c.logical.y;
    dc.SetPixel(c.logical.x, c.logical.y, Rgb(255, 0, 0));
    // The canvas lives to the end of the loop body, so its painter is ended by hand before the
    // image is read.
    dc.Painter()->end();
    EXPECT_EQ(image.pixel(c.device), qRgb(255, 0, 0));
  }
}

TEST(QtCanvas, ImageResolutionIsTheDefault) {
  QImage image = WhiteImage(10, 10);
  // With no resolution given the canvas asks the image, and a QImage takes its default from the
  // screen. The expected 96 thus rests on the logicalDpi of the test environment's screen.
  QtCanvas dc(image);
  EXPECT_EQ(dc.LogPixelsX(), 96);
  EXPECT_EQ(dc.LogPixelsY(), 96);
}

TEST(QtCanvas, TextAtTopLeftReferenceLiesBelowAndRight) {
  QImage image = WhiteImage(300, 200);
  {
    QtCanvas dc(image, kDpi, kDpi);
    Font f;
    f.height = -40;
    dc.SelectFont(f);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(100, -80, "Wave");
  }
  const QRect ink = InkBounds(image);
  ASSERT_FALSE(ink.isEmpty());
  // The bounds leave a pixel for glyph edges that reach slightly outside the cell. The height
  // range is wide because the ink depends on the face that is found.
  EXPECT_GE(ink.left(), 99);
  EXPECT_GE(ink.top(), 79);
  EXPECT_LE(ink.top(), 100);   // near the reference line, not far below
  EXPECT_GE(ink.height(), 25); // about the character height
  EXPECT_LE(ink.height(), 45);
}

TEST(QtCanvas, AlignmentPutsTextOnTheOtherSideOfTheReference) {
  QImage image = WhiteImage(300, 200);
  {
    QtCanvas dc(image, kDpi, kDpi);
    Font f;
    f.height = -30;
    dc.SelectFont(f);
    dc.SetBkMode(TRANSPARENT);
    // The reference point becomes the bottom right corner of the text, so the ink must end at
    // about column 150 and row 100 instead of starting there.
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.TextOut(150, -100, "Wave");
  }
  const QRect ink = InkBounds(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(ink.right(), 151);
  EXPECT_LE(ink.bottom(), 101);
}

TEST(QtCanvas, EscapementTurnsTextCounterClockwiseAboutTheReference) {
  QImage image = WhiteImage(200, 300);
  {
    QtCanvas dc(image, kDpi, kDpi);
    Font f;
    f.height = -30;
    // Escapement counts tenths of a degree, so 900 is a quarter turn. Six wide letters make the
    // run much longer than the letters are high, which lets the test tell a turned text from a
    // level one by its bounds.
    f.escapement = 900;
    dc.SelectFont(f);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(60, -250, "WWWWWW");
  }
  const QRect ink = InkBounds(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.height(), 2 * ink.width());  // reads upwards
  EXPECT_LE(ink.bottom(), 251);              // starts at the reference and goes up
  EXPECT_GE(ink.left(), 59);                 // the top of the letters faces left
}

TEST(QtCanvas, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  QImage image = WhiteImage(300, 100);
  {
    QtCanvas dc(image, kDpi, kDpi);
    Font f;
    f.height = -30;
    dc.SelectFont(f);
    // No background mode is set here: the test relies on a new canvas being opaque, since the
    // background colour would not show behind transparent text.
    dc.SetBkColor(Rgb(0, 0, 255));
    dc.TextOut(10, -10, "ii");
    // Measured while the font is still selected. The extent is in logical units, which are pixels
    // at this resolution, so it can be added to pixel positions below.
    const Size ext = dc.GetTextExtent("ii");
    dc.Painter()->end();
    // The cell's corners are in the background colour.
    EXPECT_EQ(image.pixel(11, 11), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(10 + ext.cx - 2, 10 + ext.cy - 2), qRgb(0, 0, 255));
    EXPECT_TRUE(IsWhite(image, 10 + ext.cx + 2, 12));
  }
}

TEST(QtCanvas, FontHeightSignChoosesCharacterOrCellHeight) {
  QImage image = WhiteImage(10, 10);
  QtCanvas dc(image, kDpi, kDpi);
  Font f;
  f.height = 40;  // cell height
  dc.SelectFont(f);
  // A positive height covers the whole cell, including the space above the characters; a negative
  // one leaves that space out. The same 40 therefore gives a taller cell when negative. The
  // tolerance of 2 allows for rounding to a real font size.
  const Size cell = dc.GetTextExtent("Ag");
  EXPECT_NEAR(cell.cy, 40, 2);
  f.height = -40;  // character height: the cell is taller
  dc.SelectFont(f);
  EXPECT_GT(dc.GetTextExtent("Ag").cy, cell.cy);
  // Japanese text has a face to draw with.
  f.face = "ＭＳ ゴシック";
  f.charset = 128;
  dc.SelectFont(f);
  EXPECT_GT(dc.GetTextExtent("地震").cx, 40);
}

TEST(QtCanvas, PolygonFillModes) {
  // A five-pointed star drawn in one stroke: its centre is inside for
  // WINDING and outside for ALTERNATE.
  std::vector<Point> star;
  // Steps of 144 degrees visit every second corner of a pentagon. The first point is (100, -20),
  // the top, and the second is (53, -165), the lower left. The polygon closes itself, so the first
  // point is not repeated.
  for (int i = 0; i < 5; ++i) {
    const double a = M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back({100 + static_cast<int>(std::lround(80 * std::cos(a))), -100 + static_cast<int>(std::lround(80 * std::sin(a)))});
  }
  for (int mode : {ALTERNATE, WINDING}) {
    QImage image = WhiteImage(200, 200);
    {
      QtCanvas dc(image, kDpi, kDpi);
      dc.SelectBrush({BS_SOLID, Rgb(255, 0, 0)});
      // Without an outline the red that is probed can come from the fill alone.
      dc.SelectPen({PS_NULL, 0, 0});
      dc.SetPolyFillMode(mode);
      dc.Polygon(star.data(), static_cast<int>(star.size()));
    }
    // The stroke winds round the centre twice: an even count is outside for ALTERNATE, a non-zero
    // one inside for WINDING. Pixel (100, 35) lies in the top point, which is wound round once and
    // so is filled in both modes.
    EXPECT_EQ(image.pixel(100, 100) == qRgb(255, 0, 0), mode == WINDING) << mode;
    EXPECT_EQ(image.pixel(100, 35), qRgb(255, 0, 0)) << mode;  // inside a point of the star
  }
}

TEST(QtCanvas, RectangleOutlineAndFillExcludeRightAndBottomEdges) {
  QImage image = WhiteImage(100, 100);
  {
    QtCanvas dc(image, kDpi, kDpi);
    dc.SelectBrush({BS_SOLID, Rgb(0, 255, 0)});
    // Covers columns 10 to 29 and rows 10 to 39. No pen is selected, so the outline is the default
    // black one, lying inside these limits.
    dc.Rectangle(10, -10, 30, -40);
  }
  EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(29, 20), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(20, 10), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(20, 39), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(20, 20), qRgb(0, 255, 0));
  EXPECT_TRUE(IsWhite(image, 30, 20));
  EXPECT_TRUE(IsWhite(image, 20, 40));
}

TEST(QtCanvas, ExclusiveOrTwiceRestoresThePicture) {
  QImage image(120, 120, QImage::Format_RGB32);
  // A picture of varying colours, so that a pixel restored to the wrong value shows up; on a plain
  // ground some errors could cancel out.
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) image.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) & 0xFF));
  const QImage before = image.copy();
  const std::vector<Point> band = {{5, -5}, {100, -5}, {100, -100}, {5, -100}, {5, -5}, {60, -70}};
  // Exclusive-or with white inverts a pixel: a red of 40 becomes 215, then 40 again. This holds
  // where the lines cross too, provided both passes touch the same pixels equally often. A new
  // canvas per pass starts from the same state.
  for (int pass = 0; pass < 2; ++pass) {
    QtCanvas dc(image, kDpi, kDpi);
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen({PS_SOLID, 0, Rgb(255, 255, 255)});
    dc.SelectBrush({BS_NULL});
    dc.Polyline(band.data(), static_cast<int>(band.size()));
    dc.MoveTo(0, 0);
    dc.LineTo(110, -90);
    dc.Rectangle(20, -20, 80, -60);
    if (pass == 0) {
      dc.Painter()->end();
      // Guards the last comparison, which a canvas that draws nothing would also pass.
      EXPECT_NE(image, before);
    }
  }
  EXPECT_EQ(image, before);
}

TEST(QtCanvas, SolidFillIgnoresTheRasterOperation) {
  QImage image = WhiteImage(50, 50);
  {
    QtCanvas dc(image, kDpi, kDpi);
    dc.SetROP2(R2_XORPEN);
    // Exclusive-or on white would give (245, 235, 225); the plain colour shows that the fill
    // replaces what is there. Column 20 is the excluded right edge.
    dc.FillSolidRect({10, -10, 20, -20}, Rgb(10, 20, 30));
  }
  EXPECT_EQ(image.pixel(15, 15), qRgb(10, 20, 30));
  EXPECT_TRUE(IsWhite(image, 20, 15));
}

TEST(QtCanvas, DensePolylineDrawsTheSamePictureAsEveryPoint) {
  // Many points per pixel column, as a long trace drawn at a small scale:
  // the canvas keeps a few points per column; the picture is the one that
  // every point gives.
  std::vector<Point> points;
  // 4000 points over 180 columns are about 22 per column, and the sine makes some 15 swings, so
  // the reduction has to keep the extremes of steep strokes.
  for (int i = 0; i < 4000; ++i) {
    const double t = i / 4000.0;
    points.push_back({10 + static_cast<int>(t * 180), -100 + static_cast<int>(std::lround(60 * std::sin(t * 97.0)))});
  }
  QImage fast = WhiteImage(200, 200);
  QImage reference = WhiteImage(200, 200);
  {
    QtCanvas dc(fast, kDpi, kDpi);
    dc.Polyline(points.data(), static_cast<int>(points.size()));
  }
  {
    QPainter p(&reference);
    // The reference skips the canvas: a black pen of width 0, matching the default one, and points
    // mapped by hand with y negated.
    p.setPen(QPen(Qt::black, 0));
    std::vector<QPoint> device;
    for (const Point& pt : points) device.emplace_back(pt.x, -pt.y);
    p.drawPolyline(device.data(), static_cast<int>(device.size()));
  }
  EXPECT_EQ(fast, reference);
  // Two blank images would be equal as well. The swing of 60 either way gives about 121 rows of
  // ink.
  EXPECT_GT(InkBounds(fast).height(), 110);
}

TEST(QtCanvas, StretchedImageUsesNearestNeighbours) {
  Image img;
  img.width = 2;
  img.height = 2;
  // Rows run from the top, left to right: red and green, then blue and yellow. Stretched from 2 to
  // 40, a source pixel covers 20 device pixels, so the colour changes between columns 29 and 30
  // with no blending.
  img.pixels = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 0)};
  QImage image = WhiteImage(60, 60);
  {
    QtCanvas dc(image, kDpi, kDpi);
    dc.StretchImage(img, 10, -10, 40, 40);  // top-left (10,10), 40 wide, 40 down
  }
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(29, 29), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(30, 10), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(10, 30), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(49, 49), qRgb(255, 255, 0));
  EXPECT_TRUE(IsWhite(image, 50, 50));
}

TEST(QtCanvas, ClipBoxIsTheSurfaceInLogicalUnits) {
  QImage image = WhiteImage(96, 48);
  QtCanvas dc(image, 96, 96);
  // 96 pixels are 254 units and 48 are 127. As y points up, the bottom is below zero and less than
  // the top. Moving the origin shifts the box by the same amount: 100 + 254 = 354 and -200 - 127 =
  // -327.
  EXPECT_EQ(dc.ClipBox(), (Rect{0, 0, 254, -127}));
  dc.SetWindowOrg({100, -200});
  EXPECT_EQ(dc.ClipBox(), (Rect{100, -200, 354, -327}));
}

TEST(QtCanvas, WidePensScaleWithResolutionAndStyledPensDash) {
  QImage image = WhiteImage(100, 100);
  {
    QtCanvas dc(image, kDpi, kDpi);
    // Five units are five pixels here, centred on row 50, so rows 48 and 52 are the outermost
    // black ones.
    dc.SelectPen({PS_SOLID, 5, Rgb(0, 0, 0)});
    dc.MoveTo(10, -50);
    dc.LineTo(90, -50);
    dc.SelectPen({PS_DOT, 0, Rgb(0, 0, 0)});
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(10, -80);
    dc.LineTo(90, -80);
  }
  EXPECT_EQ(image.pixel(50, 48), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(50, 52), qRgb(0, 0, 0));
  int ink = 0;
  // Of 80 columns between 21 and 59 must be inked, which rules out a solid or a missing line
  // without fixing the dash lengths.
  for (int x = 10; x < 90; ++x) ink += IsWhite(image, x, 80) ? 0 : 1;
  EXPECT_GT(ink, 20);
  EXPECT_LT(ink, 60);
}

TEST(QtCanvas, DrawsOnSvgAndPrinterDevices) {
  auto draw = [](Canvas& dc) {
    dc.MoveTo(100, -100);
    dc.LineTo(1000, -100);
    dc.TextOut(100, -200, "Trace 12");
  };
  QByteArray svg;
  QBuffer buffer(&svg);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(platform::kLogicalUnitsPerInch);
    generator.setSize(QSize(2000, 1000));
    // Declared after the generator and so destroyed before it: painting ends while the device
    // still exists, and the SVG is complete when the block is left.
    QtCanvas dc(&generator);
    EXPECT_EQ(dc.LogPixelsX(), platform::kLogicalUnitsPerInch);
    EXPECT_FALSE(dc.IsPrinting());
    draw(dc);
  }
  EXPECT_TRUE(svg.contains("<svg"));
  // The label is found as characters, so it was written as text and not as outlines.
  EXPECT_TRUE(svg.contains("Trace 12"));

  QTemporaryDir dir;
  const QString pdf = dir.filePath("page.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QtCanvas dc(&printer);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_GE(dc.LogPixelsX(), 300);
    draw(dc);
  }
  EXPECT_GT(QFileInfo(pdf).size(), 500);
}
