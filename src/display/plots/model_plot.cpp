// Velocity-model plot: a two-dimensional grid (the waveform data seen as a
// grid, or a grid of the modelling) as line, symbol or contour picture with
// an elevation axis, a distance axis, a legend and a scale statement.
#include "display/plots/model_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "display/plots/model_grids.h"
#include "display/axes/plot_font.h"
#include "display/axes/title_in_view.h"
#include "display/axes/trace_title.h"

using namespace platform;

float g_fVerticalExaggeration = 1.0f;
float g_fModelDepthStart = 0.0f;
float g_fModelDepthEnd = 0.0f;

namespace {

// Node values below this mark missing data.
constexpr float kMissing = -1000000.0f;

// One grid as the plot sees it, whichever store it comes from: node counts, spacings, value range,
// axis bounds and a reader of node (i, j). The reader holds a pointer into its source rather than
// a copy, so a view must not outlive the source's data.
struct CGridView {
  int nx = 0, nz = 0;
  float dx = 1.0f, dz = 1.0f;
  float vmin = 0.0f, vmax = 0.0f;
  float X0 = 0.0f, Xend = 0.0f, Zs = 0.0f, Zend = 0.0f;
  std::function<float(int, int)> value;
};

// The grid of the contour source; false when there is nothing to show. The
// wavefield is shown with the range it was last drawn with.
bool TakeGrid(CGridView& g, float wavefieldMin, float wavefieldMax) {
  if (g_nContourSource == 0) {
    g_fVerticalExaggeration = 1.0f;
    // The trace count is capped by what the store can hold, so the reader below never indexes a
    // row beyond it.
    const int n = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
    if (n <= 0 || g_TraceStore.pHeaders == nullptr || g_TraceStore.ppData == nullptr) return false;
    const CHeader* h = g_TraceStore.pHeaders;
    g.nx = n;
    g.nz = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
    // The spacing comes from the first two receivers alone and is taken as valid for the whole
    // gather; a single trace has no neighbour and gets 1.
    g.dx = n > 1 ? CmToMetres(h[1].i_receiver - h[0].i_receiver) : 1.0f;
    g.dz = parameter.f_sampling_ms;
    g.vmin = -parameter.f_max_amplitude;
    g.vmax = parameter.f_max_amplitude;
    g.X0 = parameter.f_first_receiver;
    g.Xend = parameter.f_last_receiver;
    g.Zs = parameter.f_time_start;
    g.Zend = parameter.f_time_end;
    float* const* rows = g_TraceStore.ppData;
    g.value = [rows](int i, int j) { return rows[i][j]; };
    return g.nz > 0;
  }
  // A contour source other than 1, 2 or 3 gives a null pointer here, which counts as nothing to
  // show.
  const CModelGrid* grid = g_nContourSource == 1   ? &g_ModelGrids.velocity
                           : g_nContourSource == 2 ? &g_ModelGrids.traveltime
                           : g_nContourSource == 3 ? &g_ModelGrids.wavefield
                                                   : nullptr;
  if (grid == nullptr || grid->Empty()) return false;
  g.nx = grid->nx;
  g.nz = grid->nz;
  g.dx = g.dz = grid->spacing;
  if (g_nContourSource == 3) {
    g.vmin = wavefieldMin;
    g.vmax = wavefieldMax;
  } else {
    g.vmin = grid->vmin;
    g.vmax = grid->vmax;
  }
  g.X0 = 0.0f;
  // The axis ends one spacing beyond the last node: 101 nodes at 2 m put the last node at 200 m
  // and the end at 202 m.
  g.Xend = g.nx * g.dx;
  g.Zs = 0.0f;
  g.Zend = g.nz * g.dx;
  g.value = [grid](int i, int j) { return grid->Value(i, j); };
  return true;
}

Pen BlackPen(int width) { return Pen{PS_SOLID, width, Rgb(0, 0, 0)}; }

}  // namespace

