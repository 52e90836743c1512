#pragma once
// The small keyboard dialogs of field work: numbers and identifiers are
// entered field by field with the arrow keys (Left/Right choose the field,
// Up/Down change it within its range, Enter is OK, Esc Cancel): the record
// ID, the two-letter line ID, a receiver or shot count and a position in
// metres.
#include <string>
#include <vector>

#include "platform/dialog.h"

// Fields of one kind each: a digit 0-9, a letter 'a'-'z' or a sign '+'/'-',
// side by side in one row (a position's decimal point and unit among them),
// under the prompt line and above the dialog's help texts.
class CFieldEntryDialog : public platform::CDialog {
 public:
  enum FieldKind { kDigit, kLetter, kSign };
  enum { IDC_PROMPT = 1253, IDC_FIELD_FIRST = 1400, IDC_POINT = 1420, IDC_UNIT = 1421, IDC_HELP_FIRST = 1422 };

  bool OnInitDialog() override;
  bool OnKeyDown(int vk) override;

  int FieldValue(int k) const { return m_values[static_cast<std::size_t>(k)]; }
  void SetFieldValue(int k, int v);
  int FocusedField() const { return m_iFocus; }
  std::string m_csPrompt;

 protected:
  // The decimal point stands before field `pointBefore` (none when
  // negative), the unit after the last field (none when empty).
  CFieldEntryDialog(int templateId, const std::string& caption, std::vector<FieldKind> kinds, int focus,
                    bool withPrompt, const std::vector<std::string>& help = {}, int pointBefore = -1,
                    const std::string& unit = std::string());
  void DoDataExchange(platform::CDataExchange* pDX) override;
  std::vector<FieldKind> m_kinds;
  std::vector<int> m_values;
  int m_iFocus;
  int m_iInitialFocus;
  bool m_bPrompt;
};

// "Set ID": four digits, 0-9999.
class CDlgSetID : public CFieldEntryDialog {
 public:
  enum { IDD = 256 };
  explicit CDlgSetID(int id = 0);
  int Value() const;
};

// "Set line ID": two letters, 26 x first + second (0-675).
class CDlgSetLineID : public CFieldEntryDialog {
 public:
  enum { IDD = 272 };
  explicit CDlgSetLineID(int index = 0);
  int Value() const;
};

// "Number of receiver or shot": three digits, 0-999.
class CDlgSetNumberOfReceiver : public CFieldEntryDialog {
 public:
  enum { IDD = 323 };
  explicit CDlgSetNumberOfReceiver(int n = 0);
  int Value() const;
};

// "Set position": sign and six digits, the last one tenths of a metre.
class CDlgSetPosition : public CFieldEntryDialog {
 public:
  enum { IDD = 270 };
  explicit CDlgSetPosition(float x = 0.0f);
  float Value() const;
  void HideSign() { ShowItem(IDC_FIELD_FIRST, false); }
};

// The count dialog asking for the number of receivers (Japanese "受振点数");
// the count, or 0 when cancelled.
int SetNumberOfReceivers(int preset);
// The count dialog with "Number of shot !"; the count, or 0 when cancelled.
int SetNumberOfShots(int preset);
// The position dialog "Set first receiver position" preset with the
// back-end's first receiver; on OK the back-end takes it. 1 after OK.
int SetFirstReceiverPosition();
