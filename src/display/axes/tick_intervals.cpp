// Tick steps and axis extents of the trace display, chosen from fixed 1-2-5
// series so that neighbouring ticks lie far enough apart at the current
// scales, and neighbouring labels never overlap.
#include <algorithm>
#include <cmath>

#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "display/axes/tick_labels.h"
#include "display/display_state.h"

namespace {

constexpr float kTimeSteps[] = {0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f,
                                2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f,
                                5000.0f, 10000.0f, 20000.0f, 50000.0f, 100000.0f, 200000.0f, 500000.0f,
                                1000000.0f, 2000000.0f};
constexpr float kDistanceSteps[] = {0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f,
                                    100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f,
                                    20000.0f, 50000.0f};
constexpr float kTimeStepsTransposed[] = {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f, 200.0f,
                                          500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f, 50000.0f,
                                          100000.0f, 200000.0f};
// The steps below 0.5 are taken only at scales where they already lie 150
// units apart (slownesses, traces centimetres apart): at the usual scales
// 0.5 is the first step, as before them.
constexpr float kDistanceStepsTransposed[] = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f,
                                              20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f,
                                              10000.0f};

// Ticks of one axis are bounded so that a degenerate scale or step never
// makes a paint loop for long.
constexpr int kMaxTicks = 100000;

// The first step of the series whose ticks lie at least `minimum(step)`
// apart at the scale and leave room for their labels (`room(step)`, 0 when
// the labels stand one above the other); the last step when none does.
template <std::size_t N, typename Minimum, typename Room>
float ReadableStep(const float (&series)[N], float scale, Minimum minimum, Room room) {
  for (float step : series)
    if (step * scale >= static_cast<float>(minimum(step)) && step * scale >= static_cast<float>(room(step)))
      return step;
  return series[N - 1];
}

// Room left between two labels: half a character.
int Gap() { return TickLabelHeight() / 4; }

// Room the labels of the time axis across the plot need at the step: the
// widest of the first and the last, written with the decimals the step
// gives them. Inverse labels keep the plain minimum.
int TimeLabelRoom(float step, float span, int stepDecimals) {
  const CTimeLabel first = TimeLabel(0, step, false);
  if (first.inverse || !(step > 0.0f)) return 0;
  const CTimeLabel second = TimeLabel(1, step, false);
  const double labelStep = second.value - first.value;
  const int d = TickLabelDecimals(labelStep, first.value, std::max(stepDecimals, first.minimumDecimals));
  const double last = first.value + labelStep * std::ceil(span / step + 1.0f);
  return std::max(TickLabelWidth(first.value, d, 6), TickLabelWidth(last, d, 6)) + Gap();
}

// Room the labels of the distance axis across the plot need at the step
// (plot direction 1): the widest of the labels at both ends.
int DistanceLabelRoom(float step, float first, float last, int stepDecimals) {
  const double factor = DistanceLabelFactor(true);
  const double start = (first - step) * factor, end = (last + 2.0f * step) * factor;
  const int d = TickLabelDecimals(step * factor, start, stepDecimals);
  return std::max(TickLabelWidth(start, d, 5), TickLabelWidth(end, d, 5)) + Gap();
}

// trunc(span / step + rounding) + 1, bounded; 1 when the step is not positive.
int TickCount(float span, float step, double rounding) {
  if (!(step > 0.0f)) return 1;
  const float ratio = span / step;
  const double q = static_cast<double>(ratio) + rounding;
  if (!(q < kMaxTicks)) return kMaxTicks;
  if (q < 0.0) return 1;
  return static_cast<int>(q) + 1;
}

}  // namespace

