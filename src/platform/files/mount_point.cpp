/*
 * Decides whether a folder is the root of a mounted file system. IsMountPoint resolves the folder
 * and compares its device with its parent's; when they are equal it searches the kernel's mount
 * list. IsMountedDrive lets a caller's own check take the place of that test.
 */
#include "platform/files/mount_point.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/files/output_gate.h"
#include "platform/paths.h"

namespace platform {

namespace mount_point_detail {

// A mount point of /proc/self/mountinfo (fifth field) with its octal
// escapes ("\040" for a blank) undone.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
      // Three octal digits make one byte: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. A first
      // digit of at most 3 keeps the value within a byte.
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool ListedAsMount(const std::string& canonical) {
  std::ifstream in("/proc/self/mountinfo");
  for (std::string line; std::getline(in, line);) {
    // The fifth field, fields being separated by single blanks.
    std::size_t at = 0;
    // Passing four blanks puts at on the fifth field; a line with fewer fields ends with npos and
    // is skipped.
    for (int field = 0; field < 4 && at != std::string::npos; ++field) {
      at = line.find(' ', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) continue;
    const std::size_t end = line.find(' ', at);
    if (Unescaped(line.substr(at, end == std::string::npos ? std::string::npos : end - at)) == canonical) return true;
  }
  return false;
}

}  // namespace mount_point_detail

bool IsMountPoint(const std::string& folder) {
  if (folder.empty()) return false;
  const std::string canonical = CanonicalPath(folder);
  struct stat self {}, parent {};
  if (::stat(canonical.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
  if (canonical == "/") return true;
  if (::stat(FolderOf(canonical).c_str(), &parent) != 0) return false;
  return self.st_dev != parent.st_dev || mount_point_detail::ListedAsMount(canonical);
}

bool IsMountedDrive(const MountCheck& check, const std::string& folder) {
  return check ? check(folder) : IsMountPoint(folder);
}

}  // namespace platform
