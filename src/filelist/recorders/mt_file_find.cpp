/*
 * Collects the files of one extension below a folder without recursion. A fixed stack of sorted
 * listings, one per depth, holds the place reached at each level, and the current level index says
 * which one is being read. The full search clears that state, lists the start folder and then
 * steps from match to match until the stack is used up.
 */
#include "filelist/recorders/mt_file_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/paths.h"

namespace mt_file_find_detail {

enum class EntryKind { Folder, File, Other };

// A real folder (not a link to one), a regular file (also through a link),
// or anything else.
EntryKind KindOf(const std::string& path, unsigned char type) {
  // The type from the directory entry settles most cases without a system call; links and unknown
  // types go on to lstat, which does not follow a link.
  if (type == DT_DIR) return EntryKind::Folder;
  if (type == DT_REG) return EntryKind::File;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return EntryKind::Other;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

}  // namespace mt_file_find_detail

CMTFileFindEx::CMTFileFindEx(std::string extension) : m_csExtension(std::move(extension)) {}

void CMTFileFindEx::CloseAll() {
  for (Level& l : m_levels) l = Level{};
  m_iLevel = 0;
  m_passedOver.clear();
}

bool CMTFileFindEx::StartListing(int level, const std::string& folder) {
  Level& l = m_levels[level];
  // The level is emptied first, so a folder that cannot be opened leaves it closed instead of
  // holding an earlier folder's entries.
  l = Level{};
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    l.entries.push_back({name, e->d_type});
  }
  closedir(dir);
  // readdir gives no defined order; sorting makes the walk repeatable.
  std::sort(l.entries.begin(), l.entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  l.folder = folder;
  l.open = true;
  return true;
}

int CMTFileFindEx::FindNext() {
  namespace d = mt_file_find_detail;
  for (;;) {
    Level& l = m_levels[m_iLevel];
    if (!l.open || l.next >= l.entries.size()) {
      if (m_iLevel == 0) return 0;
      --m_iLevel;
      continue;
    }
    // The index moves on before a folder is entered, so coming back up resumes with the entry
    // after it. The reference stays valid meanwhile, as only the next level's list is rebuilt.
    const Entry& e = l.entries[l.next++];
    const std::string path = platform::JoinPath(l.folder, e.name);
    const d::EntryKind kind = d::KindOf(path, e.type);
    const std::size_t dot = e.name.rfind('.');
    // Only the text after the last dot counts: with "mtn", "a.b.mtn" matches and "a.mtn.bak" does
    // not.
    const bool named = dot != std::string::npos && e.name.compare(dot + 1, std::string::npos, m_csExtension) == 0;
    if (kind == d::EntryKind::Folder) {
      // A folder is looked into; one named like a recorder file is said too.
      if (named) m_passedOver.push_back(path + ": a folder, not a recorder file");
      // A folder found at level 4 is not entered, since 4 + 1 is not below 5.
      if (m_iLevel + 1 < kLevels) {
        if (StartListing(m_iLevel + 1, path)) ++m_iLevel;
        else m_passedOver.push_back(path + ": a folder that cannot be listed");
      }
      continue;
    }
    if (kind != d::EntryKind::File) {
      if (named) m_passedOver.push_back(path + ": not a regular file");
      continue;
    }
    if (named) {
      m_csCurrent = path;
      return 1;
    }
  }
}

bool CMTFileFindEx::FindAll(const std::string& folder, std::vector<std::string>& paths) {
  paths.clear();
  CloseAll();
  m_csCurrent.clear();
  if (!StartListing(0, folder)) return false;
  while (FindNext() == 1) paths.push_back(m_csCurrent);
  return true;
}