// Without a usable step, a tenth of the span is rounded up to 1, 2, 5 or 10 times its power of
// ten. A span of 240 gives raw 24, p 10 and m 2.4, hence a step of 50. A zero, infinite or NaN
// span gives 1, so for these spans too the step stays positive.
float ModelAxisStep(float step, float span) {
  if (step > 0.0f && std::isfinite(step)) return step;
  span = std::fabs(span);
  if (!(span > 0.0f) || !std::isfinite(span)) return 1.0f;
  const double raw = span / 10.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  const double m = raw / p;
  return static_cast<float>((m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0) * p);
}

// Counts the whole steps that fit, then adds one tick if the last falls short. From 0 to 240 by 50
// gives 5 ticks ending at 200, so a sixth is added and the rounded end is 250. The step must not
// be zero; ModelAxisStep supplies it.
int ModelAxisTicks(float start, float end, float step, float* roundedEnd) {
  constexpr int kMaxTicks = 10000;
  const double q = (static_cast<double>(end) - start) / step;
  // The negated test also catches NaN: that, like an end before the start, leaves one tick at the
  // start. The limit is checked on the double before the cast, so a huge quotient is never
  // converted to int.
  int n = !(q >= 0.0) ? 1 : q >= kMaxTicks ? kMaxTicks : static_cast<int>(static_cast<float>(end - start) / step) + 1;
  float rounded = start + (n - 1) * step;
  if (rounded < end && n < kMaxTicks) {
    ++n;
    rounded = start + (n - 1) * step;
  }
  *roundedEnd = rounded;
  return n;
}

