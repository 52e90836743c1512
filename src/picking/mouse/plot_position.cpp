/*
 * Converts between logical points and the time and distance of the plot, and finds traces by their
 * place on the distance axis. PlotPositionAt and PlotPointOf are inverses apart from rounding, so
 * a change to origin, scale or shift must reach both; the small helpers keep these in one place.
 * Results depend on the current plot settings and go stale when those change.
 */
#include "picking/mouse/plot_position.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "display/plots/plot_geometry.h"
#include "picking/common/trace_set.h"

namespace plot_position_detail {

bool Transposed() { return parameter.i_plot_direction == kPlotDirectionVertical; }
int TimeOrigin() { return Transposed() ? YORG_0 : XORG_0; }
int DistanceOrigin() { return Transposed() ? XORG_0 : YORG_0; }
// Only time-domain data is shifted; elsewhere time and shiftedTime are equal.
float DisplayShift() { return parameter.i_data_domain == kDomainTime ? g_fTriggerOffset : 0.0f; }
// A scale of 0 becomes 1, since PlotPositionAt divides by it.
float TimeScale() { return parameter.hscale != 0.0f ? parameter.hscale : 1.0f; }
float DistanceScale() { return parameter.plotscale != 0.0f ? parameter.plotscale : 1.0f; }

}  // namespace plot_position_detail

CPlotPosition PlotPositionAt(platform::Point p) {
  using namespace plot_position_detail;
  CPlotPosition at;
  // Logical y is negative down the page, so it is negated here and again in PlotPointOf.
  at.timeCoordinate = Transposed() ? -p.y : p.x;
  at.distanceCoordinate = Transposed() ? p.x : -p.y;
  at.time = (at.timeCoordinate - TimeOrigin()) / TimeScale() + parameter.f_time_offset;
  at.shiftedTime = at.time + DisplayShift();
  at.distance = (at.distanceCoordinate - DistanceOrigin()) / DistanceScale() + g_fDistanceAxisStart;
  return at;
}

platform::Point PlotPointOf(float shiftedTimeMs, float distance) {
  using namespace plot_position_detail;
  const int t = TimeOrigin() +
                static_cast<int>(std::lround((shiftedTimeMs - DisplayShift() - parameter.f_time_offset) * TimeScale()));
  const int d = DistanceOrigin() + static_cast<int>(std::lround((distance - g_fDistanceAxisStart) * DistanceScale()));
  return Transposed() ? platform::Point{d, -t} : platform::Point{t, -d};
}

int TraceAxisPosition(int i) {
  using namespace plot_position_detail;
  const float position = TracePositionMetres(g_TraceStore.pHeaders[i], parameter.i_data_kind);
  return static_cast<int>((position - g_fDistanceAxisStart) * DistanceScale()) + DistanceOrigin();
}

int HitTrace(int distanceCoordinate, int component) {
  const int n = picking_traces::Count();
  if (!g_TraceStore.pHeaders) return -1;
  for (int i = 0; i < n; ++i) {
    if (!picking_traces::IsComponentOf(g_TraceStore.pHeaders[i].i_component, component)) continue;
    if (std::abs(TraceAxisPosition(i) - distanceCoordinate) < 15) return i;
  }
  return -1;
}

int NearestTraceAtPoint(const CPlotPosition& at, float* value) {
  const int n = picking_traces::Count();
  if (n <= 0 || !g_TraceStore.pHeaders) return -1;
  int best = 0;
  int bestDistance = -1;
  for (int i = 0; i < n; ++i) {
    const int d = std::abs(TraceAxisPosition(i) - at.distanceCoordinate);
    if (bestDistance < 0 || d <= bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  const CHeader& h = g_TraceStore.pHeaders[best];
  const int last = std::min(static_cast<int>(h.i_samples), g_TraceStore.nMaxSamples) - 1;
  // The sampling is in microseconds: 20 ms after the offset at 500 gives sample 40.
  int j = h.f_sampling > 0.0f ? static_cast<int>((at.time - parameter.f_time_offset) / h.f_sampling * 1000.0f) : 0;
  // An empty trace has last = -1; the inner max keeps the clamp range valid, and the value
  // returned is then 0.
  j = std::clamp(j, 0, std::max(last, 0));
  if (value) *value = last >= 0 ? g_TraceStore.ppData[best][j] : 0.0f;
  return best;
}
