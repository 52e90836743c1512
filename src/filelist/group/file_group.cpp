/*
 * Holds the open file list and keeps its naming rules and processing switches in the settings.
 * g_FileGroup is a reference to the base part of g_FileList, so a change through either name is
 * seen through the other. The constructor fills the naming rows with defaults; loading then
 * replaces them where a stored value is usable. The two switches are saved as soon as they are
 * toggled, while the naming rows wait for their own save call.
 */
#include "filelist/group/file_list.h"

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/store/trace_store.h"
#include "platform/files/output_gate.h"
#include "platform/text.h"

CFileList g_FileList;
CFileGroup& g_FileGroup = g_FileList;

namespace file_group_detail {

// Every run of the output gate keeps the files of the open list.
const bool kListedFilesProtected = [] {
  // The callback looks at the list each time it is called, so files added later are covered. The
  // constant exists to run this registration during start-up, after the list defined above it.
  platform::SetListedFilesSource([] {
    const std::set<std::string> listed = g_FileGroup.ListedPaths();
    return std::vector<std::string>(listed.begin(), listed.end());
  });
  return true;
}();

}  // namespace file_group_detail

CFileGroup::CFileGroup()
    : receiverComponents(static_cast<std::size_t>(kMaxReceivers), 0) {
  csPrefix[0] = "file";
  csExtension[0] = ".dat";
  nDigits[0] = 4;
  csPrefix[1] = "Tx";
  csExtension[1] = "_rl.org";
  nDigits[1] = 3;
  csExtension[2] = ".8hd";
  apply_source_position[2] = 1;
  apply_receiver_position[2] = 1;
  csExtension[3] = ".dat";
  csExtension[14] = ".txt";
  nMaximumDataLength = g_TraceStore.nMaxSamples;
}

CFileGroup::~CFileGroup() { FreeTraceTable(); }

namespace file_group_detail {

// Loading and saving share this function, so a setting added here is handled in both directions
// under one key.
void ExchangeSettings(CFileGroup& g, CSettingsExchange& x) {
  x.Int("Group_bRemoveDC", g.Group_bRemoveDC);
  x.Int("Group_bRemoveTrend", g.Group_bRemoveTrend);
}

}  // namespace file_group_detail

void CFileGroup::LoadSettings() {
  CSettingsSection s;
  ReadSettings(s, *this, file_group_detail::ExchangeSettings);
}

void CFileGroup::SaveSettings() {
  CSettingsSection s;
  WriteSettings(s, *this, file_group_detail::ExchangeSettings);
}

void CFileGroup::ToggleRemoveDC() {
  Group_bRemoveDC = Group_bRemoveDC == 0 ? 1 : 0;
  SaveSettings();
}

void CFileGroup::ToggleRemoveTrend() {
  Group_bRemoveTrend = Group_bRemoveTrend == 0 ? 1 : 0;
  SaveSettings();
}

namespace file_group_detail {

// The naming row (file type) chosen last.
constexpr const char* kFileTypeSetting = "I_FILE";

}  // namespace file_group_detail

void CFileGroup::LoadNamingSettings() {
  CSettingsSection s;
  // Starts from the present value, and a stored type outside the table is ignored because it is
  // used as a row index.
  int choice = iCurrentFileType;
  s.GetInt(file_group_detail::kFileTypeSetting, choice);
  if (choice >= 0 && choice < kFileTypes) iCurrentFileType = choice;
  for (int i = 0; i < kNamedRows; ++i) {
    s.GetString(platform::Format("PREFIX%d", i), csPrefix[i]);
    // The key spelling must match SaveNamingSettings exactly; a changed spelling would no longer
    // find values already stored.
    s.GetString(platform::Format("EXTENTION%d", i), csExtension[i]);
    int digits = nDigits[i];
    s.GetInt(platform::Format("NDIGITS%d", i), digits);
    if (digits >= 0) nDigits[i] = digits;
  }
}

void CFileGroup::SaveNamingSettings() const {
  CSettingsSection s;
  s.PutInt(file_group_detail::kFileTypeSetting, iCurrentFileType);
  for (int i = 0; i < kNamedRows; ++i) s.PutString(platform::Format("PREFIX%d", i), csPrefix[i]);
  for (int i = 0; i < kNamedRows; ++i) s.PutString(platform::Format("EXTENTION%d", i), csExtension[i]);
  for (int i = 0; i < kNamedRows; ++i) s.PutInt(platform::Format("NDIGITS%d", i), nDigits[i]);
}

void CFileGroup::SetCurrentFolder(const std::string& folder) {
  csCurrentFolder = folder;
  SetFamilyString(kCurrentFolderSetting, folder);
}

void CFileGroup::ApplyHeaderPositions(int row) {
  // An unknown file type is ignored instead of writing outside the arrays.
  if (row < 0 || row >= kFileTypes) return;
  apply_source_position[row] = 1;
  apply_receiver_position[row] = 1;
}
