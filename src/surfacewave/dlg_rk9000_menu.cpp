/*
 * Shows a menu of four surface-wave surveys as radio buttons and exchanges the selected one with
 * m_iChoice as an index from 0.
 */
#include "surfacewave/dlg_rk9000_menu.h"

using namespace platform;

CDlgRK9000Menu::CDlgRK9000Menu() : CDialog(IDD, "Korvane/SW Analysis of Surface Waves") {
  AddControl(IDC_WELCOME, ControlKind::Static,
             "Welcome to Korvane/SW !       Please select a data processing wizard:");
  const char* labels[] = {"Active Source 1D MASW", "Passive Source (Microtremor) 1D MAM", "Active Source 2D MASW",
                          "H/V Spectrum"};
  // Each button names the first id as its group, the same id DoDataExchange uses; labels must
  // follow the order of kChoiceIds.
  for (int i = 0; i < 4; ++i) AddRadio(kChoiceIds[i], kChoiceIds[0], labels[i]);
  AddControl(IDOK, ControlKind::Button, "OK");
}

void CDlgRK9000Menu::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kChoiceIds[0], m_iChoice); }
