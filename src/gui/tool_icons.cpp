/*
 * Finds the picture for a tool button by name and, where neither a file nor the desktop theme has
 * one, paints it. ToolIcon is the entry point: it tries the sources in turn and, for a name in the
 * OwnIcons table, hands the stored paint function to PaintedIcon. That runs the function once per
 * icon size on a painter scaled so that the picture always fills a box of 16 x 16 units, y growing
 * downwards. The paint functions share small helpers for pens, waves and arrows. They set pen and
 * brush as they go and rely on starting from a fresh painter.
 */
#include "gui/tool_icons.h"

#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "gui/qt_strings.h"

namespace gui {

namespace {

using Paint = std::function<void(QPainter&)>;

// Fixed values rather than the style's palette, so a painted picture has the same colours under
// every style.
const QColor kInk(48, 48, 48);
const QColor kBlue(31, 95, 191);
const QColor kRed(192, 32, 32);
const QColor kGreen(32, 140, 48);

// Pictures are drawn in a box of 16 x 16 units.
QPen InkPen(const QColor& c = kInk, double width = 1.2) {
  // The width is in box units and grows with the painter's scale: 1.2 is 1.2 pixels in the
  // 16-pixel icon and 3.6 in the 48-pixel one. Round caps also lengthen a line by half the width
  // at each end.
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A wiggle from x0 to x1 around y with the amplitude and number of periods.
QPainterPath Wave(double x0, double x1, double y, double amplitude, double periods) {
  QPainterPath path;
  // 48 segments give 24 to a period for a two-period wave, so its peaks (k = 6, 18 and so on) fall
  // exactly on points and reach the full amplitude.
  const int steps = 48;
  for (int k = 0; k <= steps; ++k) {
    const double x = x0 + (x1 - x0) * k / steps;
    // y grows downwards, so subtracting makes a positive amplitude swing upwards first.
    const double v = y - amplitude * std::sin(2.0 * std::numbers::pi * periods * k / steps);
    // Without the moveTo the path would begin with a stray line from the origin.
    if (k == 0) path.moveTo(x, v);
    else path.lineTo(x, v);
  }
  return path;
}

// Draws a shaft with a filled head whose tip is at `to`. It leaves the pen in colour c, so a
// caller that draws on in another colour must set its own pen.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(InkPen(c, 1.4));
  p.drawLine(from, to);
  // atan2 also copes with a vertical shaft. For (8, 6.5) to (8, 11) the angle is a quarter turn,
  // and the two back corners, 3.2 units from the tip and 0.5 radians to either side, land near
  // (6.5, 8.2) and (9.5, 8.2).
  const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
  const double head = 3.2;
  QPolygonF tip;
  tip << to << QPointF(to.x() - head * std::cos(angle - 0.5), to.y() - head * std::sin(angle - 0.5))
      << QPointF(to.x() - head * std::cos(angle + 0.5), to.y() - head * std::sin(angle + 0.5));
  p.setBrush(c);
  p.drawPolygon(tip);
  // Closed shapes and paths drawn after the arrow would otherwise be filled with its colour.
  p.setBrush(Qt::NoBrush);
}

// (x, y) is the centre. With the round caps an arm reaches 2.2 + 0.8 = 3 units, so a sign at x =
// 13 just touches the right edge of the box.
void Plus(QPainter& p, double x, double y, const QColor& c) {
  p.setPen(InkPen(c, 1.6));
  p.drawLine(QPointF(x - 2.2, y), QPointF(x + 2.2, y));
  p.drawLine(QPointF(x, y - 2.2), QPointF(x, y + 2.2));
}

void Minus(QPainter& p, double x, double y, const QColor& c) {
  p.setPen(InkPen(c, 1.6));
  p.drawLine(QPointF(x - 2.2, y), QPointF(x + 2.2, y));
}

// Undo and redo: a bent arrow turning back to the left (right).
void BentArrow(QPainter& p, bool left) {
  QPainterPath path;
  // One set of coordinates serves both directions: for the right-hand arrow x is mirrored about
  // the middle of the box, so 4.0 becomes 12.0, while y stays.
  auto X = [&](double x) { return left ? x : 16.0 - x; };
  path.moveTo(X(4.0), 6.0);
  path.lineTo(X(10.0), 6.0);
  // The control points only pull the curve: the bend reaches x = 13.4, not 14.5.
  path.cubicTo(X(14.5), 6.0, X(14.5), 13.0, X(10.0), 13.0);
  path.lineTo(X(7.0), 13.0);
  p.setPen(InkPen(kBlue, 1.8));
  p.drawPath(path);
  QPolygonF tip;
  // The shaft starts at 4.0, inside the head (1.5 to 5.5), so no gap shows between them.
  tip << QPointF(X(1.5), 6.0) << QPointF(X(5.5), 2.5) << QPointF(X(5.5), 9.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawPolygon(tip);
}

// A window moved along the time axis: wiggle and a triangle at its side.
void WindowMove(QPainter& p, bool left) {
  p.setPen(InkPen());
  // The wave gives up the side where the triangle stands: it runs from 6 to 15 beside a triangle
  // at 0.5 to 5, or from 1 to 10 beside one at 11 to 15.5.
  p.drawPath(Wave(left ? 6.0 : 1.0, left ? 15.0 : 10.0, 8.0, 3.5, 2.0));
  QPolygonF tip;
  if (left) tip << QPointF(0.5, 8.0) << QPointF(5.0, 3.5) << QPointF(5.0, 12.5);
  else tip << QPointF(15.5, 8.0) << QPointF(11.0, 3.5) << QPointF(11.0, 12.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawPolygon(tip);
}

// A tall wave with green plus signs stands for up, a flat one with red minus signs for down;
// `fast` doubles the sign. The wave ends at x = 11 to leave the column around 13 free for the
// signs.
void Amplitude(QPainter& p, bool up, bool fast) {
  p.setPen(InkPen());
  p.drawPath(Wave(1.0, 11.0, 9.0, up ? 5.0 : 2.0, 1.5));
  const QColor c = up ? kGreen : kRed;
  if (fast) {
    if (up) {
      Plus(p, 13.0, 3.5, c);
      Plus(p, 13.0, 10.5, c);
    } else {
      Minus(p, 13.0, 4.0, c);
      Minus(p, 13.0, 9.0, c);
    }
  } else if (up) {
    Plus(p, 13.0, 4.0, c);
  } else {
    Minus(p, 13.0, 4.0, c);
  }
}

// Scale of an axis: arrows apart (enlarge) or together (reduce).
void Scale(QPainter& p, bool horizontal, bool enlarge) {
  // Lets one drawing serve both axes by swapping the coordinates: pt(8, 3) is (8, 3) for the
  // horizontal axis and (3, 8) for the vertical one, so the middle line always stands across the
  // arrows.
  auto pt = [&](double along, double across) { return horizontal ? QPointF(along, across) : QPointF(across, along); };
  p.setPen(InkPen(kInk, 1.0));
  p.drawLine(pt(8.0, 3.0), pt(8.0, 13.0));
  if (enlarge) {
    Arrow(p, pt(6.5, 8.0), pt(1.0, 8.0), kBlue);
    Arrow(p, pt(9.5, 8.0), pt(15.0, 8.0), kBlue);
  } else {
    Arrow(p, pt(0.5, 8.0), pt(6.5, 8.0), kRed);
    Arrow(p, pt(15.5, 8.0), pt(9.5, 8.0), kRed);
  }
}

void Clip(QPainter& p) {
  p.save();
  // The wave would run from 1.5 to 14.5; the clip cuts it flat at 4.5 and 11.5, where the red
  // lines go. The clip must be gone before those lines are drawn, or half of their width would be
  // cut off as well.
  p.setClipRect(QRectF(0.0, 4.5, 16.0, 7.0));
  p.setPen(InkPen());
  p.drawPath(Wave(1.0, 15.0, 8.0, 6.5, 2.0));
  p.restore();
  p.setPen(InkPen(kRed, 1.0));
  p.drawLine(QPointF(0.5, 4.5), QPointF(15.5, 4.5));
  p.drawLine(QPointF(0.5, 11.5), QPointF(15.5, 11.5));
}

void ColourBands(QPainter& p) {
  const QColor bands[] = {QColor(40, 60, 200), QColor(40, 170, 80), QColor(230, 200, 40), QColor(210, 50, 40)};
  // Four bands of 3.25 units fill the 13-unit square exactly, down to 14.5.
  for (int k = 0; k < 4; ++k) p.fillRect(QRectF(1.5, 1.5 + k * 3.25, 13.0, 3.25), bands[k]);
  p.setPen(InkPen(kInk, 0.8));
  // Only an outline, because the brush is still the fresh painter's empty one. A brush set earlier
  // would paint over the bands.
  p.drawRect(QRectF(1.5, 1.5, 13.0, 13.0));
}

void FineColours(QPainter& p) {
  // The gradient uses the same box units as the square it fills, so its ends must move with the
  // square's top and bottom. The colours are those of ColourBands, blended.
  QLinearGradient g(QPointF(0.0, 1.5), QPointF(0.0, 14.5));
  g.setColorAt(0.0, QColor(40, 60, 200));
  g.setColorAt(0.35, QColor(40, 170, 80));
  g.setColorAt(0.7, QColor(230, 200, 40));
  g.setColorAt(1.0, QColor(210, 50, 40));
  p.fillRect(QRectF(1.5, 1.5, 13.0, 13.0), g);
  p.setPen(InkPen(Qt::white, 0.8));
  p.drawPath(Wave(1.5, 14.5, 8.0, 3.0, 1.0));
  p.setPen(InkPen(kInk, 0.8));
  p.drawRect(QRectF(1.5, 1.5, 13.0, 13.0));
}

// Closed curves of equal value, as the contour-line plots draw them.
void ContourRings(QPainter& p, const QColor& c) {
  p.setPen(InkPen(c, 0.9));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(8.0, 8.0), 5.0, 3.5);
  p.drawEllipse(QPointF(8.0, 8.0), 2.5, 1.5);
}

void FineColoursWithLines(QPainter& p) {
  // The fill covers the whole square, so the rings have to come second.
  FineColours(p);
  ContourRings(p, kInk);
}

void ContourLines(QPainter& p) {
  p.fillRect(QRectF(1.5, 1.5, 13.0, 13.0), Qt::white);
  ContourRings(p, kBlue);
  p.setPen(InkPen(kInk, 0.8));
  p.drawRect(QRectF(1.5, 1.5, 13.0, 13.0));
}

// Traces as plain wiggles running down, one beside the other.
void WigglePlot(QPainter& p) {
  p.setPen(InkPen(kInk, 1.0));
  for (double x : {4.0, 8.0, 12.0}) {
    // The wave is built lying along the x axis around 0; the turn then stands it upright. A point
    // (u, v) lands at (x - v, u), so the trace runs from 1 down to 15, and the first swing goes to
    // the right.
    QPainterPath wave = Wave(1.0, 15.0, 0.0, 1.6, 2.0);
    // Each trace needs its own save and restore, since translate and rotate add to the transform
    // already set and the next trace would start from the turned axes.
    p.save();
    p.translate(x, 0.0);
    p.rotate(90.0);
    p.drawPath(wave);
    p.restore();
  }
}

// Samples as grey levels, one column per trace.
void DensityPlot(QPainter& p) {
  for (int col = 0; col < 6; ++col)
    for (int row = 0; row < 6; ++row) {
      // A fixed pattern of seven greys from 40 to 220, the same at each icon size. Column 1, row 2
      // gives 13 % 7 = 6, hence 220. Neighbouring cells always differ, as steps of 3 or 5 are not
      // multiples of 7.
      const int level = 40 + ((col * 3 + row * 5) % 7) * 30;
      p.fillRect(QRectF(2.0 + col * 2.0, 2.0 + row * 2.0, 2.0, 2.0), QColor(level, level, level));
    }
  p.setPen(InkPen(kInk, 0.8));
  p.drawRect(QRectF(1.5, 1.5, 13.0, 13.0));
}

void LinePlot(QPainter& p) {
  p.setPen(InkPen(kInk, 1.0));
  p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
  p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
  QPolygonF line;
  line << QPointF(2.5, 11.0) << QPointF(5.0, 6.0) << QPointF(7.5, 9.0) << QPointF(10.0, 3.0) << QPointF(12.5, 7.0)
       << QPointF(14.5, 5.0);
  p.setPen(InkPen(kBlue, 1.4));
  p.drawPolyline(line);
}

void Waveforms(QPainter& p) {
  for (int k = 0; k < 3; ++k) {
    const double y = 3.0 + k * 5.0;
    QPainterPath wave = Wave(1.0, 15.0, y, 2.2, 2.0);
    p.save();
    // Restricts the fill to the half above the base line, so only the upward swings turn solid.
    // The 3 units of height leave room for the amplitude of 2.2. The clip ends before the outline
    // is drawn, which shows both halves.
    p.setClipRect(QRectF(0.0, y - 3.0, 16.0, 3.0));
    QPainterPath lobe = wave;
    // Closes the area along the base line. With two whole periods the wave already ends there;
    // another number of periods would need this step down to the line.
    lobe.lineTo(15.0, y);
    lobe.lineTo(1.0, y);
    lobe.closeSubpath();
    p.fillPath(lobe, kInk);
    p.restore();
    p.setPen(InkPen(kInk, 1.0));
    p.drawPath(wave);
  }
}

void Geometry(QPainter& p) {
  p.setPen(InkPen(kInk, 1.0));
  p.drawLine(QPointF(0.5, 11.0), QPointF(15.5, 11.0));
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  for (double x : {8.0, 11.0, 14.0}) p.drawEllipse(QPointF(x, 11.0), 1.5, 1.5);
  QPolygonF source;
  source << QPointF(3.0, 5.0) << QPointF(0.5, 10.0) << QPointF(5.5, 10.0);
  p.setBrush(kRed);
  p.drawPolygon(source);
}

void Curves(QPainter& p) {
  p.setPen(InkPen(QColor(120, 120, 120), 0.9));
  for (int k = 0; k < 3; ++k) p.drawPath(Wave(1.0, 15.0, 3.5 + k * 4.5, 1.5, 2.5));
  QPainterPath curve;
  curve.moveTo(2.0, 1.0);
  // The control point near the lower left makes the curve drop steeply first and then flatten:
  // halfway it is already at about (6.6, 10).
  curve.quadTo(5.0, 12.0, 14.5, 15.0);
  p.setPen(InkPen(kRed, 1.6));
  p.drawPath(curve);
}

void Folder(QPainter& p) {
  QPolygonF shape;
  shape << QPointF(1.0, 3.5) << QPointF(6.0, 3.5) << QPointF(7.5, 5.0) << QPointF(15.0, 5.0) << QPointF(15.0, 13.5)
        << QPointF(1.0, 13.5);
  p.setPen(InkPen(QColor(130, 90, 20), 1.0));
  p.setBrush(QColor(235, 190, 80));
  p.drawPolygon(shape);
}

void Floppy(QPainter& p) {
  p.setPen(InkPen(kInk, 1.0));
  p.setBrush(kBlue);
  p.drawRect(QRectF(1.5, 1.5, 13.0, 13.0));
  // The white label and shutter lie over the blue body, so they come after it.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.0, 1.5, 8.0, 5.0));
  p.drawRect(QRectF(3.5, 9.0, 9.0, 5.5));
}

void Printer(QPainter& p) {
  p.setPen(InkPen(kInk, 1.0));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.0, 1.5, 8.0, 5.0));
  p.setBrush(QColor(150, 150, 150));
  p.drawRect(QRectF(1.5, 6.5, 13.0, 6.0));
  p.setBrush(Qt::white);
  // Drawn last so that the sheet coming out covers the lower part of the grey body.
  p.drawRect(QRectF(4.0, 10.5, 8.0, 4.5));
}

void About(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(8.0, 8.0), 7.0, 7.0);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8.0, 4.5), 1.2, 1.2);
  p.drawRect(QRectF(7.0, 7.0, 2.0, 6.0));
}

