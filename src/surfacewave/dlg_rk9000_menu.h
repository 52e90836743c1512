#pragma once
#include "platform/dialog.h"

// Start-up menu of the RK9000 mode: which surface-wave survey to run.
class CDlgRK9000Menu : public platform::CDialog {
 public:
  enum { IDD = 315, IDC_WELCOME = 1001 };
  // The four choices' radio buttons, in the order of the choice index:
  // 1D MASW, 1D MAM, 2D MASW, H/V spectrum.
  static constexpr int kChoiceIds[4] = {1272, 1267, 1273, 1274};
  CDlgRK9000Menu();
  int m_iChoice = -1;  // 0 to 3; -1 none

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
