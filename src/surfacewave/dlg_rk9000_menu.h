#pragma once
#include "platform/dialog.h"

// Start-up menu of the RK9000 mode: which surface-wave survey to run.
class CDlgRK9000Menu : public platform::CDialog {
 public:
  enum { IDD = 315, IDC_CHOICE_FIRST = 1001 };
  CDlgRK9000Menu();
  int m_iChoice = 0;  // 0 to 3

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