CMarlock95View::CTickLayout CMarlock95View::TickLayout(float hscale, float plotscale, int wideMargin) const {
  CTickLayout t;
  t.timeStart = bApplyCurrentConfiguration == 0 ? parameter.f_time_start : g_fTimeAxisStart;
  t.timeEnd = bApplyCurrentConfiguration == 0 ? parameter.f_time_end : g_fTimeAxisEnd;
  t.timeStep = g_fTimeStep;
  t.distanceStep = g_fDistanceStep;

  if (parameter.b_fixed_range == 0) {
    if (bApplyCurrentConfiguration == 0) {
      const float span = t.timeEnd - t.timeStart;
      t.timeStep = ReadableStep(kTimeSteps, hscale, [](float) { return 150; },
                                [span](float step) { return TimeLabelRoom(step, span, step < 1.0f ? 1 : 0); });
      // Distance labels stand one above the other: a label's height apart.
      t.distanceStep = ReadableStep(kDistanceSteps, plotscale, [](float) { return 50; },
                                    [](float) { return TickLabelHeight() + Gap() / 2; });
    }
    const float margin = (AxisLabelMode() != 0 || wideMargin == 1) ? 2.0f * t.distanceStep : t.distanceStep;
    float start = parameter.f_first_receiver - margin;
    float end = parameter.f_last_receiver + margin;

    t.timeTicks = TickCount(t.timeEnd - t.timeStart, t.timeStep, 0.5f);

    int count = TickCount(end - start, t.distanceStep, 0.5f);
    end = (count - 1) * t.distanceStep + start;
    if (parameter.f_last_receiver > end && count < kMaxTicks) {
      ++count;
      end += t.distanceStep;
    }

    t.timeEnd = (t.timeTicks - 1) * t.timeStep + t.timeStart;
    if (parameter.f_time_end > t.timeEnd && t.timeTicks < kMaxTicks) {
      ++t.timeTicks;
      t.timeEnd += t.timeStep;
    }
    t.distanceStart = start;
    t.distanceEnd = end;
    t.distanceTicks = count;
    return t;
  }

  // Axes configured by hand: steps and time range stay as set.
  const float margin = AxisLabelMode() == 0 ? t.distanceStep : 2.0f * t.distanceStep;
  t.distanceStart = parameter.f_first_receiver - margin;
  t.distanceEnd = parameter.f_last_receiver + margin;
  t.timeTicks = TickCount(t.timeEnd - t.timeStart, t.timeStep, 0.0f);
  t.distanceTicks = TickCount(t.distanceEnd - t.distanceStart, t.distanceStep, 0.0f);
  return t;
}

float CMarlock95View::ComputeTickIntervals(float* plotScale, float* distanceStart, float* distanceEnd,
                                           int* distanceTicks, int wideMargin) {
  const CTickLayout t = TickLayout(parameter.hscale, parameter.plotscale, wideMargin);
  g_fTimeAxisStart = t.timeStart;
  g_fTimeAxisEnd = t.timeEnd;
  g_fTimeStep = t.timeStep;
  g_fDistanceStep = t.distanceStep;
  g_nTimeTicks = t.timeTicks;
  *plotScale = parameter.plotscale;
  *distanceStart = t.distanceStart;
  *distanceEnd = t.distanceEnd;
  *distanceTicks = t.distanceTicks;
  return t.distanceStep;
}

void CMarlock95View::ComputeTickIntervalsTransposed(float* plotScale, float* distanceStart, float* distanceEnd,
                                                    int* distanceTicks) {
  if (bApplyCurrentConfiguration == 0) {
    g_fTimeAxisStart = parameter.f_time_start;
    g_fTimeAxisEnd = parameter.f_time_end;
  }
  *plotScale = parameter.plotscale;
  const bool automatic = parameter.b_fixed_range == 0;

  if (automatic) {
    g_fTimeStep = ReadableStep(kTimeStepsTransposed, parameter.hscale, [](float) { return 150; },
                               [](float) { return TickLabelHeight() + Gap() / 2; });
    // Below 5 m the ticks lie at least 150 units apart, from 5 m on 100;
    // the labels across the plot always have room.
    const float first = parameter.f_first_receiver, last = parameter.f_last_receiver;
    g_fDistanceStep = ReadableStep(
        kDistanceStepsTransposed, parameter.plotscale, [](float step) { return step < 5.0f ? 150 : 100; },
        [first, last](float step) { return DistanceLabelRoom(step, first, last, step < 3.0f ? 1 : 0); });
  }

  const float start = parameter.f_first_receiver - g_fDistanceStep;
  float end = parameter.f_last_receiver + g_fDistanceStep;
  g_nTimeTicks = TickCount(g_fTimeAxisEnd - g_fTimeAxisStart, g_fTimeStep, 0.0f);
  int count = TickCount(end - start, g_fDistanceStep, 0.0f);
  if (automatic) {
    end = (count - 1) * g_fDistanceStep + start;
    if (parameter.f_last_receiver > end && count < kMaxTicks) {
      ++count;
      end += g_fDistanceStep;
    }
    g_fTimeAxisEnd = (g_nTimeTicks - 1) * g_fTimeStep + g_fTimeAxisStart;
    if (parameter.f_time_end > g_fTimeAxisEnd && g_nTimeTicks < kMaxTicks) {
      ++g_nTimeTicks;
      g_fTimeAxisEnd += g_fTimeStep;
    }
  }
  *distanceStart = start;
  *distanceEnd = end;
  *distanceTicks = count;
}
