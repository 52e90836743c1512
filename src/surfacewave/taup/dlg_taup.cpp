/*
 * Dialog for the velocity and offset limits of a tau-p analysis. The constructor adds the controls
 * and DoDataExchange ties each edit field to a float by the same id, so a new field needs a line
 * in both.
 */
#include "surfacewave/taup/dlg_taup.h"

CDlgTaup::CDlgTaup() : CDialog(IDD, "tau-p transform") {
  using platform::ControlKind;
  AddControl(IDC_MIN_VELOCITY, ControlKind::Edit, "Min. velocity (km/sec)").readOnly = true;
  AddControl(IDC_MAX_VELOCITY, ControlKind::Edit, "Max. velocity (km/sec)");
  AddControl(IDC_MIN_OFFSET, ControlKind::Edit, "Minimum offset (m)");
  AddControl(IDC_MAX_OFFSET, ControlKind::Edit, "Maximum offset (m)");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgTaup::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_MAX_VELOCITY, m_fMaxVelocity);
  platform::DDX_Text(pDX, IDC_MIN_VELOCITY, m_fMinVelocity);
  platform::DDX_Text(pDX, IDC_MAX_OFFSET, m_fMaxOffset);
  platform::DDX_Text(pDX, IDC_MIN_OFFSET, m_fMinOffset);
}
