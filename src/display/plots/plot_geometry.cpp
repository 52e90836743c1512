/*
 * Limits drawing to what exists and can be seen, and lends the plotters a point buffer.
 */
#include "display/plots/plot_geometry.h"

#include <cmath>
#include <vector>

#include "app/view_state.h"
#include "core/store/trace_store.h"

CShownTraces ShownTraces() {
  CShownTraces shown;
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  shown.first = std::clamp(g_iFirstTrace, 0, std::max(n - 1, 0));
  // Bounded by the traces left after the first, so first + count never passes the store.
  shown.count = std::clamp(parameter.i_traces_shown, 0, n - shown.first);
  if (g_TraceStore.pHeaders == nullptr) shown.count = 0;
  return shown;
}

CSampleWindow VisibleSamples(int base, float samplingMicroseconds, float hscale, int low, int high, int count) {
  CSampleWindow w{0, count - 1};
  const double step = static_cast<double>(samplingMicroseconds) / 1000.0 * hscale;
  if (!(step > 0.0) || !std::isfinite(step) || count <= 0) return w;
  // With 1000 microseconds and hscale 2 a step is 2 units: base 100 and low 200 give 50, less 2 is
  // 48.
  const double first = std::floor((static_cast<double>(low) - base) / step) - 2.0;
  const double last = std::ceil((static_cast<double>(high) - base) / step) + 2.0;
  // A window beyond the trace's end gives first = count, past last, so a loop runs zero times.
  if (first > 0.0) w.first = first >= count ? count : static_cast<int>(first);
  if (last < count - 1) w.last = last < -1.0 ? -1 : static_cast<int>(last);
  return w;
}

// The buffer's old contents remain, and a later resize invalidates the pointer.
platform::Point* PlotPointBuffer(int needed, std::vector<platform::Point>& spare) {
  if (!g_pPointBuffer.empty() && static_cast<int>(g_pPointBuffer.size()) >= needed) return g_pPointBuffer.data();
  if (static_cast<int>(spare.size()) < needed) {
    const long long capacity = 3LL * std::max(g_TraceStore.nMaxSamples, 0) + 2;
    spare.resize(static_cast<std::size_t>(std::max<long long>(needed, capacity)));
  }
  return spare.data();
}
