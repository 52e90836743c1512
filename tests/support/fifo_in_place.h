#pragma once
// A FIFO in the place of a file, with a writer that meets every reader and
// closes at once: a reader that waits for a writer (instead of refusing the
// FIFO) then reads an empty file rather than hanging the test.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class FifoInPlace {
 public:
  explicit FifoInPlace(const std::string& path) : m_path(path) {
    m_made = ::mkfifo(path.c_str(), 0600) == 0;
    if (!m_made) return;
    m_writer = std::thread([this] {
      while (!m_stop) {
        const int fd = ::open(m_path.c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
      }
    });
  }
  ~FifoInPlace() {
    if (!m_made) return;
    // A reader that stays open lets the writer's last open return.
    m_stop = true;
    const int release = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    m_writer.join();
    if (release >= 0) ::close(release);
    ::unlink(m_path.c_str());
  }
  FifoInPlace(const FifoInPlace&) = delete;
  FifoInPlace& operator=(const FifoInPlace&) = delete;
  bool Made() const { return m_made; }

 private:
  std::string m_path;
  bool m_made = false;
  std::atomic<bool> m_stop{false};
  std::thread m_writer;
};

}  // namespace testsupport