// Traces running down with first-arrival marks (red) along a straight line;
// `automatic` adds a small gear-like star.
void Picks(QPainter& p, bool automatic) {
  p.setPen(InkPen(QColor(120, 120, 120), 0.9));
  for (int k = 0; k < 3; ++k) {
    QPainterPath trace;
    const double x = 3.0 + k * 5.0;
    trace.moveTo(x, 1.0);
    trace.lineTo(x, 15.0);
    p.drawPath(trace);
  }
  p.setPen(InkPen(kRed, 1.6));
  for (int k = 0; k < 3; ++k) {
    // The marks sit at (3, 4), (8, 7.5) and (13, 11), each on its own trace; x must match the loop
    // above.
    const double x = 3.0 + k * 5.0, y = 4.0 + k * 3.5;
    p.drawLine(QPointF(x - 2.0, y), QPointF(x + 2.0, y));
  }
  if (automatic) {
    p.setPen(InkPen(kBlue, 1.2));
    const QPointF c(12.0, 4.0);
    for (int k = 0; k < 4; ++k) {
      // Each line passes through the centre, so four of them over half a turn make eight rays.
      const double a = k * std::numbers::pi / 4.0;
      p.drawLine(QPointF(c.x() - 2.8 * std::cos(a), c.y() - 2.8 * std::sin(a)),
                 QPointF(c.x() + 2.8 * std::cos(a), c.y() + 2.8 * std::sin(a)));
    }
  }
}

