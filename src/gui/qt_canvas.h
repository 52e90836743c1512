#pragma once
// The drawing surface of the program over a QPainter: logical units of
// 0.1 mm with y growing upwards are mapped to device pixels here, point by
// point (a flipped painter transform would mirror the text):
//   device x = (x - windowOrg.x) * dpiX / 254
//   device y = -(y - windowOrg.y) * dpiY / 254
// Pens, brushes, fonts, text alignment and background follow the rules of
// the device context the drawing code was written for. Exclusive-or
// drawing works when the device is a QImage.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <memory>
#include <vector>

#include "platform/canvas.h"

class QPaintDevice;

namespace gui {

class QtCanvas : public platform::Canvas {
 public:
  // Draws on an image; dpi 0 takes the image's own resolution (96 when unset).
  explicit QtCanvas(QImage& image, int dpiX = 0, int dpiY = 0);
  // Draws on any paint device (printer, SVG generator, widget in its paint
  // event); dpi 0 takes the device's logical resolution.
  explicit QtCanvas(QPaintDevice* device, int dpiX = 0, int dpiY = 0);
  // Draws through a painter that the caller keeps active; `deviceSize` is
  // the drawable area in device pixels.
  QtCanvas(QPainter& painter, QSize deviceSize, int dpiX, int dpiY, bool rasterOps);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  using platform::Canvas::LineTo;
  void LineTo(int x, int y) override;
  void Polyline(const platform::Point* points, int count) override;
  void Polygon(const platform::Point* points, int count) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void FillSolidRect(const platform::Rect& r, platform::Color color) override;
  void SetPixel(int x, int y, platform::Color color) override;
  void TextOut(int x, int y, const std::string& text) override;
  platform::Size GetTextExtent(const std::string& text) override;
  void StretchImage(const platform::Image& image, int x, int y, int width, int height) override;

  bool IsPrinting() const override { return m_printing; }
  int LogPixelsX() const override { return m_dpiX; }
  int LogPixelsY() const override { return m_dpiY; }
  platform::Rect ClipBox() const override;

  void SetPrinting(bool printing) { m_printing = printing; }
  bool IsActive() const { return m_painter != nullptr && m_painter->isActive(); }
  QPainter* Painter() { return m_painter; }

  // The mapping, public for the hosts (mouse positions) and the tests.
  int DeviceX(int x) const;
  int DeviceY(int y) const;
  QPoint ToDevice(platform::Point p) const { return QPoint(DeviceX(p.x), DeviceY(p.y)); }
  // Logical length of a device length.
  int LogicalX(int deviceLength) const;
  int LogicalY(int deviceLength) const;

  // The Qt font for a platform font at a vertical resolution (also used by
  // the tests to check the size rules).
  static QFont MakeFont(const platform::Font& font, int dpiY);

 protected:
  void StateChanged() override { m_stateDirty = true; }

 private:
  void Init();
  void ApplyState();
  void ApplyRop(bool forFill);
  QPen MakePen() const;
  QBrush MakeBrush() const;
  const QFont& CurrentFont();
  // Device points, with runs in the same pixel column collapsed to their
  // first, lowest, highest and last points (same picture, fewer segments).
  void ToDevicePoints(const platform::Point* points, int count, bool collapse, std::vector<QPoint>& out) const;
  QRect DeviceRect(int left, int top, int right, int bottom) const;

  std::unique_ptr<QPainter> m_ownedPainter;
  QPainter* m_painter = nullptr;
  QSize m_deviceSize;
  int m_dpiX = 96;
  int m_dpiY = 96;
  bool m_rasterOps = false;
  bool m_printing = false;
  bool m_stateDirty = true;
  QPen m_qpen;
  QBrush m_qbrush;
  platform::Font m_cachedFontKey;
  QFont m_cachedFont;
  bool m_fontValid = false;
};

}  // namespace gui
