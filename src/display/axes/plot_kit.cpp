/*
 * Draws a framed two-axis plot with grid, labels and titles, plus a separate arrow. The frame
 * record gives the origin and language, the axis descriptor the ranges, steps and scales. Tick
 * counts start at zero, so ComputeTickCounts has to run after the ranges and steps are set and
 * before drawing, unless the caller fills in the counts. Positions are offsets from the axis
 * limits times the scale plus the origin, and y is negated for the canvas.
 */
#include "display/axes/plot_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/axes/plot_font.h"
#include "display/axes/title_in_view.h"

using namespace platform;

CPlotFrame::CPlotFrame(int language) : i_language(language), cs_unit_label(language == 1 ? "単位" : "Unit") {}

// The limits of a log axis are exponents of ten, so its step of 1 is one decade. A range of 0 to 9
// with step 2.5 gives trunc(3.6) + 1 = 4 ticks, the last at 7.5.
void CPlotAxes::ComputeTickCounts(int keepFirst) {
  if (xlog == 1) xstep = 1.0f;
  if (ylog == 1) ystep = 1.0f;
  nx = xstep > 0.0f ? static_cast<int>((xmax - xmin) / xstep) + 1 : 0;
  ny = ystep > 0.0f ? static_cast<int>((ymax - ymin) / ystep) + 1 : 0;
  if (keepFirst == 0) {
    xfirst = xmin;
    yfirst = ymin;
  }
}

void CPlotAxes::SetMapAxisTitles(int language) {
  xtitle = language == 1 ? "西 - 東 (m)" : "W - E (m)";
  ytitle = language == 1 ? "南 - 北 (m)" : "S - N (m)";
  xtitle_shown = 1;
  ytitle_shown = 1;
}

int EstimateLabelWidth(float value, int decimals) {
  const float a = std::fabs(value);
  int w = a >= 100000.0f ? 175 : a >= 10000.0f ? 150 : a >= 1000.0f ? 125 : a >= 100.0f ? 100 : a >= 10.0f ? 75 : 50;
  if (value < 0.0f) w += 20;
  return w + 10 * decimals;
}

namespace {

// The label text of a value; other decimal counts keep the previous text.
void FormatLabel(char* text, std::size_t size, double value, int decimals) {
  if (decimals == 0) std::snprintf(text, size, "%.0f", value);
  else if (decimals == 1) std::snprintf(text, size, "%.1f", value);
  else if (decimals == 2) std::snprintf(text, size, "%.2f", value);
}

// Safety bound on the ticks of one axis.
constexpr int kKitMaxTicks = 100000;

}  // namespace

