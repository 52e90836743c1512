// Lines drawn over the wiggles in both plot directions: the trigger line
// at every trace's zero time and the velocity lines of the picking mode.
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/plots/plot_geometry.h"
#include "display/axes/point_font.h"

using namespace platform;

namespace {

// A time (ms, already relative to the first shown sample) and a distance
// offset (m from the axis start) as a point of the current plot direction.
Point MapPoint(int T, int Z, float timeMs, float distance) {
  const int tau = PlotCoordinate(timeMs * parameter.hscale);
  const int d = PlotCoordinate(distance * parameter.plotscale);
  if (parameter.i_plot_direction == kPlotDirectionVertical) return {Z + d, -(T + tau)};
  return {T + tau, -(Z + d)};
}

}  // namespace

void CMarlock95View::DrawTriggerLine(Canvas& dc, int T, int Z) {
  const CShownTraces shown = ShownTraces();
  if (shown.count <= 0) return;
  std::vector<Point> points(static_cast<std::size_t>(shown.count));
  // A trigger outside the shown time window (a window that starts after
  // it or ends before it) is not drawn over the axes.
  bool inWindow = false;
  for (int i = 0; i < shown.count; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[shown.first + i];
    const float zeroTime = -h.f_delay / 1000.0f;
    if (zeroTime >= g_fTimeAxisStart && zeroTime <= g_fTimeAxisEnd) inWindow = true;
    points[i] = MapPoint(T, Z, zeroTime - parameter.f_time_offset, CmToMetres(h.i_receiver) - g_fDistanceAxisStart);
  }
  if (!inWindow) return;
  const Pen old = dc.SelectPen(Pen{PS_SOLID, 1, Rgb(200, 200, 0)});
  dc.Polyline(points.data(), shown.count);
  const Point last = points[shown.count - 1];
  dc.TextOut(last.x + 10, last.y - 10, "Trigger");
  dc.SelectPen(old);
}

void CMarlock95View::DrawVelocityLines(Canvas& dc, int T, int Z) {
  if (!g_DisplayHooks.velocityLines) return;
  const CVelocityLineSet lines = g_DisplayHooks.velocityLines(*this);
  if (lines.count <= 0 || !lines.t1 || !lines.x1 || !lines.t2 || !lines.x2) return;
  const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 0, 0)});
  const Font oldFont = dc.GetFont();
  const float offset = parameter.f_time_offset;
  for (int n = 0; n < lines.count; ++n) {
    const float t1 = lines.t1[n], x1 = lines.x1[n], t2 = lines.t2[n], x2 = lines.x2[n];
    dc.MoveTo(MapPoint(T, Z, t1 - offset, x1 - g_fDistanceAxisStart));
    dc.LineTo(MapPoint(T, Z, t2 - offset, x2 - g_fDistanceAxisStart));
    if (t2 == t1) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%4.0f", std::fabs((x2 - x1) / (t2 - t1)) * 1000.0f);
    dc.SelectFont(g_iLanguage == 1 ? MakePointFont(300, "MS ゴシック", 128) : MakePointFont(300, m_TextFont.face));
    const int tm = T + PlotCoordinate(((t1 + t2) / 2.0f - offset) * parameter.hscale);
    const int dm = Z + PlotCoordinate(((x1 + x2) / 2.0f - g_fDistanceAxisStart) * parameter.plotscale);
    if (parameter.i_plot_direction == kPlotDirectionVertical) dc.TextOut(dm, -(tm - 120), text);
    else dc.TextOut(tm - 120, -dm, text);
  }
  dc.SelectPen(oldPen);
  dc.SelectFont(oldFont);
}
