/*
 * Builds the controls of three small dialogs and ties them to member values. Each constructor adds
 * its own fields first and then OK and Cancel. Two dialogs move their values in DoDataExchange,
 * while the amplitude dialog binds its edits in the constructor and so needs no override.
 */
#include "display/commands/display_commands_dialogs.h"

#include "platform/types.h"

using namespace platform;

namespace {
void AddOkCancel(CDialog& dlg) {
  dlg.AddControl(IDOK, ControlKind::Button, "OK");
  dlg.AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}
}  // namespace

CDlgNofTrace::CDlgNofTrace() : CDialog(IDD, "Number of traces") {
  AddControl(IDC_NUMBER_OF_TRACES, ControlKind::Edit, "Number of traces");
  AddOkCancel(*this);
}

void CDlgNofTrace::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_NUMBER_OF_TRACES, m_nTraces);
  // Values above 2000000000 are capped so that the cast fits an int: 3000000000 becomes
  // 2000000000, still over the limit of 1000000.
  DDV_MinMaxInt(pDX, static_cast<int>(m_nTraces > 2000000000u ? 2000000000u : m_nTraces), 1, 1000000);
}

CDlgSelectPlotComponent::CDlgSelectPlotComponent() : CDialog(IDD, "Select components to be plotted") {
  static const char* const kLabels[10] = {"1 (NS or Rad)", "2 (EW or Tra)", "3 (UD)", "4", "5 ", "6", "7", "8",
                                          "9", "10"};
  // The index is the control id less IDC_FIRST_COMPONENT, as in DoDataExchange: k = 2 gives 1138,
  // component 3 (UD).
  for (int k = 0; k < 10; ++k) {
    AddControl(IDC_FIRST_COMPONENT + k, ControlKind::Check, kLabels[k]);
    m_bComponent[k] = 1;
  }
  AddOkCancel(*this);
}

void CDlgSelectPlotComponent::DoDataExchange(CDataExchange* pDX) {
  for (int k = 0; k < 10; ++k) DDX_Check(pDX, IDC_FIRST_COMPONENT + k, m_bComponent[k]);
}

CDlgAmplitudeConstant::CDlgAmplitudeConstant() : CDialog(IDD, "Setup amplitude constant") {
  BindEdit(IDC_CONSTANT, "Constant=", m_fConstant);
  BindEdit(IDC_UNIT, "Unit=", m_csUnit);
  AddOkCancel(*this);
}
