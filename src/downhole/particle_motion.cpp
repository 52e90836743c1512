/*
 * Draws a particle-motion box on a canvas: one pass over the chosen samples finds a shared scale
 * and the sums for the direction, then the box, its axes, the curves and the direction line are
 * painted over one another in that order. The mode, row and receiver checks come first, so a
 * refused call paints nothing. The pen and brush found on the canvas are put back at the end.
 */
#include "downhole/particle_motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/header.h"
#include "downhole/rotation.h"
#include "platform/drawing/canvas.h"

namespace particle_motion_detail {

using platform::Point;

void Hodogram(platform::Canvas& dc, const float* x, const float* y, int first, int end, int cx, int cy, int hw,
              int hh, double scale) {
  std::vector<Point> points;
  // The max keeps a window that ends before it starts from becoming a huge size in the cast to
  // std::size_t.
  points.reserve(static_cast<std::size_t>(std::max(end - first, 0)));
  for (int k = first; k < end; ++k)
    points.push_back(Point{cx + static_cast<int>(std::trunc(hw * x[k] / scale)),
                           cy + static_cast<int>(std::trunc(hh * y[k] / scale))});
  if (points.size() >= 2) dc.Polyline(points.data(), static_cast<int>(points.size()));
}

}  // namespace particle_motion_detail

int DrawParticleMotion(platform::Canvas& dc, int cx, int cy, int halfWidth, int halfHeight, float** traces,
                       const CHeader* headers, int useWindow, float windowStart, float windowEnd, int sampleCount,
                       int mode, int manual, float angleDeg, int row1, int row2, int row3, int row4,
                       const platform::Pen* directionPen) {
  namespace d = particle_motion_detail;
  using namespace platform;
  if (mode != 1 && mode != 2) return 0;
  if (row1 < 0 || row2 < 0 || !traces || !headers) return 0;
  if (headers[row1].i_receiver != headers[row2].i_receiver) return 0;
  if (mode == 2 && (row3 < 0 || row4 < 0)) return 0;
  int first = 0, end = std::max(sampleCount, 0);
  const double dt = headers[row1].f_sampling / 1000.0;
  if (useWindow && dt > 0.0) {
    first = static_cast<int>(std::max(0.0, std::trunc(windowStart / dt)));
    // With f_sampling 250, dt is 0.25 ms, so a window of 10 to 20 ms covers samples 40 up to but
    // not including 80. An end before time zero becomes -1 and leaves the loops empty.
    end = static_cast<int>(std::clamp(std::trunc(windowEnd / dt), -1.0, static_cast<double>(end)));
  }
  const float* x1 = traces[row1];
  const float* y1 = traces[row2];
  const float* x2 = mode == 2 ? traces[row3] : nullptr;
  const float* y2 = mode == 2 ? traces[row4] : nullptr;
  double scale = 0.0, sxy = 0.0, sxx = 0.0;
  for (int k = first; k < end; ++k) {
    // The scale is the longest sample vector of both pairs, so the points fit in the box and the
    // two curves can be compared. A longest sample of (3, 4) gives 5; with half sizes of 100 it
    // lands 60 and 80 pixels from the centre.
    scale = std::max(scale, std::hypot(static_cast<double>(x1[k]), static_cast<double>(y1[k])));
    sxy += static_cast<double>(x1[k]) * y1[k];
    sxx += static_cast<double>(x1[k]) * x1[k];
    if (x2) {
      scale = std::max(scale, std::hypot(static_cast<double>(x2[k]), static_cast<double>(y2[k])));
      sxy += static_cast<double>(x2[k]) * y2[k];
      sxx += static_cast<double>(x2[k]) * x2[k];
    }
  }

  const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 0)});
  const Brush oldBrush = dc.SelectBrush(Brush{BS_SOLID, Rgb(255, 255, 255)});
  dc.Rectangle(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
  dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 255, 0)});
  dc.MoveTo(cx, cy - halfHeight);
  dc.LineTo(cx, cy + halfHeight);
  dc.MoveTo(cx - halfWidth, cy);
  dc.LineTo(cx + halfWidth, cy);
  // A silent pair has no scale: the box stays empty but for its axes.
  if (scale > 0.0) {
    dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 0)});
    d::Hodogram(dc, x1, y1, first, end, cx, cy, halfWidth, halfHeight, scale);
    if (x2) {
      dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 255)});
      d::Hodogram(dc, x2, y2, first, end, cx, cy, halfWidth, halfHeight, scale);
    }
    // sxx is never negative, so atan2 stays within -90 to 90 degrees. That is enough, since the
    // line is drawn both ways from the centre.
    const double theta = manual == 1 ? angleDeg * static_cast<double>(downhole_rotation::kPi) / 180.0
                                     : std::atan2(sxy, sxx);
    const int r = std::max(halfWidth, halfHeight);
    const int dx = static_cast<int>(std::trunc(r * std::cos(theta)));
    const int dy = static_cast<int>(std::trunc(r * std::sin(theta)));
    dc.SelectPen(directionPen ? *directionPen : Pen{PS_SOLID, 4, Rgb(255, 0, 0)});
    dc.MoveTo(cx - dx, cy - dy);
    dc.LineTo(cx + dx, cy + dy);
  }
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  return cx + halfWidth;
}
