#pragma once
// The "Hum frequency" dialog of the hum-noise model: the power-line
// frequency, the hum amplitude and the number of harmonics.
#include "platform/dialog.h"

class CDlgCreateHum : public platform::CDialog {
 public:
  enum { IDD = 195, IDC_FIRST_FREQUENCY = 1100, IDC_AMPLITUDE = 1120, IDC_HARMONICS = 1121 };
  CDlgCreateHum();
  int m_iFrequency = 0;  // 0: 50 Hz, 1: 60 Hz
  float m_fAmplitude = 10.0f;
  int m_nHarmonics = 1;
};
