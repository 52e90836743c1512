#include "gui/qt_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>

#include "gui/qt_strings.h"

namespace gui {

using platform::Point;

namespace {

// Rounds a * b / c to the nearest integer (halves away from zero), as the
// device context rounds its mapping. Double arithmetic: exact for the
// products that occur and much faster than a 64-bit division per point.
int MulDivRound(long long a, long long b, long long c) {
  const double v = static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c);
  if (v >= 1073741823.0) return 0x3FFFFFFF;
  if (v <= -1073741823.0) return -0x3FFFFFFF;
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// Where collapsed points go: a buffer for the painter (no point twice in a
// row), or the image lines point by point.
inline void Put(std::vector<QPoint>& out, QPoint p) {
  if (out.back() != p) out.push_back(p);
}
inline void Put(ImageLines& out, QPoint p) { out.LineTo(p); }
// Lines whose points are all known to lie within the clip bounds.
struct InsideLines {
  ImageLines& lines;
};
inline void Put(InsideLines& out, QPoint p) { out.lines.LineToInside(p); }

// MapRound for |v| <= 2^29 (no clamping needed) in 32-bit arithmetic.
inline int MapRound32(int v) {
  constexpr unsigned kUnits = platform::kLogicalUnitsPerInch, kHalf = kUnits / 2;
  constexpr unsigned kBias = 1u << 22;  // kUnits * kBias > 2^29 + kHalf
  const unsigned w = static_cast<unsigned>(v + static_cast<int>(kHalf) - (v < 0 ? 1 : 0)) + kUnits * kBias;
  return static_cast<int>(w / kUnits) - static_cast<int>(kBias);
}

// Each run of more than four points in one pixel column becomes its first
// point, its extremes (the one farther from the entry first) and its last
// point; shorter runs stay as they are. The column is covered as by every
// point, give or take the end pixel of a run (the painter leaves out the
// last pixel of each segment, and the joins differ).
// `out` has the first point already and gets the others.
template <typename Map, typename Out>
void CollapseColumns(const Point* points, int count, Map map, Out& out) {
  QPoint held[4];
  held[0] = map(points[0]);
  QPoint last = held[0];
  int lo = last.y(), hi = lo;
  int run = 1;
  for (int i = 1;; ++i) {
    QPoint p;
    if (i < count) {
      p = map(points[i]);
      if (p.x() == held[0].x()) {
        if (run < 4) held[run] = p;
        ++run;
        last = p;
        lo = std::min(lo, p.y());
        hi = std::max(hi, p.y());
        continue;
      }
    }
    // The run ends; its first point went out when it began.
    if (run <= 4) {
      for (int k = 1; k < run; ++k) Put(out, held[k]);
    } else {
      const QPoint low(held[0].x(), lo), high(held[0].x(), hi);
      const bool lowFirst = held[0].y() - lo > hi - held[0].y();
      Put(out, lowFirst ? low : high);
      Put(out, lowFirst ? high : low);
      Put(out, last);
    }
    if (i >= count) break;
    Put(out, p);
    held[0] = last = p;
    lo = hi = p.y();
    run = 1;
  }
}

int DpiOfImage(const QImage& image, bool horizontal) {
  const int dpm = horizontal ? image.dotsPerMeterX() : image.dotsPerMeterY();
  if (dpm <= 0) return 96;
  return static_cast<int>(std::lround(dpm * 0.0254));
}

bool IsJapaneseFace(const QString& face) {
  for (QChar c : face) {
    if (c.unicode() > 0x7F) return true;
  }
  const QString f = face.toLower();
  return f.startsWith("ms gothic") || f.startsWith("ms pgothic") || f.startsWith("ms ui gothic") ||
         f.startsWith("ms mincho") || f.startsWith("ms pmincho") || f.startsWith("meiryo") ||
         f.startsWith("yu gothic") || f.startsWith("yu mincho") || f.startsWith("msgothic");
}

bool IsSerifJapaneseFace(const QString& face) {
  const QString f = face.toLower();
  return f.contains("mincho") || face.contains(QString::fromUtf8("明朝"));
}

}  // namespace

QtCanvas::QtCanvas(QImage& image, int dpiX, int dpiY, Lines lines)
    : m_ownedPainter(std::make_unique<QPainter>(&image)), m_deviceSize(image.size()) {
  m_directLinesWanted = lines == Lines::kDirect;
  m_painter = m_ownedPainter.get();
  m_image = &image;
  m_dpiX = dpiX > 0 ? dpiX : DpiOfImage(image, true);
  m_dpiY = dpiY > 0 ? dpiY : DpiOfImage(image, false);
  m_rasterOps = true;
  Init();
}

QtCanvas::QtCanvas(QPaintDevice* device, int dpiX, int dpiY)
    : m_ownedPainter(std::make_unique<QPainter>(device)), m_deviceSize(device->width(), device->height()) {
  m_painter = m_ownedPainter.get();
  m_dpiX = dpiX > 0 ? dpiX : std::max(1, device->logicalDpiX());
  m_dpiY = dpiY > 0 ? dpiY : std::max(1, device->logicalDpiY());
  m_rasterOps = device->devType() == QInternal::Image;
  m_printing = device->devType() == QInternal::Printer;
  if (m_rasterOps) m_image = static_cast<QImage*>(device);
  Init();
}

QtCanvas::QtCanvas(QPainter& painter, QSize deviceSize, int dpiX, int dpiY, bool rasterOps, Lines lines)
    : m_painter(&painter), m_deviceSize(deviceSize), m_rasterOps(rasterOps) {
  m_directLinesWanted = lines == Lines::kDirect;
  m_dpiX = std::max(1, dpiX);
  m_dpiY = std::max(1, dpiY);
  if (painter.isActive() && painter.device() && painter.device()->devType() == QInternal::Image)
    m_image = static_cast<QImage*>(painter.device());
  Init();
}

QtCanvas::~QtCanvas() {
  if (m_ownedPainter && m_ownedPainter->isActive()) m_ownedPainter->end();
}

void QtCanvas::Init() {
  if (!m_painter || !m_painter->isActive()) {
    m_image = nullptr;
    return;
  }
  m_painter->setRenderHint(QPainter::Antialiasing, false);
  m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  m_painter->setRenderHint(QPainter::TextAntialiasing, true);
  // Direct lines need the raster engine on a plain 32-bit image with no
  // clip of the system's own.
  m_imageLinesOk = m_image != nullptr && ImageLines::Supports(*m_image) && m_image->devicePixelRatio() == 1.0 &&
                   m_painter->paintEngine() != nullptr && m_painter->paintEngine()->type() == QPaintEngine::Raster &&
                   m_painter->paintEngine()->systemClip().isEmpty();
}

bool QtCanvas::DirectLines() {
  if (!m_imageLinesOk || !m_penDirect || !m_directLinesWanted) return false;
  // The painter's own state may have been changed by a host in between.
  if (m_painter->hasClipping() || m_painter->opacity() != 1.0 ||
      m_painter->testRenderHint(QPainter::Antialiasing) || m_painter->deviceTransform().type() != QTransform::TxNone ||
      m_painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
    return false;
  }
  return true;
}

int QtCanvas::DeviceX(int x) const { return MapRound((static_cast<long long>(x) - m_windowOrg.x) * m_dpiX); }
int QtCanvas::DeviceY(int y) const { return MapRound((static_cast<long long>(m_windowOrg.y) - y) * m_dpiY); }
int QtCanvas::LogicalX(int d) const { return MulDivRound(d, platform::kLogicalUnitsPerInch, m_dpiX); }
int QtCanvas::LogicalY(int d) const { return MulDivRound(d, platform::kLogicalUnitsPerInch, m_dpiY); }

QRect QtCanvas::DeviceRect(int left, int top, int right, int bottom) const {
  int x1 = DeviceX(left), x2 = DeviceX(right);
  int y1 = DeviceY(top), y2 = DeviceY(bottom);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Right and bottom edges are excluded, as in the device context.
  return QRect(x1, y1, x2 - x1, y2 - y1);
}

QPen QtCanvas::MakePen() const {
  if (m_pen.style == platform::PS_NULL) return QPen(Qt::NoPen);
  QColor color = ToQColor(m_pen.color);
  if (m_rop2 == platform::R2_BLACK) color = Qt::black;
  if (m_rop2 == platform::R2_WHITE) color = Qt::white;
  QPen pen(color);
  const int width = m_pen.width <= 0 ? 0 : MulDivRound(m_pen.width, m_dpiX, platform::kLogicalUnitsPerInch);
  if (width <= 1) {
    // One device pixel: ends exclude the last pixel, like the cosmetic pens.
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  // Styled pens are one logical unit wide at most; wider ones draw solid.
  if (m_pen.width <= 1) {
    switch (m_pen.style) {
      case platform::PS_DASH: pen.setDashPattern({18, 6}); break;
      case platform::PS_DOT: pen.setDashPattern({3, 3}); break;
      case platform::PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
      case platform::PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
      default: break;
    }
  }
  return pen;
}

QBrush QtCanvas::MakeBrush() const {
  QColor color = ToQColor(m_brush.color);
  if (m_rop2 == platform::R2_BLACK) color = Qt::black;
  if (m_rop2 == platform::R2_WHITE) color = Qt::white;
  switch (m_brush.style) {
    case platform::BS_NULL: return QBrush(Qt::NoBrush);
    case platform::BS_HATCHED: {
      Qt::BrushStyle s = Qt::HorPattern;
      switch (m_brush.hatch) {
        case platform::HS_VERTICAL: s = Qt::VerPattern; break;
        case platform::HS_FDIAGONAL: s = Qt::FDiagPattern; break;
        case platform::HS_BDIAGONAL: s = Qt::BDiagPattern; break;
        case platform::HS_CROSS: s = Qt::CrossPattern; break;
        case platform::HS_DIAGCROSS: s = Qt::DiagCrossPattern; break;
        default: break;
      }
      return QBrush(color, s);
    }
    default: return QBrush(color);
  }
}

void QtCanvas::ApplyRop(bool) {
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  if (m_rasterOps) {
    switch (m_rop2) {
      case platform::R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
      case platform::R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
      case platform::R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
      default: break;
    }
  }
  if (m_painter->compositionMode() != mode) m_painter->setCompositionMode(mode);
}

void QtCanvas::ApplyState() {
  if (m_stateDirty) {
    m_qpen = MakePen();
    m_qbrush = MakeBrush();
    m_stateDirty = false;
    // One solid device pixel, copied (or forced black or white).
    m_penDirect = m_qpen.style() == Qt::SolidLine && m_qpen.width() == 0 && m_qpen.color().alpha() == 255 &&
                  (m_rop2 == platform::R2_COPYPEN || m_rop2 == platform::R2_BLACK || m_rop2 == platform::R2_WHITE);
    if (m_penDirect && m_image) m_lines.SetColor(m_qpen.color().rgb());
    if (m_imageLinesOk) UpdateInsideBounds();
  }
  m_painter->setPen(m_qpen);
  m_painter->setBrush(m_qbrush);
  // Gaps of styled pens and hatches take the background colour in OPAQUE mode.
  m_painter->setBackgroundMode(m_bkMode == platform::OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  m_painter->setBackground(QBrush(ToQColor(m_bkColor)));
  ApplyRop(false);
}

void QtCanvas::UpdateInsideBounds() {
  // The mapping does not decrease: the logical offsets that land in a
  // device range form a range, found from an estimate and a few steps.
  const auto firstAtLeast = [](int target, long long dpi) {
    long long d = (static_cast<long long>(target) * platform::kLogicalUnitsPerInch) / dpi - 2;
    while (MapRound(d * dpi) < target) ++d;
    while (MapRound((d - 1) * dpi) >= target) --d;
    return d;
  };
  const QRect bounds = ImageLines::RoughBounds(m_image->size());
  const long long x0 = firstAtLeast(bounds.left(), m_dpiX), x1 = firstAtLeast(bounds.right() + 1, m_dpiX) - 1;
  const long long y0 = firstAtLeast(bounds.top(), m_dpiY), y1 = firstAtLeast(bounds.bottom() + 1, m_dpiY) - 1;
  // Device y grows as logical y falls: offsets are window origin y - y.
  const long long xLow = m_windowOrg.x + x0, yLow = static_cast<long long>(m_windowOrg.y) - y1;
  // Within them the 32-bit mapping cannot overflow (sane resolutions).
  m_insideValid = m_dpiX <= (1 << 20) && m_dpiY <= (1 << 20) && xLow >= INT_MIN && xLow + (x1 - x0) <= INT_MAX &&
                  yLow >= INT_MIN && yLow + (y1 - y0) <= INT_MAX;
  if (!m_insideValid) return;
  m_insideXLow = static_cast<int>(xLow);
  m_insideYLow = static_cast<int>(yLow);
  m_insideXSpan = static_cast<unsigned>(x1 - x0);
  m_insideYSpan = static_cast<unsigned>(y1 - y0);
}

void QtCanvas::ToDevicePoints(const Point* points, int count, bool collapse, std::vector<QPoint>& out) const {
  out.clear();
  out.reserve(static_cast<std::size_t>(count));
  const auto map = DeviceMap();
  if (!collapse || count < 3) {
    for (int i = 0; i < count; ++i) out.push_back(map(points[i]));
    return;
  }
  out.push_back(map(points[0]));
  CollapseColumns(points, count, map, out);
}

void QtCanvas::DrawDevicePolyline(const QPoint* points, int count) {
  if (count >= 2 && DirectLines()) {
    if (m_image->isDetached()) {
      m_lines.Begin(*m_image, m_qpen.color().rgb());
      m_lines.Polyline(points, count);  // finishes by itself
      ++m_directLineCount;
      return;
    }
  }
  m_painter->drawPolyline(points, count);
}

void QtCanvas::LineTo(int x, int y) {
  if (!IsActive()) {
    m_pos = {x, y};
    return;
  }
  ApplyState();
  const QPoint line[2] = {ToDevice(m_pos), QPoint(DeviceX(x), DeviceY(y))};
  if (line[0] != line[1]) DrawDevicePolyline(line, 2);
  m_pos = {x, y};
}

void QtCanvas::Polyline(const Point* points, int count) {
  if (!IsActive() || points == nullptr || count < 2) return;
  ApplyState();
  if (count >= 3 && DirectLines() && m_image->isDetached()) {
    // Mapped, collapsed and drawn point by point, with no buffer between;
    // closed figures need their last segment first and take the buffer.
    const auto map = DeviceMap();
    const QPoint start = map(points[0]);
    if (start != map(points[count - 1])) {
      m_lines.Begin(*m_image, m_qpen.color().rgb());
      m_lines.MoveTo(start);
      // A polyline wholly within the clip bounds (a trace on the screen)
      // is mapped in 32 bits and drawn with no clipping tests.
      const unsigned xLow = static_cast<unsigned>(m_insideXLow), yLow = static_cast<unsigned>(m_insideYLow);
      const unsigned xSpan = m_insideXSpan, ySpan = m_insideYSpan;
      unsigned outside = m_insideValid ? 0 : 1;
      for (int i = 0; i < count && outside == 0; i += 256) {
        // In blocks, so that a trace that leaves the image is found early.
        const int end = std::min(count, i + 256);
        for (int k = i; k < end; ++k) {
          outside |= static_cast<unsigned>(static_cast<unsigned>(points[k].x) - xLow > xSpan) |
                     static_cast<unsigned>(static_cast<unsigned>(points[k].y) - yLow > ySpan);
        }
      }
      if (outside == 0) {
        const auto map32 = [orgX = m_windowOrg.x, orgY = m_windowOrg.y, dpiX = m_dpiX, dpiY = m_dpiY](Point p) {
          return QPoint(MapRound32((p.x - orgX) * dpiX), MapRound32((orgY - p.y) * dpiY));
        };
        InsideLines inside{m_lines};
        CollapseColumns(points, count, map32, inside);
      } else {
        CollapseColumns(points, count, map, m_lines);
      }
      m_lines.Finish();
      ++m_directLineCount;
      return;
    }
  }
  // Exclusive-or drawing must touch every pixel once, so it is not collapsed.
  ToDevicePoints(points, count, m_rop2 == platform::R2_COPYPEN, m_devicePoints);
  if (m_devicePoints.size() == 1) m_devicePoints.push_back(m_devicePoints.front());
  DrawDevicePolyline(m_devicePoints.data(), static_cast<int>(m_devicePoints.size()));
}

void QtCanvas::Polygon(const Point* points, int count) {
  if (!IsActive() || points == nullptr || count < 2) return;
  ApplyState();
  ToDevicePoints(points, count, false, m_devicePoints);
  const Qt::FillRule rule = m_fillMode == platform::WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  const int n = static_cast<int>(m_devicePoints.size());
  if (DirectLines() && m_image->isDetached()) {
    // The painter fills, the outline goes straight into the image: the
    // outline of a polygon is the polyline that comes back to its start.
    if (m_qbrush.style() != Qt::NoBrush) {
      m_painter->setPen(Qt::NoPen);
      m_painter->drawPolygon(m_devicePoints.data(), n, rule);
      m_painter->setPen(m_qpen);
    }
    if (m_devicePoints.back() != m_devicePoints.front()) m_devicePoints.push_back(m_devicePoints.front());
    m_lines.Begin(*m_image, m_qpen.color().rgb());
    m_lines.Polyline(m_devicePoints.data(), static_cast<int>(m_devicePoints.size()));
    ++m_directLineCount;
    return;
  }
  m_painter->drawPolygon(m_devicePoints.data(), n, rule);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (!IsActive()) return;
  ApplyState();
  const QRect r = DeviceRect(left, top, right, bottom);
  if (r.width() <= 0 || r.height() <= 0) return;
  if (m_qbrush.style() != Qt::NoBrush) m_painter->fillRect(r, m_qbrush);
  if (m_qpen.style() != Qt::NoPen) {
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
  }
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (!IsActive()) return;
  ApplyState();
  const QRect r = DeviceRect(left, top, right, bottom);
  if (r.width() <= 0 || r.height() <= 0) return;
  m_painter->drawEllipse(QRect(r.x(), r.y(), std::max(0, r.width() - 1), std::max(0, r.height() - 1)));
}

void QtCanvas::FillSolidRect(const platform::Rect& rect, platform::Color color) {
  if (!IsActive()) return;
  const QRect r = DeviceRect(rect.left, rect.top, rect.right, rect.bottom);
  if (r.isEmpty()) return;
  // A solid fill ignores the raster operation.
  const auto mode = m_painter->compositionMode();
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->fillRect(r, ToQColor(color));
  m_painter->setCompositionMode(mode);
}

void QtCanvas::SetPixel(int x, int y, platform::Color color) {
  if (!IsActive()) return;
  const auto mode = m_painter->compositionMode();
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->fillRect(QRect(DeviceX(x), DeviceY(y), 1, 1), ToQColor(color));
  m_painter->setCompositionMode(mode);
}

QFont QtCanvas::MakeFont(const platform::Font& font, int dpiY) {
  QString face = ToQt(font.face).trimmed();
  const bool japanese = font.charset == 128 || IsJapaneseFace(face);
  QStringList families;
  if (face.isEmpty()) {
    families << (japanese ? QStringLiteral("Noto Sans CJK JP") : QStringLiteral("Arial"));
  } else if (IsJapaneseFace(face)) {
    // The Windows Japanese faces are not on Linux: the Noto CJK faces stand in.
    families << face << (IsSerifJapaneseFace(face) ? QStringLiteral("Noto Serif CJK JP") : QStringLiteral("Noto Sans CJK JP"));
  } else {
    families << face;
    if (japanese) families << QStringLiteral("Noto Sans CJK JP");
  }
  QFont f;
  f.setFamilies(families);
  f.setStyleStrategy(QFont::PreferMatch);
  f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight <= 0 ? 400 : font.weight, 100, 900)));
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setKerning(false);
  const int dpi = std::max(1, dpiY);
  int px = font.height == 0 ? MulDivRound(13, dpi, 96)
                            : MulDivRound(std::abs(static_cast<long long>(font.height)), dpi, platform::kLogicalUnitsPerInch);
  px = std::max(1, px);
  f.setPixelSize(px);
  if (font.height > 0) {
    // A positive height is the whole cell (ascent + descent).
    const QFontMetricsF fm(f);
    const double cell = fm.ascent() + fm.descent();
    if (cell > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(px * px / cell))));
  }
  if (font.width > 0) {
    const QFontMetricsF fm(f);
    const double wanted = static_cast<double>(font.width) * dpi / platform::kLogicalUnitsPerInch;
    const double natural = fm.averageCharWidth();
    if (natural > 0) f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * wanted / natural)), 1, 4000));
  }
  return f;
}

