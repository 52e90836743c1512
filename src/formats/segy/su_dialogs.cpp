// The dialogs of the SU and InterPacific open commands.
#include "formats/segy/su_dialogs.h"

#include "platform/types.h"

using namespace platform;

CDlgIntegerInput2::CDlgIntegerInput2() : CDialog(IDD, "Enter integer") {
  AddControl(IDC_PROMPT, ControlKind::Static);
  AddControl(IDC_LABEL1, ControlKind::Static);
  AddControl(IDC_VALUE1, ControlKind::Edit);
  AddControl(IDC_UNIT1, ControlKind::Static);
  AddControl(IDC_LABEL2, ControlKind::Static);
  AddControl(IDC_VALUE2, ControlKind::Edit);
  AddControl(IDC_UNIT2, ControlKind::Static);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgIntegerInput2::DoDataExchange(CDataExchange* pDX) {
  // Captions travel one way, from the members to the controls, while the dialog is being filled,
  // so a caller must set the strings before DoModal.
  if (!pDX->m_bSaveAndValidate) {
    Item(IDC_PROMPT).label = m_csPrompt;
    Item(IDC_LABEL1).label = m_csLabel1;
    Item(IDC_LABEL2).label = m_csLabel2;
    Item(IDC_UNIT1).label = m_csUnit1;
    Item(IDC_UNIT2).label = m_csUnit2;
  }
  // Both values travel in either direction. No range is applied here: OnOpenSuFile itself raises
  // counts below 1 to 1 before reading.
  DDX_Text(pDX, IDC_VALUE1, m_nValue1);
  DDX_Text(pDX, IDC_VALUE2, m_nValue2);
}

CDlgSelectReceiverComponent::CDlgSelectReceiverComponent() : CDialog(IDD, "Receiver component") {
  // The order of the buttons is the meaning of m_iChoice: OnOpenInterPacificFiles indexes its file
  // suffixes with 0-2 and stores the choice as a setting. Z(U-D) gives 2, which selects "_Z.dat"
  // files and component code 3; All gives 3, which tries each suffix.
  BindRadio({{IDC_NS, "X(N-S)"}, {IDC_EW, "Y(E-W)"}, {IDC_UD, "Z(U-D)"}, {IDC_ALL, "All"}}, m_iChoice);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}
