#pragma once
// "Downhole acquisition menu": the wave mode of a borehole survey (P only,
// S left and right only, or both), the direction each depth starts with and
// the first receiver depth and depth spacing.
#include "platform/dialog.h"

class CDlgDownholeAcquisition : public platform::CDialog {
 public:
  enum {
    IDD = 363,
    IDC_MODE_FIRST = 1900,   // three radios: P only, S only, P and S
    IDC_START_GROUP = 1905,
    IDC_START_FIRST = 1906,  // three radios: left, right (disabled), vertical
    IDC_DEPTH_GROUP = 1910,
    IDC_DEPTH = 1911,
    IDC_INTERVAL = 1912,
    IDC_DEPTH_UNIT = 1913,
    IDC_INTERVAL_UNIT = 1914,
  };
  CDlgDownholeAcquisition();
  bool OnInitDialog() override;

  int m_iWaveMode = 0;       // 0 P, 1 S, 2 P and S
  int m_iStartDirection = 0;  // 0 left, 1 right, 2 vertical
  float m_fDepth = 0.0f;
  float m_fInterval = 0.0f;
};