// The traveltime quality given to new picks: a pick mark and its number.
void Quality(QPainter& p, int quality) {
  p.setPen(InkPen(kRed, 1.6));
  p.drawLine(QPointF(1.0, 13.5), QPointF(6.0, 13.5));
  QFont font = p.font();
  // A pixel size is scaled by the painter like any other length, so the digit keeps its share of
  // the box: 36 pixels high in the 48-pixel icon. A point size would depend on the screen's
  // resolution too.
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  // 1 is green, 2 blue and any other value red.
  p.setPen(quality == 1 ? kGreen : quality == 2 ? kBlue : kRed);
  p.drawText(QRectF(4.0, 0.0, 12.0, 15.0), Qt::AlignCenter, QString::number(quality));
}

// Picks going into the pick data set: marks above a tray.
void RegisterPicks(QPainter& p) {
  p.setPen(InkPen(kRed, 1.6));
  for (int k = 0; k < 3; ++k) p.drawLine(QPointF(3.0 + k * 4.0, 2.0 + k * 1.5), QPointF(5.0 + k * 4.0, 2.0 + k * 1.5));
  Arrow(p, QPointF(8.0, 6.5), QPointF(8.0, 11.0), kBlue);
  // Arrow has left its blue pen set.
  p.setPen(InkPen(kInk, 1.2));
  QPolygonF tray;
  tray << QPointF(1.5, 10.0) << QPointF(1.5, 14.5) << QPointF(14.5, 14.5) << QPointF(14.5, 10.0);
  p.drawPolyline(tray);
}

