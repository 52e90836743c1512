/*
 * Keeps a dialog as a list of controls and copies values between them and the members bound to
 * them. UpdateData builds an exchange state and hands it to DoDataExchange, which runs the bound
 * exchanges; these load controls from members or save the other way, and share that state so that
 * the first failure silences the calls after it. The window itself belongs to the Ui: modal runs,
 * modeless windows and refreshes go through GetUi(). Run-time setters change the control list and
 * mark it dirty, and the window follows at RefreshWindow. Standard failure messages come in
 * English or Japanese, by a query the program sets.
 */
#include "platform/dialog.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/number_reader.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace platform {

namespace {

// Edits and combos hold a text; the other kinds show their label.
bool HoldsText(const Control& c) {
  return c.kind == ControlKind::Edit || c.kind == ControlKind::Combo || c.kind == ControlKind::ListBox;
}
std::string ControlText(const Control& c) { return HoldsText(c) ? c.text : c.label; }
// Loading a static therefore replaces its label, while an edit keeps its label as the prompt and
// changes its text.
void SetControlText(Control& c, const std::string& t) { (HoldsText(c) ? c.text : c.label) = t; }

// The control a DDX call works on; nullptr when the exchange already failed.
Control* Begin(CDataExchange* pDX, int id) {
  if (!pDX || !pDX->m_pDlgWnd || pDX->m_bFailed) return nullptr;
  // Range checks get no id of their own, so a failure there is reported against the id noted here.
  pDX->m_idLastControl = id;
  // Item declares an Edit for an unknown id, so an exchange for an undeclared control adds one
  // instead of failing.
  return &pDX->m_pDlgWnd->Item(id);
}

bool Validating(CDataExchange* pDX) { return pDX && pDX->m_bSaveAndValidate && !pDX->m_bFailed; }

JapaneseQuery g_japaneseMessages = nullptr;

const char* Standard(const char* english, const char* japanese) {
  // The query is asked for each message, so a change of language shows from the next message on.
  // Some of these texts are format strings, so both languages must take the same arguments in the
  // same order.
  return g_japaneseMessages && g_japaneseMessages() ? japanese : english;
}

}  // namespace

void SetStandardMessageLanguage(JapaneseQuery japanese) { g_japaneseMessages = japanese; }

const char* StandardMessage(const char* english, const char* japanese) { return Standard(english, japanese); }

