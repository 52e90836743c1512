/*
 * Binds the picker's three numbers and its band-pass switch to dialog controls, each number with
 * its limits: the number of checking may be 0, the portion starts at 1.
 */
#include "picking/commands/dlg_automatic_picking.h"

using namespace platform;

CDlgAutomaticPicking::CDlgAutomaticPicking() : CDialog(IDD, "Automatic picking") {
  BindEdit(IDC_CENTER_FREQUENCY, "Center frequency", m_fCenterFrequency, 0.0f, 1.0e6f);
  AddControl(IDC_STATIC, ControlKind::Static, "Hz");
  BindEdit(IDC_NUMBER_OF_CHECKING, "Number of checking", m_nCheck, 0, 20);
  BindEdit(IDC_PORTION, "Portion", m_nPortion, 1, 20);
  BindCheck(IDC_BPF, "BPF", m_bBpf);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}
