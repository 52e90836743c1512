/*
 * Builds the two start-up menus and keeps each one's radio buttons and m_iChoice in step. The
 * constructors create the controls, OnInitDialog shows the preset choice and puts the focus on OK,
 * and both key handlers pass Up and Down to one shared helper. DoDataExchange is the link between
 * member and buttons, so every change of the choice goes through UpdateData.
 */
#include "acquisition/start_menus.h"

#include <algorithm>

#include "core/globals.h"
#include "platform/text.h"
#include "platform/types.h"

using namespace platform;

namespace start_menus_detail {

// Up and Down move the choice within 0..last and the radio buttons follow;
// other keys are left to the dialog (Enter presses OK, Esc Cancel).
bool MoveChoice(CDialog& dialog, int& choice, int last, int vk) {
  // True means the key has been dealt with, even when the choice could not move.
  if (vk != VK_UP && vk != VK_DOWN) return false;
  // The buttons are read first, so a choice made with the mouse is the starting point. `choice`
  // must be the member that the dialog's DoDataExchange exchanges.
  if (!dialog.UpdateData(true)) return true;
  // With nothing chosen (-1), either key selects entry 0; at the ends the choice stays put instead
  // of wrapping.
  choice = std::clamp(choice + (vk == VK_UP ? -1 : 1), 0, last);
  dialog.UpdateData(false);
  return true;
}

}  // namespace start_menus_detail

CDlgKVDMenu::CDlgKVDMenu() : CDialog(IDD, "Korvane Data Acquisition Menu") {
  AddControl(IDC_WELCOME, ControlKind::Edit).readOnly = true;
  AddControl(IDC_PROMPT, ControlKind::Static, "Select data acquisition menu");
  const char* labels[kChoices] = {"No data acquisition",
                                  "General data acquisition",
                                  "1D surface-wave method",
                                  "2D surface-wave method",
                                  "Seismic refraction method",
                                  "Micro-tremors array measurements",
                                  "Downhole seismic",
                                  "Ground-water survey"};
  for (int i = 0; i < kChoices; ++i) AddRadio(IDC_CHOICE_FIRST + i, IDC_CHOICE_FIRST, labels[i]);
  // Hidden but still created, so the radio group keeps an entry for each of the kChoices values.
  ShowItem(IDC_CHOICE_FIRST + kGroundWater, false);
  AddControl(IDOK, ControlKind::Button, "OK");
}

bool CDlgKVDMenu::OnInitDialog() {
  m_csWelcome = g_bNetworkedRecorder
                    ? Tr("Welcome to Korvane !", "Korvaneにようこそ！")
                    : Tr("Welcome to Tarvex-KVD and Korvaneにようこそ !", "Tarvex-KVDとKorvaneにようこそ！");
  UpdateData(false);
  SetFocusItem(IDOK);
  // False because the focus has been set here, as is the convention for OnInitDialog.
  return false;
}

bool CDlgKVDMenu::OnKeyDown(int vk) {
  // The last reachable entry is 6, which keeps the arrow keys off the hidden one.
  return start_menus_detail::MoveChoice(*this, m_iChoice, kGroundWater - 1, vk);
}

void CDlgKVDMenu::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_WELCOME, m_csWelcome);
  DDX_Radio(pDX, IDC_CHOICE_FIRST, m_iChoice);
}

CDlgKVDMenuOnPC::CDlgKVDMenuOnPC() : CDialog(IDD, "KVD Menu on PC") {
  AddControl(IDC_WELCOME, ControlKind::Static,
             "Welcome to the Tarvex-KVD and Korvane ! Select data acquisition menu");
  AddRadio(IDC_CHOICE_FIRST, IDC_CHOICE_FIRST, "Working without menu");
  AddRadio(IDC_CHOICE_FIRST + 1, IDC_CHOICE_FIRST, "Open existing file list(*.xml)");
  AddControl(IDC_NEW_LIST, ControlKind::Group, "Make new file list");
  // All five buttons share one group leader, so they form a single choice across the group boxes.
  AddRadio(IDC_CHOICE_FIRST + 2, IDC_CHOICE_FIRST, "1D surface-wave method");
  AddRadio(IDC_CHOICE_FIRST + 3, IDC_CHOICE_FIRST, "2D surface-wave method");
  AddRadio(IDC_CHOICE_FIRST + 4, IDC_CHOICE_FIRST, "Seismic refraction method");
  AddControl(IDC_NEW_LIST + 1, ControlKind::Group, "");
  AddControl(IDOK, ControlKind::Button, "OK");
}

bool CDlgKVDMenuOnPC::OnInitDialog() {
  UpdateData(false);
  SetFocusItem(IDOK);
  return false;
}

bool CDlgKVDMenuOnPC::OnKeyDown(int vk) {
  return start_menus_detail::MoveChoice(*this, m_iChoice, kChoices - 1, vk);
}

void CDlgKVDMenuOnPC::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_CHOICE_FIRST, m_iChoice); }
