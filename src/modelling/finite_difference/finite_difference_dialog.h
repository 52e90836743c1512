#pragma once
// The "Finite difference modeling" dialog of the acoustic finite-difference
// modelling command.
#include "platform/dialog.h"

class CDlgFiniteDifference : public platform::CDialog {
 public:
  enum {
    IDD = 203,
    IDC_METHOD = 1151,  // 1151..1154
    IDC_SOURCE_LOCATION = 1155,
    IDC_SAMPLING_TIME = 1160,
    IDC_NUMBER_OF_SAMPLES = 1161,
    IDC_SOURCE_FREQUENCY = 1162,
    IDC_SOURCE_DEPTH = 1163,
    IDC_NON_REFLECTING = 1164,
  };
  CDlgFiniteDifference();

  float m_fSamplingTime = 0.0f;  // ms
  int m_nSamples = 0;
  int m_iMethod = -1;            // 0 2nd order, 1 4th order, 2 pseudo spectral, 3 staggered
  float m_fFrequency = 0.0f;     // Hz
  float m_fSourceLocation = 0.0f;  // m
  float m_fSourceDepth = 0.0f;     // m
  int m_bNonReflecting = 0;
};
