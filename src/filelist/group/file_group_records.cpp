// The file records of the group: adding, deleting, sorting, shifting and
// naming them.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/globals.h"
#include "core/trace_params.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "formats/seg2/seg2_file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace file_group_records_detail {

// A folder as an absolute path without "." and ".." steps or a closing separator.
std::string AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(folder), ec);
  if (ec) p = std::filesystem::path(folder);
  // "/data/a/../b/" becomes "/data/b/" here, and the next step takes its parent to drop the
  // closing separator. The root folder is left alone. StoreRecordsFromFolder compares folders as
  // text, so both must have this one form.
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p.string();
}

}  // namespace file_group_records_detail

// ScanLine reads these six values back in the same order. The file name and file type are not part
// of the line.
std::string CGroupFileRecord::PrintLine() const {
  return platform::Format("%d %f %f %f %d %d\n", id, shot_distance, first_receiver, receiver_interval,
                          number_of_auxiliary, i_source_component);
}

// Reads into local values first, so a line that fails at any token leaves the record unchanged.
bool CGroupFileRecord::ScanLine(const std::string& line) {
  // Six whole tokens of their forms and nothing after them.
  int v1 = 0, v5 = 0, v6 = 0;
  float v2 = 0.0f, v3 = 0.0f, v4 = 0.0f;
  platform::CNumberScanner scan(line);
  if (!scan.Int(v1) || !scan.Float(v2) || !scan.Float(v3) || !scan.Float(v4) || !scan.Int(v5) || !scan.Int(v6) ||
      !scan.AtEnd())
    return false;
  id = v1;
  shot_distance = v2;
  first_receiver = v3;
  receiver_interval = v4;
  number_of_auxiliary = v5;
  i_source_component = v6;
  return true;
}

// Grows the storage on demand, so a reference from an earlier call can become invalid when a later
// call asks for a higher index. An index out of range is clamped to the first or last possible
// record.
CGroupFileRecord& CFileGroup::Record(int i) {
  i = std::clamp(i, 0, kMaxFiles - 1);
  if (static_cast<std::size_t>(i) >= m_records.size()) m_records.resize(static_cast<std::size_t>(i) + 1);
  return m_records[static_cast<std::size_t>(i)];
}

// Tests against the stored records, not against nFiles: records left over from a longer list are
// still found, so callers who care must check nFiles themselves.
const CGroupFileRecord* CFileGroup::FindRecord(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= m_records.size()) return nullptr;
  return &m_records[static_cast<std::size_t>(i)];
}

// Gives null, with the list unchanged, when the list is full or no number can be taken from the
// file name. The pointer is valid only until the records grow again.
CGroupFileRecord* CFileGroup::AppendNamedRecord(const std::string& path, int fileType, float firstReceiver,
                                                float interval) {
  int id = 0;
  if (nFiles < 0) nFiles = 0;
  if (nFiles >= kMaxFiles || !FileNumberOf(path, id)) return nullptr;
  CGroupFileRecord& r = Record(nFiles++);
  // The slot may still hold a record of an earlier list, since starting a new list only resets the
  // count.
  r = CGroupFileRecord();
  r.bHasFileName = 1;
  r.file_name = path;
  r.bHasFileType = 1;
  r.file_type = fileType;
  r.id = id;
  r.first_receiver = firstReceiver;
  r.receiver_interval = interval;
  return &r;
}

// Returns the number of files whether or not this one was added; a caller can tell only by
// comparing it with the count before.
int CFileGroup::AddNumberedFile(const std::string& path, float shotDistance, float firstReceiver, float interval) {
  CTraceParams kind;
  CGroupFileRecord* r = AppendNamedRecord(path, CSeg2File::FileTypeFromName(path, 0, kind), firstReceiver, interval);
  if (r) r->shot_distance = shotDistance;
  return nFiles;
}

