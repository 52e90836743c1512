#include "display/display_gain.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "platform/drawing/canvas.h"
#include "platform/window.h"

float TraceDisplayGain(int i, float* traceMaximum) {
  if (i < 0 || i >= parameter.i_capacity || parameter.pf_trace_scale == nullptr) return 0.0f;
  // A colour scale set by hand compares the samples times vscale directly.
  if (contour.i_user_range == 1) return 1.0f;
  float g = 1.0f;
  if (parameter.i_normalize == 0) {
    float m = 0.0f;
    if (parameter.i_data_domain == kDomainImaginary) {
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
  // The plot is fitted into the view's client area, both ways: its size in
  // logical units (0.1 mm) less the plot origin and the room the labels and
  // the title under the plot take. Without a view window the main window's
  // size stands in for it.
  platform::Rect r;
  int dpiX = 96, dpiY = 96;
  if (m_pViewHost) {
    r = m_pViewHost->GetClientRect();
    dpiX = std::max(m_pViewHost->LogPixelsX(), 1);
    dpiY = std::max(m_pViewHost->LogPixelsY(), 1);
  } else if (m_pFrame && m_pFrame->Host()) {
    r = m_pFrame->Host()->GetWindowRect();
  } else {
    return;
  }
  const int n = parameter.i_number_of_traces;
  if (n <= 0 || g_TraceStore.pHeaders == nullptr) return;
  SetReceiverExtent(std::min(n, g_TraceStore.nMaxTraces), g_TraceStore.pHeaders);
  const float first = parameter.f_first_receiver, last = parameter.f_last_receiver;
  constexpr float kRightRoom = 250.0f;   // the last time label, the trace labels
  constexpr float kBottomRoom = 250.0f;  // the title lines under the plot
  const float width = std::abs(r.Width()) * float{platform::kLogicalUnitsPerInch} / dpiX - XORG_0 - kRightRoom;
  const float height = std::abs(r.Height()) * float{platform::kLogicalUnitsPerInch} / dpiY - YORG_0 - kBottomRoom;
  // Time runs across in plot direction 0 and down in direction 1.
  const bool across = parameter.i_plot_direction != kPlotDirectionVertical;
  const float timeRoom = across ? width : height;
  const float distanceRoom = across ? height : width;
  // The axes end at a whole tick step past the data: a tenth is kept for it.
  constexpr float kTickRoom = 0.9f;
  const float span = parameter.f_time_end - parameter.f_time_start;
  if (span > 0.0f && timeRoom > 0.0f) parameter.hscale = kTickRoom * timeRoom / span;
  if (n > 1 && last > first && distanceRoom > 0.0f) parameter.plotscale = kTickRoom * distanceRoom / (last - first);
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
}
