// Marks laid over the traces: the picks of the traces and the traveltime
// curves of the pick data set, the second pick set, the theoretical
// traveltime curves and the manual-mute lines. Drawing never changes the
// picks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_gain.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/plots/plot_geometry.h"

using namespace platform;

namespace {

// The plot point of a time (ms, relative to the first shown sample) and a
// receiver position (m), in the order of the current plot direction.
Point OverlayPoint(int X, int Y, float timeMs, float position) {
  // Time is scaled from X and position from Y, the latter measured from the axis start: with a
  // start of 10 m and a plotscale of 50, a receiver at 12 m lies 100 beyond Y. The vertical
  // direction swaps the two. Both coordinates grow positive here, so callers negate y when they
  // draw.
  const int x = X + PlotCoordinate(timeMs * parameter.hscale);
  const int y = Y + PlotCoordinate((position - g_fDistanceAxisStart) * parameter.plotscale);
  return parameter.i_plot_direction == kPlotDirectionVertical ? Point{y, x} : Point{x, y};
}

// Takes the point with y still positive and negates it here: (100, 200) with radius 8 spans 92 to
// 108 across and -192 to -208 down. The caller selects pen and brush first.
void FilledCircle(Canvas& dc, Point p, int radius) {
  dc.Ellipse(p.x - radius, -p.y + radius, p.x + radius, -p.y - radius);
}

// Zero outside the time domain, so callers can subtract it unconditionally. Only the data-set
// curves and the first-arrival picks use it; amplitude picks, the second set, theoretical curves
// and mute lines subtract the time offset alone.
float TriggerShift() { return parameter.i_data_domain == kDomainTime ? g_fTriggerOffset : 0.0f; }

}  // namespace

