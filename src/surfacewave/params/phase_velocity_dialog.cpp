/*
 * Builds the controls of the dialog, ties them to its members, and steps the two end values from
 * buttons or arrow keys. EditParameters fills a local dialog from the parameters in dialog units,
 * DoDataExchange moves the members to and from the controls, and the parameters are written only
 * after the user accepts. m_iSpin is shared by the buttons, the arrow keys and Tab, and picks the
 * end that StepUp and StepDown change. m_bAdvancedShown remembers the state of the advanced menu,
 * so a change of method can redo the visibility without toggling it.
 */
#include "surfacewave/params/phase_velocity_dialog.h"

#include <algorithm>
#include <vector>

#include "core/trace_params.h"
#include "surfacewave/surface_wave_params.h"

using platform::ControlKind;

namespace phase_velocity_dialog_detail {

// The controls hidden until "Advanced menu" is pressed.
const std::vector<int>& AdvancedControls() {
  // Built on the first call and then reused. The 1D and 2D radios are left out because their
  // visibility also depends on the method; ShowAdvanced handles them itself.
  static const std::vector<int> ids = {
      CPhaseVelocity::IDC_VELOCITY_INTERVAL, CPhaseVelocity::IDC_VELOCITY_UNIT3, CPhaseVelocity::IDC_FORWARD,
      CPhaseVelocity::IDC_BACKWARD,          CPhaseVelocity::IDC_RESOLUTION,     CPhaseVelocity::IDC_OFFSET_MIN,
      CPhaseVelocity::IDC_OFFSET_MAX,        CPhaseVelocity::IDC_LENGTH_UNIT,    CPhaseVelocity::IDC_SHOT_GATHER,
      CPhaseVelocity::IDC_CMP,               CPhaseVelocity::IDC_PHASE_SHIFT,    CPhaseVelocity::IDC_SPAC,
      CPhaseVelocity::IDC_WAVE_NUMBER_LIMIT};
  return ids;
}

// The spin steps of the dialog's end values.
float StepUp(float value, float cap) {
  // A value on a threshold already takes the larger step: 95 goes to 105, but 100 goes to 150. The
  // cap applies after the step, so 9950 with a cap of 10000 ends at 10000.
  const float step = value >= 500.0f ? 100.0f : value >= 100.0f ? 50.0f : value >= 10.0f ? 10.0f : 1.0f;
  return std::min(value + step, cap);
}
float StepDown(float value) {
  // The comparisons are strict here, unlike in StepUp, so that a value on a threshold takes the
  // step of the band below it: 500 goes to 450 and 100 to 90, undoing the steps that led up to
  // them. The result is never below 1.
  const float step = value > 500.0f ? 100.0f : value > 100.0f ? 50.0f : value > 10.0f ? 10.0f : 1.0f;
  return std::max(value - step, 1.0f);
}

}  // namespace phase_velocity_dialog_detail

