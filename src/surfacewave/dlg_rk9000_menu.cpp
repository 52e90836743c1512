#include "surfacewave/dlg_rk9000_menu.h"

using namespace platform;

CDlgRK9000Menu::CDlgRK9000Menu() : CDialog(IDD, "RK9000") {
  const char* labels[] = {"Active Source 1D MASW", "Passive Source (Microtremor) 1D MAM", "Active Source 2D MASW",
                          "H/V Spectrum"};
  for (int i = 0; i < 4; ++i) AddRadio(IDC_CHOICE_FIRST + i, IDC_CHOICE_FIRST, labels[i]);
  AddControl(IDOK, ControlKind::Button, "OK");
}

void CDlgRK9000Menu::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_CHOICE_FIRST, m_iChoice); }
