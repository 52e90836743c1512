/*
 * Takes an exclusive flock by polling, and holds it through the open descriptor until the
 * destructor closes it. After locking, it compares the open file with the one the name now leads
 * to, and starts over when they differ.
 */
#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {

FileWriteLock::~FileWriteLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FileWriteLock::Acquire(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int fd = ::open(m_file.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return true;  // the write reports why the file cannot be made
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return true;
    }
    for (;;) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
      if (errno != EWOULDBLOCK && errno != EINTR) {
        ::close(fd);
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        ::close(fd);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    struct stat now {};
    // A writer that renamed a new file over the name leaves this lock on the old inode, which
    // later openers no longer reach, so device and inode must both match.
    if (::stat(m_file.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
      m_fd = fd;
      return true;
    }
    ::close(fd);  // replaced while we waited: lock the new file
  }
}

}  // namespace platform
