/*
 * Small dialogs that ask for one value or a yes-or-no answer, show progress or choose a folder.
 * The constructors bind edit fields to members, through which callers pass prompts and read
 * results. The message box runs in two ways: Ask() blocks until there is an answer, while
 * CreateModeless() leaves the box open and passes keys on to its owner through the sink.
 */
#include "core/dialogs/generic_dialogs.h"

#include "core/globals.h"
#include "platform/types.h"
#include "platform/ui.h"

using namespace platform;

CDlgFloatInput::CDlgFloatInput(float minVal, float maxVal) : CDialog(IDD, "Input float") {
  BindEdit(IDC_PROMPT, "", m_csPrompt).readOnly = true;
  BindEdit(IDC_VALUE, "", m_fValue, minVal, maxVal);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

CDlgIntegerInput::CDlgIntegerInput() : CDialog(IDD, "Enter integer") {
  BindEdit(IDC_PROMPT, "", m_csPrompt).readOnly = true;
  BindEdit(IDC_VALUE, "", m_nValue);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

CDlgTextInput::CDlgTextInput() : CDialog(IDD, "String input") {
  BindEdit(IDC_PROMPT, "", m_csPrompt).readOnly = true;
  BindEdit(IDC_ANSWER, "", m_csAnswer);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

CDlgMyMessageBox::CDlgMyMessageBox(void* owner, KeySink sink)
    : CDialog(IDD, "Marlock"), m_pOwner(owner), m_sink(sink) {
  Control& msg = BindEdit(IDC_MESSAGE, "", m_csMessage);
  msg.readOnly = true;
  msg.multiline = true;
  AddControl(IDOK, ControlKind::Button, m_csOkCaption);
  AddControl(IDCANCEL, ControlKind::Button, m_csCancelCaption);
}

bool CDlgMyMessageBox::OnInitDialog() {
  // The buttons were added with the captions of construction time; Ask() may have changed them
  // since.
  Item(IDOK).label = m_csOkCaption;
  Item(IDCANCEL).label = m_csCancelCaption;
  CDialog::OnInitDialog();
  // The focus (and with it the button Enter presses) is on the answer.
  SetFocusItem(m_iAnswer == 2 ? IDCANCEL : IDOK);
  return false;
}

// Returns 1 for OK and 2 for Cancel. The key state is reset first, so one box can ask again. With
// initialAnswer 2, Enter at once gives 2, while Left and then Enter gives 1.
int CDlgMyMessageBox::Ask(const std::string& message, int initialAnswer, const std::string& okCaption,
                          const std::string& cancelCaption) {
  m_csMessage = message;
  m_iAnswer = initialAnswer;
  m_csOkCaption = okCaption;
  m_csCancelCaption = cancelCaption;
  m_bEnterPressed = 0;
  m_iAnswerByEnter = 0;
  DoModal();
  return m_bEnterPressed ? m_iAnswerByEnter : m_iAnswer;
}

bool CDlgMyMessageBox::OnKeyDown(int vk) {
  // While the box is modeless, Enter and Escape close it if m_bKeysToDialog is 0. Any other key,
  // or every key when that flag is set, goes to the owner and counts as handled.
  if (m_bModeless) {
    if (vk == VK_RETURN && m_bKeysToDialog == 0) {
      OnOK();
      return true;
    }
    if (vk == VK_ESCAPE && m_bKeysToDialog == 0) {
      OnCancel();
      return true;
    }
    Forward(vk, true);
    return true;
  }
  // Once Enter has answered, further keys in a modal box cannot change the answer.
  if (m_bEnterPressed) return false;
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
      m_iAnswer = vk == VK_LEFT ? 1 : 2;
      SetFocusItem(m_iAnswer == 1 ? IDOK : IDCANCEL);
      return true;
    case VK_RETURN:
      // Enter answers with the focused button (the answer when the focus
      // is elsewhere), and that button closes the box.
      if (FocusItem() == IDOK) m_iAnswer = 1;
      else if (FocusItem() == IDCANCEL) m_iAnswer = 2;
      m_iAnswerByEnter = m_iAnswer;
      m_bEnterPressed = 1;
      if (m_iAnswer == 1)
        OnOK();
      else
        OnCancel();
      return true;
    default:
      return false;
  }
}

bool CDlgMyMessageBox::OnKeyUp(int vk) {
  if (!m_bModeless) return false;
  Forward(vk, false);
  return true;
}

void CDlgMyMessageBox::Forward(int vk, bool down) {
  if (m_sink) m_sink(m_pOwner, vk, down);
}

// The modeless box is destroyed before the key is forwarded, so the owner gets Enter with the box
// already closed and its flags cleared. OnCancel does the same with Escape.
void CDlgMyMessageBox::OnOK() {
  m_iAnswer = 1;
  if (m_bModeless) {
    DestroyWindow();
    Forward(VK_RETURN, true);
    return;
  }
  EndDialog(IDOK);
}

void CDlgMyMessageBox::OnCancel() {
  m_iAnswer = 2;
  if (m_bModeless) {
    DestroyWindow();
    Forward(VK_ESCAPE, true);
    return;
  }
  EndDialog(IDCANCEL);
}

void CDlgMyMessageBox::CreateModeless() {
  m_bModeless = 1;
  m_bShown = 1;
  m_bEnterPressed = 1;
  Item(IDOK).label = m_csOkCaption;
  Item(IDCANCEL).label = m_csCancelCaption;
  CDialog::Create();
  UpdateData(false);
  RefreshWindow();
}

void CDlgMyMessageBox::DestroyWindow() {
  m_bShown = 0;
  // Cleared for a modeless box only, because Ask() reads this flag after its modal box has closed.
  // The test must come before m_bModeless is reset.
  if (m_bModeless) m_bEnterPressed = 0;
  m_bModeless = 0;
  CDialog::DestroyWindow();
}

CDlgProgress::CDlgProgress() : CDialog(IDD, Tr("Now calculating !", "計算中です！")) {
  BindEdit(IDC_TEXT, "", m_csText).readOnly = true;
  AddControl(IDC_BAR, ControlKind::Progress);
}

CDlgProgress::~CDlgProgress() {
  if (HasWindow()) DestroyWindow();
}

bool CDlgProgress::Create() {
  bool ok = CDialog::Create();
  UpdateData(false);
  RefreshWindow();
  return ok;
}

void CDlgProgress::SetRange(int n) {
  Control& bar = Item(IDC_BAR);
  bar.rangeMin = 0;
  bar.rangeMax = n;
  bar.value = 0;
  RefreshWindow();
}

// Past the end the bar starts again: with a range of 3 it shows 1, 2, 3, 0. The messages pumped
// here can run the dialog's own handlers, Cancel among them, before this returns.
void CDlgProgress::StepIt() {
  Control& bar = Item(IDC_BAR);
  bar.value = bar.value + 1 > bar.rangeMax ? bar.rangeMin : bar.value + 1;
  RefreshWindow();
  GetUi().PumpMessages();
}

void CDlgProgress::SetText(const std::string& text) {
  // Kept in the bound member as well as the control, so a later UpdateData(false) writes the same
  // text again.
  m_csText = text;
  SetDlgItemText(IDC_TEXT, text);
  RefreshWindow();
}

int CDlgProgress::Position() const { return FindControl(IDC_BAR) ? FindControl(IDC_BAR)->value : 0; }

// Returns 1 after a choice and 2 without one, in which case m_path keeps its value.
int CFolderChooser::Browse() {
  auto folder = GetUi().BrowseForFolder(Tr("Select Folder", "フォルダの選択"), m_path);
  if (!folder) return 2;
  m_path = *folder;
  return 1;
}

CDlgOffset::CDlgOffset() : CDialog(IDD, "Offset") {
  BindEdit(IDC_OFFSET, "Offset =", m_fOffset, -100000.0f, 100000.0f);
  AddControl(IDC_UNIT, ControlKind::Static, "m");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, Tr("Cancel", "キャンセル"));
}