void CDataExchange::Fail(int id, const std::string& message) {
  // The first failure wins: its message and control stay even when a later call reports another.
  if (m_bFailed) return;
  m_bFailed = true;
  m_idLastControl = id;
  m_failMessage = message;
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  Control* c = Begin(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) value = ControlText(*c);
  else SetControlText(*c, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  Control* c = Begin(pDX, id);
  if (!c) return;
  if (!pDX->m_bSaveAndValidate) {
    SetControlText(*c, Format("%d", value));
    return;
  }
  // After this failure a range check on the same value does nothing, so the user sees the
  // conversion message and not a range message about a number never typed.
  if (!ReadNumber(ControlText(*c), value)) return pDX->Fail(id, Standard("Please enter an integer.", "整数を入力してください。"));
}

void DDX_Text(CDataExchange* pDX, int id, unsigned& value) {
  Control* c = Begin(pDX, id);
  if (!c) return;
  if (!pDX->m_bSaveAndValidate) {
    SetControlText(*c, Format("%u", value));
    return;
  }
  if (!ReadNumber(ControlText(*c), value)) return pDX->Fail(id, Standard("Please enter a positive integer.", "正の整数を入力してください。"));
}

namespace dialog_detail {

// A floating number through an edit: shown with `digits` significant
// digits; saved from the text unless it is still the text shown, which
// gives back the exact value shown.
template <typename T>
void ExchangeFloating(CDataExchange* pDX, int id, T& value, int digits) {
  Control* c = Begin(pDX, id);
  if (!c) return;
  if (!pDX->m_bSaveAndValidate) {
    SetControlText(*c, Format("%.*g", digits, static_cast<double>(value)));
    c->shownText = ControlText(*c);
    c->shownValue = static_cast<double>(value);
    c->shownNumber = true;
    return;
  }
  // A float of 0.1234567 is shown as 0.123457; if that text comes back, the member gets 0.1234567
  // again and not the rounded number. The trip through double loses nothing for a float.
  if (c->shownNumber && ControlText(*c) == c->shownText) {
    value = static_cast<T>(c->shownValue);
    return;
  }
  if (!ReadNumber(ControlText(*c), value)) return pDX->Fail(id, Standard("Please enter a number.", "数値を入力してください。"));
}

}  // namespace dialog_detail

void DDX_Text(CDataExchange* pDX, int id, float& value) { dialog_detail::ExchangeFloating(pDX, id, value, FLT_DIG); }

void DDX_Text(CDataExchange* pDX, int id, double& value) { dialog_detail::ExchangeFloating(pDX, id, value, DBL_DIG); }

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  Control* c = Begin(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) value = c->value;
  else c->value = value;
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
  if (!Begin(pDX, firstId)) return;
  CDialog* dlg = pDX->m_pDlgWnd;
  std::vector<Control*> group;
  // The index is the place in declaration order, not a difference of ids: in a group declared 20,
  // 35, 31, a checked 35 gives 1.
  for (Control& c : dlg->Controls())
    if (c.kind == ControlKind::Radio && (c.group == firstId || c.id == firstId)) group.push_back(&c);
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (group[i]->value) {
        value = static_cast<int>(i);
        break;
      }
  } else {
    // An index that matches no button, such as -1, leaves the whole group unchecked.
    for (std::size_t i = 0; i < group.size(); ++i) group[i]->value = static_cast<int>(i) == value ? 1 : 0;
  }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
  Control* c = Begin(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) {
    index = c->value;
  } else {
    // An index outside the list becomes -1: with three items, 3 selects nothing, and the next save
    // gives the member -1 unless a selection was made. The text is then left as it was.
    c->value = (index >= 0 && index < static_cast<int>(c->items.size())) ? index : -1;
    if (c->value >= 0) c->text = c->items[static_cast<std::size_t>(c->value)];
  }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
  Control* c = Begin(pDX, id);
  if (!c) return;
  if (pDX->m_bSaveAndValidate) index = c->value;
  else c->value = (index >= 0 && index < static_cast<int>(c->items.size())) ? index : -1;
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Both limits are accepted: with 1 to 10, 10 passes and 11 fails. Call this right after the DDX
  // call for the same value, since the failure names the last control exchanged. A load is not
  // checked.
  if (Validating(pDX) && (value < minVal || value > maxVal))
    pDX->Fail(pDX->m_idLastControl, Format(Standard("Please enter an integer between %d and %d.", "%d から %d までの整数を入力してください。"), minVal, maxVal));
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) {
  // The limits are turned into text first, with the digits an edit shows. Those temporary strings
  // live until the outer Format has returned.
  if (Validating(pDX) && (value < minVal || value > maxVal))
    pDX->Fail(pDX->m_idLastControl,
              Format(Standard("Please enter a number between %s and %s.", "%s から %s までの数値を入力してください。"), Format("%.*g", FLT_DIG, static_cast<double>(minVal)).c_str(),
                     Format("%.*g", FLT_DIG, static_cast<double>(maxVal)).c_str()));
}

CDialog::CDialog(int templateId, std::string caption) : m_templateId(templateId), m_caption(std::move(caption)) {}

CDialog::~CDialog() {
  // The window goes away with the object (a progress window, for one).
  if (m_hasWindow && !m_modal) GetUi().DestroyModeless(*this);
}

namespace {
// The dialogs running modally, outermost first.
std::vector<CDialog*>& ModalRuns() {
  static std::vector<CDialog*> runs;
  return runs;
}
}  // namespace

CDialog* CDialog::ActiveModal() { return ModalRuns().empty() ? nullptr : ModalRuns().back(); }