// The second argument of AddRadio is the first radio of its group. DoDataExchange passes that same
// id to DDX_Radio, so the two must be changed together.
CPhaseVelocity::CPhaseVelocity() : CDialog(IDD, "Phase velocity-frequency transformation") {
  AddControl(IDC_PHASE_VELOCITY_GROUP, ControlKind::Group, "Phase velocity");
  // The radio in each group says which end the Up and Down arrow keys step.
  AddRadio(IDC_SPIN_VELOCITY, IDC_SPIN_VELOCITY, "Arrow keys step the end");
  AddControl(IDC_VELOCITY_START, ControlKind::Edit, "Start").readOnly = true;
  AddControl(IDC_VELOCITY_UNIT1, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_VELOCITY_END, ControlKind::Edit, "End");
  AddControl(IDC_VELOCITY_UNIT2, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_VELOCITY_UP, ControlKind::Button, "Up");
  AddControl(IDC_VELOCITY_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_VELOCITY_INTERVAL, ControlKind::Edit, "Interval");
  AddControl(IDC_VELOCITY_UNIT3, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_FREQUENCY_GROUP, ControlKind::Group, "Frequency");
  // Belongs to the group begun by IDC_SPIN_VELOCITY although other controls lie between them; it
  // is the second choice, so m_iSpin is 1 when it is checked.
  AddRadio(IDC_SPIN_FREQUENCY, IDC_SPIN_VELOCITY, "Arrow keys step the end");
  AddControl(IDC_FREQUENCY_START, ControlKind::Edit, "Start").readOnly = true;
  AddControl(platform::IDC_STATIC, ControlKind::Static, "Hz");
  AddControl(IDC_FREQUENCY_END, ControlKind::Edit, "End");
  AddControl(platform::IDC_STATIC, ControlKind::Static, "Hz");
  AddControl(IDC_FREQUENCY_UP, ControlKind::Button, "Up");
  AddControl(IDC_FREQUENCY_DOWN, ControlKind::Button, "Down");
  AddControl(IDC_RESOLUTION, ControlKind::Edit, "Resolution");
  AddControl(IDC_NORMALIZATION_GROUP, ControlKind::Group, "Normalization");
  // The normalization, Y-axis and trace skip controls are hidden but must exist, because
  // DoDataExchange still exchanges them. Their values thus pass from the parameters through the
  // dialog and back.
  AddRadio(IDC_NORMALIZE_OFF, IDC_NORMALIZE_OFF, "Off").visible = false;
  AddRadio(IDC_NORMALIZE_ON, IDC_NORMALIZE_OFF, "On").visible = false;
  AddControl(IDC_Y_AXIS_GROUP, ControlKind::Group, "Y-axis");
  AddRadio(IDC_Y_VELOCITY, IDC_Y_VELOCITY, "Velocity").visible = false;
  AddRadio(IDC_Y_FREQUENCY, IDC_Y_VELOCITY, "Frequency").visible = false;
  AddControl(IDC_DIRECTION_GROUP, ControlKind::Group, "Direction");
  AddRadio(IDC_FORWARD, IDC_FORWARD, "Forward");
  AddRadio(IDC_BACKWARD, IDC_FORWARD, "Backward");
  AddControl(IDC_OFFSET_RANGE_GROUP, ControlKind::Group, "Offset range used in transformation");
  AddControl(IDC_OFFSET_MIN, ControlKind::Edit, "");
  AddControl(IDC_OFFSET_MAX, ControlKind::Edit, "to");
  AddControl(IDC_LENGTH_UNIT, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_TRACE_SKIP, ControlKind::Edit, "Trace skip").visible = false;
  AddControl(IDC_MODE_GROUP, ControlKind::Group, "Mode");
  AddRadio(IDC_SHOT_GATHER, IDC_SHOT_GATHER, "Shot gather");
  AddRadio(IDC_CMP, IDC_SHOT_GATHER, "CMP");
  AddControl(IDC_METHOD_GROUP, ControlKind::Group, "Method");
  AddRadio(IDC_PHASE_SHIFT, IDC_PHASE_SHIFT, "Phase shift");
  AddRadio(IDC_SPAC, IDC_PHASE_SHIFT, "SPAC");
  AddControl(IDC_SPAC_GROUP, ControlKind::Group, "SPAC");
  AddRadio(IDC_SPAC_1D, IDC_SPAC_1D, "1D");
  AddRadio(IDC_SPAC_2D, IDC_SPAC_1D, "2D");
  AddControl(IDC_WAVE_NUMBER_LIMIT, ControlKind::Edit, "Wave number limit");
  AddControl(IDC_SPAC_GROUP_END, ControlKind::Group, "");
  AddControl(IDC_ADVANCED, ControlKind::Button, "Advanced menu");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

// Serves both directions: UpdateData(true) reads the controls into the members, UpdateData(false)
// shows the members. Each DDV check follows the DDX call of its own member, so that it tests the
// value just read.
void CPhaseVelocity::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace platform;
  DDX_Text(pDX, IDC_VELOCITY_START, m_fVelocityStart);
  DDX_Text(pDX, IDC_VELOCITY_END, m_fVelocityEnd);
  DDX_Text(pDX, IDC_VELOCITY_INTERVAL, m_fVelocityInterval);
  DDX_Text(pDX, IDC_FREQUENCY_START, m_fFrequencyStart);
  DDX_Text(pDX, IDC_FREQUENCY_END, m_fFrequencyEnd);
  DDX_Radio(pDX, IDC_NORMALIZE_OFF, m_iNormalize);
  DDX_Radio(pDX, IDC_Y_VELOCITY, m_iYAxis);
  DDX_Radio(pDX, IDC_FORWARD, m_iDirection);
  DDX_Text(pDX, IDC_RESOLUTION, m_nResolution);
  DDV_MinMaxInt(pDX, m_nResolution, 1, 10);
  DDX_Text(pDX, IDC_OFFSET_MIN, m_fOffsetMin);
  DDX_Text(pDX, IDC_OFFSET_MAX, m_fOffsetMax);
  DDX_Text(pDX, IDC_TRACE_SKIP, m_nTraceSkip);
  DDV_MinMaxInt(pDX, m_nTraceSkip, 1, 100000);
  DDX_Radio(pDX, IDC_SHOT_GATHER, m_iMode);
  DDX_Radio(pDX, IDC_PHASE_SHIFT, m_iMethod);
  // The member is the zero-based place in the radio group, 0 for 1D and 1 for 2D, which is why
  // EditParameters subtracts and adds 1.
  DDX_Radio(pDX, IDC_SPAC_1D, m_iSpac);
  DDX_Text(pDX, IDC_VELOCITY_UNIT1, m_csVelocityUnit);
  DDX_Text(pDX, IDC_VELOCITY_UNIT2, m_csVelocityUnit);
  DDX_Text(pDX, IDC_VELOCITY_UNIT3, m_csVelocityUnit);
  DDX_Text(pDX, IDC_LENGTH_UNIT, m_csLengthUnit);
  DDX_Text(pDX, IDC_WAVE_NUMBER_LIMIT, m_fWaveNumberLimit);
  DDX_Radio(pDX, IDC_SPIN_VELOCITY, m_iSpin);
}

