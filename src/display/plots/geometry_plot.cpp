// Geometry pictures: the traces of the file group by receiver position and
// source row with their axes, and the stations of a microtremor array.
#include "display/plots/geometry_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "display/display_commands_hooks.h"
#include "display/display_state.h"
#include "display/axes/plot_font.h"
#include "display/axes/title_in_view.h"
#include "platform/text.h"

using namespace platform;

namespace {

constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kYellow = Rgb(255, 255, 0);
constexpr Color kCyan = Rgb(0, 255, 255);

Pen SolidPen(int width) { return Pen{PS_SOLID, width, kBlack}; }

// First index at or after k whose use flag is not 0; -1 when there is none.
int NextUsedStation(int k, const int* flags, int count) {
  // Without flags no station counts as used, whatever `count` says.
  if (flags == nullptr) return -1;
  for (int i = std::max(k, 0); i < count; ++i)
    if (flags[i] != 0) return i;
  return -1;
}

// The plot's scales kept between runs.
void ExchangeScales(CGeometryPlot& plot, CSettingsExchange& x) {
  // Reading and writing both go through this one function, so a scale added here is restored and
  // kept under the same name.
  x.Float("GEOMETRY_XSCALE", plot.f_xscale);
  x.Float("GEOMETRY_YSCALE", plot.f_yscale);
}

}  // namespace

CGeometryPlot::CGeometryPlot() {
  CSettingsSection settings;
  ReadSettings(settings, *this, ExchangeScales);
}

// Hands the scales as they stand at destruction to the settings, from which the constructor of a
// later plot takes them.
CGeometryPlot::~CGeometryPlot() {
  CSettingsSection settings;
  WriteSettings(settings, *this, ExchangeScales);
}

// Takes y as a positive distance downward, while the drawing calls use negative y, so callers pass
// -y. The extent only grows, which is why each picture sets it back to 0 first.
void CGeometryPlot::Extend(int x, int yDown) {
  m_nRight = std::max(m_nRight, x);
  m_nBottom = std::max(m_nBottom, yDown);
}

