// Filling the group from a folder or a selection of files, and choosing the
// file type and the naming of records without their own names.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace folder_loading_detail {

// The record of a found file: its own name and type, the number in its
// name, positions 0 and interval 1. False for a name without a digit.
bool MakeFoundRecord(const std::string& folder, const std::string& name, CGroupFileRecord& r) {
  int id = 0;
  // A name without a number leaves r untouched, and both callers then drop the file.
  if (!FileNumberOf(name, id)) return false;
  CTraceParams kind;
  r = CGroupFileRecord();
  r.bHasFileName = 1;
  r.file_name = name;
  // The type is looked up with the full path, while the record keeps the bare name; the group's
  // current folder supplies the rest.
  r.file_type = CSeg2File::FileTypeFromName(platform::JoinPath(folder, name), 1, kind);
  r.bHasFileType = 1;
  r.id = id;
  r.shot_distance = 0.0f;
  r.first_receiver = 0.0f;
  r.receiver_interval = 1.0f;
  return true;
}

void SayLeftOut(const std::string& name) {
  platform::AfxMessageBox(platform::Format(Tr("A group holds 2000 files: %s and the files after it are not listed.",
                                              "グループは2000ファイルまでです。%s 以降のファイルはリストに入りません。"),
                                           name.c_str()));
}

// The found records in the list's order: by id, and by name where ids are
// equal, whatever order the folder or the dialog gave them in. A group
// holds the first 2000 of them; the user is told which file the others
// begin with.
void SortAndKeepWhatAGroupHolds(std::vector<CGroupFileRecord>& found) {
  // Names are put in order first and ids second, so the name order among equal ids lasts only as
  // long as SortFilesById keeps equal records in their order. Names alone wouldn't do: as text
  // \"10.sg2\" sorts before \"9.sg2\", and the id pass puts 9 first.
  std::sort(found.begin(), found.end(),
            [](const CGroupFileRecord& a, const CGroupFileRecord& b) { return a.file_name < b.file_name; });
  CFileGroup::SortFilesById(static_cast<int>(found.size()), found.data());
  if (found.size() <= static_cast<std::size_t>(CFileGroup::kMaxFiles)) return;
  // The element at index kMaxFiles is the first one dropped. With 2001 files found that is index
  // 2000, the last file. It has to be named before resize removes it.
  SayLeftOut(found[static_cast<std::size_t>(CFileGroup::kMaxFiles)].file_name);
  found.resize(static_cast<std::size_t>(CFileGroup::kMaxFiles));
}

// Makes the found records, in the list's order, the group's list.
void InstallFound(CFileGroup& g, const std::vector<CGroupFileRecord>& found) {
  // Overwrites the group's records from 0 up. The callers trim found to kMaxFiles first, which
  // keeps k within what a group holds.
  for (std::size_t k = 0; k < found.size(); ++k) g.Record(static_cast<int>(k)) = found[k];
  g.nFiles = static_cast<int>(found.size());
  // The first record decides the group's current type. An empty list, or a type outside 0 to
  // kFileTypes - 1, leaves the earlier type in place, since this value picks the row of the
  // per-type naming arrays.
  if (!found.empty() && found.front().file_type >= 0 && found.front().file_type < CFileGroup::kFileTypes)
    g.iCurrentFileType = found.front().file_type;
}

void SayOpened(int n) { platform::AfxMessageBox(platform::Format("%d files have been opened.", n)); }

}  // namespace folder_loading_detail

int CFileList::ScanFolderFiles(const std::string& folder) {
  namespace d = folder_loading_detail;
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code passed, a folder that can't be opened gives no entries instead of an
  // exception; the group then ends up with an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    // An entry whose type can't be read counts as not regular and is skipped, as subfolders are.
    if (entry.is_regular_file(typeError)) names.push_back(entry.path().filename().string());
  }
  std::vector<CGroupFileRecord> found;
  for (const std::string& name : names) {
    CGroupFileRecord r;
    if (d::MakeFoundRecord(folder, name, r)) found.push_back(r);
  }
  d::SortAndKeepWhatAGroupHolds(found);
  SetCurrentFolder(folder);
  d::InstallFound(*this, found);
  return nFiles;
}

int CFileList::AddFolderFiles() {
  const auto folder = platform::GetUi().BrowseForFolder(Tr("Select a folder", "フォルダーを選択してください"), csCurrentFolder);
  // Cancelling returns the count of the list that is still there, whereas AddFilesByDialog returns
  // 0 on cancel.
  if (!folder || folder->empty()) return nFiles;
  // Sets the program's folder too, apart from the group's own, which ScanFolderFiles sets; the
  // Ombrel file dialog starts from the program's folder.
  platform::SetCurrentFolder(*folder);
  if (g_bAcquisitionMode == 1 && g_bRK9000MenuMode == 1 && g_FileListHooks.setSurveyLineFolder)
    g_FileListHooks.setSurveyLineFolder(*folder);
  ScanFolderFiles(*folder);
  folder_loading_detail::SayOpened(nFiles);
  return nFiles;
}

