#pragma once
// A canvas that only counts what it is given, of a picture of a given size
// in pixels at 96 dpi: for the paint benchmarks and the fuzz targets that
// paint what they read.
#include <string>

#include "platform/drawing/canvas.h"

class NullCanvas : public platform::Canvas {
 public:
  NullCanvas(int width, int height) : m_width(width), m_height(height) {}
  void LineTo(int x, int y) override {
    m_pos = {x, y};
    ++calls;
  }
  void Polyline(const platform::Point*, int n) override { points += n; }
  void Polygon(const platform::Point*, int n) override { points += n; }
  void Rectangle(int, int, int, int) override { ++calls; }
  void Ellipse(int, int, int, int) override { ++calls; }
  void FillSolidRect(const platform::Rect&, platform::Color) override { ++calls; }
  void SetPixel(int, int, platform::Color) override { ++calls; }
  void TextOut(int, int, const std::string&) override { ++calls; }
  platform::Size GetTextExtent(const std::string& t) override { return {static_cast<int>(t.size()) * 20, 40}; }
  void StretchImage(const platform::Image& image, int, int, int, int) override {
    ++calls;
    pixels += static_cast<long long>(image.pixels.size());
  }
  platform::Rect ClipBox() const override {
    return {0, 0, platform::DeviceToLogical(m_width, 96), -platform::DeviceToLogical(m_height, 96)};
  }
  long long points = 0;
  long long calls = 0;
  long long pixels = 0;

 private:
  int m_width, m_height;
};