// Works in passes: the depth range or the left edge is found first, since every mark is placed
// relative to it, then the marks are drawn row by row while the axis range is gathered, and the
// axes come last from that range.
void CGeometryPlot::DrawGroupGeometry(Canvas& dc, const CGroupGeometry& group, int x0, int y0,
                                      const std::string& unit, int cmpCrossCorrelation) {
  m_nRight = 0;
  m_nBottom = 0;
  const Pen oldPen = dc.SelectPen(SolidPen(2));
  // The brush is only read here, as each mark selects its own; it is put back at the end together
  // with the pen.
  const Brush oldBrush = dc.GetBrush();
  const int sources = std::max(group.sources, 0);
  // The loops index receiverPositions by receiver, so the count may not exceed the positions
  // present.
  const int receivers = std::min<int>(std::max(group.receivers, 0), static_cast<int>(group.receiverPositions.size()));
  // Either callback may be unset: the records are then default ones and the trace colour is
  // yellow.
  auto record = [&](int s, int j) { return group.record ? group.record(s, j) : CGroupTraceRecord{}; };
  auto traceColor = [&](int s, int j, int flag) { return group.traceColor ? group.traceColor(s, j, flag) : kYellow; };

  // Downhole group: the range of the rows' source depths.
  float dmin = 0.0f, dmax = 0.0f;
  bool depthSeen = false;
  if (group.downhole && receivers > 0) {
    for (int s = 0; s < sources; ++s) {
      // The record of the first receiver stands for the depth of the whole row here, though each
      // mark below is placed by its own record.
      const float d = CmToMetres(record(s, 0).header.i_source);
      dmin = depthSeen ? std::min(dmin, d) : d;
      dmax = depthSeen ? std::max(dmax, d) : d;
      depthSeen = true;
    }
  }

  // Range of what the axes show; nothing seen leaves no axes to draw.
  bool seen = false;
  float xmin = 0.0f, xmax = 0.0f;
  int rmin = 0, rmax = 0;
  // The distance axis starts at the smallest position shown (a source
  // before the first receiver: a refraction line's off-end shot), and every
  // mark lies at its distance along it.
  float left = 0.0f;
  // A downhole group leaves `left` at 0. Otherwise it ends as the smallest receiver or source
  // position, the same value that xmin reaches below, so the marks line up with the axis drawn
  // from xmin.
  if (!group.downhole) {
    bool any = false;
    for (int s = 0; s < sources; ++s) {
      for (int j = 0; j < receivers; ++j) {
        const float dx = CmToMetres(group.receiverPositions[j] - group.reference);
        left = any ? std::min(left, dx) : dx;
        any = true;
      }
      // There may be fewer source positions than rows; rows beyond them get no source mark.
      if (s < static_cast<int>(group.sourcePositions.size())) {
        const float sx = CmToMetres(group.sourcePositions[s] - group.reference);
        left = any ? std::min(left, sx) : sx;
        any = true;
      }
    }
  }
  for (int s = 0; s < sources; ++s) {
    for (int j = 0; j < receivers; ++j) {
      const CGroupTraceRecord r = record(s, j);
      const float dx = CmToMetres(group.receiverPositions[j] - group.reference);
      // With a scale of 20 units per metre and `left` at -5, a receiver at 10 m lies 300 units
      // right of x0.
      const int px = x0 + static_cast<int>(f_xscale * (dx - left));
      int b = 0;
      if (group.downhole) {
        // The smallest depth falls on y0 and deeper sources lie further down; DrawDownholeAxes
        // uses the same offset and scale.
        b = static_cast<int>((CmToMetres(r.header.i_source) - dmin) * f_yscale) + y0;
      } else {
        b = y0 + static_cast<int>(f_yscale * s);
        // The range takes in every receiver, including those whose trace is absent, so the axes
        // span the whole layout.
        xmin = seen ? std::min(xmin, dx) : dx;
        xmax = seen ? std::max(xmax, dx) : dx;
        rmin = seen ? std::min(rmin, s) : s;
        rmax = seen ? std::max(rmax, s) : s;
        seen = true;
      }
      if (r.present == 1) {
        // The order of the tests matters: a trace without data is red even when it is disabled,
        // and a disabled one is black whatever its mark or downhole colour. An absent trace gets a
        // single black pixel instead of a circle.
        Color color = kYellow;
        if (r.hasData == 0) color = kRed;
        else if (r.enabled == 0) color = kBlack;
        else if (group.downhole) color = traceColor(s, j, 0);
        else color = r.marked == 1 ? kRed : kYellow;
        dc.SelectBrush(Brush{BS_SOLID, color});
        dc.Ellipse(px + 10, -b - 10, px - 10, 10 - b);
        // The second component's circle spans -b - 30 to -b - 10 and so touches the first one from
        // below.
        if (group.downhole && group.twoComponents == 2 && r.secondComponent == 2) {
          dc.SelectBrush(Brush{BS_SOLID, traceColor(s, j, 1)});
          dc.Ellipse(px + 10, -b - 30, px - 10, -b - 10);
        }
      } else {
        dc.SetPixel(px, -b, kBlack);
      }
      // The 30 units leave room for a second component's circle, whether or not one was drawn.
      Extend(px + 10, b + 30);
    }
    if (!group.downhole && s < static_cast<int>(group.sourcePositions.size())) {
      const float sx = CmToMetres(group.sourcePositions[s] - group.reference);
      const int px = x0 + static_cast<int>(f_xscale * (sx - left));
      const int b = static_cast<int>(f_yscale * s) + y0;
      // Drawn after the receivers of its row, so the source covers a receiver at the same place.
      dc.SelectBrush(Brush{BS_SOLID, kCyan});
      dc.Ellipse(px + 10, -b - 10, px - 10, 10 - b);
      Extend(px + 10, b + 10);
      xmin = seen ? std::min(xmin, sx) : sx;
      xmax = seen ? std::max(xmax, sx) : sx;
      rmin = seen ? std::min(rmin, s) : s;
      rmax = seen ? std::max(rmax, s) : s;
      seen = true;
    }
  }

  if (group.downhole) {
    // Without any depth read, dmin and dmax mean nothing and the axes are left out.
    if (depthSeen) DrawDownholeAxes(dc, x0, y0, dmin, dmax, 0, receivers - 1, unit);
  } else if (seen) {
    DrawShotAxes(dc, x0, y0, xmin, xmax, rmin, rmax, unit, cmpCrossCorrelation);
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

namespace {

// The common layout of the two axis pictures.
struct CAxisTexts {
  std::string horizontalTitle;
  std::string leftLabel, rightLabel;
  std::string verticalTitle;
  // Added to the downward position of the vertical title, so a larger value moves the title lower.
  int g = 150;
  std::string topLabel, bottomLabel;
};

// E is the right end of the horizontal axis, D the lower end of the vertical one as a distance
// downward, and N the y of its last tick; both callers pass N equal to -D. The axis lines stand 50
// units outside the origin (x0, -y0), to the left and above, clear of the marks. Pen and font are
// put back before returning.
void DrawGeometryAxes(Canvas& dc, int x0, int y0, int E, int D, int N, const CAxisTexts& t) {
  CPlotFont plotFont;
  Font normal, small, rotated;
  plotFont.CreateNormalFont(normal, 0);
  plotFont.CreateSmallFont(small, 0);
  plotFont.CreateRotatedFont(rotated, 0, 0);
  const Pen oldPen = dc.SelectPen(SolidPen(8));
  // The end labels must be measured in the small font they are written in, before the normal font
  // is selected for the title.
  const Font oldFont = dc.SelectFont(small);
  // The end labels of an axis never run into each other: a short axis (the
  // few channels of a downhole group, one depth or two close ones) moves
  // the second label on; the horizontal title rises above the labels when
  // they would lie under it.
  const Size left = dc.GetTextExtent(t.leftLabel), right = dc.GetTextExtent(t.rightLabel);
  // With x0 = 300, E = 320 and a left label 60 wide, the usual place 270 would overlap it, so the
  // right label moves to 250 + 60 + 20 = 330.
  const int rightX = std::max(E - 50, x0 - 50 + left.cx + 20);
  // Lower on the plot means a smaller y, hence the minimum: with y0 = 300, N = -310 and a label 30
  // high, -315 is taken instead of -290.
  const int bottomY = std::min(N + 20, 20 - y0 - left.cy - 5);
  // Selected before the title's width is measured, as that width depends on the font.
  dc.SelectFont(normal);
  const int titleX = VisibleAxisCentreX(dc, x0 - 50, E) - 200;
  const int titleWidth = dc.GetTextExtent(t.horizontalTitle).cx;
  // Two spans overlap when each starts before the other ends; the title is tested this way against
  // both end labels.
  const bool overLabels = titleX < x0 - 50 + left.cx && x0 - 50 < titleX + titleWidth;
  const bool overRight = titleX < rightX + right.cx && rightX < titleX + titleWidth;
  // Labels and title share the height 150 - y0 by default; on overlap the title goes up by the
  // taller label plus 10.
  const int titleY = overLabels || overRight ? 150 - y0 + std::max(left.cy, right.cy) + 10 : 150 - y0;

  dc.MoveTo(x0 - 50, 50 - y0);
  dc.LineTo(E, 50 - y0);
  CAxisTitle title(dc);
  title.Text(normal, titleX, titleY, t.horizontalTitle);
  title.Draw();
  // The width 2 pen draws the ticks, the width 8 pen the axis lines.
  dc.SelectPen(SolidPen(2));
  dc.MoveTo(x0, 50 - y0);
  dc.LineTo(x0, 100 - y0);
  dc.MoveTo(E, 50 - y0);
  dc.LineTo(E, 100 - y0);
  dc.SelectFont(small);
  dc.TextOut(x0 - 50, 150 - y0, t.leftLabel);
  dc.TextOut(rightX, 150 - y0, t.rightLabel);

  dc.SelectPen(SolidPen(8));
  dc.MoveTo(x0 - 50, 50 - y0);
  dc.LineTo(x0 - 50, -D);
  title.Text(rotated, x0 - 250, -(VisibleAxisCentreDown(dc, y0 - 50, D) + t.g), t.verticalTitle);
  title.Draw();
  dc.SelectPen(SolidPen(2));
  dc.MoveTo(x0 - 50, -y0);
  dc.LineTo(x0 - 100, -y0);
  dc.MoveTo(x0 - 50, N);
  dc.LineTo(x0 - 100, N);
  dc.SelectFont(small);
  dc.TextOut(x0 - 100 - 70, 20 - y0, t.topLabel);
  dc.TextOut(x0 - 100 - 70, bottomY, t.bottomLabel);
  dc.SelectFont(oldFont);
  dc.SelectPen(oldPen);
}

// `format` must hold exactly one int conversion; text beyond 127 characters is cut off.
std::string FormatInt(const char* format, int v) {
  char text[128];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

// A flag of 1 changes only the titles and the offset of the vertical one; the geometry of the axes
// stays the same. For xmin = -5, xmax = 55 and a scale of 20, the horizontal axis ends 1200 units
// right of x0.
void CGeometryPlot::DrawShotAxes(Canvas& dc, int x0, int y0, float xmin, float xmax, int rmin, int rmax,
                                 const std::string& unit, int flag) {
  const int E = static_cast<int>((xmax - xmin) * f_xscale) + x0;
  const int D = static_cast<int>((rmax - rmin) * f_yscale) + y0;
  const int N = -static_cast<int>((rmax - rmin) * f_yscale) - y0;
  CAxisTexts t;
  char title[128];
  std::snprintf(title, sizeof title, flag == 1 ? "Spacing (%s)" : "Distance (%s)", unit.c_str());
  t.horizontalTitle = title;
  t.leftLabel = Format("%.1f", xmin);
  t.rightLabel = Format("%.1f", xmax);
  t.verticalTitle = flag == 1 ? "CMPCC Gather No." : "Shot No.";
  t.g = flag == 1 ? 200 : 150;
  // Rows count from 0 but are labelled from 1, so rows 0 to 11 read 1 and 12.
  t.topLabel = FormatInt("%d", rmin + 1);
  t.bottomLabel = FormatInt("%d", rmax + 1);
  DrawGeometryAxes(dc, x0, y0, E, D, N, t);
  // Widens the extent past the axis ends for the labels there.
  Extend(E + 100, D + 50);
}

// The horizontal axis runs over channel numbers and the vertical one over depths, with dmin at y0.
// A single depth gives D = y0, and DrawGeometryAxes then keeps the two depth labels apart.
void CGeometryPlot::DrawDownholeAxes(Canvas& dc, int x0, int y0, float dmin, float dmax, int c0, int c1,
                                     const std::string& unit) {
  const int E = static_cast<int>((c1 - c0) * f_xscale) + x0;
  const int D = static_cast<int>((dmax - dmin) * f_yscale) + y0;
  const int N = -static_cast<int>((dmax - dmin) * f_yscale) - y0;
  CAxisTexts t;
  t.horizontalTitle = "Channel number";
  t.leftLabel = FormatInt("%d", c0);
  t.rightLabel = FormatInt("%d", c1);
  char title[128];
  std::snprintf(title, sizeof title, "Receiver depth (%s)", unit.c_str());
  t.verticalTitle = title;
  t.g = 150;
  t.topLabel = Format("%.1f", dmin);
  t.bottomLabel = Format("%.1f", dmax);
  DrawGeometryAxes(dc, x0, y0, E, D, N, t);
  Extend(E + 100, D + 50);
}

// Joins the stations by a line in the order given. Both directions use f_xscale, so the shape of
// the array is not distorted, and f_yscale has no effect here.
void CGeometryPlot::DrawArrayGeometry(Canvas& dc, const CHeaderXY* stations, int count, int x0, int y0,
                                      int firstStation, const int* useFlags, int useFlagCount) {
  m_nRight = 0;
  m_nBottom = 0;
  // The extent is already 0 at this point, so an empty array leaves no size from an earlier
  // picture.
  if (stations == nullptr || count <= 0) return;
  const Pen oldPen = dc.SelectPen(SolidPen(2));
  const Brush oldBrush = dc.SelectBrush(Brush{BS_SOLID, kYellow});
  CPlotFont plotFont;
  Font small;
  plotFont.CreateSmallFont(small, 0);
  const Font oldFont = dc.SelectFont(small);
  float minX = stations[0].f_x, maxY = stations[0].f_y;
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, stations[i].f_x);
    maxY = std::max(maxY, stations[i].f_y);
  }
  int label = firstStation;
  for (int i = 0; i < count; ++i) {
    const int px = x0 + static_cast<int>(f_xscale * (stations[i].f_x - minX));
    // Measured down from the largest y, which puts that station at -y0 and the others below it.
    const int py = -y0 - static_cast<int>(f_xscale * (maxY - stations[i].f_y));
    if (i == 0) dc.MoveTo(px, py);
    else dc.LineTo(px, py);
    // Drawn after the line that arrives here, so the filled circle covers its end.
    dc.Ellipse(px + 6, py - 6, px - 6, py + 6);
    dc.MoveTo(px, py);
    // The number of the next station in use; without one no label is written.
    const int used = NextUsedStation(label, useFlags, useFlagCount);
    if (used >= 0) {
      dc.TextOut(px + 10, py, FormatInt("%d", used));
      // Labels follow the used flags and not the loop index: with flags 1, 0, 1 and firstStation 0
      // the first two stations are labelled 0 and 2, and later ones stay without a label.
      label = used + 1;
    }
    // The next LineTo starts from the current position, which has to be this station's centre.
    dc.MoveTo(px, py);
    Extend(px + 100, -py + 50);
  }
  dc.SelectFont(oldFont);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

// The plot is made on first use, which is when its scales are read, and the same object then
// serves both geometry pictures.
CGeometryPlot& CMarlock95View::GeometryPlot() {
  if (!m_pGeometryPlot) m_pGeometryPlot = std::make_shared<CGeometryPlot>();
  return *m_pGeometryPlot;
}

void CMarlock95View::DrawGeometryDisplay(Canvas& dc, int mode) {
  CGeometryPlot& plot = GeometryPlot();
  if (mode == kDisplayGeometry) {
    CGroupGeometry group;
    // When the hook is unset or reports failure, nothing is drawn and the view keeps its previous
    // plot extent.
    if (!g_DisplayCommandHooks.groupGeometry || !g_DisplayCommandHooks.groupGeometry(group)) return;
    const int cmpcc = g_DisplayCommandHooks.groupCmpCrossCorrelation ? g_DisplayCommandHooks.groupCmpCrossCorrelation() : 0;
    plot.DrawGroupGeometry(dc, group, XORG_0, YORG_0, g_csUnit, cmpcc);
  } else if (mode == kDisplayArrayGeometry) {
    CArrayGeometry array;
    if (!g_DisplayCommandHooks.arrayGeometry || !g_DisplayCommandHooks.arrayGeometry(*this, array)) return;
    plot.DrawArrayGeometry(dc, array.stations, array.count, XORG_0, YORG_0, array.firstStation, array.useFlags,
                           array.useFlagCount);
  }
  // Read only after drawing, since the plot's extent is built up while the marks and axes are
  // drawn.
  m_nPlotRight = plot.m_nRight;
  m_nPlotBottom = plot.m_nBottom;
}
