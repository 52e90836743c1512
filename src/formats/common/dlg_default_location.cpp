/*
 * Builds a warning dialog whose two radio buttons are bound to m_iChoice in the order listed; OK
 * is its only push button.
 */
#include "formats/common/dlg_default_location.h"

using namespace platform;

CDlgDefaultLocation::CDlgDefaultLocation() : CDialog(IDD, "Source and receiver location") {
  AddControl(IDC_WARNING_LINE1, ControlKind::Static, "Warning !");
  AddControl(IDC_WARNING_LINE2, ControlKind::Static, "Same source-receiver configuration traces");
  AddControl(IDC_WARNING_LINE3, ControlKind::Static, "has been found !");
  BindRadio({{IDC_NEGLECT, "Neglect receiver locations in trace header"}, {IDC_USE, "Use locations in trace header"}},
            m_iChoice);
  AddControl(IDOK, ControlKind::Button, "OK");
}
