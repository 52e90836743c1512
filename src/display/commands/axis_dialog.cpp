// "Axis configuration...": replaces the automatic axes of the trace display
// by fixed ones, or returns to the automatic axes with "Default".
#include "display/commands/axis_dialog.h"

#include <algorithm>
#include <memory>

#include "core/globals.h"
#include "app/time_window.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_store.h"
#include "display/display_commands_hooks.h"
#include "display/display_gain.h"
#include "display/display_state.h"
#include "display/plots/model_plot.h"
#include "platform/ui.h"

using namespace platform;

namespace {
bool IsFeet(const std::string& unit) { return unit.find("ft") != std::string::npos; }
}  // namespace

CDlgManual::CDlgManual() : CDialog(IDD, "Axis configuration") {
  // Group boxes take ids of their own (9001 on), unused by the exchange; an
  // empty group ends the one before it (9101 on).
  AddControl(1091, ControlKind::Check, "Default");
  AddControl(9001, ControlKind::Group, "Units");
  AddRadio(1323, 1323, "m(ft) and msec");
  AddRadio(1324, 1323, "km(kft) and sec");
  AddControl(9002, ControlKind::Group, "Time axis direction");
  AddRadio(1321, 1321, "Time axis horizontal");
  AddRadio(1322, 1321, "Time axis vertical");
  AddControl(9102, ControlKind::Group);
  AddControl(1183, ControlKind::Check, "Pre-trigger shift");
  AddControl(9003, ControlKind::Group, "Distance axis label");
  AddRadio(1325, 1325, "Distance or depth");
  AddRadio(1326, 1325, "3 comp. (NE,EW,UD)");
  AddRadio(1327, 1325, "Channel number");
  AddRadio(1328, 1325, "Instrument number");
  AddControl(9103, ControlKind::Group);
  AddControl(1081, ControlKind::Edit, "Time scale   1/");
  AddControl(1082, ControlKind::Edit, "Distance(depth) scale   1/");
  AddControl(9004, ControlKind::Group, "Time axis");
  AddControl(1083, ControlKind::Edit, "Start");
  AddControl(1364, ControlKind::Static);
  AddControl(1084, ControlKind::Edit, "End");
  AddControl(1365, ControlKind::Static);
  AddControl(1085, ControlKind::Edit, "Tick int.");
  AddControl(1366, ControlKind::Static);
  AddControl(1086, ControlKind::Edit, "# of decimals");
  AddControl(9005, ControlKind::Group, "Distance (depth) axis");
  AddControl(1087, ControlKind::Edit, "Start");
  AddControl(1367, ControlKind::Static);
  AddControl(1088, ControlKind::Edit, "End");
  AddControl(1368, ControlKind::Static);
  AddControl(1089, ControlKind::Edit, "Interval");
  AddControl(1369, ControlKind::Static);
  AddControl(1090, ControlKind::Edit, "# of decimals");
  AddControl(9006, ControlKind::Group, "Amplitude");
  AddControl(1150, ControlKind::Check, "Custom gain");
  AddControl(1132, ControlKind::Edit, "Gain =");
  AddControl(1133, ControlKind::Edit, "Scale =");
  AddControl(9007, ControlKind::Group, "Margin");
  AddControl(1134, ControlKind::Edit, "X = ");
  AddControl(1370, ControlKind::Static);
  AddControl(1135, ControlKind::Edit, "Y = ");
  AddControl(1371, ControlKind::Static);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgManual::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, 1091, m_bDefault);
  DDX_Radio(pDX, 1323, m_iUnits);
  DDX_Radio(pDX, 1321, m_iDirection);
  DDX_Check(pDX, 1183, m_bPreTrigger);
  DDX_Radio(pDX, 1325, m_iLabelKind);
  DDX_Text(pDX, 1081, m_fTimeScale);
  DDX_Text(pDX, 1082, m_fDistanceScale);
  DDX_Text(pDX, 1083, m_fTimeStart);
  DDX_Text(pDX, 1084, m_fTimeEnd);
  DDX_Text(pDX, 1085, m_fTimeTick);
  DDX_Text(pDX, 1086, m_nTimeDecimals);
  DDV_MinMaxInt(pDX, static_cast<int>(std::min(m_nTimeDecimals, 1000u)), 0, 1);
  for (int k = 0; k < 3; ++k) DDX_Text(pDX, 1364 + k, m_csTimeUnit[k]);
  DDX_Text(pDX, 1087, m_fDistanceStart);
  DDX_Text(pDX, 1088, m_fDistanceEnd);
  DDX_Text(pDX, 1089, m_fDistanceInterval);
  DDX_Text(pDX, 1090, m_nDistanceDecimals);
  DDV_MinMaxInt(pDX, static_cast<int>(std::min(m_nDistanceDecimals, 1000u)), 0, 1);
  for (int k = 0; k < 3; ++k) DDX_Text(pDX, 1367 + k, m_csDistanceUnit[k]);
  DDX_Check(pDX, 1150, m_bCustomGain);
  DDX_Text(pDX, 1132, m_fGain);
  DDX_Text(pDX, 1133, m_fScale);
  DDX_Text(pDX, 1134, m_fMarginX);
  DDX_Text(pDX, 1135, m_fMarginY);
  for (int k = 0; k < 2; ++k) DDX_Text(pDX, 1370 + k, m_csMarginUnit[k]);
}