// Takes the grid, rounds the axes outward to whole ticks, draws the frame, sets the contour
// levels, then draws curves, circles or cells, and last the legend and scale text. Returns the
// downward distance at which the data title goes, or 0 when there is no grid to draw.
int CMarlock95View::DrawVelocityModel(Canvas& dc, int x0, int y0, int flag) {
  (void)x0;
  (void)y0;
  parameter.i_vertical_axis = -1;
  m_nPlotRight = 0;
  m_nPlotBottom = 0;

  CGridView g;
  if (!TakeGrid(g, m_fWavefieldMin, m_fWavefieldMax)) {
    if (g_nContourSource == 0) DrawNoWaveformData(dc);
    return 0;
  }
  // A constant grid has no value range: one unit around its value keeps
  // the levels apart and the line pictures finite.
  if (!(g.vmax > g.vmin) || !std::isfinite(g.vmax - g.vmin)) {
    // A grid that is 3 everywhere is drawn with the range 2.5 to 3.5; a minimum that is not finite
    // is replaced by 0.
    const float mid = std::isfinite(g.vmin) ? g.vmin : 0.0f;
    g.vmin = mid - 0.5f;
    g.vmax = mid + 0.5f;
  }
  if (g_nContourSource == 3) {
    // Keeps the range actually used, so a range widened above is the one the next wavefield
    // drawing starts from.
    m_fWavefieldMin = g.vmin;
    m_fWavefieldMax = g.vmax;
  }
  const float span = g.vmax - g.vmin;
  const float ps = parameter.plotscale;
  const float ve = g_fVerticalExaggeration;

  // Axis extents from the tick steps of the trace display.
  const float distanceStep = ModelAxisStep(g_fDistanceStep, g.Xend - g.X0);
  const float depthStep = ModelAxisStep(g_fTimeStep, g.Zend - g.Zs);
  float Xr = 0.0f, Zr = 0.0f;
  const int nxTicks = ModelAxisTicks(g.X0, g.Xend, distanceStep, &Xr);
  const int nzTicks = ModelAxisTicks(g.Zs, g.Zend, depthStep, &Zr);
  // These globals carry the distance bounds here, despite their names. DrawVelocityLegend works
  // out its horizontal place from them, so they must be set before it is called.
  g_fTimeAxisStart = g.X0;
  g_fTimeAxisEnd = Xr;
  g_fModelDepthStart = g.Zs;
  g_fModelDepthEnd = Zr;
  // B is the downward distance of elevation 0, chosen so that the top tick always lies 200 units
  // down. With plotscale 20, no exaggeration and a top of 60, B is 1400.
  const int B = static_cast<int>(ps * Zr * ve) + 200;
  const int Yb = B - static_cast<int>(ps * g.Zs * ve);

  DrawElevationAxis(dc, 300, B, g.X0, nxTicks, Xr, g.Zs, nzTicks, Zr, 1, 0, flag);

  const int n = std::clamp(contour.i_number_of_levels, 1, CColorContour::kMaxLevels);
  // Levels are spread over the value range unless the user fixed them; in that case those already
  // in the table are used as they are.
  if (parameter.i_data_domain != kDomainModelCells && contour.i_user_range != 1) {
    // With 12 levels over 0 to 10, delta is 1 and levels 1 to 10 are 0.5, 1.5 and so on up to 9.5,
    // while level 11 is 10.499. The divisor falls back to 1 for one or two levels, where n - 2
    // would not be positive.
    const float delta = span / static_cast<float>(n > 2 ? n - 2 : 1);
    for (int k = 1; k <= n - 1; ++k) contour.f_level[k] = g.vmin + delta / 2.0f + (k - 1) * delta;
    contour.f_level[n - 1] -= 0.001f;
    // The two outer levels are far-off bounds, which leave the lowest and highest bands open for
    // ordinary values.
    contour.f_level[0] = -10000.0f;
    contour.f_level[n] = 100000.0f;
  }

  // Node coordinates are worked out once, so neighbouring cells share exactly the same edges and
  // no rounding gap opens between them.
  std::vector<int> xs(static_cast<std::size_t>(g.nx)), ys(static_cast<std::size_t>(g.nz));
  for (int i = 0; i < g.nx; ++i) xs[i] = static_cast<int>((i * g.dx - g.X0) * ps) + 300;
  // Row 0 is the highest, and row nz - 1 lies on the line of elevation 0 at y = -B.
  for (int j = 0; j < g.nz; ++j) ys[j] = static_cast<int>(ps * (g.nz - 1 - j) * g.dz * ve) - B;

  // Negative kinds draw nodes: -2 a curve per row, -3 a curve per column, others circles. From 0
  // on cells are drawn: 0 flat, 1 in bands, higher ones as contour lines. Model-cell data skips
  // the node pictures, so a negative kind there also ends in contour lines.
  const int kind = contour.i_plot_kind;
  if (parameter.i_data_domain != kDomainModelCells && kind < 0) {
    const Pen oldPen = dc.GetPen();
    const Brush oldBrush = dc.GetBrush();
    // The division relies on the range having been made positive above. An amplitude of 100 and a
    // span of 4 move a value of 1 by 25 units, upwards for rows and to the left for columns.
    auto displacement = [&](float v) { return static_cast<int>(g_fModelAmplitude * v / span); };
    std::vector<Point> line;
    // Ends the current piece of a curve. A single node between two gaps leaves no mark, since a
    // line needs two points.
    auto flush = [&] {
      if (line.size() >= 2) dc.Polyline(line.data(), static_cast<int>(line.size()));
      line.clear();
    };
    if (kind == -2 || kind == -3) {
      dc.SelectPen(BlackPen(0));
      const int outer = kind == -2 ? g.nz : g.nx;
      const int inner = kind == -2 ? g.nx : g.nz;
      for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
          const int i = kind == -2 ? b : a, j = kind == -2 ? a : b;
          const float v = g.value(i, j);
          if (v < kMissing || std::isnan(v)) {  // a gap in the curve
            flush();
            continue;
          }
          if (kind == -2) line.push_back({xs[i], ys[j] + displacement(v)});
          else line.push_back({xs[i] - displacement(v), ys[j]});
        }
        // Flushing after each row or column keeps the end of one curve from being joined to the
        // start of the next.
        flush();
      }
    } else {
      dc.SelectPen(Pen{PS_NULL, 0, 0});
      for (int i = 0; i < g.nx; ++i) {
        for (int j = 0; j < g.nz; ++j) {
          const float v = g.value(i, j);
          if (v < kMissing || std::isnan(v)) continue;
          // The radius grows with the size of the value but stops at 15: amplitude 40 and span 10
          // give 10 for a value of 2.5, and 15 instead of 20 for a value of 5.
          const int r = std::min(static_cast<int>(g_fModelAmplitude * std::fabs(v) / span), 15);
          dc.SelectBrush(Brush{BS_SOLID, v >= 0.0f ? Rgb(0, 0, 255) : Rgb(255, 0, 0)});
          dc.Ellipse(xs[i] - r, ys[j] + r, xs[i] + r, ys[j] - r);
        }
      }
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
  }

  if (parameter.i_data_domain == kDomainModelCells || kind >= 0) {
    // A cell needs a node on each side, so nx by nz nodes make (nx - 1) by (nz - 1) cells, and a
    // single row or column draws none.
    for (int i = 0; i + 1 < g.nx; ++i) {
      for (int j = 0; j + 1 < g.nz; ++j) {
        // The corners run round the cell, and x and y below must keep the same order so that each
        // value stays with its corner.
        const float z[4] = {g.value(i, j), g.value(i, j + 1), g.value(i + 1, j + 1), g.value(i + 1, j)};
        // Written as a negated "all present" test because a comparison with NaN is false: one NaN
        // or missing corner drops the whole cell.
        if (!(z[0] >= kMissing && z[1] >= kMissing && z[2] >= kMissing && z[3] >= kMissing)) continue;
        const int x[4] = {xs[i], xs[i], xs[i + 1], xs[i + 1]};
        const int y[4] = {ys[j], ys[j + 1], ys[j + 1], ys[j]};
        if (kind == 0) {
          contour.FillCellFlat(dc, x, y, (z[0] + z[1] + z[2] + z[3]) * 0.25f);
        } else if (kind == 1) {
          // The fine variant runs only for cells where the first call returns 1; the contour lines
          // below follow the same pattern.
          if (contour.FillCellBands(dc, x, y, z) == 1) contour.FillCellBandsFine(dc, x, y, z);
        } else if (contour.DrawCellContours(dc, x, y, z) == 1) {
          contour.DrawCellContoursFine(dc, x, y, z);
        }
      }
    }
  }

  if (parameter.i_data_domain != kDomainModelCells && flag != 1 && kind >= 0) DrawVelocityLegend(dc, 300, B, g.Zs, Zr, 0, flag);

  CPlotFont plotFont;
  Font font;
  plotFont.CreateNormalFont(font, g_iLanguage);
  const Font oldFont = dc.SelectFont(font);
  if (parameter.i_data_domain == kDomainTestModel) dc.TextOut(30, -10, " Test ");
  char text[80];
  // A logical unit is 0.1 mm, so a metre on paper has 10000 of them: plotscale 20 reads 1 / 500. A
  // zero scale prints 0 instead of dividing by it.
  const int denominator = ps != 0.0f ? static_cast<int>(10000.0f / ps) : 0;
  std::snprintf(text, sizeof text, g_iLanguage == 1 ? " 縮尺＝１／%d " : " Scale = 1 / %d ", denominator);
  const int W = static_cast<int>((Xr - g.X0) * ps);
  dc.TextOut(300 + W, -(Yb + 130), text);
  dc.SelectFont(oldFont);
  if (m_pFrame && m_pFrame->Host()) {
    m_pFrame->Host()->SetStatusPaneWidth(4, kScalePaneWidth);
    m_pFrame->Host()->SetStatusText(4, text);
  }

  // The extra 400 units hold the legend, whose labels start 170 units right of the frame.
  m_nPlotRight = std::max(m_nPlotRight, 300 + W + 400);
  m_nPlotBottom = std::max(m_nPlotBottom, Yb + 200);
  // The data title goes below the scale statement.
  return Yb + 170;
}

