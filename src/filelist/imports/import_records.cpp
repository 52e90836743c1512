#include "filelist/imports/import_records.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/globals.h"
#include "core/trace_params.h"
#include "filelist/group/file_group.h"
#include "filelist/group/group_helpers.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace import_records_detail {

// Creates an empty file of a name of its own beside target (hidden, with
// the target's name in it); empty when none can be made.
std::string ReserveTemporary(const std::string& target) {
  const std::string folder = platform::FolderOf(target);
  std::string name = platform::FileNameOf(target);
  if (name.size() > 200) name.resize(200);
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path =
        platform::JoinPath(folder, platform::Format(".%s.%08x.part", name.c_str(), static_cast<unsigned>(rd())));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) break;
  }
  return std::string();
}

}  // namespace import_records_detail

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

CImportedFiles::CImportedFiles(const CFileGroup& group) : m_taken(group.ListedPaths()) {}

CImportedFiles::~CImportedFiles() {
  for (const Staged& s : m_staged) ::unlink(s.temporary.c_str());
}

std::string CImportedFiles::Write(const std::string& folder, const std::string& wanted,
                                  const std::function<int(const std::string&)>& write) {
  const std::string name = FreeFileName(folder, wanted, m_taken);
  const std::string target = platform::JoinPath(folder, name);
  const std::string temporary = import_records_detail::ReserveTemporary(target);
  if (temporary.empty()) {
    platform::AfxMessageBox(platform::Format("%s\n\n%s", target.c_str(),
                                             Tr("The file cannot be written.", "ファイルを書き込めません。")));
    return std::string();
  }
  m_staged.push_back({temporary, target});
  m_taken.insert(NormalizedAbsolutePath(target));
  if (write(temporary) != 1) return std::string();
  return name;
}

bool CImportedFiles::PutInPlace() {
  std::vector<std::string> made;  // targets that were not there before
  for (std::size_t k = 0; k < m_staged.size(); ++k) {
    const Staged& s = m_staged[k];
    const bool existed = platform::FileExists(s.target);
    if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      const std::string reason = std::strerror(errno);
      for (const std::string& path : made) ::unlink(path.c_str());
      m_staged.erase(m_staged.begin(), m_staged.begin() + static_cast<std::ptrdiff_t>(k));
      platform::AfxMessageBox(platform::Format("%s\n\n%s\n%s", s.target.c_str(),
                                               Tr("The file cannot be written: the import was not made.",
                                                  "ファイルを書き込めないため、取り込みを中止しました。"),
                                               reason.c_str()));
      return false;
    }
    if (!existed) made.push_back(s.target);
  }
  m_staged.clear();
  return true;
}

int CImportedFiles::Commit(CFileGroup& group, const std::string& folder, bool replace) {
  if (!PutInPlace()) {
    m_records.clear();
    return 0;
  }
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
