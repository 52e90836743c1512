// Printing through QPrinter into a PDF file: the file is written, the page
// is drawn at true scale (0.1 mm per logical unit) and reports printing.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "gui/print_export.h"
#include "gui/qt_ui.h"
#include "platform/drawing/canvas.h"

// Drawings are printed into PDF files in a temporary folder, and both the file and the canvas
// handed to the drawing callback are checked. PrintDrawing runs the callback, which copies the
// canvas's clip box and resolution into locals, and those are compared afterwards. A result of 1
// means printed and -1 failed, with the reason in the error string. The shared printer keeps its
// page orientation from one call to the next, so tests that may turn the page set it back to
// portrait at the end.
TEST(PrintQt, DrawingIsPrintedIntoAPdfAtTrueScale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = (dir.path() + "/page.pdf").toStdString();
  gui::QtUi ui;
  platform::PrintRequest request;
  request.documentName = "shot01";
  request.pdfPath = path;
  bool printing = false;
  int dpi = 0;
  platform::Rect clip;
  std::string error;
  const int result = ui.PrintDrawing(
      request,
      [&](platform::Canvas& dc) {
        printing = dc.IsPrinting();
        dpi = dc.LogPixelsX();
        clip = dc.ClipBox();
        dc.SelectPen(platform::Pen{platform::PS_SOLID, 5, 0});
        dc.MoveTo(100, -100);
        dc.LineTo(1100, -100);  // 100 mm
        dc.TextOut(100, -200, "Marlock");
      },
      &error);
  ASSERT_EQ(result, 1) << error;
  EXPECT_TRUE(printing);
  // One logical unit is 0.1 mm on paper: dpi / 254 device pixels.
  EXPECT_EQ(dpi, gui::SharedPrinter().resolution());
  const double pageWidthMm = gui::SharedPrinter().pageLayout().paintRect(QPageLayout::Millimeter).width();
  // The clip box is in logical units, ten to the millimetre, so a printable width of 190 mm should
  // read about 1900. The tolerance of 5 units is half a millimetre.
  EXPECT_NEAR(clip.right - clip.left, pageWidthMm * 10.0, 5.0);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  EXPECT_GT(file.size(), 500);
}

// A picture larger than the page (a record zoomed in) is printed whole, at
// one smaller scale for both directions: the page holds it with its frame.
TEST(PrintQt, APictureLargerThanThePageIsPrintedWholeOnIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  gui::QtUi ui;
  struct Case {
    int width, height;
  } cases[] = {{9000, 2500}, {2500, 9000}, {1500, 1000}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    platform::PrintRequest request;
    request.pdfPath = (dir.path() + QString("/zoomed%1.pdf").arg(k++)).toStdString();
    request.pictureWidth = c.width;
    request.pictureHeight = c.height;
    platform::Rect clip;
    int dpiX = 0, dpiY = 0;
    std::string error;
    ASSERT_EQ(ui.PrintDrawing(
                  request,
                  [&](platform::Canvas& dc) {
                    clip = dc.ClipBox();
                    dpiX = dc.LogPixelsX();
                    dpiY = dc.LogPixelsY();
                  },
                  &error),
              1)
        << error;
    // Logical y grows upward from the picture's top at 0, so a picture 2500 high reaches down to
    // -2500 and the clip box's bottom must be there or lower.
    EXPECT_LE(clip.left, 0);
    EXPECT_GE(clip.top, 0);
    EXPECT_GE(clip.right, c.width) << "the right frame is on the page";
    EXPECT_LE(clip.bottom, -c.height) << "the bottom is on the page";
    EXPECT_NEAR(dpiX, dpiY, 1) << "one scale for both directions";
    // Only the 1500 by 1000 case, 150 mm by 100 mm, is under this limit and keeps the printer's
    // own resolution. The larger ones are shrunk by a canvas that reports fewer dots per inch.
    const bool fits = c.width < 2000;
    if (fits) EXPECT_EQ(dpiX, gui::SharedPrinter().resolution()) << "true scale";
    else EXPECT_LT(dpiX, gui::SharedPrinter().resolution());
  }
  gui::SharedPrinter().setPageOrientation(QPageLayout::Portrait);
}

// With a folder that does not exist the file cannot be created. The callback is empty because only
// the result and the error text matter here.
TEST(PrintQt, UnwritablePdfIsReportedAsAFailure) {
  gui::QtUi ui;
  platform::PrintRequest request;
  request.pdfPath = "/nonexistent-folder/for/marlock/page.pdf";
  std::string error;
  EXPECT_EQ(ui.PrintDrawing(request, [](platform::Canvas&) {}, &error), -1);
  EXPECT_FALSE(error.empty());
}

TEST(PrintQt, ThePageTurnsWithThePictureUnlessTheUserChoseAnOrientation) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // In the first two rows the printer starts in the opposite orientation to the expected one, so
  // they pass only if PrintDrawing itself turns the page.
  struct Case {
    int width, height;
    bool userChose;
    QPageLayout::Orientation userOrientation, expected;
  } cases[] = {
      {3000, 1200, false, QPageLayout::Portrait, QPageLayout::Landscape},   // a wide record section
      {1200, 3000, false, QPageLayout::Landscape, QPageLayout::Portrait},   // a tall one
      {3000, 1200, true, QPageLayout::Portrait, QPageLayout::Portrait},     // the user's choice stays
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    gui::SharedPrinter().setPageOrientation(c.userOrientation);
    gui::QtUi ui({.orientationChosenByUser = c.userChose});
    platform::PrintRequest request;
    request.pdfPath = (dir.path() + QString("/page%1.pdf").arg(k++)).toStdString();
    request.pictureWidth = c.width;
    request.pictureHeight = c.height;
    platform::Rect clip;
    std::string error;
    ASSERT_EQ(ui.PrintDrawing(request, [&](platform::Canvas& dc) { clip = dc.ClipBox(); }, &error), 1) << error;
    EXPECT_EQ(gui::SharedPrinter().pageLayout().orientation(), c.expected);
    // The height is top minus bottom because y grows upward.
    const bool landscape = clip.right - clip.left > clip.top - clip.bottom;
    EXPECT_EQ(landscape, c.expected == QPageLayout::Landscape);
  }
  gui::SharedPrinter().setPageOrientation(QPageLayout::Portrait);
}
