#pragma once
// "Axis configuration" (dialog 155): fixed scales, time and distance axes,
// label decimals, units, plot direction, pre-trigger shift, distance-axis
// label kind, custom gain and plot margins.
#include <string>

#include "platform/dialog.h"

class CDlgManual : public platform::CDialog {
 public:
  enum {
    IDD = 155,
    IDC_DEFAULT = 1091,
    IDC_UNITS_GROUP = 9001,
    IDC_UNITS_METRES_MSEC = 1323,  // first of the group; km(kft) and sec next
    IDC_UNITS_KILOMETRES_SEC = 1324,
    IDC_DIRECTION_GROUP = 9002,
    IDC_TIME_AXIS_HORIZONTAL = 1321,  // first of the group
    IDC_TIME_AXIS_VERTICAL = 1322,
    IDC_DIRECTION_GROUP_END = 9102,
    IDC_PRE_TRIGGER_SHIFT = 1183,
    IDC_LABEL_GROUP = 9003,
    IDC_LABEL_DISTANCE = 1325,  // first of the group
    IDC_LABEL_COMPONENTS = 1326,
    IDC_LABEL_CHANNEL = 1327,
    IDC_LABEL_INSTRUMENT = 1328,
    IDC_LABEL_GROUP_END = 9103,
    IDC_TIME_SCALE = 1081,
    IDC_DISTANCE_SCALE = 1082,
    IDC_TIME_AXIS_GROUP = 9004,
    IDC_TIME_START = 1083,
    IDC_TIME_END = 1084,
    IDC_TIME_TICK = 1085,
    IDC_TIME_DECIMALS = 1086,
    IDC_TIME_UNIT = 1364,  // 1364..1366: the units of start, end and tick
    IDC_DISTANCE_AXIS_GROUP = 9005,
    IDC_DISTANCE_START = 1087,
    IDC_DISTANCE_END = 1088,
    IDC_DISTANCE_INTERVAL = 1089,
    IDC_DISTANCE_DECIMALS = 1090,
    IDC_DISTANCE_UNIT = 1367,  // 1367..1369: the units of start, end and interval
    IDC_AMPLITUDE_GROUP = 9006,
    IDC_CUSTOM_GAIN = 1150,
    IDC_GAIN = 1132,
    IDC_SCALE = 1133,
    IDC_MARGIN_GROUP = 9007,
    IDC_MARGIN_X = 1134,
    IDC_MARGIN_Y = 1135,
    IDC_MARGIN_UNIT = 1370,  // 1370..1371: the units of X and Y
  };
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
