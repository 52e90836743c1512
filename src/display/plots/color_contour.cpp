// The colour-contour object: colour and grey tables built from two fixed
// ramps, the band of a value, the cell painters of the colour plots and the
// velocity-model plot, and the colour bar.
#include "app/color_contour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "display/axes/plot_font.h"
#include "platform/drawing/canvas.h"

using namespace platform;

namespace {

// Colour ramp, entries 0 to 36 as 0xRRGGBB.
constexpr std::uint32_t kColorRamp[CColorContour::kRampSize] = {
    0xFF00FF, 0xFF00C8, 0xFF0096, 0xFF0064, 0xFF0032, 0xFF0000, 0xFF2300, 0xFF4600, 0xFF6900, 0xFF8700,
    0xFFA500, 0xFFC300, 0xFFE100, 0xFFFF00, 0xF0FF00, 0xDCFF00, 0xC8FF00, 0xB4FF00, 0xA0FF00, 0x8CFF00,
    0x78FF00, 0x64FF00, 0x4BFF00, 0x32FF00, 0x19FF00, 0x00FF00, 0x00E119, 0x00C832, 0x00AA4B, 0x009664,
    0x007D7D, 0x006496, 0x004BAF, 0x0032C8, 0x0019E1, 0x0000FF, 0x0000FF};

// Filled cells take this pen so that no outline is drawn around them; a visible one would lay a
// grid over neighbouring cells of the same band.
const Pen kNullPen{PS_NULL, 0, 0};
const Pen kBlackPen{PS_SOLID, 0, Rgb(0, 0, 0)};

}  // namespace

// Unpacks the packed ramp into red, green and blue and makes a grey ramp of the same length from
// black to white. Adding 0.5 before the floor rounds to nearest: entry 18 gives 127.5 and becomes
// 128, entry 36 gives 255.
CColorContour::CColorContour() {
  for (int k = 0; k < kRampSize; ++k) {
    m_colorRamp[k][0] = static_cast<int>((kColorRamp[k] >> 16) & 0xFF);
    m_colorRamp[k][1] = static_cast<int>((kColorRamp[k] >> 8) & 0xFF);
    m_colorRamp[k][2] = static_cast<int>(kColorRamp[k] & 0xFF);
    const int grey = static_cast<int>(std::floor(255.0 * k / 36.0 + 0.5));
    m_greyRamp[k][0] = m_greyRamp[k][1] = m_greyRamp[k][2] = grey;
  }
}

// The loops over bands take their count from here, so a level count of zero or less works as one
// band and a large one stops at kMaxLevels. With n bands there are n + 1 boundaries, f_level[0] to
// f_level[n].
int CColorContour::Bands() const { return std::clamp(i_number_of_levels, 1, kMaxLevels); }

// Spreads the ramp over the bands by integer division: with 10 bands, band 5 takes ramp entry 37 *
// 5 / 10 = 18. With more bands than ramp entries, neighbouring bands share a colour.
void CColorContour::BuildColorTable() {
  const int n = Bands();
  // Entry n has no ramp entry of its own (37 * n / n is one past the ramp):
  // it repeats the last one, which is what a reversed table shows in band 0.
  for (int k = 0; k <= n; ++k) {
    const int r = std::min(37 * k / n, kRampSize - 1);
    for (int c = 0; c < 3; ++c) {
      m_colorTable[k][c] = m_colorRamp[r][c];
      m_greyTable[k][c] = m_greyRamp[r][c];
    }
  }
}

// Swaps entries in place from both ends, entry n included; with an even n the middle one stays. A
// second call undoes the first, so the tables must be built afresh before each reversal.
void CColorContour::ReverseColorTable() {
  const int n = Bands();
  for (int k = 0; k < n - k; ++k) {
    for (int c = 0; c < 3; ++c) {
      std::swap(m_colorTable[k][c], m_colorTable[n - k][c]);
      std::swap(m_greyTable[k][c], m_greyTable[n - k][c]);
    }
  }
}

// Palette -1 selects the colour table, any other value the grey one.
std::uint32_t CColorContour::TableColor(int k, int palette) const {
  k = std::clamp(k, 0, kRampSize - 1);
  const std::int32_t* e = palette == -1 ? m_colorTable[k] : m_greyTable[k];
  return Rgb(e[0], e[1], e[2]);
}

