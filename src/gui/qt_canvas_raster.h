#pragma once
// Lines one device pixel wide written straight into the scanlines of a
// 32-bit image, pixel for pixel as the raster paint engine draws them with
// an aliased cosmetic pen (width 0, flat caps, solid, opaque, copied): the
// same stepping in 26.6 / 16.16 fixed point, the same joins (a pixel added
// where a polyline turns back, none drawn twice), the same clipping. The
// canvas uses it for the long traces, where the painter's general path costs
// several times the drawing itself.
#include <QImage>
#include <QPoint>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace gui {

class ImageLines {
 public:
  // The largest image side drawn here; the fixed-point stepping of larger
  // pictures would overflow, and they go through the painter.
  static constexpr int kMaxSide = 16383;

  // True when lines on this image can be drawn here (32-bit RGB formats of
  // a size within kMaxSide).
  static bool Supports(const QImage& image);

  // The bounds within which whole-pixel ends need no clipping.
  static QRect RoughBounds(QSize size) { return QRect(-1, -1, size.width() + 3, size.height() + 3); }

  // Draws into `image` (which must stay alive and unshared while drawing)
  // in the opaque colour `rgb`, clipped to the image.
  void Begin(QImage& image, QRgb rgb);
  void SetColor(QRgb rgb) {
    Finish();
    m_pixel = 0xFF000000u | rgb;
  }

  // As QPainter::drawPolyline with these integer points.
  void Polyline(const QPoint* points, int count);
  // The same point by point: MoveTo starts a polyline (which must not end
  // where it starts: closed figures go through Polyline), LineTo adds a
  // segment, Finish writes what is still held back (before the painter
  // draws anything else on the image).
  void MoveTo(QPoint p);
  void Finish();
  // LineTo for a polyline whose points all lie within RoughBounds.
  void LineToInside(QPoint p) {
    // The runs down a pixel column of a dense trace and the level steps
    // between columns are the most common segments of all.
    if (p.x() == m_at.x()) {
      if (p.y() != m_at.y()) Plumb(p.x(), m_at.y(), p.y());
    } else if (p.y() == m_at.y()) {
      Level(p.y(), m_at.x(), p.x());
    } else {
      Stroke(m_at.x() * 64, m_at.y() * 64, p.x() * 64, p.y() * 64, 0);
    }
    m_at = p;
    m_atInside = true;
  }
  void LineTo(QPoint p) {
    // Whole-pixel ends within the rough clip bounds need no clipping and
    // no floating point.
    if (m_atInside && Inside(p)) {
      LineToInside(p);
      return;
    }
    Segment(m_at.x(), m_at.y(), p.x(), p.y(), 0);
    m_at = p;
    m_atInside = Inside(p);
  }

 private:
  enum Direction : int { kNone = 0, kTopToBottom = 1, kBottomToTop = 2, kLeftToRight = 4, kRightToLeft = 8 };
  enum Caps : int { kCapBegin = 1, kCapEnd = 2 };
  bool ClipLine(double& x1, double& y1, double& x2, double& y2);
  void LastPointOf(double rx1, double ry1, double rx2, double ry2);
  bool Inside(QPoint p) const {
    return static_cast<unsigned>(p.x() - m_boundLeft) <= static_cast<unsigned>(m_boundWidth) &&
           static_cast<unsigned>(p.y() - m_boundTop) <= static_cast<unsigned>(m_boundHeight);
  }
  void Segment(double rx1, double ry1, double rx2, double ry2, int caps);
  // A segment with ends in 26.6 fixed point, within the clip bounds.
  void Stroke(int x1, int y1, int x2, int y2, int caps);
  template <bool kPlumb>
  void Steep(int x1, int y1, int x2, int y2, int caps);
  template <bool kLevel>
  void Flat(int x1, int y1, int x2, int y2, int caps);
  // A vertical segment between whole pixels, from row y1 to row y2, and a
  // horizontal one from column x1 to column x2.
  void Plumb(int x, int y1, int y2);
  void Level(int y, int x1, int x2);
  void AddToColumn(int x, int y, int ys);
  void ColumnRun(int y, int ys, int px);
  void RowRun(int x, int xs, int py);
  void VerticalRun(int y, int ys, int x, int xinc);
  void HorizontalRun(int x, int xs, int y, int yinc);

