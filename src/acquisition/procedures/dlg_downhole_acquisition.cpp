/*
 * Binds each radio set and edit field of the borehole menu to a member. A radio's place in its
 * list is the value stored: the third wave mode gives m_iWaveMode 2.
 */
#include "acquisition/procedures/dlg_downhole_acquisition.h"

#include "platform/types.h"

using platform::ControlKind;

CDlgDownholeAcquisition::CDlgDownholeAcquisition() : CDialog(IDD, "Downhole acquisition menu") {
  BindRadio(IDC_MODE_FIRST, {"P wave only", "S wave (L and R) only ", "P and S wave (L and R)"}, m_iWaveMode);
  AddControl(IDC_START_GROUP, ControlKind::Group, "Start from");
  BindRadio(IDC_START_FIRST, {"Left direction", "Right direction", "Vertical direction (P)"}, m_iStartDirection);
  AddControl(IDC_DEPTH_GROUP, ControlKind::Group, "Set up receiver depth");
  BindEdit(IDC_DEPTH, "1st receiver", m_fDepth);
  AddControl(IDC_DEPTH_UNIT, ControlKind::Static, "m");
  BindEdit(IDC_INTERVAL, "Receiver spacing", m_fInterval);
  AddControl(IDC_INTERVAL_UNIT, ControlKind::Static, "m");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CDlgDownholeAcquisition::OnInitDialog() {
  UpdateData(false);
  // Every depth begins with the left or the vertical shot.
  EnableItem(IDC_START_FIRST + 1, false);
  return true;
}
