#pragma once
// Which files of a watched folder have been written completely since the
// watch began. The files that were there at the start count as old. A file
// is complete once its writer has finished with it and it stayed as it
// was for one further check:
//  - with the kernel's events: it was closed after writing (or moved into
//    the folder), no write came after that close, and its size and time
//    were the same at two checks in a row;
//  - without them: its size and time were the same at two checks in a row.
// Without events the folder is listed only when its own modification time
// changed (a file was added, renamed or removed); the files still pending
// are looked at one by one. Hidden names (starting with a dot, such as the
// temporary files of the batches) are never taken.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/files/folder_watcher.h"

class CNewFileTracker {
 public:
  // Starts watching; false when the folder cannot be read. useEvents false
  // makes it look at the folder itself even where events are offered.
  bool Start(const std::string& folder, bool useEvents = true);
  void Stop();
  bool Running() const { return m_bRunning; }
  bool UsesEvents() const { return m_watcher.Active(); }
  const std::string& Folder() const { return m_folder; }
  // The descriptor that becomes readable when events come (-1 without events).
  int Descriptor() const { return m_watcher.Descriptor(); }

  // One check (the timer's tick): the names that became complete since the
  // check before, in name order.
  std::vector<std::string> Check();
  // Names seen being written and not yet complete.
  int Pending() const { return static_cast<int>(m_pending.size()); }
  // The number of folder listings made so far.
  int Listings() const { return m_nListings; }

 private:
  struct CState {
    std::int64_t size = -1;
    std::int64_t time = -1;  // modification time, ns
    bool closed = false;     // closed after the last write (events only)
  };
  // Size and time of a file; false when it is gone or no regular file.
  bool Stat(const std::string& name, std::int64_t& size, std::int64_t& time) const;
  std::int64_t FolderTime() const;
  void ListFolder(bool asOld);

  platform::FolderWatcher m_watcher;
  std::string m_folder;
  bool m_bRunning = false;
  std::int64_t m_folderTime = -1;
  int m_nListings = 0;
  std::map<std::string, CState> m_pending;
  std::map<std::string, std::int64_t> m_known;  // names taken or old, with the time they had
};
