/*
 * Steps lines one pixel wide over a 32-bit image and stores the pixels directly in its memory.
 * Begin comes first, since it takes the pointer, stride and bounds the rest works from. A segment
 * is clipped in doubles, turned into 26.6, stepped by row or by column, joined to the segment
 * before and written as a run; the inline shortcuts in the header skip the clipping for ends
 * within the rough bounds. Segments share the m_last members, the final pixel and direction of the
 * previous one, so they must come in drawing order. Plumb runs may wait in an open column span
 * until Finish writes it.
 */
#include "gui/qt_canvas_raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace gui {

namespace {

// 26.6 fixed point of a device coordinate (truncated, as the engine does).
inline int ToF26Dot6(double v) { return static_cast<int>(v * 64.0); }

// a / b in 16.16 fixed point.
inline int FixedDiv(int a, int b) {
  if (a == 0) return 0;
  // Up to 0x7fff the product with 65536 still fits an int (2147418112); beyond that it needs 64
  // bits. Callers divide by the longer axis, so b is not zero when a is not. Example: 64 / 128
  // gives 32768, half a pixel a step.
  if (std::abs(a) > 0x7fff) return static_cast<int>(static_cast<long long>(a) * (1 << 16) / b);
  return a * (1 << 16) / b;
}

// Exchanges the begin and end bits when a segment's ends are swapped: 1 becomes 2, 2 becomes 1, 0
// and 3 stay.
inline int SwapCaps(int caps) { return ((caps & 1) << 1) | ((caps & 2) >> 1); }

}  // namespace

bool ImageLines::Supports(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: break;
    default: return false;
  }
  // At the largest side the far clip bound is 16384, which is 2^20 in 26.6 and 2^30 in 16.16,
  // still within an int.
  return !image.isNull() && image.width() <= kMaxSide && image.height() <= kMaxSide;
}

void ImageLines::Begin(QImage& image, QRgb rgb) {
  // The painter on the image writes to the same memory: no detaching here.
  m_bits = const_cast<std::uint8_t*>(image.constBits());
  m_stride = image.bytesPerLine() / 4;
  const QRect device(0, 0, image.width(), image.height());
  m_clipLeft = device.left();
  m_clipTop = device.top();
  m_clipRight = device.right();
  m_clipBottom = device.bottom();
  // The clip range reaches past the inclusive pixel range: for a width of 100 the columns are 0 to
  // 99 and the range is -1 to 101. What lies in the margin is left out later by the runs.
  m_xmin = device.left() - 1;
  m_xmax = device.right() + 2;
  m_ymin = device.top() - 1;
  m_ymax = device.bottom() + 2;
  // Must precede SetColor, whose Finish would otherwise write a span left from the previous image
  // into this one.
  m_spanOpen = false;
  const QRect bounds = RoughBounds(image.size());
  m_boundLeft = bounds.left();
  m_boundTop = bounds.top();
  // One less than the size, for the inclusive test in Inside: a width of 100 gives left -1 and
  // span 102, so -1 to 101 pass.
  m_boundWidth = bounds.width() - 1;
  m_boundHeight = bounds.height() - 1;
  SetColor(rgb);
}

