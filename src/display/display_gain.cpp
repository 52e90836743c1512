#include "display/display_gain.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "display/display_state.h"
#include "platform/window.h"

float TraceDisplayGain(int i, float* traceMaximum) {
  if (i < 0 || i >= parameter.i_capacity || parameter.pf_trace_scale == nullptr) return 0.0f;
  // A colour scale set by hand compares the samples times vscale directly.
  if (contour.i_user_range == 1) return 1.0f;
  float g = 1.0f;
  if (parameter.i_normalize == 0) {
    float m = 0.0f;
    if (parameter.i_data_domain == 3) {
      m = parameter.pf_max_amplitude_im ? parameter.pf_max_amplitude_im[i] : 0.0f;
    } else {
      m = parameter.pf_max_amplitude[i];
      if (traceMaximum) *traceMaximum = m;
    }
    g = std::fabs(m) <= 1e-16f ? 0.0f : 1000.0f / m;
  } else if (parameter.i_normalize == 1) {
    if (std::fabs(parameter.f_max_amplitude) <= 1e-16f) g = 0.0f;
    else if (g_bCustomGain) g = g_fCustomGain;
    else g = 1000.0f / parameter.f_max_amplitude;
  }
  return parameter.pf_trace_scale[i] * g;
}

void UpdateLengthUnit() {
  const bool feet = g_csUnit.find("ft") != std::string::npos;
  if (g_bLongUnits == 1) g_csUnit = feet ? "kft" : "km";
  else g_csUnit = feet ? "ft" : "m";
}

std::string VelocityUnitText() { return g_csUnit + "/s"; }

void CMarlock95View::FitInWindow() {
  // The size of the main window (the view's parent), else of the view.
  platform::Rect r;
  if (m_pFrame && m_pFrame->Host()) r = m_pFrame->Host()->GetWindowRect();
  else if (m_pViewHost) r = m_pViewHost->GetClientRect();
  else return;
  const float W = static_cast<float>(std::abs(r.Width()));
  const float H = static_cast<float>(std::abs(r.Height()));
  const int n = parameter.i_number_of_traces;
  if (n <= 0 || g_TraceStore.pHeaders == nullptr) return;
  float first = g_TraceStore.pHeaders[0].i_receiver / 100.0f;
  float last = first;
  for (int i = 1; i < n && i < g_TraceStore.nMaxTraces; ++i) {
    const float d = g_TraceStore.pHeaders[i].i_receiver / 100.0f;
    first = std::min(first, d);
    last = std::max(last, d);
  }
  parameter.f_first_receiver = first;
  parameter.f_last_receiver = last;
  const float span = parameter.f_time_end - parameter.f_time_start;
  if (span > 0.0f) parameter.hscale = W / span * 2.0f;
  if (n > 1 && last > first) parameter.plotscale = H / (last - first) * 2.0f;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}
