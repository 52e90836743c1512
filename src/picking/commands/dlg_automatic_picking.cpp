#include "picking/commands/dlg_automatic_picking.h"

using namespace platform;

CDlgAutomaticPicking::CDlgAutomaticPicking() : CDialog(IDD, "Automatic picking") {
  AddControl(IDC_CENTER_FREQUENCY, ControlKind::Edit, "Center frequency");
  AddControl(IDC_STATIC, ControlKind::Static, "Hz");
  AddControl(IDC_NUMBER_OF_CHECKING, ControlKind::Edit, "Number of checking");
  AddControl(IDC_PORTION, ControlKind::Edit, "Portion");
  AddControl(IDC_BPF, ControlKind::Check, "BPF");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgAutomaticPicking::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_CENTER_FREQUENCY, m_fCenterFrequency);
  DDV_MinMaxFloat(pDX, m_fCenterFrequency, 0.0f, 1.0e6f);
  DDX_Text(pDX, IDC_NUMBER_OF_CHECKING, m_nCheck);
  DDV_MinMaxInt(pDX, m_nCheck, 0, 20);
  DDX_Text(pDX, IDC_PORTION, m_nPortion);
  DDV_MinMaxInt(pDX, m_nPortion, 1, 20);
  DDX_Check(pDX, IDC_BPF, m_bBpf);
}