// Returns true when nothing is left to draw. x is cut first, then y on the shortened line. With
// m_xmin at -1, a line from (-5, 0) to (5, 10) starts at (-1, 4) instead. The early exits also
// keep the divisors from being zero.
bool ImageLines::ClipLine(double& x1, double& y1, double& x2, double& y2) {
  if (x1 < m_xmin) {
    if (x2 <= m_xmin) goto clipped;
    y1 += (y2 - y1) / (x2 - x1) * (m_xmin - x1);
    x1 = m_xmin;
  } else if (x1 > m_xmax) {
    if (x2 >= m_xmax) goto clipped;
    y1 += (y2 - y1) / (x2 - x1) * (m_xmax - x1);
    x1 = m_xmax;
  }
  if (x2 < m_xmin) {
    // Cutting the far end forgets the previous pixel, so this segment is drawn without a join to
    // the one before; m_lastDir stays as it was.
    m_lastX = INT_MIN;
    y2 += (y2 - y1) / (x2 - x1) * (m_xmin - x2);
    x2 = m_xmin;
  } else if (x2 > m_xmax) {
    m_lastX = INT_MIN;
    y2 += (y2 - y1) / (x2 - x1) * (m_xmax - x2);
    x2 = m_xmax;
  }
  if (y1 < m_ymin) {
    if (y2 <= m_ymin) goto clipped;
    x1 += (x2 - x1) / (y2 - y1) * (m_ymin - y1);
    y1 = m_ymin;
  } else if (y1 > m_ymax) {
    if (y2 >= m_ymax) goto clipped;
    x1 += (x2 - x1) / (y2 - y1) * (m_ymax - y1);
    y1 = m_ymax;
  }
  if (y2 < m_ymin) {
    m_lastX = INT_MIN;
    x2 += (x2 - x1) / (y2 - y1) * (m_ymin - y2);
    y2 = m_ymin;
  } else if (y2 > m_ymax) {
    m_lastX = INT_MIN;
    x2 += (x2 - x1) / (y2 - y1) * (m_ymax - y2);
    y2 = m_ymax;
  }
  return false;
clipped:
  m_lastX = INT_MIN;
  return true;
}

// The runs keep the pixel value and the stride in locals: a store through a
// 32-bit pointer could change the members, which the compiler would
// otherwise read again for every pixel.
void ImageLines::ColumnRun(int y, int ys, int px) {
  if (px < m_clipLeft || px > m_clipRight) return;
  // ys is exclusive. For a run wholly above or below the image n comes out zero or negative and
  // neither loop runs.
  const int top = std::max(y, m_clipTop), bottom = std::min(ys - 1, m_clipBottom);
  const std::uint32_t pixel = m_pixel;
  const qsizetype stride = m_stride;
  std::uint32_t* p = reinterpret_cast<std::uint32_t*>(m_bits) + static_cast<qsizetype>(top) * stride + px;
  int n = bottom - top + 1;
  for (; n >= 4; n -= 4, p += 4 * stride) {
    p[0] = pixel;
    p[stride] = pixel;
    p[2 * stride] = pixel;
    p[3 * stride] = pixel;
  }
  for (; n > 0; --n, p += stride) *p = pixel;
}

void ImageLines::RowRun(int x, int xs, int py) {
  if (py < m_clipTop || py > m_clipBottom) return;
  const int left = std::max(x, m_clipLeft), right = std::min(xs - 1, m_clipRight);
  if (left > right) return;
  std::fill_n(reinterpret_cast<std::uint32_t*>(m_bits) + static_cast<qsizetype>(py) * m_stride + left, right - left + 1,
              m_pixel);
}

void ImageLines::VerticalRun(int y, int ys, int x, int xinc) {
  // Rows y .. ys-1; x in 16.16.
  const std::uint32_t pixel = m_pixel;
  const qsizetype stride = m_stride;
  const int left = m_clipLeft, right = m_clipRight, top = m_clipTop, bottom = m_clipBottom;
  std::uint32_t* base = reinterpret_cast<std::uint32_t*>(m_bits);
  // Wholly inside: no tests per pixel.
  const int xEnd = x + (ys - y - 1) * xinc;
  if (y >= top && ys - 1 <= bottom && std::min(x, xEnd) >> 16 >= left && std::max(x, xEnd) >> 16 <= right) {
    std::uint32_t* row = base + static_cast<qsizetype>(y) * stride;
    for (int n = ys - y; n > 0; --n, row += stride, x += xinc) row[x >> 16] = pixel;
    return;
  }
  // The body runs before the test, so callers pass ys of at least y + 1.
  do {
    const int px = x >> 16;
    if (px >= left && px <= right && y >= top && y <= bottom) base[static_cast<qsizetype>(y) * stride + px] = pixel;
    x += xinc;
  } while (++y < ys);
}

