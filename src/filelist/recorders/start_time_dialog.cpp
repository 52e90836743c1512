/*
 * Lets the user change the clock time of a given moment while its local date stays. AskStartTime
 * splits the time into local fields, passes three of them through the dialog and joins them again
 * with mktime.
 */
#include "filelist/recorders/start_time_dialog.h"

#include <ctime>

#include "core/globals.h"

using platform::ControlKind;

CDlgSetupTime::CDlgSetupTime() : CDialog(IDD, "Setup start time for processing") {
  AddControl(IDC_TEXT, ControlKind::Edit).readOnly = true;
  AddControl(IDC_HOUR, ControlKind::Edit, "Hour");
  AddControl(IDC_MINUTE, ControlKind::Edit, "Minute");
  AddControl(IDC_SECOND, ControlKind::Edit, "Second");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, Tr("Cancel", "キャンセル"));
}

bool CDlgSetupTime::OnInitDialog() {
  // The note shows only when it says something: no empty first line.
  ShowItem(IDC_TEXT, !m_csText.empty());
  return CDialog::OnInitDialog();
}

void CDlgSetupTime::DoDataExchange(platform::CDataExchange* pDX) {
  DDX_Text(pDX, IDC_HOUR, m_iHour);
  // Each range check follows its own exchange, so it tests the value just read.
  DDV_MinMaxInt(pDX, m_iHour, 0, 23);
  DDX_Text(pDX, IDC_MINUTE, m_iMinute);
  DDV_MinMaxInt(pDX, m_iMinute, 0, 59);
  DDX_Text(pDX, IDC_SECOND, m_iSecond);
  DDV_MinMaxInt(pDX, m_iSecond, 0, 59);
  DDX_Text(pDX, IDC_TEXT, m_csText);
}

std::int64_t AskStartTime(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  CDlgSetupTime dlg;
  dlg.m_iHour = local.tm_hour;
  dlg.m_iMinute = local.tm_min;
  dlg.m_iSecond = local.tm_sec;
  if (dlg.DoModal() != platform::IDOK) return 0;
  local.tm_hour = dlg.m_iHour;
  local.tm_min = dlg.m_iMinute;
  local.tm_sec = dlg.m_iSecond;
  // With -1 mktime works out whether summer time applies to the entered clock time; the old flag
  // could shift the result by an hour on a day when the clocks change.
  local.tm_isdst = -1;
  const std::time_t answer = std::mktime(&local);
  // A time that mktime cannot express gives 0, which callers cannot tell from Cancel.
  return answer == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(answer);
}
