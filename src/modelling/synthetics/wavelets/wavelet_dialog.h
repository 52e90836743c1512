#pragma once
// The "Wavelet" dialog: the wavelet type as eleven radio buttons and the
// frequency in Hz (asked through AskWavelet).
#include "modelling/synthetics/wavelet_services.h"
#include "platform/dialog.h"

class CDlgWavelet : public platform::CDialog {
 public:
  enum { IDD = 169, IDC_FIRST_TYPE = 1100, IDC_FREQUENCY = 1120 };
  CDlgWavelet();
  float m_fFrequency = 20.0f;  // Hz
  int m_iWavelet = 5;          // 0..10 (5 Ricker), -1 none

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