const QFont& QtCanvas::CurrentFont() {
  if (!m_fontValid || !(m_cachedFontKey == m_font)) {
    m_cachedFont = MakeFont(m_font, m_dpiY);
    m_cachedFontKey = m_font;
    m_fontValid = true;
  }
  return m_cachedFont;
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  if (!IsActive() || text.empty()) return;
  const QString s = ToQt(text);
  m_painter->setFont(CurrentFont());
  const QFontMetricsF fm = m_painter->fontMetrics();
  const double width = fm.horizontalAdvance(s);
  const double ascent = fm.ascent();
  const double descent = fm.descent();

  double x0 = 0;
  const unsigned h = m_textAlign & 6u;
  if (h == platform::TA_CENTER) x0 = -width / 2;
  else if (h == platform::TA_RIGHT) x0 = -width;
  double baseline = ascent;
  const unsigned v = m_textAlign & 24u;
  if (v == platform::TA_BASELINE) baseline = 0;
  else if (v == platform::TA_BOTTOM) baseline = -descent;

  const auto mode = m_painter->compositionMode();
  ApplyRop(false);
  m_painter->save();
  m_painter->translate(DeviceX(x), DeviceY(y));
  if (m_font.escapement != 0) m_painter->rotate(-m_font.escapement / 10.0);
  if (m_bkMode == platform::OPAQUE) {
    m_painter->fillRect(QRectF(x0, baseline - ascent, width, ascent + descent), ToQColor(m_bkColor));
  }
  m_painter->setBackgroundMode(Qt::TransparentMode);
  if (m_rop2 != platform::R2_COPYPEN) m_painter->setRenderHint(QPainter::TextAntialiasing, false);
  m_painter->setPen(QPen(ToQColor(m_textColor)));
  m_painter->drawText(QPointF(x0, baseline), s);
  m_painter->restore();
  m_painter->setCompositionMode(mode);
}

