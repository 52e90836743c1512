/*
 * Works through a folder without dialogs: it reads its newest record, stacks its CDP gathers, or
 * picks every source gather of a group. ReadLatestFolderFile carries its progress in the caller's
 * lastTime and lastName, so repeated calls read only newer files. The other two work on a file
 * group and use the caller's rows and headers as working space, which each gather or stack
 * overwrites.
 */
#include "batch/automatic/auto_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/globals.h"
#include "core/settings_section.h"
#include "batch/reflection/reflection_gathers.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/group/file_type_table.h"
#include "formats/seg2/seg2_file.h"
#include "picking/automatic/pick_time_automatic.h"
#include "picking/pick_data_set.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace auto_folder_detail {

// The whole name is searched, extension included: shot.sg2 passes through its 2, shot.org does
// not.
bool NameHoldsNumber(const std::string& name) { return name.find_first_of("0123456789-") != std::string::npos; }

// Fails for folders and other entries that are no regular file, and for a file that has gone since
// it was listed.
bool WriteTime(const std::string& path, std::int64_t& time) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace auto_folder_detail

int ReadLatestFolderFile(const std::string& folder, float** rows, CHeader* headers, std::int64_t& lastTime,
                         std::string& lastName, const std::vector<std::string>* names) {
  namespace d = auto_folder_detail;
  platform::SetCurrentFolder(folder);
  std::vector<std::string> entries;
  if (names) {
    entries = *names;
  } else {
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) entries.push_back(entry.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  int result = 0;
  CTraceParams scratch;
  for (const std::string& name : entries) {
    const std::string path = platform::JoinPath(folder, name);
    std::int64_t time = 0;
    // lastTime moves during the loop, so each file read must be newer than the one before. With
    // lastTime 4 and files a, b, c of times 5, 9, 7, a and b are read and c is passed over, which
    // leaves the newest in the rows.
    if (!d::WriteTime(path, time) || time <= lastTime || !d::NameHoldsNumber(name)) continue;
    const FileTypeReader reader = FileTypeReaderFor(CSeg2File::FileTypeFromName(path, 0, scratch), kReadByFolderWatch);
    if (!reader) continue;
    CFileTypeRead read;
    read.path = path;
    read.rows = rows;
    read.headers = headers;
    read.report = CReadReport::ForUser();
    int n = 0;
    try {
      n = reader(read);
    } catch (...) {
      read.report.Show();
      throw;
    }
    read.report.Show();
    if (n >= 1) {
      result = n;
      lastTime = time;
      lastName = name;
    }
  }
  return result;
}

int AutoCdpStackFolder(CFileList& group, const std::string& folder, float velocity, platform::Canvas* dc, int& count,
                       float** rows, CHeader* headers) {
  group.ScanFolderFiles(folder);
  platform::SetCurrentFolder(folder);
  if (group.nFiles < 1) return 0;
  group.DetectPositionsInFiles();
  // Files without a usable geometry still return 1, as the folder held files; count 0 tells that
  // nothing was stacked.
  if (group.BuildGeometry(dc, 0) < 1) {
    count = 0;
    return 1;
  }
  group.LoadGatherTraces(dc, 0);
  count = StackCdpConstantVelocity(group, rows, headers, dc, velocity, 1);
  return 1;
}

int AutoPickAllSources(CFileGroup& group, CPickDataSet& pickData, float** rows, CHeader* headers, float timeOffset,
                       float* picks, std::int32_t* flags, CAutoPickParams params, const std::function<bool()>& step) {
  // What merging changes, kept for a stop half-way.
  const std::vector<CShotPicks> shots = pickData.shots;
  const int hadData = pickData.bHasData, kind = pickData.iKind;
  CPick_time_automatic picker;
  for (int s = 0; s < group.n_souurce; ++s) {
    const int n = group.GetShotGather(rows, headers, s);
    if (n >= 1) {
      picker.PickAllTraces(rows, headers, n, g_TraceStore.nMaxSamples, 0, picks, flags, params);
      // The offset must go in before MergePicks, which takes the picks from this array.
      for (int t = 0; t < n; ++t)
        if (picks[t] >= 0.0f) picks[t] += timeOffset;  // traces without a pick keep the no-pick value
      pickData.MergePicks(headers, n, picks, flags, 0);
    }
    // Asked after empty gathers too, and after the last one: a false there still undoes all merged
    // picks.
    if (step && !step()) {
      pickData.shots = shots;
      pickData.bHasData = hadData;
      pickData.iKind = kind;
      return 0;
    }
  }
  return 1;
}
