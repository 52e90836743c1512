#pragma once
// The three small dialogs of the display commands.
#include <string>

#include "platform/dialog.h"

// "Number of traces" (dialog 237).
class CDlgNofTrace : public platform::CDialog {
 public:
  enum { IDD = 237, IDC_NUMBER_OF_TRACES = 1166 };
  CDlgNofTrace();
  unsigned m_nTraces = 1;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// "Select components to be plotted" (dialog 243): components 1 to 10.
class CDlgSelectPlotComponent : public platform::CDialog {
 public:
  enum { IDD = 243, IDC_FIRST_COMPONENT = 1136 };  // 1136..1145: components 1 to 10
  CDlgSelectPlotComponent();
  int m_bComponent[10];

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// "Setup amplitude constant" (dialog 293).
class CDlgAmplitudeConstant : public platform::CDialog {
 public:
  enum { IDD = 293, IDC_CONSTANT = 1200, IDC_UNIT = 1121 };
  CDlgAmplitudeConstant();
  float m_fConstant = 1.0f;
  std::string m_csUnit;
};