// Draws three layers in order, later ones on top: data-set curves, the traces' own picks, then the
// second pick set. The early return comes before any pen or brush is selected, so it has nothing
// to restore.
void CMarlock95View::DrawPickOverlay(Canvas& dc, int X, int Y) {
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  if (n <= 0 || g_TraceStore.pHeaders == nullptr || parameter.pf_pick == nullptr) return;
  const CHeader* headers = g_TraceStore.pHeaders;
  const Pen oldPen = dc.GetPen();
  const Brush oldBrush = dc.GetBrush();

  // Without a manual choice, waveforms get pick marks (-1) and other data circles (1).
  // Phase-velocity data then forces circles even over a manual choice. The result is stored in the
  // shared setting, so it outlasts this paint.
  if (bManualSymbol == 0) iTraveltimeSymbol = parameter.i_data_kind != kDataWaveform ? 1 : -1;
  if (parameter.i_data_kind == kDataPhaseVelocity) iTraveltimeSymbol = 1;
  m_fSamePositionTolerance = SamePositionTolerance(parameter.i_data_kind);

  // Curves of the pick data set: the shots of the record shown, no other
  // shot's (a curve of another survey or of a shot this record does not
  // hold is none of its).
  const bool amplitudes = g_DisplayHooks.amplitudePicksInDataSet && g_DisplayHooks.amplitudePicksInDataSet() == 1;
  const std::vector<CShotCurve> shots =
      g_DisplayHooks.pickCurves ? g_DisplayHooks.pickCurves() : std::vector<CShotCurve>{};
  if (!shots.empty() && g_iShowCurves == 1) {
    // The bounds start inverted so that the first positive value sets both. They span all shots,
    // which puts every curve on one logarithmic scale; with no positive value hi stays below lo.
    float lo = 100000.0f, hi = -100000.0f;
    if (amplitudes) {
      for (const CShotCurve& shot : shots)
        for (float v : shot.times)
          if (v > 0.0f) {
            lo = std::min(lo, std::log10(v));
            hi = std::max(hi, std::log10(v));
          }
    }
    for (const CShotCurve& shot : shots) {
      dc.SelectPen(Pen{PS_SOLID, 2, Rgb(255, 0, 255)});
      bool started = false;
      // The shorter array sets the limit, so unequal lengths can't be read past their end.
      const std::size_t picks = std::min(shot.times.size(), shot.receivers.size());
      for (std::size_t k = 0; k < picks; ++k) {
        const float d = shot.receivers[k];
        if (d < parameter.f_first_receiver || d > parameter.f_last_receiver) continue;
        Point p;
        if (amplitudes) {
          const float v = shot.times[k];
          // Spreads the logarithm over 0 to 1000 plot units along the time axis: with lo -3 and hi
          // -1, a value of 0.01 gives 500. The hi > lo test prevents a division by zero when all
          // values are equal.
          const int ax = hi > lo && v > 0.0f ? PlotCoordinate(1000.0f * (std::log10(v) - lo) / (hi - lo)) : 0;
          p = OverlayPoint(X, Y, 0.0f, d);
          (parameter.i_plot_direction == kPlotDirectionVertical ? p.y : p.x) += ax;
        } else {
          p = OverlayPoint(X, Y, shot.times[k] - parameter.f_time_offset - TriggerShift(), d);
        }
        // The flag is reset per shot, so one shot's curve isn't joined to the next.
        if (!started) dc.MoveTo(p.x, -p.y);
        else dc.LineTo(p.x, -p.y);
        started = true;
      }
    }
  }

  // Picks of the traces; a trace at the position of its predecessor repeats
  // it and is not drawn (registering makes its pick none, CPickDataSet).
  const bool picking = g_nMouseMode == kMouseFirstArrivalPicking || g_nMouseMode == kMouseVelocityLine;
  for (int i = 0; i < n; ++i) {
    float time = 0.0f;
    float ampTime = 0.0f, ampValue = 0.0f;
    float g = 1.0f;
    if (picking) {
      if (parameter.pf_pick[i] < 0.0f) continue;  // a trace without a pick has no mark
      time = parameter.pf_pick[i] - parameter.f_time_offset - TriggerShift();
    } else {
      // Outside the picking modes the mark comes from the hook, and a trace for which it returns
      // false is skipped.
      if (!g_DisplayHooks.amplitudePick || !g_DisplayHooks.amplitudePick(*this, i, ampTime, ampValue)) continue;
      time = ampTime - parameter.f_time_offset;
      g = TraceDisplayGain(i);
    }
    if (RepeatsPreviousPosition(headers, i, parameter.i_data_kind)) continue;
    const float d = TracePositionMetres(headers[i], parameter.i_data_kind);
    // The small margin keeps traces at the ends of the range from being lost to float rounding.
    if (d < parameter.f_first_receiver - 0.0001f || d > parameter.f_last_receiver + 0.0001f) continue;

    const int flag = parameter.pi_pick_flag ? parameter.pi_pick_flag[i] : 0;
    if (flag == 1) dc.SelectPen(Pen{PS_SOLID, 2, Rgb(255, 0, 0)});
    else if (flag == 2) dc.SelectPen(Pen{PS_SOLID, 2, Rgb(175, 175, 0)});
    else if (flag == 3) dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 255)});
    const Point p = OverlayPoint(X, Y, time, d);
    if (iTraveltimeSymbol == -1 || g_nMouseMode == kMouseAmplitudeReading) {
      DrawPickMark(dc, p.x, p.y);
    } else {
      dc.SelectBrush(Brush{BS_SOLID, Rgb(255, 0, 0)});
      FilledCircle(dc, p, 8);
    }

    if (g_nMouseMode == kMouseAmplitudeReading && parameter.f_sampling_ms > 0.0f && g_TraceStore.ppData) {
      // Uses ampTime, not the shifted time, because the index counts from the trace's first
      // sample: 50 ms at 0.5 ms is sample 100. The next test bounds it by both the trace's length
      // and the store's capacity.
      const int s = PlotCoordinate(ampTime / parameter.f_sampling_ms);
      if (s >= 0 && s < std::min(headers[i].i_samples, g_TraceStore.nMaxSamples)) {
        // Moves the circle off the trace's position along the distance axis by the scaled sample,
        // while the mark above stays at the position itself.
        const int shift = PlotCoordinate(g_TraceStore.ppData[i][s] * g * parameter.vscale);
        Point q = OverlayPoint(X, Y, time, d);
        (parameter.i_plot_direction == kPlotDirectionVertical ? q.x : q.y) -= shift;
        dc.SelectBrush(Brush{BS_SOLID, Rgb(255, 0, 0)});
        FilledCircle(dc, q, 8);
      }
    }
  }

  // The second pick set.
  if (m_SecondPicks.show == 1) {
    dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 255)});
    // The second set is indexed by trace and may be shorter than the record.
    const int m = std::min(n, static_cast<int>(m_SecondPicks.time.size()));
    for (int i = 0; i < m; ++i) {
      const float d = CmToMetres(headers[i].i_receiver);
      if (d < parameter.f_first_receiver - 0.0001f || d > parameter.f_last_receiver + 0.0001f) continue;
      const Point p = OverlayPoint(X, Y, m_SecondPicks.time[static_cast<std::size_t>(i)] - parameter.f_time_offset, d);
      DrawPickMark(dc, p.x, p.y);
    }
  }

  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