// Outside downhole processing, or when the hook does not place the file, position is stored as
// given. In the downhole case the hook supplies side and depth, and they replace it. Returns -1
// when no record was appended.
int CFileGroup::TryAddDownholeDepthFile(const std::string& path, float position, float firstReceiver,
                                        float interval, int fileType, int auxiliary) {
  if (nFiles < 0) nFiles = 0;
  int side = 0;
  float depth = position;
  const bool downhole = processing_mode == kDownholeProcessing && g_FileListHooks.downholeRecordPlace &&
                        g_FileListHooks.downholeRecordPlace(path, side, depth);
  if (downhole) {
    // Answering no keeps both records of the same depth. On yes the older one goes before the new
    // one is appended, so a replacement also finds room in a full list.
    const int found = FindFileByDepth(side, depth);
    if (found >= 0 &&
        platform::AfxMessageBox(Tr("Same depth file was found in file list. Do you overwrite the file list?",
                                   "同じ深度のﾌｧｲﾙがﾘｽﾄに存在します。上書きしますか?"),
                                platform::MB_YESNO) == platform::IDYES)
      DeleteFileRecord(found);
  }
  CGroupFileRecord* r = AppendNamedRecord(path, fileType, firstReceiver, interval);
  if (!r) return -1;
  r->shot_distance = downhole ? depth : position;
  r->number_of_auxiliary = std::max(auxiliary, 0);
  if (downhole) r->i_source_component = side;
  // A record that replaced the older one of its depth was added too, though
  // the number of files did not grow.
  return nFiles;
}

void CFileGroup::StartNewList(const std::string& folder) {
  // The hook runs while the old list is still complete; the count is reset only afterwards.
  if (beginNewFileList) beginNewFileList();
  nFiles = 0;
  iCurrentFile = 0;
  SetCurrentFolder(folder);
}

// Pairs paths and positions up to the shorter of the two. A path without a file number is passed
// over, so the result can be smaller than the number of paths.
int CFileGroup::ListWrittenFiles(const std::vector<std::string>& paths, const std::vector<float>& positions,
                                 int* firstFileType) {
  if (beginNewFileList) beginNewFileList();
  nFiles = 0;
  for (std::size_t i = 0; i < paths.size() && i < positions.size(); ++i)
    AddNumberedFile(paths[i], positions[i], 0.0f, 0.0f);
  const CGroupFileRecord* first = FindRecord(0);
  // The count is tested as well as the pointer, because record 0 of the previous list can still be
  // stored when nothing was added.
  if (first && nFiles > 0 && firstFileType) *firstFileType = first->file_type;
  return nFiles;
}

void CFileGroup::UseFileTypeWithHeaderPositions(int fileType) {
  iCurrentFileType = fileType;
  ApplyHeaderPositions(fileType);
}

bool CFileGroup::BrowseFromFirstFile() {
  if (nFiles <= 0) return false;
  bGroupBrowsing = 1;
  iCurrentFile = 0;
  return true;
}

int CFileGroup::AuxiliaryChannels(int file) const {
  const CGroupFileRecord* record = FindRecord(file);
  return record ? record->number_of_auxiliary : 0;
}

// Replaces the list from index start onwards: 0 stores a new list, the present count appends.
// Records beyond the room left are dropped, and the number stored is returned.
int CFileGroup::StoreRecordsFromFolder(const std::vector<CGroupFileRecord>& records, const std::string& folder,
                                       int start) {
  namespace d = file_group_records_detail;
  start = std::clamp(start, 0, kMaxFiles);
  CFileListMove move(*this);
  const std::string from = d::AbsoluteFolder(folder);
  // Relative names are resolved against the folder of the list. When records from another folder
  // are appended, their names must become absolute: "x.dat" from /b added to a list in /a is
  // stored as "/b/x.dat". A new list takes over the folder instead and keeps its names.
  const bool elsewhere = start > 0 && d::AbsoluteFolder(FolderForNames()) != from;
  if (start == 0) SetCurrentFolder(from);
  const int n = std::min(static_cast<int>(records.size()), kMaxFiles - start);
  for (int k = 0; k < n; ++k) {
    CGroupFileRecord r = records[static_cast<std::size_t>(k)];
    const std::string name = NormalizeRecordName(r.file_name);
    if (elsewhere && r.bHasFileName == 1 && !IsAbsoluteRecordName(name))
      r.file_name = std::filesystem::path(platform::JoinPath(from, name)).lexically_normal().string();
    Record(start + k) = r;
  }
  // Files formerly listed after the stored ones are no longer part of the list.
  nFiles = start + n;
  return n;
}

