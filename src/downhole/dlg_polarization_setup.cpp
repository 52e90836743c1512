/*
 * Ties the two check boxes and two window edits to members, then adds one rule to the exchange: a
 * window in use must have a positive length.
 */
#include "downhole/dlg_polarization_setup.h"

#include "core/globals.h"

using namespace platform;

CDlgPolarizationSetup::CDlgPolarizationSetup() : CDialog(IDD, "Setup polarization") {
  BindCheck(IDC_ROTATE_COMMON_ANGLE, "Rotate left and right shots with common angle", m_bRotateCommonAngle);
  BindCheck(IDC_USE_TIME_WINDOW, "Use time window based on first arrival", m_bUseTimeWindow);
  BindEdit(IDC_WINDOW_START, "Window start (before first arrival) (msec)", m_fWindowStart);
  BindEdit(IDC_WINDOW_END, "Window end (after first arrival) (msec)", m_fWindowEnd);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgPolarizationSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Runs after the base exchange so that it compares the values just read. A window from -50 to
  // 100 passes and one from 50 to 50 fails.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed && m_bUseTimeWindow == 1 && !(m_fWindowEnd > m_fWindowStart))
    pDX->Fail(IDC_WINDOW_END, Tr("The window end must come after the window start (the start before the first "
                                 "arrival is negative).",
                                 "ウィンドウの終わりは始まりより後にしてください（初動より前の始まりは負の値です）。"));
}