int CDialog::DoModal() {
  m_modal = true;
  // The mark is taken off when the scope is left, by an exception too, so ActiveModal never keeps
  // pointing at a dialog whose run is over.
  struct RunMark {
    CDialog* dialog;
    explicit RunMark(CDialog* d) : dialog(d) { ModalRuns().push_back(d); }
    ~RunMark() { ModalRuns().erase(std::remove(ModalRuns().begin(), ModalRuns().end(), dialog), ModalRuns().end()); }
  } mark(this);
  int result = GetUi().RunModal(*this);
  m_modal = false;
  m_hasWindow = false;
  return result;
}

bool CDialog::Create() {
  if (m_hasWindow) return true;
  m_modal = false;
  return GetUi().ShowModeless(*this);
}

void CDialog::DestroyWindow() {
  if (m_hasWindow && !m_modal) GetUi().DestroyModeless(*this);
  // Clearing the flag keeps a second call, or the destructor, from asking the Ui to destroy the
  // same window again. During a modal run nothing changes here; DoModal clears the flag when the
  // run returns.
  m_hasWindow = m_modal ? m_hasWindow : false;
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  // A failed save leaves the dialog open, with the message kept for the Ui to show.
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnCommand(int id) { return false; }

void CDialog::OnControlChanged(int id) {}

bool CDialog::OnKeyDown(int vk) { return false; }

bool CDialog::OnKeyUp(int vk) { return false; }

void CDialog::PressButton(int id) {
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
  else OnCommand(id);
}

bool CDialog::PressKey(int vk) {
  if (OnKeyDown(vk)) return true;
  if (vk == VK_RETURN) {
    const Control* focus = FindControl(m_focusId);
    // With no focus set, the id 0 may find an unaddressed label; that is no Button, so Enter still
    // presses OK.
    PressButton(focus && focus->kind == ControlKind::Button ? focus->id : IDOK);
    return true;
  }
  if (vk == VK_ESCAPE) {
    PressButton(IDCANCEL);
    return true;
  }
  return false;
}

bool CDialog::UpdateData(bool save) {
  CDataExchange dx(this, save);
  DoDataExchange(&dx);
  // Nothing is rolled back: members exchanged before the failing one already hold their new
  // values.
  if (dx.m_bFailed) {
    m_failMessage = dx.m_failMessage;
    m_failControl = dx.m_idLastControl;
    return false;
  }
  // A load leaves the message of an earlier failed save in place; a successful save or ResetForRun
  // clears it.
  if (save) {
    m_failMessage.clear();
    m_failControl = 0;
  }
  return true;
}

void CDialog::EndDialog(int result) {
  m_ended = true;
  m_result = result;
  // A modal dialog is only marked as ended here, and its window is left to the run in progress.
  if (!m_modal && m_hasWindow) DestroyWindow();
}

void CDialog::ResetForRun() {
  // Without this a dialog shown a second time would start out ended, with the result of its last
  // run.
  m_ended = false;
  m_focusId = 0;
  m_result = 0;
  m_failMessage.clear();
  m_failControl = 0;
}

Control& CDialog::AddControl(int id, ControlKind kind, const std::string& label) {
  Control& c = m_controls.emplace_back();
  // Adding at the end of a deque moves no element, so the pointers kept here and the references
  // handed out stay valid. try_emplace keeps the first control when an id is declared again.
  m_firstById.try_emplace(id, &c);
  c.id = id;
  c.kind = kind;
  c.label = label;
  // 0 would mean the first item, so a new list starts with nothing selected.
  if (kind == ControlKind::Combo || kind == ControlKind::ListBox) c.value = -1;
  return c;
}

Control& CDialog::AddRadio(int id, int groupFirstId, const std::string& label) {
  Control& c = AddControl(id, ControlKind::Radio, label);
  c.group = groupFirstId;
  return c;
}

Control& CDialog::Bind(int id, ControlKind kind, const std::string& label,
                       std::function<void(CDataExchange*)> exchange) {
  // The two lists grow together, so an exchange and its control id have the same index.
  m_exchanges.push_back(std::move(exchange));
  m_boundIds.push_back(id);
  return AddControl(id, kind, label);
}

Control& CDialog::BindEdit(int id, const std::string& label, int& member, int minVal, int maxVal) {
  return Bind(id, ControlKind::Edit, label, [id, &member, minVal, maxVal](CDataExchange* pDX) {
    DDX_Text(pDX, id, member);
    DDV_MinMaxInt(pDX, member, minVal, maxVal);
  });
}

Control& CDialog::BindEdit(int id, const std::string& label, float& member, float minVal, float maxVal) {
  return Bind(id, ControlKind::Edit, label, [id, &member, minVal, maxVal](CDataExchange* pDX) {
    DDX_Text(pDX, id, member);
    DDV_MinMaxFloat(pDX, member, minVal, maxVal);
  });
}

void CDialog::BindRadio(int firstId, const std::vector<std::string>& labels, int& member) {
  m_exchanges.push_back([firstId, &member](CDataExchange* pDX) { DDX_Radio(pDX, firstId, member); });
  m_boundIds.push_back(firstId);
  // With firstId 100 and three labels the buttons get 100, 101 and 102, all in group 100; those
  // ids must be free for them.
  for (std::size_t i = 0; i < labels.size(); ++i) AddRadio(firstId + static_cast<int>(i), firstId, labels[i]);
}

void CDialog::BindRadio(const std::vector<RadioButton>& buttons, int& member) {
  if (buttons.empty()) return;
  const int firstId = buttons.front().id;
  m_exchanges.push_back([firstId, &member](CDataExchange* pDX) { DDX_Radio(pDX, firstId, member); });
  m_boundIds.push_back(firstId);
  for (const RadioButton& b : buttons) AddRadio(b.id, firstId, b.label);
}

Control& CDialog::BindCombo(int id, const std::string& label, int& index) {
  return Bind(id, ControlKind::Combo, label, [id, &index](CDataExchange* pDX) { DDX_CBIndex(pDX, id, index); });
}

Control& CDialog::BindListBox(int id, const std::string& label, int& index) {
  return Bind(id, ControlKind::ListBox, label, [id, &index](CDataExchange* pDX) { DDX_LBIndex(pDX, id, index); });
}

void CDialog::DoDataExchange(CDataExchange* pDX) {
  // The loop does not stop at a failure; the remaining DDX and DDV calls return without doing
  // anything.
  for (const auto& exchange : m_exchanges) exchange(pDX);
}

Control* CDialog::FindControl(int id) {
  auto it = m_firstById.find(id);
  return it == m_firstById.end() ? nullptr : it->second;
}

const Control* CDialog::FindControl(int id) const {
  auto it = m_firstById.find(id);
  return it == m_firstById.end() ? nullptr : it->second;
}

Control& CDialog::Item(int id) {
  if (Control* c = FindControl(id)) return *c;
  return AddControl(id, ControlKind::Edit);
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
  SetControlText(Item(id), text);
  m_bDirty = true;
}

std::string CDialog::GetDlgItemText(int id) const {
  // Reading an unknown id gives an empty text and declares nothing, unlike the setters, which go
  // through Item.
  const Control* c = FindControl(id);
  return c ? ControlText(*c) : std::string();
}

void CDialog::CheckDlgButton(int id, int state) {
  Control& c = Item(id);
  c.value = state;
  if (c.kind == ControlKind::Radio && state) {
    // A radio without a group counts as the first of its own, named by its id. Checking 102 in
    // group 100 so clears 100 and 101; unchecking a button checks no other.
    int group = c.group ? c.group : c.id;
    for (Control& other : m_controls)
      if (&other != &c && other.kind == ControlKind::Radio && (other.group ? other.group : other.id) == group)
        other.value = 0;
  }
  m_bDirty = true;
}

int CDialog::IsDlgButtonChecked(int id) const {
  const Control* c = FindControl(id);
  return c ? c->value : 0;
}

void CDialog::EnableItem(int id, bool enable) {
  Item(id).enabled = enable;
  m_bDirty = true;
}

void CDialog::ShowItem(int id, bool show) {
  Item(id).visible = show;
  m_bDirty = true;
}

void CDialog::RefreshWindow() {
  if (m_hasWindow) GetUi().RefreshDialog(*this);
  // The mark is cleared even when there is no window to refresh.
  m_bDirty = false;
}

}  // namespace platform
