#pragma once
// "Setup start time for processing": hour, minute and second of the start
// of the data that the multi-recorder import takes.
#include <cstdint>
#include <string>

#include "platform/dialog.h"

class CDlgSetupTime : public platform::CDialog {
 public:
  enum { IDD = 351, IDC_HOUR = 1336, IDC_MINUTE = 1416, IDC_SECOND = 1122, IDC_TEXT = 1253 };
  CDlgSetupTime();
  bool OnInitDialog() override;

  int m_iHour = 0;    // 0 to 23
  int m_iMinute = 0;  // 0 to 59
  int m_iSecond = 0;  // 0 to 59
  std::string m_csText;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// Shows the dialog prefilled with the local hour, minute and second of
// `time`; OK gives the local date of `time` with the entered clock time
// (seconds since 1970), Cancel gives 0.
std::int64_t AskStartTime(std::int64_t time);
