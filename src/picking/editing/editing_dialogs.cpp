/*
 * Keeps the entered values in range: a receiver position within 2000000000 cm either way, which
 * fits a 32-bit int, and a length from 1 to m_nMaxSamples.
 */
#include "picking/editing/editing_dialogs.h"

using namespace platform;

CDlgDistance::CDlgDistance() : CDialog(IDD, "Distance") {
  BindEdit(IDC_DISTANCE, "Distance", m_nDistance, -2000000000, 2000000000);
  AddControl(IDC_DISTANCE_UNIT, ControlKind::Static, "cm");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgDataLength::DoDataExchange(CDataExchange* pDX) {
  CDft::DoDataExchange(pDX);
  DDV_MinMaxInt(pDX, m_nDataLength, 1, m_nMaxSamples);
}
