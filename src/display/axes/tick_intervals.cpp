// Tick steps and axis extents of the trace display, chosen from fixed 1-2-5
// series so that neighbouring ticks lie far enough apart at the current
// scales.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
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
constexpr float kDistanceStepsTransposed[] = {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f,
                                              100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f};

// Ticks of one axis are bounded so that a degenerate scale or step never
// makes a paint loop for long.
constexpr int kMaxTicks = 100000;

// The first step of the series whose product with the scale reaches the
// minimum; the last step when none does.
template <std::size_t N>
float FirstStep(const float (&series)[N], float scale, float minimum) {
  for (float step : series)
    if (step * scale >= minimum) return step;
  return series[N - 1];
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

float CMarlock95View::ComputeTickIntervals(float* plotScale, float* distanceStart, float* distanceEnd,
                                           int* distanceTicks, int wideMargin) {
  if (bApplyCurrentConfiguration == 0) {
    g_fTimeAxisStart = parameter.f_time_start;
    g_fTimeAxisEnd = parameter.f_time_end;
  }
  *plotScale = parameter.plotscale;

  if (parameter.b_fixed_range == 0) {
    if (bApplyCurrentConfiguration == 0) {
      g_fTimeStep = FirstStep(kTimeSteps, parameter.hscale, 150.0f);
      g_fDistanceStep = FirstStep(kDistanceSteps, parameter.plotscale, 50.0f);
    }
    const float margin = (iAxisLabelMode != 0 || wideMargin == 1) ? 2.0f * g_fDistanceStep : g_fDistanceStep;
    float start = parameter.f_first_receiver - margin;
    float end = parameter.f_last_receiver + margin;

    g_nTimeTicks = TickCount(g_fTimeAxisEnd - g_fTimeAxisStart, g_fTimeStep, 0.5f);

    int count = TickCount(end - start, g_fDistanceStep, 0.5f);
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
    *distanceStart = start;
    *distanceEnd = end;
    *distanceTicks = count;
    return g_fDistanceStep;
  }

  // Axes configured by hand: steps and time range stay as set.
  const float margin = iAxisLabelMode == 0 ? g_fDistanceStep : 2.0f * g_fDistanceStep;
  const float start = parameter.f_first_receiver - margin;
  const float end = parameter.f_last_receiver + margin;
  g_nTimeTicks = TickCount(g_fTimeAxisEnd - g_fTimeAxisStart, g_fTimeStep, 0.0f);
  *distanceStart = start;
  *distanceEnd = end;
  *distanceTicks = TickCount(end - start, g_fDistanceStep, 0.0f);
  return g_fDistanceStep;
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
    g_fTimeStep = FirstStep(kTimeStepsTransposed, parameter.hscale, 150.0f);
    // Up to 5 m the step grows while the ticks are closer than 150 units,
    // from 5 m on while they are closer than 100.
    std::size_t i = 0;
    const std::size_t last = std::size(kDistanceStepsTransposed) - 1;
    while (i < 3 && kDistanceStepsTransposed[i] * parameter.plotscale < 150.0f) ++i;
    while (i < last && kDistanceStepsTransposed[i] * parameter.plotscale < 100.0f) ++i;
    g_fDistanceStep = kDistanceStepsTransposed[i];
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
