#pragma once
// The "Frequency" dialog (IDD 210): one frequency in Hz.
#include "platform/dialog.h"

class CDlgGetFrequency : public platform::CDialog {
 public:
  enum { IDD = 210, IDC_FREQUENCY = 1162 };
  CDlgGetFrequency();
  float m_fFrequency = 0.0f;
};
