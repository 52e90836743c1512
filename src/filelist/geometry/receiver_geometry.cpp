// The receiver geometry of every file of the list from one "Property"
// dialog: a fixed spread, or a spread that moves with the source.
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"

int CFileList::SetReceiverGeometry() {
  CDlgFileListProperty dlg;
  dlg.m_csUnit = g_csUnit;
  dlg.m_bShowSource = 0;
  CSettingsSection s;
  const auto exchange = [&](CSettingsExchange& x) { dlg.ExchangeReceiverInterval(x); };
  ReadSettings(s, exchange);
  dlg.m_iReceiverMode = 0;
  if (dlg.DoModal() != platform::IDOK) return 0;
  WriteSettings(s, exchange);
  for (int i = 0; i < nFiles; ++i) {
    CGroupFileRecord& r = Record(i);
    r.receiver_interval = dlg.m_fReceiverInterval;
    r.first_receiver = dlg.m_iReceiverMode == 1 ? dlg.m_fFirstReceiver : r.shot_distance + dlg.m_fOffset;
  }
  return 1;
}