// Draws the frame, ticks, labels and titles of both axes. The bounds passed in are already rounded
// to ticks, and the steps are derived from them again; they must agree with the tick counts nx and
// nz. A span of 240 gave a step of 50, and so does its rounded 250.
void CMarlock95View::DrawElevationAxis(Canvas& dc, int x0, int B, float X0, int nx, float Xend, float Zs, int nz,
                                       float Zend, int flag1, int flag0, int flag) {
  (void)flag1;
  (void)flag0;
  (void)flag;
  const float ps = parameter.plotscale;
  const float ve = g_fVerticalExaggeration;
  const float timeStep = ModelAxisStep(g_fTimeStep, Zend - Zs);
  const float distanceStep = ModelAxisStep(g_fDistanceStep, Xend - X0);
  const int W = static_cast<int>((Xend - X0) * ps);
  const int Yb = B - static_cast<int>(ps * Zs * ve);
  const int Yt = B - static_cast<int>(ps * Zend * ve);

  CPlotFont plotFont;
  Font small, normal, vertical;
  plotFont.CreateSmallFont(small, g_iLanguage);
  plotFont.CreateNormalFont(normal, g_iLanguage);
  plotFont.CreateRotatedFont(vertical, g_iLanguage, g_bExporting == 1 && g_bReverseExportText == 1 ? 1 : 0);
  const Pen oldPen = dc.SelectPen(BlackPen(2));
  const Font oldFont = dc.SelectFont(small);
  char text[64];

  for (int k = 0; k < nz; ++k) {
    float e = k * timeStep + Zs;
    // A tick that lands beyond the end is pulled back onto it and finishes the loop, so the
    // frame's closing line is still drawn.
    const bool last = e > Zend;
    if (last) e = Zend;
    const int y = B - static_cast<int>(ps * e * ve);
    dc.MoveTo(x0 - 10, -y);
    dc.LineTo(x0, -y);
    if (k == 0 || k == nz - 1 || last) {
      dc.LineTo(x0 + W, -y);
    }
    dc.MoveTo(x0 + W, -y);
    dc.LineTo(x0 + W + 10, -y);
    std::snprintf(text, sizeof text, "%4.0f", e);
    dc.TextOut(x0 - 110, -y + 25, text);
    if (last) break;
  }
  const int c = VisibleAxisCentreDown(dc, B - static_cast<int>(Zs * ps * ve), B - static_cast<int>(Zend * ps * ve));
  CAxisTitle title(dc);
  if (g_iLanguage == 1) {
    dc.SelectFont(normal);
    dc.TextOut(x0 - 110, -(Yt - 70), "(m)");
    // Language 1 stacks the title's characters, one above and one below the centre; otherwise one
    // string is written in the rotated font.
    title.Text(normal, x0 - 190, -(c - 70), "標");
    title.Text(normal, x0 - 190, -(c + 70), "高");
  } else {
    title.Text(vertical, x0 - 180, -(c + 200), "Elevation(m)");
  }
  title.Draw();

  dc.SelectFont(small);
  for (int k = 0; k < nx; ++k) {
    float d = k * distanceStep;
    const bool last = X0 + d > Xend;
    if (last) d = Xend - X0;
    const int x = x0 + static_cast<int>(d * ps);
    dc.MoveTo(x, -(Yb + 10));
    dc.LineTo(x, -Yb);
    // The first and last ticks run the full height and form the sides of the frame, as the
    // elevation ticks form its top and bottom.
    if (k == 0 || k == nx - 1 || last) dc.LineTo(x, -Yt);
    dc.MoveTo(x, -(Yt - 10));
    dc.LineTo(x, -Yt);
    std::snprintf(text, sizeof text, "%4.0f", X0 + d);
    dc.TextOut(x - 30, -(Yb + 40), text);
    if (last) break;
  }
  const float L = (nx - 1) * distanceStep;
  const int xc = VisibleAxisCentreX(dc, x0, x0 + static_cast<int>(L * ps));
  dc.SelectFont(normal);
  dc.TextOut(x0 + static_cast<int>(L * ps) + 70, -(Yb + 80), "(m)");
  if (g_iLanguage == 1) {
    title.Text(normal, xc - 70, -(Yb + 110), "距");
    title.Text(normal, xc, -(Yb + 110), "離");
    title.Text(normal, xc + 70, -(Yb + 110), "程");
  } else {
    title.Text(normal, xc - 90, -(Yb + 120), "Distance");
  }
  title.Draw();
  dc.SelectFont(oldFont);
  dc.SelectPen(oldPen);
}

