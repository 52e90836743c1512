// The GPS map and the polyline picked on it.
#include "filelist/gps/gps_map_plot.h"

#include <cmath>
#include <cstdlib>

#include "core/globals.h"
#include "display/plots/color_scale.h"
#include "filelist/group/file_list.h"

namespace gps_map_plot_detail {

// Margins of the plot frame: left, right, top, bottom.
enum { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

// The half extent (metres) a track without any extent is shown with.
constexpr double kPointTrackHalfExtent = 50.0;

}  // namespace gps_map_plot_detail

// The tick step is not set here: Scale writes it together with the limits and the scale.
CGpsMapPlot::CGpsMapPlot() { m_axes.SetMapAxisTitles(g_iLanguage); }

// Fits the GPS bounds into the plot at one scale for both directions. One direction fixes the
// scale and the other is widened around its centre. Without margins, a 1000 x 500 window and
// bounds of x 0..200, y 0..50 give u = 0.2 and v = 0.1, so k = 1000 / 200 = 5, half = 500 / 5 / 2
// = 50, and y runs from -25 to 75.
void CGpsMapPlot::Scale(const CFileGroup& g, const CPlotFrame& frame, const platform::Rect& client) {
  namespace d = gps_map_plot_detail;
  const double W = std::abs(client.right - client.left) * static_cast<double>(frame.f_factor);
  const double H = std::abs(client.top - client.bottom) * static_cast<double>(frame.f_factor);
  const double plotW = W - frame.i_margin[d::kLeft] - frame.i_margin[d::kRight];
  const double plotH = H - frame.i_margin[d::kBottom] - frame.i_margin[d::kTop];
  // A window with no room for the plot keeps the previous scaling.
  if (!(plotW > 0.0) || !(plotH > 0.0)) return;
  double xmin = g.dGpsMinX, xmax = g.dGpsMaxX, ymin = g.dGpsMinY, ymax = g.dGpsMaxY;
  if (xmax - xmin <= 0.0 && ymax - ymin <= 0.0) {
    // One point (or all points alike): a square around it.
    xmin -= d::kPointTrackHalfExtent;
    xmax += d::kPointTrackHalfExtent;
    ymin -= d::kPointTrackHalfExtent;
    ymax += d::kPointTrackHalfExtent;
  }
  const double u = (xmax - xmin) / W;
  const double v = (ymax - ymin) / H;
  // The branch also protects the division. Bounds without height have v = 0 and take the x branch,
  // and bounds without width have u = 0 and take the y branch, so the extent divided by is not
  // zero.
  if (v < u) {
    const double k = plotW / (xmax - xmin);
    const double half = plotH / k / 2.0;
    const double centre = (ymin + ymax) / 2.0;
    m_axes.xmin = static_cast<float>(xmin);
    m_axes.xmax = static_cast<float>(xmax);
    m_axes.ymin = static_cast<float>(centre - half);
    m_axes.ymax = static_cast<float>(centre + half);
    m_axes.xscale = m_axes.yscale = static_cast<float>(k);
  } else {
    const double k = plotH / (ymax - ymin);
    const double half = plotW / k / 2.0;
    const double centre = (xmin + xmax) / 2.0;
    m_axes.ymin = static_cast<float>(ymin);
    m_axes.ymax = static_cast<float>(ymax);
    m_axes.xmin = static_cast<float>(centre - half);
    m_axes.xmax = static_cast<float>(centre + half);
    m_axes.xscale = m_axes.yscale = static_cast<float>(k);
  }
  m_axes.xstep = kTickStep;
  m_axes.ystep = kTickStep;
}

bool CGpsMapPlot::Inside(double X, double Y) const {
  // The limits are floats: a point is compared as a float, so that the
  // point that made a limit lies on it.
  const float x = static_cast<float>(X), y = static_cast<float>(Y);
  return x > m_axes.xmin && x < m_axes.xmax && y > m_axes.ymin && y < m_axes.ymax;
}

// Drawing y is negative downwards from the top edge, hence the minus sign around the whole
// distance. With a top margin of 100, ymax 75 and scale 5, Y = 25 gives -(100 + 50 * 5) = -350.
// AddPickedPoint inverts this formula, so the two must change together.
platform::Point CGpsMapPlot::ToDrawing(const CPlotFrame& frame, double X, double Y) const {
  namespace d = gps_map_plot_detail;
  const double px = frame.i_margin[d::kLeft] + (X - m_axes.xmin) * m_axes.xscale;
  const double py = -(frame.i_margin[d::kTop] + (m_axes.ymax - Y) * m_axes.yscale);
  return platform::Point{static_cast<int>(px), static_cast<int>(py)};
}

void CGpsMapPlot::Draw(platform::Canvas& dc, const CFileGroup& g, const CPlotFrame& frame,
                       const platform::Rect* client, int* right, int* bottom) {
  namespace d = gps_map_plot_detail;
  // Without a rectangle or valid bounds the axes keep their last limits and scale.
  if (client && g.bGpsBoundsValid == 1) Scale(g, frame, *client);
  m_axes.ComputeTickCounts(0);
  CPlotFrame origin = frame;
  // The frame starts at the same left and top margins that ToDrawing adds, so axes and points line
  // up.
  origin.i_xorg = frame.i_margin[d::kLeft];
  origin.i_yorg = frame.i_margin[d::kTop];
  int plotRight = 0, plotTop = 0;
  DrawFrameAxes(dc, origin, m_axes, plotRight, plotTop);
  if (right) *right = plotRight;
  if (bottom) *bottom = -plotTop;

  const platform::Pen oldPen = dc.SelectPen(platform::Pen{platform::PS_SOLID, 0, platform::Rgb(0, 0, 0)});
  int red = 255, green = 0, blue = 255;
  CColorPalette().GetRgb(0, 1, red, green, blue);
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BS_SOLID, platform::Rgb(red, green, blue)});
  for (const CGpsPoint& p : g.gpsPoints) {
    if (!p.HasPosition() || !Inside(p.x, p.y)) continue;
    const platform::Point c = ToDrawing(frame, p.x, p.y);
    // Larger y is higher on the drawing, so c.y + 10 is the top edge of the mark.
    dc.Ellipse(c.x - 10, c.y + 10, c.x + 10, c.y - 10);
  }

  // The brush returned here is dropped on purpose: the caller's own brush is already held in
  // oldBrush.
  dc.SelectBrush(platform::Brush{platform::BS_SOLID, platform::Rgb(255, 255, 0)});
  bool previous = false;
  platform::Point last{};
  // The count and the vector are separate values, so the smaller one limits the loop. A negative
  // count draws nothing.
  const int picked = std::min(g.nPickedPoints, static_cast<int>(g.pickedPolyline.size()));
  for (int i = 0; i < picked; ++i) {
    const CPickedPolylinePoint& q = g.pickedPolyline[static_cast<std::size_t>(i)];
    if (!Inside(q.x, q.y)) continue;
    const platform::Point c = ToDrawing(frame, q.x, q.y);
    dc.Ellipse(c.x - 20, c.y + 20, c.x + 20, c.y - 20);
    // A picked point outside the limits is skipped without resetting last, so with points 0, 1, 2
    // and only point 1 outside, the arrow runs from 0 to 2.
    if (i > 0 && previous) DrawArrow(dc, last.x, last.y, c.x, c.y, platform::Rgb(150, 150, 0));
    last = c;
    previous = true;
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

int CGpsMapPlot::AddPickedPoint(CFileGroup& g, const CPlotFrame& frame, int x, int y) const {
  namespace d = gps_map_plot_detail;
  const int n = g.nPickedPoints;
  if (n >= CFileGroup::kMaxPickedPoints || n < 0) return 0;
  if (!(m_axes.xscale > 0.0f) || !(m_axes.yscale > 0.0f)) return 0;
  // The inverse of ToDrawing: y = -350 with top margin 100, scale 5 and ymax 75 gives (-350 + 100)
  // / 5 + 75 = 25.
  const double X = (x - frame.i_margin[d::kLeft]) / static_cast<double>(m_axes.xscale) + m_axes.xmin;
  const double Y = (y + frame.i_margin[d::kTop]) / static_cast<double>(m_axes.yscale) + m_axes.ymax;
  CPickedPolylinePoint& p = g.pickedPolyline[static_cast<std::size_t>(n)];
  p.x = static_cast<float>(X);
  p.y = static_cast<float>(Y);
  if (n == 0) {
    p.distance = 0.0f;
  } else {
    const CPickedPolylinePoint& q = g.pickedPolyline[static_cast<std::size_t>(n - 1)];
    // The distance is cumulative along the picks: (0, 0), (30, 40), (30, 100) get 0, 50 and 110.
    p.distance = static_cast<float>(q.distance + std::sqrt((X - q.x) * (X - q.x) + (Y - q.y) * (Y - q.y)));
  }
  g.nPickedPoints = n + 1;
  return 1;
}
