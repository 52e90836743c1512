#pragma once
// "Axis configuration" (dialog 155): fixed scales, time and distance axes,
// label decimals, units, plot direction, pre-trigger shift, distance-axis
// label kind, custom gain and plot margins.
#include <string>

#include "platform/dialog.h"

class CDlgManual : public platform::CDialog {
 public:
  enum { IDD = 155 };
  CDlgManual();

  // Unit radio buttons convert the axis fields between m/ms and km/s.
  void OnControlChanged(int id) override;

  int m_bDefault = 0;
  int m_iUnits = -1;      // 0 m(ft) and msec, 1 km(kft) and sec
  int m_iDirection = -1;  // 0 time axis horizontal, 1 vertical
  int m_bPreTrigger = 0;
  int m_iLabelKind = 0;   // distance or depth, components, channel, instrument
  float m_fTimeScale = 0.0f;
  float m_fDistanceScale = 0.0f;
  float m_fTimeStart = 0.0f;
  float m_fTimeEnd = 0.0f;
  float m_fTimeTick = 0.0f;
  unsigned m_nTimeDecimals = 0;
  std::string m_csTimeUnit[3];
  float m_fDistanceStart = 0.0f;
  float m_fDistanceEnd = 0.0f;
  float m_fDistanceInterval = 0.0f;
  unsigned m_nDistanceDecimals = 0;
  std::string m_csDistanceUnit[3];
  int m_bCustomGain = 0;
  float m_fGain = 0.0f;
  float m_fScale = 0.0f;
  float m_fMarginX = 0.0f;
  float m_fMarginY = 0.0f;
  std::string m_csMarginUnit[2];

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  // Multiplies the six axis values by the factor and sets the unit texts.
  void ConvertUnits(float factor, bool longUnits);
};
