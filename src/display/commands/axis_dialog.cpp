// "Axis configuration...": replaces the automatic axes of the trace display
// by fixed ones, or returns to the automatic axes with "Default".
#include "display/commands/axis_dialog.h"

#include <algorithm>
#include <memory>

#include "core/globals.h"
#include "app/time_window.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "display/display_gain.h"
#include "display/display_state.h"
#include "display/plots/model_plot.h"
#include "platform/drawing/canvas.h"
#include "platform/ui.h"

using namespace platform;

namespace {
// Shows the axes now drawn in a dialog and turns the edited values into fixed axes for the
// display. OnAxisConfiguration fills a CDlgManual, runs it and, on OK, writes its members to the
// shared display state, then derives the range of traces to show. Inside the dialog,
// DoDataExchange carries values between controls and members, and OnControlChanged relies on it to
// rescale the axis fields when a unit button is clicked. The display state keeps axis values in m
// or ft and msec, so the long units are divided out on the way in and multiplied back on the way
// out.
bool IsFeet(const std::string& unit) { return unit.find("ft") != std::string::npos; }
}  // namespace

CDlgManual::CDlgManual() : CDialog(IDD, "Axis configuration") {
  // Group boxes take ids of their own (9001 on), unused by the exchange; an
  // empty group ends the one before it (9101 on).
  AddControl(IDC_DEFAULT, ControlKind::Check, "Default");
  AddControl(IDC_UNITS_GROUP, ControlKind::Group, "Units");
  // The second argument of each radio is the first id of its group, the id DDX_Radio is given in
  // DoDataExchange. The button order gives the stored number, so km(kft) and sec must stay second
  // to be read as 1.
  AddRadio(IDC_UNITS_METRES_MSEC, IDC_UNITS_METRES_MSEC, "m(ft) and msec");
  AddRadio(IDC_UNITS_KILOMETRES_SEC, IDC_UNITS_METRES_MSEC, "km(kft) and sec");
  AddControl(IDC_DIRECTION_GROUP, ControlKind::Group, "Time axis direction");
  AddRadio(IDC_TIME_AXIS_HORIZONTAL, IDC_TIME_AXIS_HORIZONTAL, "Time axis horizontal");
  AddRadio(IDC_TIME_AXIS_VERTICAL, IDC_TIME_AXIS_HORIZONTAL, "Time axis vertical");
  AddControl(IDC_DIRECTION_GROUP_END, ControlKind::Group);
  AddControl(IDC_PRE_TRIGGER_SHIFT, ControlKind::Check, "Pre-trigger shift");
  AddControl(IDC_LABEL_GROUP, ControlKind::Group, "Distance axis label");
  // The order of these four buttons must match label modes 0 to 3, because the index is stored in
  // iAxisLabelMode without translation.
  AddRadio(IDC_LABEL_DISTANCE, IDC_LABEL_DISTANCE, "Distance or depth");
  AddRadio(IDC_LABEL_COMPONENTS, IDC_LABEL_DISTANCE, "3 comp. (NE,EW,UD)");
  AddRadio(IDC_LABEL_CHANNEL, IDC_LABEL_DISTANCE, "Channel number");
  AddRadio(IDC_LABEL_INSTRUMENT, IDC_LABEL_DISTANCE, "Instrument number");
  AddControl(IDC_LABEL_GROUP_END, ControlKind::Group);
  AddControl(IDC_TIME_SCALE, ControlKind::Edit, "Time scale   1/");
  AddControl(IDC_DISTANCE_SCALE, ControlKind::Edit, "Distance(depth) scale   1/");
  AddControl(IDC_TIME_AXIS_GROUP, ControlKind::Group, "Time axis");
  AddControl(IDC_TIME_START, ControlKind::Edit, "Start");
  // The three unit texts of an axis take consecutive ids from IDC_TIME_UNIT on; the loop in
  // DoDataExchange reaches them by adding 0, 1 and 2.
  AddControl(IDC_TIME_UNIT, ControlKind::Static);
  AddControl(IDC_TIME_END, ControlKind::Edit, "End");
  AddControl(IDC_TIME_UNIT + 1, ControlKind::Static);
  AddControl(IDC_TIME_TICK, ControlKind::Edit, "Tick int.");
  AddControl(IDC_TIME_UNIT + 2, ControlKind::Static);
  AddControl(IDC_TIME_DECIMALS, ControlKind::Edit, "# of decimals");
  AddControl(IDC_DISTANCE_AXIS_GROUP, ControlKind::Group, "Distance (depth) axis");
  AddControl(IDC_DISTANCE_START, ControlKind::Edit, "Start");
  AddControl(IDC_DISTANCE_UNIT, ControlKind::Static);
  AddControl(IDC_DISTANCE_END, ControlKind::Edit, "End");
  AddControl(IDC_DISTANCE_UNIT + 1, ControlKind::Static);
  AddControl(IDC_DISTANCE_INTERVAL, ControlKind::Edit, "Interval");
  AddControl(IDC_DISTANCE_UNIT + 2, ControlKind::Static);
  AddControl(IDC_DISTANCE_DECIMALS, ControlKind::Edit, "# of decimals");
  AddControl(IDC_AMPLITUDE_GROUP, ControlKind::Group, "Amplitude");
  AddControl(IDC_CUSTOM_GAIN, ControlKind::Check, "Custom gain");
  AddControl(IDC_GAIN, ControlKind::Edit, "Gain =");
  AddControl(IDC_SCALE, ControlKind::Edit, "Scale =");
  AddControl(IDC_MARGIN_GROUP, ControlKind::Group, "Margin");
  AddControl(IDC_MARGIN_X, ControlKind::Edit, "X = ");
  AddControl(IDC_MARGIN_UNIT, ControlKind::Static);
  AddControl(IDC_MARGIN_Y, ControlKind::Edit, "Y = ");
  AddControl(IDC_MARGIN_UNIT + 1, ControlKind::Static);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgManual::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_DEFAULT, m_bDefault);
  DDX_Radio(pDX, IDC_UNITS_METRES_MSEC, m_iUnits);
  DDX_Radio(pDX, IDC_TIME_AXIS_HORIZONTAL, m_iDirection);
  DDX_Check(pDX, IDC_PRE_TRIGGER_SHIFT, m_bPreTrigger);
  DDX_Radio(pDX, IDC_LABEL_DISTANCE, m_iLabelKind);
  DDX_Text(pDX, IDC_TIME_SCALE, m_fTimeScale);
  DDX_Text(pDX, IDC_DISTANCE_SCALE, m_fDistanceScale);
  DDX_Text(pDX, IDC_TIME_START, m_fTimeStart);
  DDX_Text(pDX, IDC_TIME_END, m_fTimeEnd);
  DDX_Text(pDX, IDC_TIME_TICK, m_fTimeTick);
  DDX_Text(pDX, IDC_TIME_DECIMALS, m_nTimeDecimals);
  // The cap at 1000 comes before the cast so that a huge unsigned entry cannot turn into a
  // negative or small int: 4000000000 becomes 1000 and still falls outside the accepted 0 to 1.
  DDV_MinMaxInt(pDX, static_cast<int>(std::min(m_nTimeDecimals, 1000u)), 0, 1);
  for (int k = 0; k < 3; ++k) DDX_Text(pDX, IDC_TIME_UNIT + k, m_csTimeUnit[k]);
  DDX_Text(pDX, IDC_DISTANCE_START, m_fDistanceStart);
  DDX_Text(pDX, IDC_DISTANCE_END, m_fDistanceEnd);
  DDX_Text(pDX, IDC_DISTANCE_INTERVAL, m_fDistanceInterval);
  DDX_Text(pDX, IDC_DISTANCE_DECIMALS, m_nDistanceDecimals);
  DDV_MinMaxInt(pDX, static_cast<int>(std::min(m_nDistanceDecimals, 1000u)), 0, 1);
  for (int k = 0; k < 3; ++k) DDX_Text(pDX, IDC_DISTANCE_UNIT + k, m_csDistanceUnit[k]);
  DDX_Check(pDX, IDC_CUSTOM_GAIN, m_bCustomGain);
  DDX_Text(pDX, IDC_GAIN, m_fGain);
  DDX_Text(pDX, IDC_SCALE, m_fScale);
  DDX_Text(pDX, IDC_MARGIN_X, m_fMarginX);
  DDX_Text(pDX, IDC_MARGIN_Y, m_fMarginY);
  for (int k = 0; k < 2; ++k) DDX_Text(pDX, IDC_MARGIN_UNIT + k, m_csMarginUnit[k]);
}

