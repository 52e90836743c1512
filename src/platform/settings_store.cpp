#include "platform/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <mutex>
#include <vector>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/shared_memory.h"
#include "platform/text.h"

namespace platform {

namespace settings_store_detail {

// Inside this process one settings change at a time; between the programs
// of the user a named lock keeps two read-change-write rounds apart.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : key) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  if (!parts.empty() && EqualsNoCase(parts.front(), "Software")) parts.erase(parts.begin());
  for (std::string& p : parts)
    if (p == "." || p == "..") p = "_";
  return parts;
}

// The entry of `folder` whose name equals `name` without case; `name`
// itself when there is none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return name;
  std::string found = name;
  bool exact = false;
  while (dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (entry == name) { exact = true; break; }
    if (SameNameNoCase(entry, name)) found = entry;
  }
  closedir(dir);
  return exact ? name : found;
}

std::string FileOf(Hive hive, const std::string& key) {
  std::string folder = ConfigRoot();
  if (hive == Hive::LocalMachine) folder = JoinPath(folder, FindEntryNoCase(folder, "machine"));
  std::vector<std::string> parts = SplitKey(key);
  if (parts.empty()) parts.push_back("root");
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder = JoinPath(folder, FindEntryNoCase(folder, parts[i]));
  return JoinPath(folder, FindEntryNoCase(folder, parts.back() + ".ini"));
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool WriteValue(Hive hive, const std::string& key, const std::string& name, const std::string& value,
                std::string* error) {
  std::lock_guard<std::mutex> lock(StoreMutex());
  NamedMutex between("settings");
  NamedMutexLock held(between, 2000);
  const std::string file = FileOf(hive, key);
  const std::string folder = FolderOf(file);
  if (!FolderExists(folder)) {
    errno = 0;
    if (!MakeFolders(folder))
      return Fail(error, folder + ": " + (errno ? std::strerror(errno) : "the folder cannot be created"));
  }
  std::string before;
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // A file that cannot be read is not replaced: its other values would go.
    std::string reason;
    if (!ReadWholeFile(file, before, &reason)) return Fail(error, reason);
  }
  const std::string after = IniWithValue(before, name, &value);
  if (after == before && FileExists(file)) return true;
  std::string reason;
  if (!WriteFileAtomically(file, after, &reason)) return Fail(error, file + ": " + reason);
  return true;
}

}  // namespace settings_store_detail

std::string ConfigRoot() {
  if (const char* v = std::getenv("MARLOCK_CONFIG_HOME"); v && *v) return v;
  if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && *v) return v;
  return JoinPath(HomeFolder(), ".config");
}

std::string RegistryFileOf(Hive hive, const std::string& key) { return settings_store_detail::FileOf(hive, key); }

// Every read takes the file as it is on disk at that moment: nothing is
// cached, so a value another program wrote is seen whatever the file's
// time stamp and size.
std::optional<std::string> RegReadString(Hive hive, const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> lock(settings_store_detail::StoreMutex());
  const std::string file = settings_store_detail::FileOf(hive, key);
  // Only a regular file is read (a pipe put in its place would never end).
  struct stat st {};
  std::string contents;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadWholeFile(file, contents)) return std::nullopt;
  return IniReadValue(contents, name);
}

bool RegWriteString(Hive hive, const std::string& key, const std::string& name, const std::string& value,
                    std::string* error) {
  return settings_store_detail::WriteValue(hive, key, name, value, error);
}

std::optional<int> RegReadInt(Hive hive, const std::string& key, const std::string& name) {
  std::optional<std::string> text = RegReadString(hive, key, name);
  if (!text) return std::nullopt;
  std::string t = Trim(*text);
  if (t.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str() || *end != '\0') return std::nullopt;
  // A DWORD written as unsigned text reads back with the same bits.
  if (v < INT_MIN || v > static_cast<long long>(UINT_MAX)) return std::nullopt;
  return static_cast<int>(static_cast<unsigned>(v & 0xFFFFFFFFLL));
}

}  // namespace platform