// Returns -1 only for NaN, which callers must test before indexing a table. Values outside the
// boundaries go to the first or last band.
int CColorContour::BandOfValue(float value) const {
  if (std::isnan(value)) return -1;
  const int n = Bands();
  const float* L = f_level;
  // Band k holds L[k] <= v <= L[k+1], the highest such band winning; with
  // ascending boundaries that is the highest k with L[k] <= v.
  if (std::is_sorted(L, L + n + 1)) {
    if (value < L[0]) return 0;
    if (value > L[n]) return n - 1;
    // upper_bound finds the first boundary above the value, and the band starts one before it.
    // With boundaries -8, -6 and -4 at 1, 2 and 3, both -8 and -7 give band 1. The search stops
    // before L[n], so a value equal to L[n] still falls into band n - 1.
    const float* k = std::upper_bound(L, L + n, value);
    return static_cast<int>(k - L) - 1;
  }
  // Boundaries out of order rule out the binary search. The scan goes on after a match so that the
  // highest band wins, and a value in no band goes to one of the ends.
  int band = -1;
  for (int k = 0; k < n; ++k)
    if (L[k] <= value && value <= L[k + 1]) band = k;
  if (band < 0) band = value < L[0] ? 0 : n - 1;
  return band;
}

// Leaves red, green and blue untouched for NaN, so the caller must set them beforehand, as
// DrawColorBar does with white.
void CColorContour::GetLevelColor(float value, int palette, int& red, int& green, int& blue) const {
  const int band = BandOfValue(value);
  if (band < 0) return;
  const std::int32_t* e = palette == -1 ? m_colorTable[band] : m_greyTable[band];
  red = e[0];
  green = e[1];
  blue = e[2];
}