// Keeps the style of the old name. An absolute name becomes the full new path, "sub/a.org" becomes
// "sub/" plus the new file name, and a plain name becomes the plain new file name.
void CFileGroup::SwitchRecordToFile(int i, const std::string& path) {
  CGroupFileRecord& record = Record(i);
  std::string name = platform::FileNameOf(path);
  if (record.bHasFileName == 1) {
    const std::string& own = record.file_name;
    const std::size_t slash = own.find_last_of("/\\");
    if (IsAbsoluteRecordName(own))
      name = path;
    else if (slash != std::string::npos)
      name = own.substr(0, slash + 1) + name;
  }
  record.bHasFileName = 1;
  record.file_name = name;
  record.bHasFileType = 1;
  record.file_type = kFileSeg2;
}

// Key 0 means that a record has none yet. Existing keys are kept, and the counter only moves
// forward here, so keys given by this loop differ from each other.
void CFileGroup::GiveRecordsKeys() {
  for (int i = 0; i < nFiles && static_cast<std::size_t>(i) < m_records.size(); ++i)
    if (m_records[static_cast<std::size_t>(i)].key == 0) m_records[static_cast<std::size_t>(i)].key = m_nNextKey++;
}

void CFileGroup::DeleteFileRecord(int i) {
  if (i < 0 || i >= nFiles || static_cast<std::size_t>(i) >= m_records.size()) return;
  // The values kept per file go with their files.
  CFileListMove move(*this);
  const auto first = m_records.begin() + i;
  const auto end = m_records.begin() + std::min<std::size_t>(static_cast<std::size_t>(nFiles), m_records.size());
  // Closes the gap by moving the later records down one place, in order. The slot behind the new
  // end stays stored but no longer counts. iCurrentFile is not adjusted here.
  std::move(first + 1, end, first);
  --nFiles;
}

void CFileGroup::DeleteCurrentFile() {
  DeleteFileRecord(iCurrentFile);
  // The index now points at the file that followed, or at the new last one: deleting file 4 of
  // 0..4 selects file 3. An empty list selects 0.
  iCurrentFile = nFiles > 0 ? std::clamp(iCurrentFile, 0, nFiles - 1) : 0;
}

int CFileGroup::SortFilesById(int n, CGroupFileRecord* records) {
  if (!records || n <= 1) return n;
  // A stable sort keeps files with equal numbers in the order they had.
  std::stable_sort(records, records + n,
                   [](const CGroupFileRecord& a, const CGroupFileRecord& b) { return a.id < b.id; });
  return n;
}

int CFileGroup::SortFilesById() {
  CFileListMove move(*this);
  // Only listed records are sorted; leftovers behind the count would otherwise mix in with them.
  const int n = std::min<int>(nFiles, static_cast<int>(m_records.size()));
  return SortFilesById(n, m_records.data());
}

// Source and first receiver move by the same amount, so the distance between them does not change.
void CFileGroup::ShiftFileList(float offset) {
  for (int i = 0; i < nFiles && static_cast<std::size_t>(i) < m_records.size(); ++i) {
    m_records[i].shot_distance += offset;
    m_records[i].first_receiver += offset;
  }
}

int CFileGroup::FindFileByDepth(int component, float depth) const {
  for (int i = 0; i < nFiles && static_cast<std::size_t>(i) < m_records.size(); ++i) {
    const CGroupFileRecord& r = m_records[i];
    // Depths are computed floats, so they are compared with a tolerance: 10.0 and 10.0005 count as
    // the same, 10.0 and 10.002 do not. The first match wins.
    if (r.i_source_component == component && std::fabs(r.shot_distance - depth) < 0.001f) return i;
  }
  return -1;
}

std::string CFileGroup::GetRecordFileName(int i) const {
  const CGroupFileRecord* r = FindRecord(i);
  return r ? r->file_name : std::string();
}

// Unlike ResolveFilePath, this makes up no name for a record without one, and a relative name
// stays relative unless the survey line folder applies.
std::string CFileGroup::GetFilePath(int i) const {
  const CGroupFileRecord* r = FindRecord(i);
  if (!r || r->bHasFileName != 1) return std::string();
  if (g_bKVDInstrument == 1 && g_FileListHooks.surveyLineFolder && !IsAbsoluteRecordName(r->file_name))
    return platform::JoinPath(g_FileListHooks.surveyLineFolder(), r->file_name);
  return r->file_name;
}

