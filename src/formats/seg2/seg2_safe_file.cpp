/*
 * Writes new contents to a hidden temporary file beside the target and renames it over the target
 * at the end. Begin settles the target and opens m_file on the temporary, the caller writes
 * through m_file, and Commit flushes, syncs, closes and renames. A step that fails in Commit, a
 * new Begin and the destructor all lead to Abandon, which deletes a temporary not yet renamed.
 */
#include "formats/seg2/seg2_safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/paths.h"

CSeg2SafeFile::~CSeg2SafeFile() { Abandon(); }

bool CSeg2SafeFile::Begin(const std::string& path, std::string* error) {
  Abandon();
  m_target = path;
  m_mode = -1;
  // Write beside the real file when the path is a symbolic link.
  char resolved[PATH_MAX];
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), resolved))
    m_target = resolved;
  if (::stat(m_target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      if (error) *error = "not a regular file";
      return false;
    }
    // Kept for Commit to put on the new file; -1 means there was no file, and the umask's
    // permissions stay.
    m_mode = static_cast<int>(st.st_mode & 07777);
  }
  std::string folder = platform::FolderOf(m_target);
  std::string name = platform::FileNameOf(m_target);
  if (folder.empty() && !m_target.empty() && m_target[0] == '/') folder = "/";
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(rd()));
    std::string candidate = (folder.empty() ? std::string() : folder + "/") + "." + name + "." + suffix + ".tmp";
    // O_EXCL makes a name already in use fail with EEXIST, and the loop then draws another.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = std::strerror(errno);
      return false;
    }
    ::close(fd);
    // Set before the open below, so that Abandon can delete the file if that open fails.
    m_temporary = candidate;
    std::string openError;
    if (!m_file.Open(m_temporary, platform::CFile::modeWrite | platform::CFile::modeCreate, &openError)) {
      if (error) *error = openError;
      Abandon();
      return false;
    }
    return true;
  }
  if (error) *error = "no temporary name is free";
  return false;
}

bool CSeg2SafeFile::Commit(std::string* error) {
  if (m_temporary.empty()) return false;
  try {
    m_file.Flush();
    if (std::FILE* fp = m_file.Stream()) {
      // Synced before the rename, so the target's name does not come to stand for data still
      // unwritten.
      if (::fsync(::fileno(fp)) != 0 && errno != EINVAL) throw platform::CFileException(m_temporary, std::strerror(errno));
      if (m_mode >= 0) ::fchmod(::fileno(fp), static_cast<mode_t>(m_mode));
    }
    m_file.Close();
  } catch (const platform::CFileException& e) {
    if (error) *error = e.m_strReason;
    Abandon();
    return false;
  }
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    Abandon();
    return false;
  }
  // The temporary name is gone after the rename; clearing it leaves Abandon nothing to delete.
  m_temporary.clear();
  return true;
}

void CSeg2SafeFile::Abandon() {
  if (m_file.IsOpen()) {
    try {
      m_file.Close();
    } catch (...) {
    }
  }
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
}
