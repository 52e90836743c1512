/*
 * Offers a source position, a component and a receiver shift, each with its own check box.
 * DoDataExchange only moves the values and ticks; applying them is left to the caller.
 */
#include "formats/common/dlg_shot_location.h"

#include <string>

#include "formats/common/position_limits.h"

using namespace platform;

CDlgShotLocation::CDlgShotLocation() : CDialog(IDD, "Source location etc.") {
  AddControl(IDC_SOURCE_LOCATION, ControlKind::Edit, "Source location =");
  AddControl(IDC_CHANGE_SOURCE, ControlKind::Check, "Change");
  AddControl(IDC_STATIC, ControlKind::Group, "Receiver(source) component");
  AddControl(IDC_CHANGE_COMPONENT, ControlKind::Check, "Change");
  // The ids come from the table because they are not consecutive: 1099 is the component's "Change"
  // box, so button "5" is 1100.
  for (int i = 0; i < 10; ++i) AddRadio(kComponentIds[i], IDC_COMPONENT_FIRST, std::to_string(i + 1));
  AddControl(IDC_DISTANCE_SHIFT, ControlKind::Edit, "Distance shift =");
  AddControl(IDC_SHIFT, ControlKind::Check, "Shift");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgShotLocation::DoDataExchange(CDataExchange* pDX) {
  DDX_Position(pDX, IDC_SOURCE_LOCATION, m_fSourceLocation);
  DDX_Radio(pDX, IDC_COMPONENT_FIRST, m_iComponent);
  DDX_Check(pDX, IDC_CHANGE_COMPONENT, m_bChangeComponent);
  DDX_Check(pDX, IDC_CHANGE_SOURCE, m_bChangeSource);
  DDX_Check(pDX, IDC_SHIFT, m_bShift);
  DDX_Position(pDX, IDC_DISTANCE_SHIFT, m_fDistanceShift);
}
