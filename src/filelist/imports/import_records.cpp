#include "filelist/imports/import_records.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/globals.h"
#include "core/trace_params.h"
#include "filelist/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"

void ImportLog(std::FILE* log, const char* format, ...) {
  if (!log) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(log, format, args);
  va_end(args);
}

CGroupFileRecord MakeImportedRecord(const std::string& name, int id) {
  CGroupFileRecord r;
  CTraceParams kind;
  r.bHasFileName = 1;
  r.file_name = name;
  r.bHasFileType = 1;
  r.file_type = CSeg2File::FileTypeFromName(name, 0, kind);
  r.id = id;
  r.shot_distance = 0.0f;
  r.first_receiver = 0.0f;
  r.receiver_interval = 1.0f;
  return r;
}

CImportedFiles::~CImportedFiles() {
  if (!m_committed) Discard();
}

void CImportedFiles::Discard() {
  for (const std::string& path : m_written) std::remove(path.c_str());
  m_written.clear();
  m_records.clear();
}

int CImportedFiles::Commit(CFileGroup& group, const std::string& folder, bool replace) {
  m_committed = true;
  if (!m_records.empty()) {
    const int start = replace ? 0 : std::clamp(group.nFiles, 0, CFileGroup::kMaxFiles);
    m_leftOut += Count() - group.StoreRecordsFromFolder(m_records, folder, start);
    group.SortFilesById();
    if (const CGroupFileRecord* first = group.FindRecord(0); first && group.nFiles > 0)
      group.iCurrentFileType = first->file_type;
  }
  if (m_leftOut > 0)
    platform::AfxMessageBox(platform::Format(
        Tr("A file list holds at most 2000 files: %d blocks were left out of the list.",
           "ファイルリストは2000ファイルまでです。%d ブロックはリストに入りませんでした。"),
        m_leftOut));
  return m_records.empty() ? 0 : group.nFiles;
}
