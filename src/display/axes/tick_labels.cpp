/*
 * Turns tick values into label text: one part picks the decimals a row needs, another formats a
 * value, and the width estimate reuses that formatted text. TimeLabel supplies the number for a
 * time tick, reading its units and offsets from shared display globals.
 */
#include "display/axes/tick_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "display/axes/plot_font.h"
#include "display/display_state.h"

namespace tick_labels_detail {

// True when x is a whole number of units of the d-th decimal, within what
// single precision keeps of the axis values.
bool ShownExactly(double x, int d) {
  const double scaled = std::fabs(x) * std::pow(10.0, d);
  // The tolerance grows with the scaled value; 0.25 fails at 0 and 1 decimals (0.25, 2.5) and
  // passes at 2 (25).
  return std::fabs(scaled - std::round(scaled)) <= 1e-3 + 1e-6 * scaled;
}

}  // namespace tick_labels_detail

int TickLabelDecimals(double step, double first, int minimum) {
  using tick_labels_detail::ShownExactly;
  int d = std::clamp(minimum, 0, kMaxTickDecimals);
  // NaN or infinity never passes ShownExactly, so the loop would run to the maximum.
  if (!std::isfinite(step) || !std::isfinite(first)) return d;
  while (d < kMaxTickDecimals && !ShownExactly(step, d)) ++d;
  // With step 0.1, a first value of 0.033 fits neither one nor two decimals, so d stays 1.
  if (d < kMaxTickDecimals && !ShownExactly(first, d) && ShownExactly(first, d + 1)) ++d;
  return d;
}

std::string TickLabelText(double value, int decimals, int width) {
  const int d = std::clamp(decimals, 0, kMaxTickDecimals);
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width + d, d, value);
  return text;
}

int TickLabelHeight() {
  CPlotFont plotFont;
  platform::Font font;
  plotFont.CreateLabelFont(font, g_iLanguage);
  return font.height > 0 ? font.height : -font.height;
}

int TickLabelWidth(double value, int decimals, int width) {
  return static_cast<int>(TickLabelText(value, decimals, width).size()) * TickLabelHeight() / 2;
}

CTimeLabel TimeLabel(int k, float step, bool transposed) {
  CTimeLabel label;
  const float origin = parameter.f_time_offset;
  const float u = static_cast<float>(k) * step + (g_fTimeAxisStart - origin);
  if (transposed) {
    label.value = u + origin;
  } else if (g_bInverseTimeLabels == 1) {
    label.inverse = true;
    // Returns before the division by zero, leaving value at 0.
    if (u + origin == 0.0f) {
      label.finite = false;
      return label;
    }
    label.value = 1000.0f / (u + origin);
  } else if (g_bNanoseconds == 0) {
    label.value = u + origin;
  } else {
    // Only the time since the origin is scaled: u = 500 with origin 2 gives 2.5.
    label.value = u / 1000.0f + origin;
  }
  if (parameter.i_data_domain == kDomainTime) {
    label.value += g_fTriggerOffset;
    if (g_bLongUnits == 1) {
      label.value /= 1000.0;
      // A step of 500 becomes 0.5 after the division.
      if (!transposed && step < 1000.0f) label.minimumDecimals = 1;
    }
  }
  return label;
}