void ImageLines::HorizontalRun(int x, int xs, int y, int yinc) {
  const std::uint32_t pixel = m_pixel;
  const qsizetype stride = m_stride;
  const int left = m_clipLeft, right = m_clipRight, top = m_clipTop, bottom = m_clipBottom;
  std::uint32_t* base = reinterpret_cast<std::uint32_t*>(m_bits);
  do {
    const int py = y >> 16;
    if (x >= left && x <= right && py >= top && py <= bottom) base[static_cast<qsizetype>(py) * stride + x] = pixel;
    y += yinc;
  } while (++x < xs);
}

void ImageLines::Segment(double rx1, double ry1, double rx2, double ry2, int caps) {
  if (ClipLine(rx1, ry1, rx2, ry2)) return;
  Stroke(ToF26Dot6(rx1), ToF26Dot6(ry1), ToF26Dot6(rx2), ToF26Dot6(ry2), caps);
}

void ImageLines::Stroke(int x1, int y1, int x2, int y2, int caps) {
  const int dx = x2 - x1, dy = y2 - y1;
  // Steps along the longer axis, so that the line has no holes; an exact diagonal counts as flat.
  // A segment of zero length draws nothing and leaves the join state alone.
  if (std::abs(dx) < std::abs(dy)) {
    if (dx == 0) Steep<true>(x1, y1, x2, y2, caps);
    else Steep<false>(x1, y1, x2, y2, caps);
  } else if (dx != 0) {
    if (dy == 0) Flat<true>(x1, y1, x2, y2, caps);
    else Flat<false>(x1, y1, x2, y2, caps);
  }
}

// One pixel a row. kPlumb: x1 == x2, so the step across is zero.
template <bool kPlumb>
void ImageLines::Steep(int x1, int y1, int x2, int y2, int caps) {
  int dir = kTopToBottom;
  bool swapped = false;
  // Rows are stepped downwards whatever the drawing direction; swapped records that the segment's
  // start is now at the ys end.
  if (y1 > y2) {
    std::swap(y1, y2);
    std::swap(x1, x2);
    swapped = true;
    caps = SwapCaps(caps);
    dir = kBottomToTop;
  }
  const int xinc = kPlumb ? 0 : FixedDiv(x2 - x1, y2 - y1);
  // From 26.6 to 16.16: ten more fraction bits.
  int x = x1 * (1 << 10);
  // A turn back on the same axis gets half a pixel more at the turn.
  if ((m_lastDir ^ (kTopToBottom | kBottomToTop)) == dir) caps |= swapped ? kCapEnd : kCapBegin;
  if (caps & kCapBegin) {
    y1 -= 32;
    x -= xinc >> 1;
  }
  if (caps & kCapEnd) y2 += 32;
  // Rounds to whole rows, with ys exclusive: the end row is left to the next segment. Where both
  // round to the same row there is no pixel, and the join state stays.
  int y = (y1 + 32) >> 6;
  int ys = (y2 + 32) >> 6;
  if (y == ys) return;
  const int round = xinc > 0 ? 32 : 0;
  // Moves x from y1 to the sampling point of the first row, half a row further for a positive
  // step. From (0, 0) to (2, 4) xinc is 32768 and x starts at 16384, giving columns 0, 0, 1, 1.
  if (!kPlumb) x += ((y * (1 << 6)) + round - y1) * xinc >> 6;
  int firstX = x >> 16, firstY = y;
  int lastX = kPlumb ? firstX : (x + (ys - y - 1) * xinc) >> 16, lastY = ys - 1;
  // First and last are put in drawing order, because the join compares this segment's first pixel
  // with the previous one's last.
  if (swapped) {
    std::swap(firstX, lastX);
    std::swap(firstY, lastY);
  }
  // Near enough to vertical: less than a quarter pixel across per row.
  const bool axisAligned = kPlumb || std::abs(xinc) < (1 << 14);
  // The join with the segment before: a pixel drawn twice is taken away,
  // a gap at a turn is filled, a step on the same course is evened out.
  if (m_lastX > INT_MIN) {
    // The join changes just the starting end, which is ys when swapped and y otherwise; moving y
    // also moves x by one step to stay on the line.
    if (firstX == m_lastX && firstY == m_lastY) {
      if (swapped) {
        --ys;
      } else {
        ++y;
        x += xinc;
      }
    } else if (m_lastDir != dir &&
               (((axisAligned && m_lastAxisAligned) && m_lastX != firstX && m_lastY != firstY) ||
                (std::abs(m_lastX - firstX) > 1 || std::abs(m_lastY - firstY) > 1))) {
      if (swapped) {
        ++ys;
      } else {
        --y;
        x -= xinc;
      }
    } else if (!kPlumb && m_lastDir == dir && std::abs(m_lastX - firstX) <= 1 && std::abs(m_lastY - firstY) > 1) {
      x += xinc >> 1;
      if (swapped) lastX = x >> 16;
      else lastX = (x + (ys - y - 1) * xinc) >> 16;
    }
  }
  m_lastDir = dir;
  m_lastAxisAligned = axisAligned;
  // At least one pixel, even where the join took the only one away.
  if (kPlumb) ColumnRun(y, std::max(ys, y + 1), x >> 16);
  else VerticalRun(y, std::max(ys, y + 1), x, xinc);
  m_lastX = lastX;
  m_lastY = lastY;
}