// Rescales the start, end and step of both axes: 500 m times 1/1000 is 0.5 km, and 2500 msec
// becomes 2.5 sec. The 1/x scales and the margins do not depend on this choice and are left alone.
void CDlgManual::ConvertUnits(float factor, bool longUnits) {
  m_fDistanceStart *= factor;
  m_fDistanceEnd *= factor;
  m_fDistanceInterval *= factor;
  m_fTimeStart *= factor;
  m_fTimeEnd *= factor;
  m_fTimeTick *= factor;
  // Read before the loop below overwrites the texts. "kft" also contains "ft", so feet are
  // recognised in both directions of the conversion.
  const bool feet = IsFeet(m_csDistanceUnit[0]);
  for (std::string& u : m_csDistanceUnit) u = longUnits ? (feet ? "kft" : "km") : (feet ? "ft" : "m");
  for (std::string& u : m_csTimeUnit) u = longUnits ? "sec" : "msec";
}

void CDlgManual::OnControlChanged(int id) {
  // Each click converts, also a click on the button already selected.
  if (id != IDC_UNITS_METRES_MSEC && id != IDC_UNITS_KILOMETRES_SEC) return;
  // Acts on the button that is switched on, so a notice from one that is not selected converts
  // nothing.
  if (FindControl(id) == nullptr || FindControl(id)->value != 1) return;
  // Takes what has been typed into the members first, so the conversion works on the current
  // entries. If the exchange fails, the click ends here and the values stay unconverted.
  if (!UpdateData(true)) return;
  if (id == IDC_UNITS_METRES_MSEC) ConvertUnits(1000.0f, false);
  else ConvertUnits(1.0f / 1000.0f, true);
  // Puts the converted numbers and unit texts back into the controls, which would otherwise go on
  // showing the values from before the click.
  UpdateData(false);
  RefreshWindow();
}

