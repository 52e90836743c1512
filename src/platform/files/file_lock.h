#pragma once
// An exclusive lock on one file, held while the file is read, changed and
// written back (a settings file, a line's list that two programs record
// into). The lock is taken on the file itself (created empty when missing,
// which its readers take as a file without content); a writer that
// replaced the file meanwhile gave the name a new file, so the lock is
// taken again on that one. Programs with other files never wait for each
// other. A path that is not a regular file is not locked: the write then
// refuses it with its own reason.
#include <string>

namespace platform {

class FileWriteLock {
 public:
  explicit FileWriteLock(const std::string& file) : m_file(file) {}
  ~FileWriteLock();
  FileWriteLock(const FileWriteLock&) = delete;
  FileWriteLock& operator=(const FileWriteLock&) = delete;

  // False when another program kept the file locked for timeoutMs.
  bool Acquire(int timeoutMs);

 private:
  std::string m_file;
  int m_fd = -1;
};

}  // namespace platform
