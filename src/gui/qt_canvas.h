#pragma once
// The drawing surface of the program over a QPainter: logical units of
// 0.1 mm with y growing upwards are mapped to device pixels here, point by
// point (a flipped painter transform would mirror the text):
//   device x = (x - windowOrg.x) * dpiX / kLogicalUnitsPerInch
//   device y = -(y - windowOrg.y) * dpiY / kLogicalUnitsPerInch
// Pens, brushes, fonts, text alignment and background follow the rules of
// the device context the drawing code was written for. Exclusive-or
// drawing works when the device is a QImage.
// Plain lines on a 32-bit image (solid pen one pixel wide, copied, no
// clipping or transform on the painter) are written straight into the
// image, pixel for pixel as the painter would draw them (ImageLines).
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <memory>
#include <vector>

#include "gui/qt_canvas_raster.h"
#include "platform/drawing/canvas.h"

class QPaintDevice;

namespace gui {

class QtCanvas : public platform::Canvas {
 public:
  // Plain lines on an image go straight into its pixels (kDirect, the
  // program's way) or, as everything else, through the painter (tests and
  // benchmarks compare the two).
  enum class Lines { kDirect, kThroughPainter };
  // Draws on an image; dpi 0 takes the image's own resolution (96 when unset).
  explicit QtCanvas(QImage& image, int dpiX = 0, int dpiY = 0, Lines lines = Lines::kDirect);
  // Draws on any paint device (printer, SVG generator, widget in its paint
  // event); dpi 0 takes the device's logical resolution.
  explicit QtCanvas(QPaintDevice* device, int dpiX = 0, int dpiY = 0);
  // Draws through a painter that the caller keeps active; `deviceSize` is
  // the drawable area in device pixels.
  QtCanvas(QPainter& painter, QSize deviceSize, int dpiX, int dpiY, bool rasterOps, Lines lines = Lines::kDirect);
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

  // The count of polylines and lines drawn straight into the image's pixels
  // (for the tests and benchmarks).
  long long DirectLineCount() const { return m_directLineCount; }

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
  // True when the current lines can go straight into the image.
  bool DirectLines();
  void ApplyRop(bool forFill);
  QPen MakePen() const;
  QBrush MakeBrush() const;
  const QFont& CurrentFont();
  // Device points, with runs of more than four in the same pixel column
  // collapsed to their first, lowest, highest and last points (the same
  // column covered with fewer segments).
  void ToDevicePoints(const platform::Point* points, int count, bool collapse, std::vector<QPoint>& out) const;
  void DrawDevicePolyline(const QPoint* points, int count);
  // The logical to device mapping as a function object for point loops.
  auto DeviceMap() const {
    return [orgX = static_cast<long long>(m_windowOrg.x), orgY = static_cast<long long>(m_windowOrg.y),
            dpiX = static_cast<long long>(m_dpiX), dpiY = static_cast<long long>(m_dpiY)](platform::Point p) {
      return QPoint(MapRound((p.x - orgX) * dpiX), MapRound((orgY - p.y) * dpiY));
    };
  }
  // Rounds v / kLogicalUnitsPerInch to the nearest integer, halves away
  // from zero, clamped to +-0x3FFFFFFF: the mapping without branches, the
  // constant divisor turned into a multiplication by the compiler.
  static int MapRound(long long v) {
    constexpr long long kUnits = platform::kLogicalUnitsPerInch, kHalf = kUnits / 2;
    constexpr long long kLimit = 0x3FFFFFFFLL * kUnits;
    v = v < -kLimit ? -kLimit : v > kLimit ? kLimit : v;
    // floor((v + kHalf - (v < 0)) / kUnits) on a value made positive.
    constexpr long long kBias = 1LL << 40;
    const auto w = static_cast<unsigned long long>(v + kHalf - (v < 0 ? 1 : 0) + kBias * kUnits);
    return static_cast<int>(static_cast<long long>(w / kUnits) - kBias);
  }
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
  // The image under the painter, when it is one, and its direct lines.
  QImage* m_image = nullptr;
  bool m_imageLinesOk = false;  // format, size and painter allow them
  bool m_penDirect = false;     // the current pen and raster operation do
  bool m_directLinesWanted = true;
  // The logical points that map within the image's rough clip bounds:
  // x - xLow <= xSpan and y - yLow <= ySpan (unsigned), for this origin
  // and resolution.
  int m_insideXLow = 0, m_insideYLow = 0;
  unsigned m_insideXSpan = 0, m_insideYSpan = 0;
  bool m_insideValid = false;
  void UpdateInsideBounds();
  long long m_directLineCount = 0;
  ImageLines m_lines;
  std::vector<QPoint> m_devicePoints;
  platform::Font m_cachedFontKey;
  QFont m_cachedFont;
  bool m_fontValid = false;
};

}  // namespace gui