void CDlgManual::ConvertUnits(float factor, bool longUnits) {
  m_fDistanceStart *= factor;
  m_fDistanceEnd *= factor;
  m_fDistanceInterval *= factor;
  m_fTimeStart *= factor;
  m_fTimeEnd *= factor;
  m_fTimeTick *= factor;
  const bool feet = IsFeet(m_csDistanceUnit[0]);
  for (std::string& u : m_csDistanceUnit) u = longUnits ? (feet ? "kft" : "km") : (feet ? "ft" : "m");
  for (std::string& u : m_csTimeUnit) u = longUnits ? "sec" : "msec";
}

void CDlgManual::OnControlChanged(int id) {
  // Each click converts, also a click on the button already selected.
  if ((id != 1323 && id != 1324) || FindControl(id) == nullptr || FindControl(id)->value != 1) return;
  if (!UpdateData(true)) return;
  if (id == 1323) ConvertUnits(1000.0f, false);
  else ConvertUnits(1.0f / 1000.0f, true);
  UpdateData(false);
  RefreshWindow();
}

void CMarlock95View::OnAxisConfiguration() {
  auto dlg = std::make_unique<CDlgManual>();
  parameter.SelectDisplaySet(parameter.DisplaySetForData());

  float scale = 0.0f, D0 = 0.0f, D1 = 0.0f;
  int N = 0;
  ComputeTickIntervals(&scale, &D0, &D1, &N, 0);
  const float margin = (iAxisLabelMode != 0 ? 2.0f : 1.0f) * g_fDistanceStep;
  const float distanceStart = D0 + margin;
  const float distanceEnd = D1 - margin;

  dlg->m_bDefault = 0;
  dlg->m_fTimeScale = 10000.0f / parameter.hscale;
  dlg->m_fDistanceScale = 10000.0f / parameter.plotscale;
  dlg->m_nTimeDecimals = static_cast<unsigned>(g_bTimeDecimals);
  dlg->m_nDistanceDecimals = static_cast<unsigned>(g_bDistanceDecimals);
  dlg->m_iUnits = g_bLongUnits;
  dlg->m_iDirection = parameter.i_plot_direction;
  dlg->m_iLabelKind = iAxisLabelMode;
  RefreshAxisUnits();
  const bool feet = IsFeet(g_csUnit);
  dlg->m_fMarginX = feet ? XORG_0 / 254.0f : XORG_0 / 10.0f;
  dlg->m_fMarginY = feet ? YORG_0 / 254.0f : YORG_0 / 10.0f;
  dlg->m_csMarginUnit[0] = dlg->m_csMarginUnit[1] = feet ? "inch" : "mm";
  dlg->m_bPreTrigger = ITriggerPlot == 1 ? 1 : 0;
  if (g_fCustomGain < 0.0f && parameter.f_max_amplitude > 0.0f) g_fCustomGain = 1000.0f / parameter.f_max_amplitude;
  dlg->m_bCustomGain = g_bCustomGain;
  dlg->m_fGain = g_fCustomGain;
  dlg->m_fScale = parameter.vscale;
  const float divisor = g_bLongUnits == 1 ? 1000.0f : 1.0f;
  dlg->m_fTimeEnd = g_fTimeAxisEnd / divisor;
  dlg->m_fTimeStart = g_fTimeAxisStart / divisor;
  dlg->m_fTimeTick = g_fTimeStep / divisor;
  dlg->m_fDistanceEnd = distanceEnd / divisor;
  dlg->m_fDistanceStart = distanceStart / divisor;
  dlg->m_fDistanceInterval = g_fDistanceStep / divisor;
  for (std::string& u : dlg->m_csTimeUnit) u = g_bLongUnits == 1 ? "sec" : "msec";
  for (std::string& u : dlg->m_csDistanceUnit) u = g_csUnit;

  if (dlg->DoModal() != IDOK) return;
  if (dlg->m_bDefault) {
    parameter.b_fixed_range = 0;
    Invalidate();
    return;
  }
  // Scales are ratios 1/x: a ratio that is not positive cannot be shown.
  if (!(dlg->m_fTimeScale > 0.0f) || !(dlg->m_fDistanceScale > 0.0f)) {
    AfxMessageBox("The scales must be greater than 0.", MB_OK);
    return;
  }
  parameter.hscale = 10000.0f / dlg->m_fTimeScale;
  parameter.plotscale = 10000.0f / dlg->m_fDistanceScale;
  g_bTimeDecimals = static_cast<int>(dlg->m_nTimeDecimals);
  g_bDistanceDecimals = static_cast<int>(dlg->m_nDistanceDecimals);
  g_bCustomGain = dlg->m_bCustomGain;
  if (g_bCustomGain == 1) parameter.i_normalize = 1;
  g_fCustomGain = dlg->m_fGain;
  parameter.vscale = dlg->m_fScale;
  g_bLongUnits = dlg->m_iUnits == 1 ? 1 : 0;
  parameter.i_plot_direction = dlg->m_iDirection == 1 ? 1 : 0;
  iAxisLabelMode = std::clamp(dlg->m_iLabelKind, 0, 3);
  if (feet) {
    XORG_0 = static_cast<int>(dlg->m_fMarginX * 254.0f);
    YORG_0 = static_cast<int>(dlg->m_fMarginY * 254.0f);
  } else {
    XORG_0 = static_cast<int>(dlg->m_fMarginX * 10.0f);
    YORG_0 = static_cast<int>(dlg->m_fMarginY * 10.0f);
  }
  const float f = g_bLongUnits == 1 ? 1000.0f : 1.0f;
  g_fTimeAxisEnd = dlg->m_fTimeEnd * f;
  g_fTimeAxisStart = dlg->m_fTimeStart * f;
  g_fTimeStep = dlg->m_fTimeTick * f;
  parameter.f_last_receiver = g_fModelDepthEnd = dlg->m_fDistanceEnd * f;
  parameter.f_first_receiver = g_fModelDepthStart = dlg->m_fDistanceStart * f;
  g_fDistanceStep = dlg->m_fDistanceInterval * f;
  // The traces start at the sample at or before the start, whose time the
  // axis labels count from, and end with the window.
  SetShownTimeWindow(g_fTimeAxisStart, g_fTimeAxisEnd);
  ITriggerPlot = dlg->m_bPreTrigger ? 1 : -1;

  const int n = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  const CHeader* h = g_TraceStore.pHeaders;
  if (h != nullptr && n > 0) {
    for (int i = 0; i < n; ++i) {
      if (CmToMetres(h[i].i_receiver) + 0.00001f >= parameter.f_first_receiver) {
        g_iFirstTrace = i;
        break;
      }
    }
    int beyond = -1;
    for (int i = 0; i < n; ++i) {
      if (CmToMetres(h[i].i_receiver) > parameter.f_last_receiver) {
        beyond = i;
        break;
      }
    }
    parameter.i_traces_shown = std::max((beyond >= 0 ? beyond : parameter.i_number_of_traces) - g_iFirstTrace, 0);
  }
  parameter.b_fixed_range = 1;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
  UpdateLengthUnit();
  Invalidate();
}
