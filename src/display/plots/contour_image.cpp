// Banded colour cells as one image: the pixel grid is laid over the cells,
// each pixel column and row finds its cell and its place in it once, and
// every pixel interpolates its four samples.
#include "display/plots/contour_image.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/canvas.h"

using platform::Color;

namespace contour_image_detail {

// Where a pixel lies among the cells along one axis: the cell (its first
// sample or trace) and the fraction of the way to the next.
struct CPlace {
  int cell = 0;
  float fraction = 0.0f;
};

// The largest image the paint makes along one axis.
constexpr int kMostPixels = 16384;

// Places of `count` pixels spread over [from, to] (logical units, either
// order) among the cells between the positions p[0..n-1] (monotone).
std::vector<CPlace> PlacesAmongPositions(double from, double to, int count, const std::vector<int>& p) {
  std::vector<CPlace> places(static_cast<std::size_t>(count));
  const int n = static_cast<int>(p.size());
  const bool increasing = p[n - 1] > p[0];
  for (int c = 0; c < count; ++c) {
    const double a = from + (c + 0.5) * (to - from) / count;
    // The last position on this side of a: its cell.
    const auto after = std::partition_point(p.begin(), p.end(), [&](int v) { return increasing ? v <= a : v >= a; });
    const int i = std::clamp(static_cast<int>(after - p.begin()) - 1, 0, n - 2);
    const double span = p[i + 1] - p[i];
    places[c].cell = i;
    places[c].fraction = static_cast<float>(std::clamp(span != 0.0 ? (a - p[i]) / span : 0.0, 0.0, 1.0));
  }
  return places;
}

// Places of `count` pixels over [from, to] along the time axis.
std::vector<CPlace> PlacesAlongTime(double from, double to, int count, int base, float pitch, int samples) {
  std::vector<CPlace> places(static_cast<std::size_t>(count));
  for (int c = 0; c < count; ++c) {
    const double a = from + (c + 0.5) * (to - from) / count;
    const double j = std::clamp((a - base) / pitch, 0.0, static_cast<double>(samples - 1));
    const int cell = std::min(static_cast<int>(j), samples - 2);
    places[c].cell = cell;
    places[c].fraction = static_cast<float>(std::min(j - cell, 1.0));
  }
  return places;
}

}  // namespace contour_image_detail

bool PaintBandedCells(platform::Canvas& dc, const CBandedCellsSpec& spec, const CBandColors& colors,
                      Color background) {
  using namespace contour_image_detail;
  const int traces = static_cast<int>(spec.positions.size());
  if (traces < 2 || spec.samples < 2 || static_cast<int>(spec.rows.size()) != traces ||
      static_cast<int>(spec.factors.size()) != traces || !(spec.timePitch > 0.0f))
    return false;
  // Positions all one way: cells side by side, none over another.
  const bool increasing = spec.positions[1] > spec.positions[0];
  for (int i = 0; i + 1 < traces; ++i)
    if (increasing ? spec.positions[i + 1] <= spec.positions[i] : spec.positions[i + 1] >= spec.positions[i])
      return false;
  // The extent of the cells along time and across (logical units), cut to
  // what the canvas shows.
  const double time0 = spec.timeBase, time1 = spec.timeBase + static_cast<double>(spec.timePitch) * (spec.samples - 1);
  const double across0 = std::min(spec.positions.front(), spec.positions.back());
  const double across1 = std::max(spec.positions.front(), spec.positions.back());
  // In canvas coordinates: x to the right, y up.
  double left = spec.transposed ? across0 : time0, right = spec.transposed ? across1 : time1;
  double top = spec.transposed ? -time0 : -across0, bottom = spec.transposed ? -time1 : -across1;
  const platform::Rect clip = dc.ClipBox();
  left = std::max(left, static_cast<double>(std::min(clip.left, clip.right)));
  right = std::min(right, static_cast<double>(std::max(clip.left, clip.right)));
  top = std::min(top, static_cast<double>(std::max(clip.top, clip.bottom)));
  bottom = std::max(bottom, static_cast<double>(std::min(clip.top, clip.bottom)));
  if (!(right > left) || !(top > bottom)) return true;  // nothing of it shows
  constexpr double kUnits = platform::kLogicalUnitsPerInch;
  const int width = std::clamp(static_cast<int>(std::lround((right - left) * dc.LogPixelsX() / kUnits)), 1, kMostPixels);
  const int height = std::clamp(static_cast<int>(std::lround((top - bottom) * dc.LogPixelsY() / kUnits)), 1, kMostPixels);

  // Each column and row finds its cell once.
  std::vector<CPlace> columns, rows;
  if (spec.transposed) {
    columns = PlacesAmongPositions(left, right, width, spec.positions);
    rows = PlacesAlongTime(-top, -bottom, height, spec.timeBase, spec.timePitch, spec.samples);
  } else {
    columns = PlacesAlongTime(left, right, width, spec.timeBase, spec.timePitch, spec.samples);
    rows = PlacesAmongPositions(-top, -bottom, height, spec.positions);
  }
  const std::vector<CPlace>& acrossPlaces = spec.transposed ? columns : rows;
  const std::vector<CPlace>& timePlaces = spec.transposed ? rows : columns;

  // Bands first (-1: no value), colours after, so that lines can compare
  // neighbouring bands.
  std::vector<int> bands(static_cast<std::size_t>(width) * height);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const CPlace& a = acrossPlaces[spec.transposed ? c : r];
      const CPlace& t = timePlaces[spec.transposed ? r : c];
      const float* r0 = spec.rows[a.cell] + t.cell;
      const float* r1 = spec.rows[a.cell + 1] + t.cell;
      const float f0 = spec.factors[a.cell], f1 = spec.factors[a.cell + 1];
      const float near = r0[0] + t.fraction * (r0[1] - r0[0]);
      const float far = r1[0] + t.fraction * (r1[1] - r1[0]);
      const float v = near * f0 + a.fraction * (far * f1 - near * f0);
      bands[static_cast<std::size_t>(r) * width + c] = v == v ? colors.CellBand(v) : -1;
    }
  platform::Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(bands.size());
  const Color black = platform::Rgb(0, 0, 0);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const std::size_t k = static_cast<std::size_t>(r) * width + c;
      const int b = bands[k];
      Color color = b < 0 ? background : colors.ColorOfBand(b);
      if (spec.lines && b >= 0 &&
          ((c + 1 < width && bands[k + 1] >= 0 && bands[k + 1] != b) ||
           (r + 1 < height && bands[k + width] >= 0 && bands[k + width] != b)))
        color = black;
      image.pixels[k] = color;
    }
  dc.StretchImage(image, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                  static_cast<int>(std::lround(right - left)), static_cast<int>(std::lround(top - bottom)));
  return true;
}