  std::uint8_t* m_bits = nullptr;
  qsizetype m_stride = 0;  // in pixels
  int m_clipLeft = 0, m_clipTop = 0, m_clipRight = -1, m_clipBottom = -1;  // inclusive
  double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;
  // The same bounds in whole pixels: left, top and the spans.
  int m_boundLeft = 0, m_boundTop = 0, m_boundWidth = -1, m_boundHeight = -1;
  QPoint m_at;
  bool m_atInside = false;
  // Rows [m_spanBegin, m_spanEnd) of column m_spanX, still to be written.
  bool m_spanOpen = false;
  int m_spanX = 0, m_spanBegin = 0, m_spanEnd = 0;
  std::uint32_t m_pixel = 0xFF000000u;
  int m_lastX = INT_MIN, m_lastY = INT_MIN;
  int m_lastDir = kNone;
  bool m_lastAxisAligned = false;
};

// The runs down one column of a dense trace overlap: they are gathered and
// written once (the order of the writes does not matter, all in one colour).
inline void ImageLines::AddToColumn(int x, int y, int ys) {
  if (m_spanOpen && x == m_spanX && y <= m_spanEnd && ys >= m_spanBegin) {
    m_spanBegin = std::min(m_spanBegin, y);
    m_spanEnd = std::max(m_spanEnd, ys);
    return;
  }
  if (m_spanOpen) ColumnRun(m_spanBegin, m_spanEnd, m_spanX);
  m_spanOpen = true;
  m_spanX = x;
  m_spanBegin = y;
  m_spanEnd = ys;
}

// Steep<true> for whole pixels: the same steps with the fixed point
// worked out (no step across, the begin cap changes nothing).
inline void ImageLines::Plumb(int x, int y1, int y2) {
  const bool swapped = y1 > y2;
  const int dir = swapped ? kBottomToTop : kTopToBottom;
  int y = swapped ? y2 : y1;
  int ys = swapped ? y1 : y2;
  if (swapped && (m_lastDir ^ (kTopToBottom | kBottomToTop)) == dir) ++ys;  // end cap
  const int firstY = swapped ? ys - 1 : y, lastY = swapped ? y : ys - 1;
  if (m_lastX > INT_MIN) {
    if (x == m_lastX && firstY == m_lastY) {
      if (swapped) --ys;
      else ++y;
    } else if (m_lastDir != dir && ((m_lastAxisAligned && m_lastX != x && m_lastY != firstY) ||
                                    std::abs(m_lastX - x) > 1 || std::abs(m_lastY - firstY) > 1)) {
      if (swapped) ++ys;
      else --y;
    }
  }
  m_lastDir = dir;
  m_lastAxisAligned = true;
  AddToColumn(x, y, std::max(ys, y + 1));
  m_lastX = x;
  m_lastY = lastY;
}

// Flat<true> for whole pixels, the mirror of Plumb.
inline void ImageLines::Level(int y, int x1, int x2) {
  const bool swapped = x1 > x2;
  const int dir = swapped ? kRightToLeft : kLeftToRight;
  int x = swapped ? x2 : x1;
  int xs = swapped ? x1 : x2;
  if (swapped && (m_lastDir ^ (kLeftToRight | kRightToLeft)) == dir) ++xs;  // end cap
  const int firstX = swapped ? xs - 1 : x, lastX = swapped ? x : xs - 1;
  if (m_lastX > INT_MIN) {
    if (firstX == m_lastX && y == m_lastY) {
      if (swapped) --xs;
      else ++x;
    } else if (m_lastDir != dir && ((m_lastAxisAligned && m_lastX != firstX && m_lastY != y) ||
                                    std::abs(m_lastX - firstX) > 1 || std::abs(m_lastY - y) > 1)) {
      if (swapped) ++xs;
      else --x;
    }
  }
  m_lastDir = dir;
  m_lastAxisAligned = true;
  RowRun(x, std::max(xs, x + 1), y);
  m_lastX = lastX;
  m_lastY = y;
}

}  // namespace gui
