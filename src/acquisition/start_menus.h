#pragma once
// Start-up menus of the acquisition modes: which field procedure the survey
// line starts with. Both are driven from the keyboard: Up and Down choose,
// Enter is OK, Esc is Cancel (the preset choice then stays).
#include <string>

#include "platform/dialog.h"

// With a recorder of the partner maker: the procedure type, 0 (no data
// acquisition) to 6 (downhole seismic); the ground-water survey (7) is in
// the list but not shown.
class CDlgKVDMenu : public platform::CDialog {
 public:
  enum { IDD = 252, IDC_CHOICE_FIRST = 1001, IDC_WELCOME = 1020, IDC_PROMPT = 1021, kChoices = 8, kGroundWater = 7 };
  CDlgKVDMenu();
  bool OnInitDialog() override;
  bool OnKeyDown(int vk) override;
  // Preset by the caller.
  int m_iChoice = -1;
  std::string m_csWelcome;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// On a PC without a recorder: working without menu (0), opening an
// existing file list (1), or a new file list for a 1-D (2) or 2-D (3)
// surface-wave line or a refraction line (4).
class CDlgKVDMenuOnPC : public platform::CDialog {
 public:
  enum { IDD = 275, IDC_CHOICE_FIRST = 1001, IDC_WELCOME = 1020, IDC_NEW_LIST = 1022, kChoices = 5 };
  CDlgKVDMenuOnPC();
  bool OnInitDialog() override;
  bool OnKeyDown(int vk) override;
  int m_iChoice = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