void ImageLines::Finish() {
  // Just the span is cleared; the join state survives, so a polyline could go on after this.
  if (m_spanOpen) ColumnRun(m_spanBegin, m_spanEnd, m_spanX);
  m_spanOpen = false;
}

// One pixel a column. kLevel: y1 == y2, so the step down is zero.
template <bool kLevel>
void ImageLines::Flat(int x1, int y1, int x2, int y2, int caps) {
  int dir = kLeftToRight;
  bool swapped = false;
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    swapped = true;
    caps = SwapCaps(caps);
    dir = kRightToLeft;
  }
  const int yinc = kLevel ? 0 : FixedDiv(y2 - y1, x2 - x1);
  int y = y1 * (1 << 10);
  if ((m_lastDir ^ (kLeftToRight | kRightToLeft)) == dir) caps |= swapped ? kCapEnd : kCapBegin;
  if (caps & kCapBegin) {
    x1 -= 32;
    y -= yinc >> 1;
  }
  if (caps & kCapEnd) x2 += 32;
  int x = (x1 + 32) >> 6;
  int xs = (x2 + 32) >> 6;
  if (x == xs) return;
  const int round = yinc > 0 ? 32 : 0;
  // The half column for a positive step sets where the rows change: (0, 0) to (4, 4) gives rows 0,
  // 1, 2, 3, and (0, 4) to (4, 0) gives 4, 3, 2, 1.
  if (!kLevel) y += ((x * (1 << 6)) + round - x1) * yinc >> 6;
  int firstX = x, firstY = y >> 16;
  int lastX = xs - 1, lastY = kLevel ? firstY : (y + (xs - x - 1) * yinc) >> 16;
  if (swapped) {
    std::swap(firstX, lastX);
    std::swap(firstY, lastY);
  }
  const bool axisAligned = kLevel || std::abs(yinc) < (1 << 14);
  if (m_lastX > INT_MIN) {
    if (firstX == m_lastX && firstY == m_lastY) {
      if (swapped) {
        --xs;
      } else {
        ++x;
        y += yinc;
      }
    } else if (m_lastDir != dir &&
               (((axisAligned && m_lastAxisAligned) && m_lastX != firstX && m_lastY != firstY) ||
                (std::abs(m_lastX - firstX) > 1 || std::abs(m_lastY - firstY) > 1))) {
      if (swapped) {
        ++xs;
      } else {
        --x;
        y -= yinc;
      }
    } else if (!kLevel && m_lastDir == dir && std::abs(m_lastX - firstX) <= 1 && std::abs(m_lastY - firstY) > 1) {
      // (The engine tests the same condition here as for steep segments.)
      y += yinc >> 1;
      if (swapped) lastY = y >> 16;
      else lastY = (y + (xs - x - 1) * yinc) >> 16;
    }
  }
  m_lastDir = dir;
  m_lastAxisAligned = axisAligned;
  if (kLevel) RowRun(x, std::max(xs, x + 1), y >> 16);
  else HorizontalRun(x, std::max(xs, x + 1), y, yinc);
  m_lastX = lastX;
  m_lastY = lastY;
}

