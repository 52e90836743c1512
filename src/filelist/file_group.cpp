/*
 * Holds the program's shared file group and keeps its two removal switches in the settings under
 * matching keys for loading and saving; monitor channel defaults change only when the language
 * setting is 1.
 */
#include "filelist/file_group.h"

#include "app/globals.h"
#include "app/settings_section.h"

CFileGroup g_FileGroup;

CFileGroup::CFileGroup() = default;

CFileGroup::~CFileGroup() = default;

void CFileGroup::LoadSettings() {
  CSettingsSection s;
  s.GetInt("Group_bRemoveDC", Group_bRemoveDC);
  s.GetInt("Group_bRemoveTrend", Group_bRemoveTrend);
}

void CFileGroup::SaveSettings() {
  CSettingsSection s;
  s.PutInt("Group_bRemoveDC", Group_bRemoveDC);
  s.PutInt("Group_bRemoveTrend", Group_bRemoveTrend);
}

void CFileGroup::SetJapaneseMonitorDefaults() {
  if (g_iLanguage == 1) {
    nMonitorChannelLeft = 3;
    nMonitorChannelRight = 3;
    nMonitorChannelP = 4;
  }
}
