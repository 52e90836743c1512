#pragma once
// "Automatic picking": the settings of the automatic first-break picker.
#include "platform/dialog.h"

class CDlgAutomaticPicking : public platform::CDialog {
 public:
  enum {
    IDD = 235,
    IDC_CENTER_FREQUENCY = 1162,
    IDC_NUMBER_OF_CHECKING = 1163,
    IDC_PORTION = 1164,
    IDC_BPF = 1254,
  };
  CDlgAutomaticPicking();

  float m_fCenterFrequency = 100.0f;  // Hz
  int m_nCheck = 1;                   // 0 to 20
  int m_nPortion = 8;                 // 1 to 20
  int m_bBpf = 1;
};
