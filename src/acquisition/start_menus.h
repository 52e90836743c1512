#pragma once
// Start-up menus of the acquisition modes.
#include "platform/dialog.h"

// With a recorder of the partner maker: which procedure to run (0 to 7).
class CDlgKVDMenu : public platform::CDialog {
 public:
  enum { IDD = 252, IDC_CHOICE_FIRST = 1001 };
  CDlgKVDMenu();
  int m_iChoice = 1;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// On a PC without a recorder (0 to 4).
class CDlgKVDMenuOnPC : public platform::CDialog {
 public:
  enum { IDD = 275, IDC_CHOICE_FIRST = 1001 };
  CDlgKVDMenuOnPC();
  int m_iChoice = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