void CMarlock95View::OnAxisConfiguration() {
  auto dlg = std::make_unique<CDlgManual>();
  // The dialog shows the axes the display draws at the scales of the data
  // shown; nothing of the display changes before OK.
  const CDisplaySet& scales = parameter.display_set[parameter.DisplaySetForData()];
  const CTickLayout axes = TickLayout(scales.hscale, scales.plotscale);
  // The tick layout reaches past the range offered in the dialog, by one step at each end or by
  // two when the labels are not distances. With a step of 10 and a layout from -10 to 120, the
  // dialog shows 0 to 110.
  const float margin = (AxisLabelMode() != 0 ? 2.0f : 1.0f) * axes.distanceStep;
  const float distanceStart = axes.distanceStart + margin;
  const float distanceEnd = axes.distanceEnd - margin;

  dlg->m_bDefault = 0;
  // The dialog shows a scale as the x of 1/x. An hscale of 20 appears as 500, and the same formula
  // after OK turns 500 back into 20.
  dlg->m_fTimeScale = 10000.0f / scales.hscale;
  dlg->m_fDistanceScale = 10000.0f / scales.plotscale;
  dlg->m_nTimeDecimals = static_cast<unsigned>(g_bTimeDecimals);
  dlg->m_nDistanceDecimals = static_cast<unsigned>(g_bDistanceDecimals);
  dlg->m_iUnits = g_bLongUnits;
  dlg->m_iDirection = parameter.i_plot_direction;
  dlg->m_iLabelKind = iAxisLabelMode;
  // Comes before the reads of g_csUnit below, which choose between inch and mm and supply the
  // distance unit texts.
  RefreshAxisUnits();
  const bool feet = IsFeet(g_csUnit);
  // Margins are stored in logical units, 10 to the millimetre, so 150 shows as 15.0 mm. The float
  // divisor keeps the inch value from being cut to a whole number.
  dlg->m_fMarginX = feet ? XORG_0 / float{kLogicalUnitsPerInch} : XORG_0 / 10.0f;
  dlg->m_fMarginY = feet ? YORG_0 / float{kLogicalUnitsPerInch} : YORG_0 / 10.0f;
  dlg->m_csMarginUnit[0] = dlg->m_csMarginUnit[1] = feet ? "inch" : "mm";
  dlg->m_bPreTrigger = ITriggerPlot == 1 ? 1 : 0;
  dlg->m_bCustomGain = g_bCustomGain;
  // A negative stored gain is replaced in the dialog by a suggestion from the largest amplitude: a
  // maximum of 250 offers 4. The test for a positive maximum avoids dividing by zero.
  dlg->m_fGain = g_fCustomGain < 0.0f && parameter.f_max_amplitude > 0.0f ? 1000.0f / parameter.f_max_amplitude
                                                                          : g_fCustomGain;
  dlg->m_fScale = scales.vscale;
  const float divisor = g_bLongUnits == 1 ? 1000.0f : 1.0f;
  dlg->m_fTimeEnd = axes.timeEnd / divisor;
  dlg->m_fTimeStart = axes.timeStart / divisor;
  dlg->m_fTimeTick = axes.timeStep / divisor;
  dlg->m_fDistanceEnd = distanceEnd / divisor;
  dlg->m_fDistanceStart = distanceStart / divisor;
  dlg->m_fDistanceInterval = axes.distanceStep / divisor;
  for (std::string& u : dlg->m_csTimeUnit) u = g_bLongUnits == 1 ? "sec" : "msec";
  for (std::string& u : dlg->m_csDistanceUnit) u = g_csUnit;

  if (dlg->DoModal() != IDOK) return;
  // The set for the data shown is selected before any field is changed, and the same set receives
  // the result in StoreDisplaySet at the end.
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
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
  // The check above has ruled out zero, negative and NaN ratios, so both divisions are by a
  // positive number.
  parameter.hscale = 10000.0f / dlg->m_fTimeScale;
  parameter.plotscale = 10000.0f / dlg->m_fDistanceScale;
  g_bTimeDecimals = static_cast<int>(dlg->m_nTimeDecimals);
  g_bDistanceDecimals = static_cast<int>(dlg->m_nDistanceDecimals);
  g_bCustomGain = dlg->m_bCustomGain;
  // A custom gain goes with normalisation by file, the same choice that ID_NORMALIZE_BY_FILE
  // makes.
  if (g_bCustomGain == 1) SetNormalizationChosen(1);
  g_fCustomGain = dlg->m_fGain;
  parameter.vscale = dlg->m_fScale;
  // The units are the record shown's (the next record takes its own).
  g_bLongUnits = dlg->m_iUnits == 1 ? 1 : 0;
  parameter.i_long_units = g_bLongUnits;
  parameter.i_plot_direction =
      dlg->m_iDirection == kPlotDirectionVertical ? kPlotDirectionVertical : kPlotDirectionHorizontal;
  // An index outside the four modes is pulled to the nearest one, so -1 for no selected button
  // becomes 0, the distance labels.
  iAxisLabelMode = std::clamp(dlg->m_iLabelKind, 0, 3);
  parameter.i_axis_label_mode = -1;
  // The unit found before the dialog opened decides here too, since the margin fields were filled
  // in it. The cast drops the fraction: 15.27 mm is stored as 152.
  if (feet) {
    XORG_0 = static_cast<int>(dlg->m_fMarginX * kLogicalUnitsPerInch);
    YORG_0 = static_cast<int>(dlg->m_fMarginY * kLogicalUnitsPerInch);
  } else {
    XORG_0 = static_cast<int>(dlg->m_fMarginX * 10.0f);
    YORG_0 = static_cast<int>(dlg->m_fMarginY * 10.0f);
  }
  // Uses the units chosen in the dialog, not those it opened with, because a click on a unit
  // button has already rescaled the fields. With long units, 2.5 sec is stored as 2500.
  const float f = g_bLongUnits == 1 ? 1000.0f : 1.0f;
  g_fTimeAxisEnd = dlg->m_fTimeEnd * f;
  g_fTimeAxisStart = dlg->m_fTimeStart * f;
  g_fTimeStep = dlg->m_fTimeTick * f;
  // The receiver range and the model depth range take the same limits, so the trace and model
  // displays share one distance axis.
  parameter.f_last_receiver = g_fModelDepthEnd = dlg->m_fDistanceEnd * f;
  parameter.f_first_receiver = g_fModelDepthStart = dlg->m_fDistanceStart * f;
  g_fDistanceStep = dlg->m_fDistanceInterval * f;
  // The traces start at the sample at or before the start, whose time the
  // axis labels count from, and end with the window.
  SetShownTimeWindow(g_fTimeAxisStart, g_fTimeAxisEnd);
  ITriggerPlot = dlg->m_bPreTrigger ? 1 : -1;

  // Keeps the scans below within both the record's trace count and the store's capacity.
  const int n = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  const CHeader* h = g_TraceStore.pHeaders;
  if (h != nullptr && n > 0) {
    for (int i = 0; i < n; ++i) {
      // The first trace at or past the start opens the window, in store order. The small tolerance
      // keeps a receiver lying on the start from being lost to float rounding.
      if (CmToMetres(h[i].i_receiver) + 0.00001f >= parameter.f_first_receiver) {
        g_iFirstTrace = i;
        break;
      }
    }
    int beyond = -1;
    for (int i = 0; i < n; ++i) {
      // The end itself is included: the window stops before the first receiver strictly beyond it.
      if (CmToMetres(h[i].i_receiver) > parameter.f_last_receiver) {
        beyond = i;
        break;
      }
    }
    // Receivers at 0, 5, 10, 15 and 20 m with a range of 5 to 15 give a first index of 1 and a
    // beyond index of 4, so 3 traces. With none beyond the end, the window runs to the last trace;
    // the lower limit of 0 rules out a negative count.
    parameter.i_traces_shown = std::max((beyond >= 0 ? beyond : parameter.i_number_of_traces) - g_iFirstTrace, 0);
  }
  // Set before StoreDisplaySet so that the stored set carries the fixed range along with the new
  // scales.
  parameter.b_fixed_range = 1;
  parameter.StoreDisplaySet(parameter.DisplaySetForData());
  UpdateLengthUnit();
  Invalidate();
}
