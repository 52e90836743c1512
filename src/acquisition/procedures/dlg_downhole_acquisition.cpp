#include "acquisition/procedures/dlg_downhole_acquisition.h"

#include "platform/types.h"

using platform::ControlKind;

CDlgDownholeAcquisition::CDlgDownholeAcquisition() : CDialog(IDD, "Downhole acquisition menu") {
  AddRadio(IDC_MODE_FIRST, IDC_MODE_FIRST, "P wave only");
  AddRadio(IDC_MODE_FIRST + 1, IDC_MODE_FIRST, "S wave (L and R) only ");
  AddRadio(IDC_MODE_FIRST + 2, IDC_MODE_FIRST, "P and S wave (L and R)");
  AddControl(IDC_START_GROUP, ControlKind::Group, "Start from");
  AddRadio(IDC_START_FIRST, IDC_START_FIRST, "Left direction");
  AddRadio(IDC_START_FIRST + 1, IDC_START_FIRST, "Right direction");
  AddRadio(IDC_START_FIRST + 2, IDC_START_FIRST, "Vertical direction (P)");
  AddControl(IDC_DEPTH_GROUP, ControlKind::Group, "Set up receiver depth");
  AddControl(IDC_DEPTH, ControlKind::Edit, "1st receiver");
  AddControl(IDC_DEPTH_UNIT, ControlKind::Static, "m");
  AddControl(IDC_INTERVAL, ControlKind::Edit, "Receiver spacing");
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

void CDlgDownholeAcquisition::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Radio(pDX, IDC_MODE_FIRST, m_iWaveMode);
  platform::DDX_Radio(pDX, IDC_START_FIRST, m_iStartDirection);
  platform::DDX_Text(pDX, IDC_DEPTH, m_fDepth);
  platform::DDX_Text(pDX, IDC_INTERVAL, m_fInterval);
}
