#pragma once
// "Setup polarization": the rotate-common-angle and use-time-window flags
// and the time window (ms, relative to the pick) of the particle-motion
// analysis.
#include "platform/dialog.h"

class CDlgPolarizationSetup : public platform::CDialog {
 public:
  enum {
    IDD = 358,
    IDC_ROTATE_COMMON_ANGLE = 1701,
    IDC_USE_TIME_WINDOW = 1702,
    IDC_WINDOW_START = 1703,
    IDC_WINDOW_END = 1704
  };
  CDlgPolarizationSetup();

 protected:
  // A time window in use must end after it starts: one that does not is
  // refused (it would be switched off without a word).
  void DoDataExchange(platform::CDataExchange* pDX) override;

 public:
  int m_bRotateCommonAngle = 0;
  int m_bUseTimeWindow = 0;
  // The downhole table's window until the command shows the table's own.
  float m_fWindowStart = -50.0f;
  float m_fWindowEnd = 100.0f;
};