platform::Size QtCanvas::GetTextExtent(const std::string& text) {
  const QString s = ToQt(text);
  QFontMetricsF fm(CurrentFont());
  if (IsActive()) {
    m_painter->setFont(CurrentFont());
    fm = m_painter->fontMetrics();
  }
  const int w = static_cast<int>(std::lround(fm.horizontalAdvance(s)));
  const int h = static_cast<int>(std::lround(fm.ascent() + fm.descent()));
  return {LogicalX(w), LogicalY(h)};
}

void QtCanvas::StretchImage(const platform::Image& image, int x, int y, int width, int height) {
  if (!IsActive() || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return;
  }
  int x1 = DeviceX(x), x2 = DeviceX(x + width);
  int y1 = DeviceY(y), y2 = DeviceY(y - height);
  if (x1 == x2 || y1 == y2) return;
  QImage q(image.width, image.height, QImage::Format_RGB32);
  for (int row = 0; row < image.height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(q.scanLine(row));
    const platform::Color* src = image.pixels.data() + static_cast<std::size_t>(row) * image.width;
    for (int col = 0; col < image.width; ++col) {
      const platform::Color c = src[col];
      line[col] = qRgb(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
    }
  }
  // A reversed extent mirrors the picture.
  const bool mirrorX = x2 < x1, mirrorY = y2 < y1;
  if (mirrorX) std::swap(x1, x2);
  if (mirrorY) std::swap(y1, y2);
  if (mirrorX || mirrorY) q = q.mirrored(mirrorX, mirrorY);
  const auto mode = m_painter->compositionMode();
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  m_painter->drawImage(QRect(x1, y1, x2 - x1, y2 - y1), q);
  m_painter->setCompositionMode(mode);
}

platform::Rect QtCanvas::ClipBox() const {
  QRect dev(QPoint(0, 0), m_deviceSize);
  if (m_painter && m_painter->isActive() && m_painter->hasClipping()) {
    dev = dev.intersected(m_painter->clipBoundingRect().toAlignedRect());
  }
  platform::Rect r;
  r.left = m_windowOrg.x + LogicalX(dev.left());
  r.right = m_windowOrg.x + LogicalX(dev.left() + dev.width());
  r.top = m_windowOrg.y - LogicalY(dev.top());
  r.bottom = m_windowOrg.y - LogicalY(dev.top() + dev.height());
  return r;
}

}  // namespace gui