// An apparent-velocity line between two points.
void VelocityLine(QPainter& p) {
  p.setPen(InkPen(QColor(190, 40, 190), 1.6));
  p.drawLine(QPointF(2.5, 3.0), QPointF(13.5, 13.0));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(2.5, 3.0), 1.6, 1.6);
  p.drawEllipse(QPointF(13.5, 13.0), 1.6, 1.6);
}

// Traveltime curves of the traveltime program: picks and two fitted lines.
void TraveltimeProgram(QPainter& p) {
  p.setPen(InkPen(kInk, 1.0));
  p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
  p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
  p.setPen(InkPen(kBlue, 1.4));
  QPolygonF curve;
  // The slope changes at (7.5, 6). The picks below are placed on these two lines: at x = 5 the
  // first gives 13 - 1.4 * 2.5 = 9.5.
  curve << QPointF(2.5, 13.0) << QPointF(7.5, 6.0) << QPointF(14.5, 2.5);
  p.drawPolyline(curve);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  for (const QPointF& pt : {QPointF(5.0, 9.5), QPointF(10.0, 4.8), QPointF(12.5, 3.5)}) p.drawEllipse(pt, 1.1, 1.1);
}

const std::map<std::string, Paint>& OwnIcons() {
  // Built on the first call and kept, so the reference and iterators into it stay valid. A new
  // picture needs a paint function and an entry here; lambdas supply the arguments of functions
  // that take more than the painter.
  static const std::map<std::string, Paint> icons = {
      {"document-open", Folder},
      {"document-save-as", Floppy},
      {"document-save", Floppy},
      {"document-print", Printer},
      {"help-about", About},
      {"edit-undo", [](QPainter& p) { BentArrow(p, true); }},
      {"edit-redo", [](QPainter& p) { BentArrow(p, false); }},
      {"marlock-amplitude-up", [](QPainter& p) { Amplitude(p, true, false); }},
      {"marlock-amplitude-down", [](QPainter& p) { Amplitude(p, false, false); }},
      {"marlock-amplitude-up-fast", [](QPainter& p) { Amplitude(p, true, true); }},
      {"marlock-amplitude-down-fast", [](QPainter& p) { Amplitude(p, false, true); }},
      {"marlock-horizontal-scale-up", [](QPainter& p) { Scale(p, true, true); }},
      {"marlock-horizontal-scale-down", [](QPainter& p) { Scale(p, true, false); }},
      {"marlock-vertical-scale-up", [](QPainter& p) { Scale(p, false, true); }},
      {"marlock-vertical-scale-down", [](QPainter& p) { Scale(p, false, false); }},
      {"marlock-clip", Clip},
      {"marlock-previous-window", [](QPainter& p) { WindowMove(p, true); }},
      {"marlock-next-window", [](QPainter& p) { WindowMove(p, false); }},
      {"marlock-color-contour", ColourBands},
      {"marlock-fine-color-contour", FineColours},
      {"marlock-fine-contour-lines", FineColoursWithLines},
      {"marlock-contour-lines", ContourLines},
      {"marlock-line-plot", LinePlot},
      {"marlock-wiggle-plot", WigglePlot},
      {"marlock-density-plot", DensityPlot},
      {"marlock-waveforms", Waveforms},
      {"marlock-geometry", Geometry},
      {"marlock-curves", Curves},
      {"marlock-pick-manually", [](QPainter& p) { Picks(p, false); }},
      {"marlock-pick-automatically", [](QPainter& p) { Picks(p, true); }},
      {"marlock-quality-1", [](QPainter& p) { Quality(p, 1); }},
      {"marlock-quality-2", [](QPainter& p) { Quality(p, 2); }},
      {"marlock-quality-3", [](QPainter& p) { Quality(p, 3); }},
      {"marlock-register-picks", RegisterPicks},
      {"marlock-velocity-line", VelocityLine},
      {"marlock-traveltime-program", TraveltimeProgram},
  };
  return icons;
}