// Takes at most six points, which is enough for the largest polygon CellBands makes: five corners
// and the closing point. Pen, brush and fill mode are put back because the canvas is shared with
// the rest of the plot.
void CColorContour::FillEntry(Canvas& dc, const int* x, const int* y, int count, int entry) {
  Point p[6];
  for (int i = 0; i < count && i < 6; ++i) p[i] = {x[i], y[i]};
  const Pen oldPen = dc.SelectPen(kNullPen);
  const Brush oldBrush = dc.SelectBrush(Brush{BS_SOLID, TableColor(entry, i_color_mode)});
  const int oldFill = dc.SetPolyFillMode(ALTERNATE);
  dc.Polygon(p, std::min(count, 6));
  dc.SetPolyFillMode(oldFill);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

// Paints the whole cell in the band of one value, computed directly instead of searched. This
// holds only while the boundaries from f_level[1] upwards are evenly spaced, as
// ComputeContourLevels sets them.
int CColorContour::FillCellFlat(Canvas& dc, const int* x, const int* y, float value) {
  const int n = Bands();
  if (std::isnan(value)) return 3;  // a cell without a value stays unpainted
  int b = 0;
  if (value >= f_level[1]) {
    const float step = f_level[2] - f_level[1];
    // With f_level[1] = -8 and f_level[2] = -6, a value of -3 gives q = 2.5 and band 3, which runs
    // from -4 to -2. A step that is not positive gives q = 0 instead of a division by zero.
    const double q = step > 0.0f ? (static_cast<double>(value) - f_level[1]) / step : 0.0;
    // q is compared with n before the cast, since a huge or infinite quotient does not fit an int.
    b = q >= n ? n - 1 : static_cast<int>(q) + 1;
  }
  b = std::clamp(b, 0, n - 1);
  const int px[5] = {x[0], x[1], x[2], x[3], x[0]};
  const int py[5] = {y[0], y[1], y[2], y[3], y[0]};
  FillEntry(dc, px, py, 5, b);
  return 3;
}

// Banded fill (fill true) or contour lines (fill false) of one cell.
int CColorContour::CellBands(Canvas& dc, const int* x, const int* y, const float* z, bool fill) {
  for (int i = 0; i < 4; ++i)
    if (std::isnan(z[i])) return 0;  // no value, nothing to shade or contour
  const int n = Bands();
  float vmax = -100000.0f, vmin = 100000.0f;
  for (int i = 0; i < 4; ++i) {
    vmax = std::max(vmax, z[i]);
    vmin = std::min(vmin, z[i]);
  }
  const int cellX[5] = {x[0], x[1], x[2], x[3], x[0]};
  const int cellY[5] = {y[0], y[1], y[2], y[3], y[0]};
  bool crossedAny = false;
  // Works upwards through the levels and paints over what is there: first the whole cell in the
  // band below the lowest crossed level, then for each crossed level the part above it. A cell
  // from -7 to -5 with a level at -6 is filled with the band under -6, then its higher part with
  // the band over it. The ascending order matters, as a lower level painted later would cover the
  // higher bands.
  for (int p = 0; p < n; ++p) {
    const float K = f_level[p];
    if (!(vmin <= K && K < vmax)) continue;
    if (fill && !crossedAny) FillEntry(dc, cellX, cellY, 5, std::max(p - 1, 0));
    crossedAny = true;

    // Crossing points of the edges P0P1, P1P2, P2P3, P3P0.
    bool crossed[4];
    Point X[4];
    int count = 0;
    for (int e = 0; e < 4; ++e) {
      const int a = e, b = (e + 1) % 4;
      const float lo = std::min(z[a], z[b]), hi = std::max(z[a], z[b]);
      // The lower end counts and the upper does not, so a corner exactly on the level is not
      // counted twice. An edge with equal ends is never crossed, which also keeps the division
      // below from having a zero divisor.
      crossed[e] = lo <= K && K < hi;
      if (!crossed[e]) continue;
      ++count;
      // Linear interpolation along the edge: with 2 and 6 at its ends, level 3 gives t = 0.25, so
      // an edge from x = 100 to 180 is crossed at 120.
      const float t = (K - z[a]) / (z[b] - z[a]);
      X[e] = {static_cast<int>(t * static_cast<float>(x[b] - x[a])) + x[a],
              static_cast<int>(t * static_cast<float>(y[b] - y[a])) + y[a]};
    }
    // With four crossings the corners alone do not tell which points to join. Higher levels are
    // given up too.
    if (count == 4) return 1;  // a saddle: what was painted stays
    if (count != 2) continue;

    const Point P[4] = {{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}, {x[3], y[3]}};
    Point poly[6];
    int m = 0;
    auto add = [&](Point q) { poly[m++] = q; };
    // The edges are found in ascending order, so e1 < e2 and six pairs cover all cases. Each
    // branch walks round the side whose corners lie above the level, comparing the two ends of one
    // crossed edge to find it.
    int e1 = -1, e2 = -1;
    for (int e = 0; e < 4; ++e)
      if (crossed[e]) (e1 < 0 ? e1 : e2) = e;
    if (e1 == 0 && e2 == 1) {
      if (z[1] > z[0]) { add(X[0]); add(P[1]); add(X[1]); }
      else { add(P[0]); add(X[0]); add(X[1]); add(P[2]); add(P[3]); }
    } else if (e1 == 0 && e2 == 2) {
      if (z[1] > z[0]) { add(X[0]); add(P[1]); add(P[2]); add(X[2]); }
      else { add(X[0]); add(P[0]); add(P[3]); add(X[2]); }
    } else if (e1 == 0 && e2 == 3) {
      if (z[0] > z[1]) { add(X[0]); add(P[0]); add(X[3]); }
      else { add(P[3]); add(X[3]); add(X[0]); add(P[1]); add(P[2]); }
    } else if (e1 == 1 && e2 == 2) {
      if (z[2] > z[1]) { add(X[1]); add(P[2]); add(X[2]); }
      else { add(P[1]); add(X[1]); add(X[2]); add(P[3]); add(P[0]); }
    } else if (e1 == 1 && e2 == 3) {
      if (z[2] > z[1]) { add(X[1]); add(P[2]); add(P[3]); add(X[3]); }
      else { add(X[3]); add(P[0]); add(P[1]); add(X[1]); }
    } else {  // edges 2 and 3
      if (z[3] > z[0]) { add(X[3]); add(P[3]); add(X[2]); }
      else { add(P[0]); add(X[3]); add(X[2]); add(P[2]); add(P[1]); }
    }
    if (fill) {
      add(poly[0]);  // closed
      int px[6], py[6];
      for (int i = 0; i < m; ++i) {
        px[i] = poly[i].x;
        py[i] = poly[i].y;
      }
      FillEntry(dc, px, py, m, p);
    }
    // The line joins the same two crossings that bound the fill, so lines and bands agree.
    if (!fill || i_contour_lines == 1) {
      const Pen old = dc.SelectPen(kBlackPen);
      dc.MoveTo(X[e1]);
      dc.LineTo(X[e2]);
      dc.SelectPen(old);
    }
  }
  if (!fill) return 0;
  if (crossedAny) return 2;
  // No level crosses the cell, so it lies within one band. The first match wins: a flat cell
  // exactly on a boundary takes the band below it, whereas BandOfValue takes the one above.
  for (int k = 1; k <= n; ++k) {
    if (f_level[k - 1] <= vmin && vmax <= f_level[k]) {
      FillEntry(dc, cellX, cellY, 5, k - 1);
      return 3;
    }
  }
  FillEntry(dc, cellX, cellY, 5, n - 1);
  return 4;
}

int CColorContour::FillCellBands(Canvas& dc, const int* x, const int* y, const float* z) {
  return CellBands(dc, x, y, z, true);
}

int CColorContour::DrawCellContours(Canvas& dc, const int* x, const int* y, const float* z) {
  return CellBands(dc, x, y, z, false);
}

namespace {

// The four sub-cells of a cell split at its edge midpoints and centre.
template <typename Paint>
int ForSubCells(const int* x, const int* y, const float* z, Paint paint) {
  const int mx[4] = {(x[0] + x[1]) / 2, (x[1] + x[2]) / 2, (x[2] + x[3]) / 2, (x[3] + x[0]) / 2};
  const int my[4] = {(y[0] + y[1]) / 2, (y[1] + y[2]) / 2, (y[2] + y[3]) / 2, (y[3] + y[0]) / 2};
  const float mz[4] = {(z[0] + z[1]) / 2.0f, (z[1] + z[2]) / 2.0f, (z[2] + z[3]) / 2.0f, (z[3] + z[0]) / 2.0f};
  const int cx = (x[0] + x[1] + x[2] + x[3]) / 4, cy = (y[0] + y[1] + y[2] + y[3]) / 4;
  // The centre is a corner of all four sub-cells, so one NaN corner leaves the whole cell
  // unpainted. The centre also settles saddles: corners 1, 5, 1, 5 cross level 3 four times, but
  // no quarter has more than two crossings.
  const float cz = (z[0] + z[1] + z[2] + z[3]) / 4.0f;
  // (P0, M01, C, M30), (M01, P1, M12, C), (C, M12, P2, M23), (M30, C, M23, P3).
  const int sx[4][4] = {{x[0], mx[0], cx, mx[3]}, {mx[0], x[1], mx[1], cx}, {cx, mx[1], x[2], mx[2]},
                        {mx[3], cx, mx[2], x[3]}};
  const int sy[4][4] = {{y[0], my[0], cy, my[3]}, {my[0], y[1], my[1], cy}, {cy, my[1], y[2], my[2]},
                        {my[3], cy, my[2], y[3]}};
  const float sz[4][4] = {{z[0], mz[0], cz, mz[3]}, {mz[0], z[1], mz[1], cz}, {cz, mz[1], z[2], mz[2]},
                          {mz[3], cz, mz[2], z[3]}};
  int result = 0;
  // The result is that of the last sub-cell only, not a summary of the four.
  for (int s = 0; s < 4; ++s) result = paint(sx[s], sy[s], sz[s]);
  return result;
}

}  // namespace

int CColorContour::FillCellBandsFine(Canvas& dc, const int* x, const int* y, const float* z) {
  return ForSubCells(x, y, z, [&](const int* a, const int* b, const float* c) { return FillCellBands(dc, a, b, c); });
}

int CColorContour::DrawCellContoursFine(Canvas& dc, const int* x, const int* y, const float* z) {
  return ForSubCells(x, y, z,
                     [&](const int* a, const int* b, const float* c) { return DrawCellContours(dc, a, b, c); });
}

// Draws one box per band, each h high and starting from -y. Labels thin out as boxes shrink: a
// height of 1000 with 12 bands gives h = 58 and labels every boundary, 24 bands give h = 29 and
// every second one.
void CColorContour::DrawColorBar(Canvas& dc, int x, int y, int height, int colorFlag, float divisor, int labels) {
  const int n = Bands();
  const int h = static_cast<int>(0.7 * height) / n;
  const int step = h >= 40 ? 1 : h >= 20 ? 2 : h >= 10 ? 4 : 8;
  // Labels need a divisor: a silent first trace has no gain to divide by.
  const bool labelled = labels == 1 && divisor != 0.0f && std::isfinite(divisor);
  const char* format = "%.2f";
  if (labelled) {
    // f_level[n - 1] is the last boundary labelled, and its size sets the decimals for all labels:
    // 0.005 gives four.
    const float m = f_level[n - 1] / divisor;
    format = m < 1e-6f ? "%.8f" : m < 1e-5f ? "%.7f" : m < 1e-4f ? "%.6f" : m < 0.001f ? "%.5f"
             : m < 0.01f ? "%.4f" : m < 0.1f ? "%.3f" : "%.2f";
  }
  CPlotFont plotFont;
  Font small;
  plotFont.CreateSmallFont(small, g_iLanguage);
  const Font oldFont = dc.SelectFont(small);
  const Brush oldBrush = dc.GetBrush();
  for (int k = 0; k < n; ++k) {
    const int top = -y + k * h;
    int r = 255, g = 255, b = 255;
    GetLevelColor(f_level[k], colorFlag == 1 ? -1 : 1, r, g, b);
    dc.SelectBrush(Brush{BS_SOLID, Rgb(r, g, b)});
    dc.Rectangle(x + 70, top, x + 110, top + h);
    // The last band gets no label because its upper boundary, f_level[n], is only a far limit that
    // closes the scale.
    if (k < n - 1 && labelled && k % step == 0) {
      char text[64];
      std::snprintf(text, sizeof text, format, f_level[k + 1] / divisor);
      dc.TextOut(x + 120, (2 * top + h) / 2 + 40, text);
    }
  }
  dc.SelectBrush(oldBrush);
  dc.SelectFont(oldFont);
}