// Stacks one box per level right of the frame, the lowest level at the bottom, over about 0.8 of
// the axis height. It reads the contour levels and the distance bounds that DrawVelocityModel set.
void CMarlock95View::DrawVelocityLegend(Canvas& dc, int x0, int B, float Zs, float Zend, int flag0, int flag) {
  (void)flag0;
  (void)flag;
  const float ps = parameter.plotscale;
  const float ve = g_fVerticalExaggeration;
  const int n = std::clamp(contour.i_number_of_levels, 1, CColorContour::kMaxLevels);
  const int W = static_cast<int>((g_fTimeAxisEnd - g_fTimeAxisStart) * ps);
  const int H = static_cast<int>(0.8f * (Zend - Zs) * ps * ve);
  // Whole units only: a height of 800 with 12 levels gives boxes of 66 and a stack of 792.
  const int h = H / n;
  const int Y0 = B - static_cast<int>(ps * Zs * ve);

  CPlotFont plotFont;
  Font small, normal;
  plotFont.CreateSmallFont(small, g_iLanguage);
  plotFont.CreateNormalFont(normal, g_iLanguage);
  const Font oldFont = dc.SelectFont(normal);
  const Pen oldPen = dc.GetPen();
  const Brush oldBrush = dc.GetBrush();
  if (g_iLanguage != 1) dc.TextOut(x0 + W + 90, -(Y0 - H - 65), "Legend");

  dc.SelectFont(small);
  // Needed because 0 in lastLabel cannot tell "no label yet" from a real position.
  bool labelled = false;
  int lastLabel = 0;
  for (int k = 0; k < n; ++k) {
    const int left = x0 + W + 100, right = x0 + W + 150;
    const int top = -(Y0 - (k + 1) * h), bottom = -(Y0 - k * h);
    if (contour.i_plot_kind < 2) {
      // Each box is filled with the value midway between its two levels, 1.0 for levels 0.5 and
      // 1.5; the last takes its lower level plus 100.
      const float v = k == n - 1 ? contour.f_level[k] + 100.0f : (contour.f_level[k] + contour.f_level[k + 1]) / 2.0f;
      const int x[4] = {left, left, right, right};
      const int y[4] = {top, bottom, bottom, top};
      const float z[4] = {v, v, v, v};
      contour.FillCellBands(dc, x, y, z);
    }
    dc.SelectPen(BlackPen(2));
    dc.SelectBrush(Brush{BS_NULL, 0});
    dc.Rectangle(left, top, right, bottom);
    // Box 0 gets no label, as its lower level is only the far-off bound when levels are automatic.
    if (k >= 1) {
      const int position = -(Y0 - k * h - 20);
      // Labels need more than 45 units between them: with boxes 20 high, levels 1, 4 and 7 are
      // labelled.
      if (!labelled || std::abs(position - lastLabel) > 45) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", contour.f_level[k]);
        dc.TextOut(x0 + W + 170, position, text);
        labelled = true;
        lastLabel = position;
      }
    }
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
}
