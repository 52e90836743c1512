// Band boundaries of the colour plots, the "Setup color scale" command and
// dialog, and the stand-alone colour ramps of the map drawing.
#include "display/plots/color_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "platform/ui.h"

using namespace platform;

// The range in use, shared by the default interval, the level computation and the dialog. It must
// be set before DefaultInterval is called, which reads it from here.
float g_fLevelMin = -10.0f;
float g_fLevelMax = 10.0f;

namespace {

// (max - min) / (n - 2), the interval that spreads the range over the inner bands.
float DefaultInterval(int n) {
  // One or two bands leave no inner band, so the divisor is kept at 1.
  const int inner = n > 2 ? n - 2 : 1;
  return (g_fLevelMax - g_fLevelMin) / static_cast<float>(inner);
}

}  // namespace

// Without a user range, range and interval are set anew on each call; with one, the values stored
// by OnSetupColorScale stay. Twelve bands from -10 to 10 give an interval of 2 and inner
// boundaries -8, -6 and so on.
void ComputeContourLevels() {
  const int n = std::clamp(contour.i_number_of_levels, 1, CColorContour::kMaxLevels);
  if (contour.i_user_range == 0) {
    if (g_bFillSpectra == 1 && g_DisplayHooks.phaseVelocityImageMode &&
        g_DisplayHooks.phaseVelocityImageMode() >= 1) {
      g_fLevelMin = 0.5f;
      g_fLevelMax = 1.0f;
    } else {
      g_fLevelMin = parameter.i_data_domain == kDomainFrequency ? 0.0f : -10.0f;
      g_fLevelMax = 10.0f;
    }
    contour.f_interval = DefaultInterval(n);
  }
  for (int k = 1; k <= n - 1; ++k) {
    float level = g_fLevelMin + static_cast<float>(k) * contour.f_interval;
    if (k == n - 1) level = static_cast<float>(static_cast<double>(level) - 1e-12);
    contour.f_level[k] = level;
  }
  // The outer boundaries lie far out so that the first and last bands take in values beyond the
  // range.
  contour.f_level[0] = -10000.0f;
  contour.f_level[n] = 100000.0f;
}

int ColorScaleBands(float minimum, float maximum, float interval, std::string* message) {
  // Written as negated comparisons so that NaN input is refused as well.
  if (!(interval > 0.0f) || !(maximum > minimum)) {
    if (message) *message = "Wrong contour setting !";
    return 0;
  }
  // The quotient of the single-precision inputs, taken in double precision.
  const double q = (static_cast<double>(maximum) - static_cast<double>(minimum)) / static_cast<double>(interval) + 2.0;
  if (!(q < CColorContour::kMaxLevels + 1)) {
    if (message) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "Wrong contour setting !\nThe interval gives %.0f color bands; at most %d can be shown.", q,
                    CColorContour::kMaxLevels);
      *message = text;
    }
    return 0;
  }
  return static_cast<int>(q);
}

CDlgContourSetup::CDlgContourSetup() : CDialog(IDD, "Setup color scale") {
  BindEdit(IDC_MINIMUM, "Minimum = ", f_minimum);
  BindEdit(IDC_MAXIMUM, "Maximum = ", f_maximum);
  BindEdit(IDC_INTERVAL, "Interval = ", f_interval);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CMarlock95View::OnSetupColorScale() {
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  CDlgContourSetup dlg;
  dlg.f_maximum = parameter.f_max_amplitude;
  dlg.f_minimum = g_bFillSpectra == 1 ? 0.0f : -parameter.f_max_amplitude;
  // This is written even if the dialog is cancelled, but ComputeContourLevels derives the interval
  // again while no user range is set.
  if (contour.i_user_range == 0) contour.f_interval = DefaultInterval(contour.i_number_of_levels);
  dlg.f_interval = contour.f_interval;
  if (dlg.DoModal() != IDOK) return;

  // A scale that cannot be drawn is refused; the scale in use stays.
  std::string message;
  const int n = ColorScaleBands(dlg.f_minimum, dlg.f_maximum, dlg.f_interval, &message);
  if (n == 0) {
    AfxMessageBox(message, MB_OK);
    return;
  }
  g_fLevelMin = dlg.f_minimum;
  g_fLevelMax = dlg.f_maximum;
  contour.f_interval = dlg.f_interval;
  contour.i_number_of_levels = n;
  parameter.vscale = 1.0f;
  contour.i_user_range = 1;
  // The next paint selects this display set again, so the changes are stored in it before the
  // repaint is requested.
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
  Invalidate();
}

// Copies the fixed ramps from a temporary object, so neither the band count nor a reversal of the
// plot's tables affects these colours.
CColorPalette::CColorPalette() {
  const CColorContour ramps;
  for (int k = 0; k < 37; ++k) {
    for (int c = 0; c < 3; ++c) {
      m_color[k][c] = ramps.m_colorRamp[k][c];
      m_grey[k][c] = ramps.m_greyRamp[k][c];
    }
  }
}

// Flag 1 means colour here, unlike CColorContour, where the palette value for colour is -1.
void CColorPalette::GetRgb(int i, int flag, int& red, int& green, int& blue) const {
  i = std::clamp(i, 0, 36);
  const int* e = flag == 1 ? m_color[i] : m_grey[i];
  red = e[0];
  green = e[1];
  blue = e[2];
}
