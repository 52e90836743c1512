// Pictures and image files made by the Qt adapter: sizes of the PNG, JPEG
// and BMP images, the true size of the SVG, the white background and the
// image formats Qt can write here.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>

#include "gui/print_export.h"
#include "gui/qt_ui.h"
#include "platform/drawing/canvas.h"

namespace {

// A black square of 1000 x 1000 logical units (100 mm) at (500, -500).
void DrawSquare(platform::Canvas& dc) {
  dc.FillSolidRect(platform::Rect{500, -500, 1500, -1500}, platform::Rgb(0, 0, 0));
}

const platform::RenderRequest kRequest{2250, 1800, 633, 507};

}  // namespace

TEST(ExportQt, ImagesOfEachFormatHaveTheExportSize) {
  gui::QtUi ui;
  for (const char* format : {"png", "jpg", "bmp"}) {
    ASSERT_TRUE(ui.CanWriteImageFormat(format)) << format;
    std::string bytes, error;
    ASSERT_TRUE(ui.RenderImage(kRequest, format, DrawSquare, &bytes, &error)) << error;
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))) << format;
    EXPECT_EQ(image.width(), 633) << format;
    EXPECT_EQ(image.height(), 507) << format;
    // 0.1 mm per logical unit, 3.55 units per pixel: the square spans pixels 141 .. 422.
    EXPECT_EQ(qGray(image.pixel(10, 10)), 255) << format;
    EXPECT_LT(qGray(image.pixel(280, 280)), 30) << format;
    EXPECT_EQ(qGray(image.pixel(145, 145)) < 128, true) << format;
    EXPECT_EQ(qGray(image.pixel(430, 430)) > 200, true) << format;
  }
}

// GIF, which the save dialog offers, is written: the image of the export
// size with the drawing's colours.
TEST(ExportQt, GifIsWrittenWithTheDrawingsColours) {
  gui::QtUi ui;
  ASSERT_TRUE(ui.CanWriteImageFormat("gif"));
  std::string bytes, error;
  const auto draw = [](platform::Canvas& dc) {
    DrawSquare(dc);
    dc.FillSolidRect(platform::Rect{1600, -200, 2000, -600}, platform::Rgb(255, 0, 255));
  };
  ASSERT_TRUE(ui.RenderImage(kRequest, "gif", draw, &bytes, &error)) << error;
  ASSERT_EQ(bytes.rfind("GIF8", 0), 0u);
  QImage image;
  ASSERT_TRUE(image.loadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "GIF"));
  EXPECT_EQ(image.size(), QSize(633, 507));
  EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(280, 280) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(image.pixel(510, 110) & 0xFFFFFF, 0xFF00FFu);
}

TEST(ExportQt, ClipboardPictureIsAnSvgAtTrueSizeWithAPngBeside) {
  gui::QtUi ui;
  std::string svg, png;
  ASSERT_TRUE(ui.RenderPicture(kRequest, DrawSquare, &svg, &png));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"225mm\""), std::string::npos) << svg.substr(0, 400);
  EXPECT_NE(svg.find("height=\"180mm\""), std::string::npos);
  QImage image;
  ASSERT_TRUE(image.loadFromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG"));
  EXPECT_EQ(image.size(), QSize(633, 507));
  EXPECT_TRUE(ui.SetClipboardPicture(svg, png));
}
