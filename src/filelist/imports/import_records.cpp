/*
 * Carries an import from its first written file to the updated file list. Write stages each file
 * in the output run and returns the name the caller puts in its record; Add collects the records.
 * Commit puts the files in place, corrects the records' names and only then touches the group, so
 * a failure leaves the list alone. An import that needs no list calls PutInPlace instead.
 */
#include "filelist/imports/import_records.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/globals.h"
#include "core/output_report.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/text.h"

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

CImportedFiles::CImportedFiles(const CFileGroup&, CReadReport& report) : m_report(report) {}

CImportedFiles::~CImportedFiles() = default;

std::string CImportedFiles::Write(const std::string& folder, const std::string& wanted,
                                  const std::function<int(const std::string&)>& write) {
  // Add settles the name before anything is written, so the result may differ from wanted; callers
  // must use the returned name in their records and logs.
  const platform::OutputRun::Output* out = m_run.Add(folder, wanted);
  if (!out) {
    m_report.Refuse(platform::Format("%s\n\n%s", Tr("The file cannot be written.", "ファイルを書き込めません。"),
                                     m_run.Error().c_str()));
    return std::string();
  }
  // A writer that refuses has said why.
  if (!m_run.Write(out, [&](const std::string& path) { return write(path) == 1; })) return std::string();
  // The pointer is kept, not just the name, because out->name is read again in Commit, after the
  // run may have changed it.
  m_staged[out->name] = out;
  return out->name;
}

std::string CImportedFiles::WriteInFolder(const std::string& folder, const std::string& wanted,
                                          const std::function<int(const std::string&)>& write) {
  if (!m_run.MakeFolder(folder)) {
    m_report.Refuse(folder + "\n\nThe folder cannot be made.");
    return std::string();
  }
  return Write(folder, wanted, write);
}

// Here the caller does the writing itself, to the temporary path. The output is not entered in
// m_staged, as no record refers to it.
std::string CImportedFiles::ResultPath(const std::string& folder, const std::string& name) {
  const platform::OutputRun::Output* out = m_run.Add(folder, name);
  return out ? out->temporary : std::string();
}

// The stream stays owned by m_log, so callers must not close it.
std::FILE* CImportedFiles::OpenLog(const std::string& name) {
  return m_log.Open(platform::LogPath(name), false) ? m_log.get() : nullptr;
}

bool CImportedFiles::PutInPlace() {
  // The result is not checked: a log that cannot be kept does not stop the import, and the log is
  // committed even if the files then fail.
  m_log.Commit();
  if (m_run.Commit()) {
    if (const std::string renamed = OutputRunReport(m_run); !renamed.empty()) m_report.Say(renamed);
    return true;
  }
  return m_report.Refuse(platform::Format("%s\n%s",
                                          Tr("The file cannot be written: the import was not made.",
                                             "ファイルを書き込めないため、取り込みを中止しました。"),
                                          m_run.Error().c_str()));
}

int CImportedFiles::Commit(CFileGroup& group, const std::string& folder, bool replace) {
  if (!PutInPlace()) {
    // Dropping the records makes Count() 0, so they cannot reach a list by a later Commit.
    m_records.clear();
    return 0;
  }
  // A file that took another name when it was put in place: its record follows it.
  for (CGroupFileRecord& record : m_records)
    if (const auto it = m_staged.find(record.file_name); it != m_staged.end()) record.file_name = it->second->name;
  if (!m_records.empty()) {
    // Replacing stores from slot 0, appending from the first slot after the present records.
    const int start = replace ? 0 : std::clamp(group.nFiles, 0, CFileGroup::kMaxFiles);
    // If 10 records are offered and 7 stored, 3 are added to the blocks already reported through
    // LeftOut.
    m_leftOut += Count() - group.StoreRecordsFromFolder(m_records, folder, start);
    // Sorting must come before FindRecord(0), since the first record by id sets the current type;
    // when appending, that may be a record listed earlier.
    group.SortFilesById();
    if (const CGroupFileRecord* first = group.FindRecord(0); first && group.nFiles > 0)
      group.iCurrentFileType = first->file_type;
  }
  if (m_leftOut > 0)
    m_report.Say(platform::Format(
        Tr("A file list holds at most 2000 files: %d blocks were left out of the list.",
           "ファイルリストは2000ファイルまでです。%d ブロックはリストに入りませんでした。"),
        m_leftOut));
  // The count covers the whole group, including records from before the import, so callers can
  // only test it against 0.
  return m_records.empty() ? 0 : group.nFiles;
}
