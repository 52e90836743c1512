#pragma once
// Watching one folder for files written into it, through the kernel's
// inotify events: which names were written to, which were closed after
// writing and which were moved in. Reading the events never blocks; the
// descriptor can be watched on the event loop. Where the system offers no
// inotify, Start returns false and the caller looks at the folder itself.
#include <string>
#include <vector>

namespace platform {

class FolderWatcher {
 public:
  struct Event {
    std::string name;     // file name within the folder
    bool written = false; // created or written to (a writer may still be at it)
    bool closed = false;  // closed after writing, or moved into the folder whole
    bool removed = false; // deleted or moved away
  };

  FolderWatcher() = default;
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // Starts watching (stops a watch before); false when it cannot.
  bool Start(const std::string& folder);
  void Stop();
  bool Active() const { return m_fd >= 0; }
  // Readable when events wait (-1 when not active).
  int Descriptor() const { return m_fd; }
  // The events that have come since the last call, in order. Sets
  // *overflowed when the kernel dropped events (the caller then looks at
  // the whole folder once).
  std::vector<Event> ReadEvents(bool* overflowed = nullptr);

 private:
  int m_fd = -1;
  int m_watch = -1;
};

}  // namespace platform