bool CPhaseVelocity::OnInitDialog() {
  // Set before the base class call, so that the first exchange already checks the velocity radio.
  m_iSpin = 0;
  CDialog::OnInitDialog();
  ShowAdvanced(false);
  SetFocusItem(IDC_SPIN_VELOCITY);
  return true;
}

void CPhaseVelocity::ShowAdvanced(bool shown) {
  for (int id : phase_velocity_dialog_detail::AdvancedControls()) ShowItem(id, shown);
  // Asks the radio itself, since m_iMethod keeps its old value until the next UpdateData(true).
  const bool spac = shown && IsDlgButtonChecked(IDC_SPAC) == 1;
  ShowItem(IDC_SPAC_1D, spac);
  ShowItem(IDC_SPAC_2D, spac);
  m_bAdvancedShown = shown ? 1 : 0;
}

void CPhaseVelocity::OnControlChanged(int id) {
  // Passes the present state back in, so that only the 1D and 2D radios can change: they appear
  // with SPAC while the menu is open and stay hidden while it is closed.
  if (id == IDC_PHASE_SHIFT || id == IDC_SPAC) ShowAdvanced(m_bAdvancedShown == 1);
}

void CPhaseVelocity::StepUp() {
  using namespace phase_velocity_dialog_detail;
  // Fetches what the user has typed and the selected end before stepping. When an entry is not
  // accepted, nothing is stepped and the controls are not rewritten.
  if (!UpdateData(true)) return;
  // The namespace is spelled out because the plain name StepUp would find this member function
  // first. Steps and caps act on the number displayed, whichever velocity unit is in use.
  if (m_iSpin == 1)
    m_fFrequencyEnd = phase_velocity_dialog_detail::StepUp(m_fFrequencyEnd, 5000.0f);
  else
    m_fVelocityEnd = phase_velocity_dialog_detail::StepUp(m_fVelocityEnd, 10000.0f);
  UpdateData(false);
}

void CPhaseVelocity::StepDown() {
  if (!UpdateData(true)) return;
  if (m_iSpin == 1)
    m_fFrequencyEnd = phase_velocity_dialog_detail::StepDown(m_fFrequencyEnd);
  else
    m_fVelocityEnd = phase_velocity_dialog_detail::StepDown(m_fVelocityEnd);
  UpdateData(false);
}

bool CPhaseVelocity::OnCommand(int id) {
  switch (id) {
    case IDC_ADVANCED: ShowAdvanced(m_bAdvancedShown != 1); return true;
    case IDC_VELOCITY_UP:
    case IDC_FREQUENCY_UP:
      m_iSpin = id == IDC_FREQUENCY_UP ? 1 : 0;
      // The radio has to be checked as well as m_iSpin set: StepUp begins with UpdateData(true),
      // which reads m_iSpin back from the radios. Without this line the button would step
      // whichever end was selected before.
      CheckDlgButton(m_iSpin == 1 ? IDC_SPIN_FREQUENCY : IDC_SPIN_VELOCITY, 1);
      StepUp();
      return true;
    case IDC_VELOCITY_DOWN:
    case IDC_FREQUENCY_DOWN:
      m_iSpin = id == IDC_FREQUENCY_DOWN ? 1 : 0;
      CheckDlgButton(m_iSpin == 1 ? IDC_SPIN_FREQUENCY : IDC_SPIN_VELOCITY, 1);
      StepDown();
      return true;
    default: return false;
  }
}

