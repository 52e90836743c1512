#pragma once
// "tau-p transform" of the tau-p analyses with a constant velocity
// interval: the largest velocity and the offsets of the traces taken.
#include "platform/dialog.h"

class CDlgTaup : public platform::CDialog {
 public:
  enum {
    IDD = 230,
    IDC_MAX_VELOCITY = 1121,
    IDC_MAX_OFFSET = 1125,
    IDC_MIN_VELOCITY = 1135,
    IDC_MIN_OFFSET = 1137,
  };
  CDlgTaup();
  float m_fMaxVelocity = 0.0f;  // km/s
  float m_fMinVelocity = 0.0f;  // km/s (shown, not entered)
  float m_fMaxOffset = 0.0f;    // m
  float m_fMinOffset = 0.0f;    // m

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
