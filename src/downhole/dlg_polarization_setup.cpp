#include "downhole/dlg_polarization_setup.h"

using namespace platform;

CDlgPolarizationSetup::CDlgPolarizationSetup() : CDialog(IDD, "Setup polarization") {
  BindCheck(IDC_ROTATE_COMMON_ANGLE, "Rotate left and right shots with common angle", m_bRotateCommonAngle);
  BindCheck(IDC_USE_TIME_WINDOW, "Use time window based on first arrival", m_bUseTimeWindow);
  BindEdit(IDC_WINDOW_START, "Window start (before first arrival) (msec)", m_fWindowStart);
  BindEdit(IDC_WINDOW_END, "Window end (after first arrival) (msec)", m_fWindowEnd);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}
