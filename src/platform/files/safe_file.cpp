#include "platform/files/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/files/output_gate.h"

namespace platform {

namespace safe_file_detail {

// Folder and name of a POSIX path: only '/' separates (a backslash is part
// of a legal file name here).
std::string SlashFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string SlashNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names: symbolic links followed, also when the
// last one points to nothing yet (the file is then created there).
bool FollowLinks(const std::string& path, std::string& target, std::string* error) {
  target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) {
      if (error) *error = std::strerror(errno);
      return false;
    }
    std::string next(buffer, static_cast<std::size_t>(n));
    if (next[0] != '/') {
      const std::string folder = SlashFolderOf(target);
      if (!folder.empty()) next = (folder == "/" ? folder : folder + "/") + next;
    }
    target = next;
  }
  if (error) *error = std::strerror(ELOOP);
  return false;
}

}  // namespace safe_file_detail

SafeFile::~SafeFile() { Abandon(); }

bool SafeFile::Begin(const std::string& path, std::string* error, bool durable) {
  m_durable = durable;
  using namespace safe_file_detail;
  Abandon();
  if (!FollowLinks(path, m_target, error)) return false;
  // A temporary file of a run of the output gate is written directly: the
  // run puts it in place.
  if (OutputRun::IsRunTemporary(m_target)) {
    std::string openError;
    if (!m_file.Open(m_target, CFile::modeWrite | CFile::modeCreate, &openError)) {
      if (error) *error = openError;
      return false;
    }
    m_direct = true;
    return true;
  }
  int mode = -1;  // permissions of the file being replaced
  struct stat st {};
  m_new = true;
  if (::stat(m_target.c_str(), &st) == 0) {
    m_new = false;
    if (OutputRun::IsProtectedByRun(m_target)) {
      if (error) *error = "the file is one the running command keeps (listed or read); it is not replaced";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      if (error) *error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
      return false;
    }
    // A read-only file stays as it is (also for a user whom the system
    // would let write it anyway).
    if ((st.st_mode & 0222) == 0 || ::access(m_target.c_str(), W_OK) != 0) {
      if (error) *error = "the file is read-only";
      return false;
    }
    if (!MayReplace(path, error)) return false;
    mode = static_cast<int>(st.st_mode & 07777);
  }
  const std::string folder = SlashFolderOf(m_target);
  std::string name = SlashNameOf(m_target);
  if (name.size() > 200) name.resize(200);  // room for the suffix within a name's length
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(rd()));
    std::string candidate = (folder.empty() ? std::string() : folder == "/" ? folder : folder + "/") + "." + name +
                            "." + suffix + ".tmp";
    // Created with the final permissions: the umask can only take bits
    // away; those the old file had are given back at once.
    const mode_t createMode = mode >= 0 ? static_cast<mode_t>(mode & 0777) : 0666;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = std::strerror(errno);
      return false;
    }
    if (mode >= 0) (void)::fchmod(fd, static_cast<mode_t>(mode));
    ::close(fd);
    m_temporary = candidate;
    std::string openError;
    if (!m_file.Open(m_temporary, CFile::modeWrite | CFile::modeCreate, &openError)) {
      if (error) *error = openError;
      Abandon();
      return false;
    }
    return true;
  }
  if (error) *error = "no temporary name is free";
  return false;
}

bool SafeFile::Commit(std::string* error) {
  if (m_temporary.empty() && !m_direct) return false;
  try {
    // Text written straight into the stream (fprintf) leaves its failures
    // in the stream's error flag.
    if (std::FILE* fp = m_file.Stream(); fp && std::ferror(fp))
      throw CFileException(m_temporary, "the file could not be written");
    m_file.Flush();
    if (std::FILE* fp = m_file.Stream(); fp && m_durable) {
      if (::fsync(::fileno(fp)) != 0 && errno != EINVAL) throw CFileException(m_temporary, std::strerror(errno));
    }
    m_file.Close();
  } catch (const CFileException& e) {
    if (error) *error = e.m_strReason;
    Abandon();
    return false;
  }
  if (m_direct) {
    m_direct = false;
    return true;
  }
  // A new file never replaces one that appeared while it was written.
  const int failed = m_new ? RenameWithoutReplacing(m_temporary, m_target)
                           : (::rename(m_temporary.c_str(), m_target.c_str()) == 0 ? 0 : errno);
  if (failed != 0) {
    if (error)
      *error = failed == EEXIST ? "a file of that name appeared while it was written; it is not replaced"
                                : std::strerror(failed);
    Abandon();
    return false;
  }
  m_temporary.clear();
  MadeFile(m_target);
  return true;
}

void SafeFile::Abandon() {
  if (m_file.IsOpen()) {
    try {
      m_file.Close();
    } catch (...) {
    }
  }
  m_direct = false;
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error) {
  SafeFile out;
  if (!out.Begin(path, error)) return false;
  try {
    out.File().Write(contents.data(), contents.size());
  } catch (const CFileException& e) {
    if (error) *error = e.m_strReason;
    return false;
  }
  return out.Commit(error);
}

bool AppendToFile(const std::string& path, const std::string& text) {
  // A log that is there grows only through the gate's door; a new one is
  // the program's own from then on.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !MayReplace(path, nullptr)) return false;
  if (OutputRun::IsProtectedByRun(path)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool whole = ::close(fd) == 0 && done == text.size();
  MadeFile(path);
  return whole;
}

}  // namespace platform
