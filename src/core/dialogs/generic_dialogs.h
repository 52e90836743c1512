#pragma once
// Small dialogs used all over the program: one-value prompts, the program's
// own two-button message box (modal, or modeless while acquisition runs),
// the progress window of long computations and the folder picker.
#include <limits>
#include <string>

#include "platform/dialog.h"

class CDlgFloatInput : public platform::CDialog {
 public:
  enum { IDD = 329, IDC_PROMPT = 1253, IDC_VALUE = 1380 };
  // The range OK takes (a value outside it is refused in the dialog, which
  // stays open): every float unless the command gives the field's.
  explicit CDlgFloatInput(float minVal = -std::numeric_limits<float>::max(),
                          float maxVal = std::numeric_limits<float>::max());
  std::string m_csPrompt;
  float m_fValue = 0.0f;
};

class CDlgIntegerInput : public platform::CDialog {
 public:
  enum { IDD = 296, IDC_PROMPT = 1253, IDC_VALUE = 1326 };
  CDlgIntegerInput();
  std::string m_csPrompt;
  int m_nValue = 0;
};

class CDlgTextInput : public platform::CDialog {
 public:
  enum { IDD = 335, IDC_PROMPT = 1253, IDC_ANSWER = 1384 };
  CDlgTextInput();
  std::string m_csPrompt;
  std::string m_csAnswer;
};

// The program's own message box: Enter and Esc answer it; Left and Right
// move between the answers. Modeless, it forwards keys to its owner.
class CDlgMyMessageBox : public platform::CDialog {
 public:
  enum { IDD = 292, IDC_MESSAGE = 1324 };
  // The owner receives forwarded keys (key-downs and key-ups), may be null.
  using KeySink = void (*)(void* owner, int vk, bool down);
  explicit CDlgMyMessageBox(void* owner = nullptr, KeySink sink = nullptr);

  // Modal: returns 1 (OK) or 2 (Cancel).
  int Ask(const std::string& message, int initialAnswer, const std::string& okCaption,
          const std::string& cancelCaption);
  void CreateModeless();
  void DestroyWindow() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnKeyDown(int vk) override;
  // A key-up reaching the modeless box goes to the owner.
  bool OnKeyUp(int vk) override;

  int m_iAnswer = 1;
  int m_iAnswerByEnter = 0;
  int m_bModeless = 0;
  int m_bShown = 0;
  int m_bEnterPressed = 0;
  void* m_pOwner;
  std::string m_csOkCaption = "OK(Enter)";
  std::string m_csCancelCaption = "Cancel(Escape)";
  int m_bKeysToDialog = 0;
  std::string m_csMessage = "Marlock";

 private:
  void Forward(int vk, bool down);
  KeySink m_sink;
};

class CDlgProgress : public platform::CDialog {
 public:
  enum { IDD = 267, IDC_TEXT = 1120, IDC_BAR = 1299 };
  CDlgProgress();
  ~CDlgProgress() override;
  // Shows the window (modeless).
  bool Create();
  void SetRange(int n);
  void StepIt();
  void SetText(const std::string& text);
  int Position() const;
  std::string m_csText;
};

class CFolderChooser {
 public:
  // 1 when a folder was chosen (GetPath then holds it), 2 when cancelled.
  int Browse();
  std::string GetPath() const { return m_path; }
  void SetPath(const std::string& path) { m_path = path; }

 private:
  std::string m_path;
};

// The "Offset" prompt: one offset in metres (-100000 to 100000).
class CDlgOffset : public platform::CDialog {
 public:
  enum { IDD = 220, IDC_OFFSET = 1195, IDC_UNIT = 1381 };
  CDlgOffset();
  float m_fOffset = 0.0f;
};