int CFileList::AddFilesByDialog() {
  namespace d = folder_loading_detail;
  CSettingsSection settings;
  // The extension the dialog filters by: that of the files chosen last.
  int extensionSeg2 = 1;
  // One lambda serves both ReadSettings and WriteSettings, so the value is read and written under
  // the same key.
  const auto exchange = [&](CSettingsExchange& x) { x.Int(kExtensionSeg2Setting, extensionSeg2); };
  ReadSettings(settings, exchange);
  platform::FileDialogSpec spec;
  spec.filter = extensionSeg2 == 1 ? "Seg2 file(*.sg2)|*.sg2||" : "Seg2 file(*.dat)|*.dat||";
  spec.multiSelect = true;
  spec.initialFolder = csCurrentFolder;
  const std::vector<std::string> paths = platform::GetUi().GetOpenFileNames(spec);
  if (paths.empty()) return 0;
  const std::string folder = platform::FolderOf(paths.front());
  if (g_bAcquisitionMode == 1 && g_bRK9000MenuMode == 1 && g_FileListHooks.setSurveyLineFolder)
    g_FileListHooks.setSurveyLineFolder(folder);
  std::vector<CGroupFileRecord> found;
  // Each .coh or .pvi file overwrites the data kind and domain, so the last such file in the
  // selection decides: a.coh followed by b.pvi leaves kDomainFrequency.
  for (const std::string& path : paths) {
    if (path.find(".coh") != std::string::npos || path.find(".COH") != std::string::npos) {
      bCoherenceData = 1;
      parameter.i_data_kind = parameter.i_data_domain = kDomainFk;
    } else if (path.find(".pvi") != std::string::npos || path.find(".PVI") != std::string::npos) {
      parameter.i_data_kind = parameter.i_data_domain = kDomainFrequency;
    }
    CGroupFileRecord r;
    if (d::MakeFoundRecord(platform::FolderOf(path), platform::FileNameOf(path), r)) found.push_back(r);
  }
  d::SortAndKeepWhatAGroupHolds(found);
  SetCurrentFolder(folder);
  // The last path chosen sets the filter for next time: .sg2 stores 1, .dat stores 0, and another
  // extension leaves the stored value alone.
  const std::string& last = paths.back();
  const bool seg2 = last.find(".sg2") != std::string::npos || last.find(".SG2") != std::string::npos;
  if (seg2 || last.find(".dat") != std::string::npos || last.find(".DAT") != std::string::npos) {
    extensionSeg2 = seg2 ? 1 : 0;
    WriteSettings(settings, exchange);
  }
  // Counted after sorting and trimming, so files without a number and those past the limit are not
  // included.
  d::SayOpened(static_cast<int>(found.size()));
  d::InstallFound(*this, found);
  return nFiles;
}

int CFileList::ChooseFileTypeAndName(int askType) {
  if (askType == 1) {
    CDlgFileTypeSelect type;
    // A current type outside the selectable range is passed as -1, so the dialog gets no valid
    // type to start from.
    type.m_iType = iCurrentFileType >= kFileSeg2 && iCurrentFileType <= kFileStrongMotionText ? iCurrentFileType : -1;
    if (type.DoModal() != platform::IDOK) return 0;
    // An answer outside the range keeps the current type.
    const int chosen = type.m_iType >= kFileSeg2 && type.m_iType <= kFileStrongMotionText ? type.m_iType : iCurrentFileType;
    // The clamp gives a valid index for the arrays below, while iCurrentFileType later takes the
    // unclamped choice: a type of -1 uses row 0 but stays -1.
    const int row = std::clamp(chosen, 0, kFileTypes - 1);
    if (csPrefix[row].find("cmp") != std::string::npos) bCmpNaming = 1;
    CDlgFileName name;
    name.m_csPrefix = csPrefix[row];
    name.m_csExtension = csExtension[row];
    name.m_nDigits = nDigits[row];
    // CMP naming starts with both position flags on, whatever the row holds; the user's answer is
    // what gets stored.
    name.m_bSourcePosition = bCmpNaming == 1 ? 1 : apply_source_position[row];
    name.m_bReceiverPosition = bCmpNaming == 1 ? 1 : apply_receiver_position[row];
    if (name.DoModal() != platform::IDOK) return 0;
    iCurrentFileType = chosen;
    csPrefix[row] = name.m_csPrefix;
    csExtension[row] = name.m_csExtension;
    nDigits[row] = name.m_nDigits;
    apply_source_position[row] = name.m_bSourcePosition;
    apply_receiver_position[row] = name.m_bReceiverPosition;
    return 1;
  }
  // With askType other than 1, the type, prefix, extension and digits stay as they are, and the
  // two position flags of the current type's row change only on OK.
  const int row = std::clamp(iCurrentFileType, 0, kFileTypes - 1);
  CDlgFileInformation info;
  info.m_bSourcePosition = apply_source_position[row];
  info.m_bReceiverPosition = apply_receiver_position[row];
  if (info.DoModal() != platform::IDOK) return 0;
  apply_source_position[row] = info.m_bSourcePosition;
  apply_receiver_position[row] = info.m_bReceiverPosition;
  return 1;
}