QIcon PaintedIcon(const Paint& paint) {
  QIcon icon;
  // Each size is painted afresh from the shapes, at scales 1, 1.5, 2 and 3, which keeps edges
  // sharper than enlarging one pixmap.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until filled; transparency lets the button show
    // through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    paint(p);
    // Painting has to be finished before the icon takes the pixmap.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The style's pictures for the theme's names, the last resort.
QIcon StandardIcon(const QString& name, QStyle* style) {
  static const std::map<QString, QStyle::StandardPixmap> kStandard = {
      {"document-open", QStyle::SP_DialogOpenButton},     {"document-save", QStyle::SP_DialogSaveButton},
      {"document-save-as", QStyle::SP_DialogSaveButton},  {"document-new", QStyle::SP_FileIcon},
      {"help-about", QStyle::SP_MessageBoxInformation},   {"help-contents", QStyle::SP_DialogHelpButton},
      {"edit-delete", QStyle::SP_TrashIcon},              {"view-refresh", QStyle::SP_BrowserReload},
      {"media-playback-start", QStyle::SP_MediaPlay},     {"media-playback-stop", QStyle::SP_MediaStop},
      {"media-playback-pause", QStyle::SP_MediaPause},    {"go-up", QStyle::SP_ArrowUp},
      {"go-down", QStyle::SP_ArrowDown},                  {"go-previous", QStyle::SP_ArrowLeft},
      {"go-next", QStyle::SP_ArrowRight},                 {"folder", QStyle::SP_DirIcon},
      {"application-exit", QStyle::SP_DialogCloseButton}, {"dialog-cancel", QStyle::SP_DialogCancelButton},
      {"computer", QStyle::SP_ComputerIcon},
  };
  auto it = kStandard.find(name);
  // The condition covers both tests: an unknown name or a null style gives an empty icon.
  return it != kStandard.end() && style ? style->standardIcon(it->second) : QIcon();
}

}  // namespace


// The first source that knows the name wins: a file, the desktop theme, the painted pictures, then
// the style. A theme that has a picture under one of the painted names therefore replaces it.
// Painted icons are made anew on each call. A name found nowhere gives an empty icon, which the
// caller can tell by isNull().
QIcon ToolIcon(const std::string& name, QStyle* style) {
  if (name.empty()) return {};
  const QString n = ToQt(name);
  // A relative name is looked up from the working directory.
  if (QFileInfo::exists(n)) return QIcon(n);
  if (QIcon::hasThemeIcon(n)) return QIcon::fromTheme(n);
  // The table is keyed by the UTF-8 name, so this takes `name` and not the Qt string.
  auto own = OwnIcons().find(name);
  if (own != OwnIcons().end()) return PaintedIcon(own->second);
  return StandardIcon(n, style);
}

}  // namespace gui