bool CPhaseVelocity::OnKeyDown(int vk) {
  switch (vk) {
    case platform::VK_TAB:
      // Must come before the switch, as it reloads m_iSpin from the radios; UpdateData(false) then
      // shows the new choice. If an entry is not accepted, the key is used up and the end stays
      // the same.
      if (!UpdateData(true)) return true;
      m_iSpin = m_iSpin == 1 ? 0 : 1;
      UpdateData(false);
      return true;
    case platform::VK_UP: StepUp(); return true;
    case platform::VK_DOWN: StepDown(); return true;
    default: return false;
  }
}

int CPhaseVelocity::EditParameters(CSurfaceWaveParams& p) {
  CPhaseVelocity dlg;
  // With i_km 1 velocities are shown as stored and offsets divided by 1000, so an offset of 2500
  // shows as 2.5. Otherwise velocities are multiplied by 1000, so 0.3 shows as 300, and offsets
  // stay as they are. The way back uses the same two factors inversely.
  const float toDialog = p.i_km == 1 ? 1.0f : 1000.0f;
  const float lengthFactor = p.i_km == 1 ? 1000.0f : 1.0f;
  dlg.m_fVelocityStart = p.fVelocityStart * toDialog;
  dlg.m_fVelocityEnd = p.PV_END * toDialog;
  dlg.m_fVelocityInterval = p.PV_INTERVAL * toDialog;
  dlg.m_fFrequencyStart = p.fFrequencyStart;
  dlg.m_fFrequencyEnd = p.F_END;
  dlg.m_iNormalize = p.bNormalize;
  dlg.m_iYAxis = p.iYAxis;
  // CMP mode has no backward direction here: it is shown as forward whatever PV_DIRECTION holds,
  // and stored as 0 again on OK.
  dlg.m_iDirection = p.iMode == 1 ? 0 : p.PV_DIRECTION;
  dlg.m_nResolution = p.nResolution;
  dlg.m_fOffsetMin = p.fOffsetMin / lengthFactor;
  dlg.m_fOffsetMax = p.fOffsetMax / lengthFactor;
  dlg.m_nTraceSkip = p.nTraceSkip;
  dlg.m_iMode = p.iMode;
  // Coherence data are transformed by the SPAC method. The mark a CCA image
  // leaves (2) is no choice of the user's: the dialog then offers the phase
  // shift, so that OK never stores a method that no radio showed.
  dlg.m_iMethod = parameter.i_data_kind == kDataCoherence ? 1 : p.iMethod == 1 ? 1 : 0;
  dlg.m_iSpac = p.iSpacDimension - 1;
  dlg.m_csVelocityUnit = p.csVelocityUnit;
  dlg.m_csLengthUnit = p.csLengthUnit;
  dlg.m_fWaveNumberLimit = p.fWaveNumberLimit;
  if (dlg.DoModal() != platform::IDOK) return 0;
  p.fVelocityStart = dlg.m_fVelocityStart / toDialog;
  p.PV_END = dlg.m_fVelocityEnd / toDialog;
  p.PV_INTERVAL = dlg.m_fVelocityInterval / toDialog;
  p.F_END = dlg.m_fFrequencyEnd;
  p.bNormalize = dlg.m_iNormalize;
  p.iYAxis = dlg.m_iYAxis;
  // Has to be stored before PV_DIRECTION, whose line tests the new mode and not the one the dialog
  // was opened with.
  p.iMode = dlg.m_iMode;
  p.PV_DIRECTION = p.iMode == 1 ? 0 : dlg.m_iDirection;
  p.nResolution = dlg.m_nResolution;
  p.fOffsetMin = dlg.m_fOffsetMin * lengthFactor;
  p.fOffsetMax = dlg.m_fOffsetMax * lengthFactor;
  p.nTraceSkip = dlg.m_nTraceSkip;
  p.iMethod = dlg.m_iMethod == 1 ? 1 : 0;
  p.iSpacDimension = dlg.m_iSpac + 1;
  p.fWaveNumberLimit = dlg.m_fWaveNumberLimit;
  return 1;
}