void CMarlock95View::DrawTheoreticalTraveltimes(Canvas& dc, int X, int Y) {
  if (!g_DisplayHooks.theoreticalCurveCount || !g_DisplayHooks.theoreticalTime) return;
  const int curves = g_DisplayHooks.theoreticalCurveCount(*this);
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  if (curves <= 0 || n <= 0 || g_TraceStore.pHeaders == nullptr) return;
  // One buffer sized for all traces serves every curve; count restarts at zero for each, so old
  // points are never drawn.
  std::vector<Point> points(static_cast<std::size_t>(n));
  const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 2, Rgb(0, 0, 255)});
  for (int k = 0; k < curves; ++k) {
    int count = 0;
    for (int j = 0; j < n; ++j) {
      const float t = g_DisplayHooks.theoreticalTime(*this, k, j);
      const float d = CmToMetres(g_TraceStore.pHeaders[j].i_receiver);
      // A time of zero or less means no point for that trace; the line then runs straight between
      // its neighbours.
      if (t <= 0.0f || d < parameter.f_first_receiver - 0.01f || d > parameter.f_last_receiver + 0.01f) continue;
      const Point p = OverlayPoint(X, Y, t - parameter.f_time_offset, d);
      points[count++] = {p.x, -p.y};
    }
    if (count > 0) dc.Polyline(points.data(), count);
  }
  dc.SelectPen(oldPen);
}

void CMarlock95View::DrawMuteLines(Canvas& dc, int X, int Y) {
  if (!g_DisplayHooks.muteClicks) return;
  const CMuteClicks clicks = g_DisplayHooks.muteClicks(*this);
  const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 1, Rgb(255, 0, 255)});
  auto line = [&](float velocity, float intercept) {
    // Each line is time = distance / velocity + intercept, so zero velocity can't be drawn. At 1.5
    // m/ms and an intercept of 10 ms, 30 m gives 30 ms.
    if (velocity == 0.0f) return;
    const float d0 = parameter.f_first_receiver, d1 = parameter.f_last_receiver;
    const Point a = OverlayPoint(X, Y, d0 / velocity + intercept - parameter.f_time_offset, d0);
    const Point b = OverlayPoint(X, Y, d1 / velocity + intercept - parameter.f_time_offset, d1);
    dc.MoveTo(a.x, -a.y);
    dc.LineTo(b.x, -b.y);
  };
  // Two clicks make a line, so a third click alone adds nothing until the fourth completes the
  // second line.
  if (clicks.count >= 2) line(clicks.velocity1, clicks.intercept1);
  if (clicks.count >= 4) line(clicks.velocity2, clicks.intercept2);
  dc.SelectPen(oldPen);
}
