/*
 * Finds files in a folder that have finished being written. Start records what is there as old;
 * each Check then moves new or changed names into m_pending, from events or from a listing, and
 * compares their size and time with those of the check before. Names that stayed the same leave
 * m_pending for m_known and are returned. Check gives nothing until Start has succeeded.
 */
#include "batch/automatic/new_file_tracker.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace new_file_tracker_detail {

bool IsHiddenName(const std::string& name) { return name.empty() || name[0] == '.'; }

std::int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace new_file_tracker_detail

bool CNewFileTracker::Start(const std::string& folder, bool useEvents) {
  Stop();
  if (!platform::FolderExists(folder)) return false;
  m_folder = folder;
  if (useEvents) m_watcher.Start(folder);
  // Watcher and folder time come before the listing, so that a file arriving during it still
  // leaves an event or a changed folder time for the next Check.
  m_folderTime = FolderTime();
  ListFolder(true);
  m_bRunning = true;
  return true;
}

void CNewFileTracker::Stop() {
  m_watcher.Stop();
  m_pending.clear();
  m_known.clear();
  m_bRunning = false;
  m_nListings = 0;
}

bool CNewFileTracker::Stat(const std::string& name, std::int64_t& size, std::int64_t& time) const {
  struct stat st;
  if (::stat(platform::JoinPath(m_folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<std::int64_t>(st.st_size);
  time = new_file_tracker_detail::Nanoseconds(st.st_mtim);
  return true;
}

std::int64_t CNewFileTracker::FolderTime() const {
  struct stat st;
  // The -1 differs from the time of a readable folder, so a folder that comes back is listed
  // again.
  if (::stat(m_folder.c_str(), &st) != 0) return -1;
  return new_file_tracker_detail::Nanoseconds(st.st_mtim);
}

void CNewFileTracker::ListFolder(bool asOld) {
  ++m_nListings;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (new_file_tracker_detail::IsHiddenName(name)) continue;
    std::int64_t size = 0, time = 0;
    if (!Stat(name, size, time)) continue;
    if (asOld) {
      m_known[name] = time;
      continue;
    }
    const auto known = m_known.find(name);
    // A file already taken is skipped only while its time is unchanged; rewriting it makes it new
    // again.
    if (known != m_known.end() && known->second == time) continue;
    // A name already waiting keeps its state, or its size and time from the last check would be
    // lost and its wait would start over.
    if (m_pending.count(name) == 0) {
      CState state;
      state.closed = true;  // nothing tells otherwise: its stillness decides
      m_pending[name] = state;
    }
  }
}

std::vector<std::string> CNewFileTracker::Check() {
  namespace d = new_file_tracker_detail;
  std::vector<std::string> complete;
  if (!m_bRunning) return complete;
  if (m_watcher.Active()) {
    bool overflowed = false;
    for (const platform::FolderWatcher::Event& e : m_watcher.ReadEvents(&overflowed)) {
      if (d::IsHiddenName(e.name)) continue;
      if (e.removed) {
        m_pending.erase(e.name);
        continue;
      }
      CState& state = m_pending[e.name];
      // Any change makes the file wait for a quiet check again.
      state.size = state.time = -1;
      if (e.written) state.closed = false;
      // Tested after the write, so an event that carries both leaves the file closed.
      if (e.closed) state.closed = true;
    }
    // Lost events cannot be named, so a listing looks for the files they were about.
    if (overflowed) ListFolder(false);
  } else {
    const std::int64_t folderTime = FolderTime();
    if (folderTime != m_folderTime) {
      m_folderTime = folderTime;
      ListFolder(false);
    }
  }
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    CState& state = it->second;
    std::int64_t size = 0, time = 0;
    // Drops names that have vanished or are no regular file, such as a new subfolder.
    if (!Stat(it->first, size, time)) {
      it = m_pending.erase(it);
      continue;
    }
    if (state.closed && size == state.size && time == state.time) {
      complete.push_back(it->first);
      m_known[it->first] = time;
      it = m_pending.erase(it);
      continue;
    }
    state.size = size;
    state.time = time;
    ++it;
  }
  return complete;  // the map keeps the names in order
}
