#include "downhole/dlg_polarization_setup.h"

using namespace platform;

CDlgPolarizationSetup::CDlgPolarizationSetup() : CDialog(IDD, "Setup polarization") {
  AddControl(IDC_ROTATE_COMMON_ANGLE, ControlKind::Check, "Rotate left and right shots with common angle");
  AddControl(IDC_USE_TIME_WINDOW, ControlKind::Check, "Use time window based on first arrival");
  AddControl(IDC_WINDOW_START, ControlKind::Edit, "Window start (before first arrival) (msec)");
  AddControl(IDC_WINDOW_END, ControlKind::Edit, "Window end (after first arrival) (msec)");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgPolarizationSetup::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_ROTATE_COMMON_ANGLE, m_bRotateCommonAngle);
  DDX_Check(pDX, IDC_USE_TIME_WINDOW, m_bUseTimeWindow);
  DDX_Text(pDX, IDC_WINDOW_START, m_fWindowStart);
  DDX_Text(pDX, IDC_WINDOW_END, m_fWindowEnd);
}