void DrawFrameAxes(Canvas& dc, const CPlotFrame& frame, const CPlotAxes& axes, int& right, int& top) {
  const int X0 = frame.i_xorg;
  const int Y0 = frame.i_yorg;
  top = static_cast<int>((axes.ymax - axes.ymin) * axes.yscale + Y0);
  right = static_cast<int>((axes.xmax - axes.xmin) * axes.xscale + X0);

  // Kept so that the caller's pen and font can be put back at the end.
  const Pen oldPen = dc.GetPen();
  const Font oldFont = dc.GetFont();
  const Pen gridPen{PS_SOLID, 5, Rgb(0, 0, 255)};
  const Pen subPen{PS_SOLID, 1, Rgb(200, 200, 0)};
  CPlotFont plotFont;
  Font labelFont;
  plotFont.CreateLabelFont(labelFont, frame.i_language);

  char text[64] = "";
  const int nx = std::min(axes.nx, kKitMaxTicks);
  int lastLabelX = 0;
  bool labelDrawn = false;
  for (int i = 0; i < nx; ++i) {
    // Computed from the index rather than by adding steps, so rounding errors do not build up
    // along the axis.
    const float e = i * axes.xstep + axes.xfirst;
    const int px = static_cast<int>((e - axes.xmin) * axes.xscale + X0);
    dc.SelectPen(gridPen);
    dc.MoveTo(px, -Y0);
    dc.LineTo(px, -top);
    if (axes.xlabels == 1) {
      const double value = axes.xlog == 1 ? std::pow(10.0, e) : e;
      FormatLabel(text, sizeof text, value, axes.xdecimals);
      // Thins crowded labels while every grid line stays: with ticks 50 units apart, only every
      // third one is labelled, 150 units from the last.
      if (!labelDrawn || px - lastLabelX >= 120) {
        const int w = EstimateLabelWidth(static_cast<float>(value), 0);
        dc.SelectFont(labelFont);
        dc.TextOut(px - w / 2, 50 - Y0, text);
        lastLabelX = px;
        labelDrawn = true;
      }
    }
    // The last tick gets no sub-ticks, as they would belong to a decade beyond it.
    if (axes.xlog == 1 && i < nx - 1) {
      dc.SelectPen(subPen);
      for (int g = 1; g <= 8; ++g) {
        // Lines at 2 to 9 times the decade's value: at 200 units per decade they run from 60 to
        // 190 units past the tick.
        const int sx = px + static_cast<int>(axes.xscale * std::log10(g + 1.0));
        dc.MoveTo(sx, -Y0);
        dc.LineTo(sx, -top);
      }
    }
  }
  if (axes.xtitle_shown) {
    Font f;
    plotFont.CreateNormalFont(f, frame.i_language);
    const int centre = VisibleAxisCentreX(dc, X0, X0 + static_cast<int>((axes.xmax - axes.xmin) * axes.xscale));
    CAxisTitle title(dc);
    title.Text(f, centre - 200, 130 - Y0, axes.xtitle);
    title.Draw();
  }

  const int ny = std::min(axes.ny, kKitMaxTicks);
  for (int i = 0; i < ny; ++i) {
    const float v = i * axes.ystep + axes.yfirst;
    // Measured from ymax, which lies at -Y0, while ymin lies at -top. With ymax 100, scale 2 and
    // origin 200, the value 100 is drawn at -200 and 0 at -400.
    const int py = -static_cast<int>((axes.ymax - v) * axes.yscale + Y0);
    dc.SelectPen(gridPen);
    dc.MoveTo(X0, py);
    dc.LineTo(right, py);
    if (axes.ylabels == 1) {
      double value = axes.ylog == 1 ? std::pow(10.0, v) : v;
      // Values near zero become exactly 0, since negating them could print "-0".
      if (axes.ynegate == 1) value = std::fabs(value) < 1e-7 ? 0.0 : -value;
      FormatLabel(text, sizeof text, value, axes.ydecimals);
      const int w = EstimateLabelWidth(static_cast<float>(value), axes.ydecimals);
      dc.SelectFont(labelFont);
      dc.TextOut(X0 - w, py + 25, text);
    }
    if (axes.ylog == 1 && i < ny - 1) {
      dc.SelectPen(subPen);
      for (int g = 1; g <= 8; ++g) {
        const int sy = py + static_cast<int>(axes.yscale * std::log10(g + 1.0));
        dc.MoveTo(X0, sy);
        dc.LineTo(right, sy);
      }
    }
  }
  if (axes.ytitle_shown) {
    Font f;
    plotFont.CreateRotatedFont(f, frame.i_language, 0);
    const int centre = VisibleAxisCentreDown(dc, Y0, Y0 + static_cast<int>((axes.ymax - axes.ymin) * axes.yscale));
    CAxisTitle title(dc);
    title.Text(f, X0 - 190, -(centre + 200), axes.ytitle);
    title.Draw();
  }

  // The frame comes last so that it covers the grid lines along the edges.
  dc.SelectPen(Pen{PS_SOLID, 10, Rgb(0, 0, 0)});
  dc.MoveTo(X0, -Y0);
  dc.LineTo(right, -Y0);
  dc.LineTo(right, -top);
  dc.LineTo(X0, -top);
  dc.LineTo(X0, -Y0);
  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
}

void DrawFrameAxesSimple(Canvas& dc, const CPlotFrame& frame, const CPlotAxes& axes) {
  int right = 0, top = 0;
  DrawFrameAxes(dc, frame, axes, right, top);
}

void DrawArrow(Canvas& dc, int x0, int y0, int x1, int y1, Color color) {
  const Pen old = dc.SelectPen(Pen{PS_SOLID, 10, color});
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
  const double a = std::atan2(static_cast<double>(y1 - y0), static_cast<double>(x1 - x0));
  // The barbs leave the tip at 135 degrees to either side of the line's direction, so they point
  // backwards: an arrow from (0, 0) to (100, 0) gets barbs ending at (86, -14) and (86, 14).
  for (double d : {a - 2.3561944875, a + 2.3561944875}) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x1 + static_cast<int>(20.0 * std::cos(d)), y1 + static_cast<int>(20.0 * std::sin(d)));
  }
  dc.SelectPen(old);
}
