#pragma once
// The dialogs of the earthquake commands: the earthquake time, the station
// chosen for the one-station view and the window of station directions drawn.
#include <string>
#include <vector>

#include "formats/strong_motion/strong_motion_records.h"
#include "platform/dialog.h"

class CDlgTimeSetup : public platform::CDialog {
 public:
  enum { IDD = 308, IDC_YEAR = 1333, IDC_MONTH, IDC_DAY, IDC_HOUR, IDC_MINUTE, IDC_SECOND };
  CDlgTimeSetup();
  int m_iYear = 0, m_iMonth = 0, m_iDay = 0, m_iHour = 0, m_iMinute = 0, m_iSecond = 0;
};

class CDlgSelectNameOfStation : public platform::CDialog {
 public:
  enum { IDD = 307, IDC_STATIONS = 1332 };
  CDlgSelectNameOfStation();
  void SetNames(const std::vector<std::string>& names);
  void OnOK() override;
  // The text of the selected line (empty when none is selected).
  std::string m_csSelected;

 private:
  int m_iIndex = -1;
};

class CDlgMinMaxAngle : public platform::CDialog {
 public:
  enum { IDD = 242, IDC_MIN_ANGLE = 1260, IDC_MAX_ANGLE = 1121 };
  CDlgMinMaxAngle();
  float m_fMinAngle = 0.0f;
  float m_fMaxAngle = 0.0f;
};