std::string CFileGroup::ResolveFilePath(int i) const {
  const CGroupFileRecord* r = FindRecord(i);
  std::string name;
  if (r && r->bHasFileName == 1) {
    name = NormalizeRecordName(r->file_name);
    if (IsAbsoluteRecordName(name)) return name;
  } else {
    // A record without a name gets one from its number and the current file type, so changing the
    // type changes the path.
    name = iCurrentFileType == kFileStrongMotionText ? MakeDefaultDatName(i) : MakeFileName(i);
    if (name.empty()) return name;
  }
  return platform::JoinPath(FolderForNames(), name);
}

std::set<std::string> CFileGroup::ListedPaths() const {
  std::set<std::string> paths;
  // The count is clamped because it is an open member that may lie outside the list's range.
  // Normalized paths let two spellings of one file merge into one entry.
  for (int i = 0; i < std::clamp(nFiles, 0, kMaxFiles); ++i) {
    const std::string path = ResolveFilePath(i);
    if (!path.empty()) paths.insert(NormalizedAbsolutePath(path));
  }
  return paths;
}

// The survey line folder, when it applies and is not empty, comes before the list's folder. The
// process's current folder is the last resort, used when neither gives a name.
std::string CFileGroup::FolderForNames() const {
  std::string folder = csCurrentFolder;
  if (g_bKVDInstrument == 1 && g_FileListHooks.surveyLineFolder) {
    const std::string line = g_FileListHooks.surveyLineFolder();
    if (!line.empty()) folder = line;
  }
  return folder.empty() ? platform::CurrentFolder() : folder;
}

// The digit count is a minimum width: with prefix "file", four digits and ".dat", number 12 gives
// "file0012.dat" and 12345 gives "file12345.dat". Counts without a case write the number unpadded.
// A missing record counts as number 0.
std::string CFileGroup::MakeFileName(int i) const {
  const CGroupFileRecord* r = FindRecord(i);
  const int id = r ? r->id : 0;
  const int row = std::clamp(iCurrentFileType, 0, kFileTypes - 1);
  const char* format = "%s%d%s";
  switch (nDigits[row]) {
    case 2:
    case 3: format = "%s%03d%s"; break;
    case 4: format = "%s%04d%s"; break;
    case 5: format = "%s%05d%s"; break;
    case 6: format = "%s%06d%s"; break;
    default: break;
  }
  return platform::Format(format, csPrefix[row].c_str(), id, csExtension[row].c_str());
}

std::string CFileGroup::MakeDefaultDatName(int i) const {
  const CGroupFileRecord* r = FindRecord(i);
  const int id = r ? r->id : 0;
  if (id <= 9) return platform::Format("file000%d.dat", id);
  if (id < 100) return platform::Format("file00%d.dat", id);
  if (id <= 999) return platform::Format("file0%d.dat", id);
  return platform::Format("file%d.dat", id);
}

// Numbers of 1000 and more have no name in this scheme and give an empty string, whereas
// MakeDefaultDatName goes on with more digits.
std::string CFileGroup::MakeDefaultOrgName(int i) const {
  const CGroupFileRecord* r = FindRecord(i);
  const int id = r ? r->id : 0;
  if (id <= 9) return platform::Format("Tx00%d_rl.org", id);
  if (id < 100) return platform::Format("Tx0%d_rl.org", id);
  if (id < 1000) return platform::Format("Tx%d_rl.org", id);
  return std::string();
}

// The first position seeds all four limits, so no artificial start value can enter them. Without
// any position the old limits stay but are marked invalid. A single position gives limits without
// extent, which the map's scaling widens.
int CFileGroup::ComputeGpsBounds() {
  bool found = false;
  for (const CGpsPoint& p : gpsPoints) {
    if (!p.HasPosition()) continue;
    if (!found) {
      dGpsMinX = dGpsMaxX = p.x;
      dGpsMinY = dGpsMaxY = p.y;
      found = true;
    }
    dGpsMinX = std::min(dGpsMinX, p.x);
    dGpsMaxX = std::max(dGpsMaxX, p.x);
    dGpsMinY = std::min(dGpsMinY, p.y);
    dGpsMaxY = std::max(dGpsMaxY, p.y);
  }
  bGpsBoundsValid = found ? 1 : 0;
  return found ? 1 : 0;
}