void ImageLines::LastPointOf(double rx1, double ry1, double rx2, double ry2) {
  // The pixel and direction a segment ends with, as if it had been drawn.
  if (ClipLine(rx1, ry1, rx2, ry2)) return;
  int x1 = ToF26Dot6(rx1), y1 = ToF26Dot6(ry1);
  int x2 = ToF26Dot6(rx2), y2 = ToF26Dot6(ry2);
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  if (dx < dy) {
    bool swapped = false;
    if (y1 > y2) {
      swapped = true;
      std::swap(y1, y2);
      std::swap(x1, x2);
    }
    const int xinc = FixedDiv(x2 - x1, y2 - y1);
    int x = x1 * (1 << 10);
    const int y = (y1 + 32) >> 6;
    const int ys = (y2 + 32) >> 6;
    if (y != ys) {
      x += ((y * (1 << 6)) + (xinc > 0 ? 32 : 0) - y1) * xinc >> 6;
      // An upward segment ends at the lowest row number, so its last pixel is the first one of the
      // stepping order.
      if (swapped) {
        m_lastX = x >> 16;
        m_lastY = y;
        m_lastDir = kBottomToTop;
      } else {
        m_lastX = (x + (ys - y - 1) * xinc) >> 16;
        m_lastY = ys - 1;
        m_lastDir = kTopToBottom;
      }
      m_lastAxisAligned = std::abs(xinc) < (1 << 14);
    }
  } else {
    if (dx == 0) return;
    bool swapped = false;
    if (x1 > x2) {
      swapped = true;
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int yinc = FixedDiv(y2 - y1, x2 - x1);
    int y = y1 * (1 << 10);
    const int x = (x1 + 32) >> 6;
    const int xs = (x2 + 32) >> 6;
    if (x != xs) {
      y += ((x * (1 << 6)) + (yinc > 0 ? 32 : 0) - x1) * yinc >> 6;
      if (swapped) {
        m_lastX = x;
        m_lastY = y >> 16;
        m_lastDir = kRightToLeft;
      } else {
        m_lastX = xs - 1;
        m_lastY = (y + (xs - x - 1) * yinc) >> 16;
        m_lastDir = kLeftToRight;
      }
      m_lastAxisAligned = std::abs(yinc) < (1 << 14);
    }
  }
}

void ImageLines::MoveTo(QPoint p) {
  // The held column belongs to the previous polyline and is written before its state is reset.
  // INT_MIN then switches the join off, and kNone the turn cap.
  Finish();
  m_lastX = m_lastY = INT_MIN;
  m_lastDir = kNone;
  m_lastAxisAligned = false;
  m_at = p;
  m_atInside = Inside(p);
}

void ImageLines::Polyline(const QPoint* points, int count) {
  if (m_bits == nullptr || points == nullptr || count < 2) return;
  // Has to come before LastPointOf, whose result it would otherwise erase.
  MoveTo(points[0]);
  // A polyline that ends where it starts is a closed figure: its first
  // join is made with the last segment.
  if (points[0] == points[count - 1]) {
    // Two equal points make a segment of zero length, which leaves the state empty, and nothing is
    // drawn.
    const QPoint before = count > 2 ? points[count - 2] : points[count - 1];
    LastPointOf(before.x(), before.y(), points[0].x(), points[0].y());
  }
  for (int i = 1; i < count; ++i) LineTo(points[i]);
  Finish();
}

}  // namespace gui
