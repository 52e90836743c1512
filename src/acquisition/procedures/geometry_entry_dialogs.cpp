/*
 * Builds small entry dialogs from rows of one-character fields and turns the fields into a number,
 * a line index or a position. CFieldEntryDialog holds one integer per field and does the display,
 * checking and key handling; the derived dialogs split a preset into fields in their constructors
 * and put it together again in Value. The functions at the end show a dialog and return the entry,
 * or store it in the acquisition object. Typed text reaches m_values only through
 * UpdateData(true), so the arrow keys call it before they change anything.
 */
#include "acquisition/procedures/geometry_entry_dialogs.h"

#include <algorithm>
#include <cmath>

#include "acquisition/acquisition.h"
#include "core/globals.h"
#include "platform/text.h"
#include "platform/types.h"

using platform::ControlKind;

namespace geometry_entry_dialogs_detail {

// The highest value of a field, inclusive; the lowest is 0 for each kind. For a sign, 0 is plus
// and 1 is minus.
int FieldHigh(CFieldEntryDialog::FieldKind kind) {
  return kind == CFieldEntryDialog::kDigit ? 9 : kind == CFieldEntryDialog::kLetter ? 25 : 1;
}

// Expects v within 0 to FieldHigh, which SetFieldValue and FieldFromText keep to; a larger value
// would give a character outside the field's set.
std::string FieldText(CFieldEntryDialog::FieldKind kind, int v) {
  if (kind == CFieldEntryDialog::kLetter) return std::string(1, static_cast<char>('a' + v));
  if (kind == CFieldEntryDialog::kSign) return v ? "-" : "+";
  return std::string(1, static_cast<char>('0' + v));
}

// The field's value from its text, -1 when the text is not one of its values.
int FieldFromText(CFieldEntryDialog::FieldKind kind, const std::string& text) {
  std::string t = platform::Trim(text);
  if (t.size() != 1) return -1;
  const char c = t[0];
  if (kind == CFieldEntryDialog::kLetter) return c >= 'a' && c <= 'z' ? c - 'a' : -1;
  if (kind == CFieldEntryDialog::kSign) return c == '+' ? 0 : c == '-' ? 1 : -1;
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace geometry_entry_dialogs_detail

// m_values takes its size from m_kinds, not from the parameter, which has been moved from by then.
// This works because m_kinds is declared before m_values and is therefore initialised first.
CFieldEntryDialog::CFieldEntryDialog(int templateId, const std::string& caption, std::vector<FieldKind> kinds,
                                     int focus, bool withPrompt, const std::vector<std::string>& help,
                                     int pointBefore, const std::string& unit)
    : CDialog(templateId, caption),
      m_kinds(std::move(kinds)),
      m_values(m_kinds.size(), 0),
      m_iFocus(focus),
      m_iInitialFocus(focus),
      m_bPrompt(withPrompt) {
  if (m_bPrompt) AddControl(IDC_PROMPT, ControlKind::Edit).readOnly = true;
  // The fields in one row, read left to right as the value is written.
  Table row;
  row.rows.emplace_back();
  for (std::size_t k = 0; k < m_kinds.size(); ++k) {
    // Field k has the control ID IDC_FIELD_FIRST + k, and OnKeyDown subtracts it again. The IDs
    // run from 1400 and IDC_POINT is 1420, so there is room for 20 fields.
    const int id = IDC_FIELD_FIRST + static_cast<int>(k);
    if (static_cast<int>(k) == pointBefore) {
      AddControl(IDC_POINT, ControlKind::Static, ".");
      row.rows[0].push_back(IDC_POINT);
    }
    AddControl(id, ControlKind::Edit).chars = 1;
    row.rows[0].push_back(id);
  }
  if (!unit.empty()) {
    AddControl(IDC_UNIT, ControlKind::Static, unit);
    row.rows[0].push_back(IDC_UNIT);
  }
  AddTable(std::move(row));
  for (std::size_t k = 0; k < help.size(); ++k)
    AddControl(IDC_HELP_FIRST + static_cast<int>(k), ControlKind::Static, help[k]);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CFieldEntryDialog::SetFieldValue(int k, int v) {
  if (k < 0 || k >= static_cast<int>(m_values.size())) return;
  // Clamped, with no wrapping and no carry: Up on a 9 leaves 9 and does not touch the field to its
  // left.
  m_values[static_cast<std::size_t>(k)] = std::clamp(v, 0, geometry_entry_dialogs_detail::FieldHigh(m_kinds[static_cast<std::size_t>(k)]));
}

void CFieldEntryDialog::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace geometry_entry_dialogs_detail;
  if (m_bPrompt) platform::DDX_Text(pDX, IDC_PROMPT, m_csPrompt);
  for (std::size_t k = 0; k < m_kinds.size(); ++k) {
    const int id = IDC_FIELD_FIRST + static_cast<int>(k);
    // Serves both directions: when showing, this text goes to the control; when saving, the
    // exchange replaces it with what was typed.
    std::string text = FieldText(m_kinds[k], m_values[k]);
    platform::DDX_Text(pDX, id, text);
    if (!pDX->m_bSaveAndValidate || pDX->m_bFailed) continue;
    const int v = FieldFromText(m_kinds[k], text);
    // The field keeps its former value when its text is refused, while fields before it have
    // already taken theirs.
    if (v < 0) {
      pDX->Fail(id, m_kinds[k] == kDigit    ? Tr("Enter a digit from 0 to 9.", "0から9の数字を入力してください。")
                    : m_kinds[k] == kLetter ? Tr("Enter a letter from a to z.", "aからzの文字を入力してください。")
                                            : Tr("Enter + or -.", "+ か - を入力してください。"));
      continue;
    }
    m_values[k] = v;
  }
}

bool CFieldEntryDialog::OnInitDialog() {
  // The same dialog object may be shown again; it then starts at its first field of focus, not
  // where the last use ended.
  m_iFocus = m_iInitialFocus;
  UpdateData(false);
  SetFocusItem(IDC_FIELD_FIRST + m_iFocus);
  return false;
}

bool CFieldEntryDialog::OnKeyDown(int vk) {
  const int last = static_cast<int>(m_kinds.size()) - 1;
  // The keys act on the field that has the focus, wherever the user put it
  // (a click, Tab), not only where Left and Right moved it.
  const int focused = FocusItem() - IDC_FIELD_FIRST;
  if (focused >= 0 && focused <= last) m_iFocus = focused;
  switch (vk) {
    case platform::VK_RETURN:
      OnOK();
      return true;
    case platform::VK_ESCAPE:
      OnCancel();
      return true;
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
      // Takes in the typed text before moving. If it is refused the focus stays, and the key still
      // counts as handled.
      if (!UpdateData(true)) return true;
      m_iFocus = std::clamp(m_iFocus + (vk == platform::VK_LEFT ? -1 : 1), 0, last);
      SetFocusItem(IDC_FIELD_FIRST + m_iFocus);
      return true;
    case platform::VK_UP:
    case platform::VK_DOWN: {
      // Without this, typed text not yet taken in would be lost when UpdateData(false) below
      // rewrites the fields.
      if (!UpdateData(true)) return true;
      const std::size_t k = static_cast<std::size_t>(m_iFocus);
      // Up means plus and Down means minus. Stepping as for digits would turn it round, since plus
      // is 0 and minus is 1.
      if (m_kinds[k] == kSign) m_values[k] = vk == platform::VK_UP ? 0 : 1;
      else SetFieldValue(m_iFocus, m_values[k] + (vk == platform::VK_UP ? 1 : -1));
      UpdateData(false);
      return true;
    }
    default:
      return false;
  }
}

CDlgSetID::CDlgSetID(int id)
    : CFieldEntryDialog(IDD, "Set ID", {kDigit, kDigit, kDigit, kDigit}, 3, false,
                        {"Use up and down keys to increment numbers ",
                         "Use right and left arrow keys to move between numbers "}) {
  id = std::clamp(id, 0, 9999);
  // The clamp above keeps each part to one digit: 1234 gives 1, 12 % 10 = 2, 123 % 10 = 3 and 4.
  SetFieldValue(0, id / 1000);
  SetFieldValue(1, id / 100 % 10);
  SetFieldValue(2, id / 10 % 10);
  SetFieldValue(3, id % 10);
}

int CDlgSetID::Value() const { return FieldValue(3) + 10 * FieldValue(2) + 100 * FieldValue(1) + 1000 * FieldValue(0); }

CDlgSetLineID::CDlgSetLineID(int index)
    : CFieldEntryDialog(IDD, "Set line ID", {kLetter, kLetter}, 1, false,
                        {"Use up and down arrow keys to increment characters. ",
                         "Use right and left arrow keys to move between characters. "}) {
  // Index 30 gives 30 / 26 = 1 and 30 % 26 = 4, shown as "b" and "e"; Value returns 26 x 1 + 4 =
  // 30. A negative index gives "aa", as both parts are raised to 0.
  SetFieldValue(0, std::min(std::max(index / 26, 0), 25));
  SetFieldValue(1, std::max(index % 26, 0));
}

int CDlgSetLineID::Value() const { return 26 * FieldValue(0) + FieldValue(1); }

CDlgSetNumberOfReceiver::CDlgSetNumberOfReceiver(int n)
    : CFieldEntryDialog(IDD, "Number of receiver or shot", {kDigit, kDigit, kDigit}, 0, true) {
  n = std::clamp(n, 0, 999);
  SetFieldValue(0, n / 100);
  SetFieldValue(1, n % 100 / 10);
  SetFieldValue(2, n % 10);
}

int CDlgSetNumberOfReceiver::Value() const { return FieldValue(2) + 10 * FieldValue(1) + 100 * FieldValue(0); }

// Field 0 is the sign, 1 to 5 are whole metres and 6 is the tenths, with the point before it. The
// focus starts on field 5, the single metres.
CDlgSetPosition::CDlgSetPosition(float x)
    : CFieldEntryDialog(IDD, "Set position", {kSign, kDigit, kDigit, kDigit, kDigit, kDigit, kDigit}, 5, true, {}, 6,
                        "m") {
  // Works in whole tenths: -12.34 becomes 123, shown as "-00012.3". The limit of 999999 tenths is
  // 99999.9 m, the most that six digits hold.
  long tenths = std::lround(std::fabs(static_cast<double>(x)) * 10.0);
  tenths = std::min(tenths, 999999L);
  // Settled before the loop, which divides tenths down to 0. A value that rounds to nothing, such
  // as -0.04, gets a plus, so no "-00000.0" appears.
  SetFieldValue(0, x < 0.0f && tenths > 0 ? 1 : 0);
  for (int k = 6; k >= 1; --k) {
    SetFieldValue(k, static_cast<int>(tenths % 10));
    tenths /= 10;
  }
}

float CDlgSetPosition::Value() const {
  int tenths = 0;
  // Reads the digits back from the left: 0, 0, 0, 1, 2, 3 give 123 tenths, and 123 / 10.0 is 12.3.
  for (int k = 1; k <= 6; ++k) tenths = tenths * 10 + FieldValue(k);
  const double metres = tenths / 10.0;
  return static_cast<float>(FieldValue(0) ? -metres : metres);
}

int SetNumberOfReceivers(int preset) {
  CDlgSetNumberOfReceiver dialog(preset);
  dialog.m_csPrompt = Tr("Number of receivers", "受振点数");
  // Accepting 000 also returns 0, so the caller sees no difference between that and Cancel.
  return dialog.DoModal() == platform::IDOK ? dialog.Value() : 0;
}

int SetNumberOfShots(int preset) {
  CDlgSetNumberOfReceiver dialog(preset);
  dialog.m_csPrompt = Tr("Number of shot !", "起振点数");
  return dialog.DoModal() == platform::IDOK ? dialog.Value() : 0;
}

int SetFirstReceiverPosition() {
  // Without an acquisition object the dialog starts at 0 and OK still returns 1, but the position
  // is stored nowhere.
  CDlgSetPosition dialog(g_pAcquisition ? g_pAcquisition->fFirstReceiver : 0.0f);
  dialog.m_csPrompt = Tr("Set first receiver position", "最初の受振点位置");
  if (dialog.DoModal() != platform::IDOK) return 0;
  if (g_pAcquisition) g_pAcquisition->fFirstReceiver = dialog.Value();
  return 1;
}
