#include "picking/editing/editing_dialogs.h"

using namespace platform;

CDlgDistance::CDlgDistance() : CDialog(IDD, "Distance") {
  AddControl(IDC_DISTANCE, ControlKind::Edit, "Distance");
  AddControl(IDC_DISTANCE_UNIT, ControlKind::Static, "cm");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgDistance::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_DISTANCE, m_nDistance);
  DDV_MinMaxInt(pDX, m_nDistance, -2000000000, 2000000000);
}

void CDlgDataLength::DoDataExchange(CDataExchange* pDX) {
  CDft::DoDataExchange(pDX);
  DDV_MinMaxInt(pDX, m_nDataLength, 1, m_nMaxSamples);
}
