/*
 * Keeps one non-blocking inotify descriptor with a single watch on a folder and turns the kernel's
 * packed records into Event values. Start opens the descriptor, ReadEvents drains it until read
 * has nothing more to give, and Stop closes it, which drops the watch as well.
 */
#include "platform/files/folder_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FolderWatcher::~FolderWatcher() { Stop(); }

bool FolderWatcher::Start(const std::string& folder) {
  Stop();
  m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) return false;
  m_watch = ::inotify_add_watch(m_fd, folder.c_str(),
                                IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                    IN_ONLYDIR);
  if (m_watch < 0) {
    Stop();
    return false;
  }
  return true;
}

void FolderWatcher::Stop() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_watch = -1;
}

std::vector<FolderWatcher::Event> FolderWatcher::ReadEvents(bool* overflowed) {
  std::vector<Event> events;
  if (overflowed) *overflowed = false;
  if (m_fd < 0) return events;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      inotify_event header;
      std::memcpy(&header, buffer + at, sizeof header);
      // A record is the fixed header plus len bytes of name. Those bytes include zero padding, so
      // the name's real length comes from strnlen below.
      const ssize_t size = static_cast<ssize_t>(sizeof(inotify_event) + header.len);
      if (at + size > got) break;
      if ((header.mask & IN_Q_OVERFLOW) && overflowed) *overflowed = true;
      // The overflow record and events on the watched folder itself carry no name, and IN_ISDIR
      // marks subfolders; neither becomes an Event.
      if (header.len > 0 && !(header.mask & IN_ISDIR)) {
        Event e;
        e.name = std::string(buffer + at + sizeof(inotify_event), ::strnlen(buffer + at + sizeof(inotify_event), header.len));
        e.written = (header.mask & (IN_CREATE | IN_MODIFY)) != 0;
        e.closed = (header.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0;
        e.removed = (header.mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
        if (!e.name.empty()) events.push_back(std::move(e));
      }
      at += size;
    }
  }
  return events;
}

}  // namespace platform
