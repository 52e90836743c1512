#include "platform/settings/settings_store.h"

#include "platform/number_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/files/file.h"
#include "platform/files/file_lock.h"
#include "platform/settings/ini_file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

namespace platform {

namespace settings_store_detail {

// Inside this process one settings change at a time; between programs the
// lock of the one file being written keeps two read-change-write rounds
// apart.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  for (std::size_t begin = 0; begin < key.size();) {
    const std::size_t end = std::min(key.find_first_of("\\/", begin), key.size());
    if (end > begin) parts.emplace_back(key, begin, end - begin);
    begin = end + 1;
  }
  if (!parts.empty() && EqualsNoCase(parts.front(), "Software")) parts.erase(parts.begin());
  for (std::string& p : parts)
    if (p == "." || p == "..") p = "_";
  return parts;
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without case, from the
// folder's list (an exact entry wins); `name` itself when there is none.
std::string ListedEntryNoCase(const std::string& folder, const std::string& name) {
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

// As ListedEntryNoCase, without listing the folder when the exact entry is
// there.
std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
  if (EntryExists(JoinPath(folder, name))) return name;
  return ListedEntryNoCase(folder, name);
}

// The folder of a key's file, with each name as `entry` (folder, name)
// finds it in its folder.
template <class EntryOf>
std::string FolderOfKey(Hive hive, const std::vector<std::string>& parts, const EntryOf& entry) {
  std::string folder = ConfigRoot();
  if (hive == Hive::LocalMachine) folder = JoinPath(folder, entry(folder, "machine"));
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder = JoinPath(folder, entry(folder, parts[i]));
  return folder;
}

// The file of a key, each name looked up without case in its folder. An
// exact entry wins, so where the path with the names as given is there, it
// is that path; where its folder is, only the file's name is looked up.
std::string FileOf(Hive hive, const std::string& key) {
  std::vector<std::string> parts = SplitKey(key);
  if (parts.empty()) parts.push_back("root");
  const std::string name = parts.back() + ".ini";
  const std::string exactFolder =
      FolderOfKey(hive, parts, [](const std::string&, const std::string& given) { return given; });
  const std::string exact = JoinPath(exactFolder, name);
  if (EntryExists(exact)) return exact;
  if (EntryExists(exactFolder)) return JoinPath(exactFolder, ListedEntryNoCase(exactFolder, name));
  const std::string folder = FolderOfKey(hive, parts, FindEntryNoCase);
  return JoinPath(folder, FindEntryNoCase(folder, name));
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// How long a write waits for another program's write of the same file: a
// write holds the lock for the few milliseconds of one rewrite, and the
// interface never waits longer than a moment for a program that holds it
// longer (its values are held and written at a later try).
constexpr int kLockWaitMs = 100;

// Values to write, by name; a value of nothing removes the name.
using ValueList = IniValueList;

enum class Outcome { kWritten, kLocked, kFailed };

// Writes the values into one settings file: one read, one rewrite, one
// sync, under the file's lock (waited for at most waitMs).
Outcome WriteValues(const std::string& file, const ValueList& values, std::string* error, int waitMs) {
  const std::string folder = FolderOf(file);
  if (!FolderExists(folder)) {
    errno = 0;
    if (!MakeFolders(folder)) {
      Fail(error, folder + ": " +
                      (errno ? std::strerror(errno)
                             : StandardMessage("the folder cannot be created", "フォルダーを作成できません")));
      return Outcome::kFailed;
    }
  }
  const bool existed = FileExists(file);
  FileWriteLock lock(file);
  if (!lock.Acquire(waitMs)) {
    Fail(error, file + ": " + StandardMessage("another program keeps the file locked",
                                              "別のプログラムがこのファイルをロックしています"));
    return Outcome::kLocked;
  }
  std::string before;
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // A file that cannot be read is not replaced: its other values would go.
    std::string reason;
    if (!ReadWholeFile(file, before, &reason)) {
      Fail(error, reason);
      return Outcome::kFailed;
    }
  }
  const std::string after = IniWithValues(before, values);
  if (after == before && existed) return Outcome::kWritten;
  std::string reason;
  if (!WriteFileAtomically(file, after, &reason)) {
    Fail(error, file + ": " + reason);
    return Outcome::kFailed;
  }
  return Outcome::kWritten;
}

// Values by name, in the order first written: a later value of a name
// (compared without case) replaces the earlier one. Names are found
// through an index, so a batch of hundreds of values costs per value what
// a batch of a few does.
class NamedValues {
 public:
  void Put(const std::string& name, const std::optional<std::string>& value) {
    if (std::optional<std::string>* same = Find(name)) {
      *same = value;
      return;
    }
    m_names.Add(name, m_list.size());
    m_list.emplace_back(name, value);
  }
  void Put(const ValueList& values) {
    for (const auto& [name, value] : values) Put(name, value);
  }
  // The value of the name (nothing: removed); null when the name is not
  // among them.
  const std::optional<std::string>* Find(const std::string& name) const {
    return const_cast<NamedValues*>(this)->Find(name);
  }
  std::optional<std::string>* Find(const std::string& name) {
    const std::size_t k =
        m_names.Find(name, m_list.size(), [&](std::size_t i) -> const std::string& { return m_list[i].first; });
    return k == std::string_view::npos ? nullptr : &m_list[k].second;
  }
  const ValueList& List() const { return m_list; }

 private:
  ValueList m_list;
  NameIndex m_names;
};

// Values kept from their file, by another program's lock or by a failed
// write: this program reads them as if written, and every later write of
// the file, or a retry, writes them with it.
struct HeldFile {
  std::string file;
  NamedValues values;
  Outcome why = Outcome::kLocked;
  std::string reason;
};

std::vector<HeldFile>& Held() {
  static std::vector<HeldFile> held;
  return held;
}

std::vector<HeldFile>::iterator HeldOf(const std::string& file) {
  return std::find_if(Held().begin(), Held().end(), [&](const HeldFile& h) { return h.file == file; });
}

// Writes the values to their file with what is held for it (under the store
// mutex). What cannot be written is held: true when written or held for
// another program's lock, false (with the reason) when the write failed.
bool Store(const std::string& file, const ValueList& values, std::string* error, int waitMs) {
  auto held = HeldOf(file);
  NamedValues all;
  if (held != Held().end()) all = held->values;
  all.Put(values);
  std::string reason;
  const Outcome outcome = WriteValues(file, all.List(), &reason, waitMs);
  if (outcome == Outcome::kWritten) {
    if (held != Held().end()) Held().erase(held);
    return true;
  }
  if (held == Held().end()) held = Held().insert(Held().end(), HeldFile{file, {}, outcome, reason});
  held->values = std::move(all);
  held->why = outcome;
  held->reason = reason;
  if (outcome == Outcome::kLocked) return true;
  return Fail(error, reason);
}

// Values written while a batch is open on this thread wait here, by file,
// in the order written (a later value of the same name replaces the
// earlier one).
struct PendingValues {
  int depth = 0;
  std::vector<std::pair<std::string, NamedValues>> files;
  std::string firstError;
};

PendingValues& Pending() {
  thread_local PendingValues pending;
  return pending;
}

void Remember(const std::string& file, const std::string& name, const std::optional<std::string>& value) {
  PendingValues& pending = Pending();
  auto it = std::find_if(pending.files.begin(), pending.files.end(), [&](const auto& f) { return f.first == file; });
  if (it == pending.files.end()) {
    pending.files.emplace_back(file, NamedValues{});
    it = std::prev(pending.files.end());
  }
  it->second.Put(name, value);
}

// A value written (or removed: nothing) that is not in its file yet (in the
// open batch, or held); nullopt when none of the name waits.
std::optional<std::optional<std::string>> PendingValue(const std::string& file, const std::string& name) {
  const auto find = [&](const NamedValues& values) -> std::optional<std::optional<std::string>> {
    if (const std::optional<std::string>* value = values.Find(name)) return *value;
    return std::nullopt;
  };
  for (const auto& [path, values] : Pending().files)
    if (path == file)
      if (auto v = find(values)) return v;
  if (auto held = HeldOf(file); held != Held().end()) return find(held->values);
  return std::nullopt;
}

// The text last read of each settings file with its values found. A read
// still reads the file; it looks the value up here only when the file's
// text is that very text, so what another program wrote is always seen.
std::optional<std::string> ReadValue(const std::string& file, const std::string& name) {
  static std::unordered_map<std::string, IniValues> lastRead;
  // Only a regular file is read (a pipe put in its place would never end).
  struct stat st {};
  std::string contents;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadWholeFile(file, contents)) return std::nullopt;
  auto it = lastRead.find(file);
  if (it == lastRead.end() || it->second.Text() != contents) {
    if (lastRead.size() >= 64) lastRead.clear();
    it = lastRead.insert_or_assign(file, IniValues(std::move(contents))).first;
  }
  return it->second.Value(name);
}

bool WriteValue(Hive hive, const std::string& key, const std::string& name, const std::optional<std::string>& value,
                std::string* error) {
  std::lock_guard<std::mutex> lock(StoreMutex());
  const std::string file = FileOf(hive, key);
  if (Pending().depth > 0) {
    Remember(file, name, value);
    return true;
  }
  return Store(file, {{name, value}}, error, HeldOf(file) != Held().end() ? 0 : kLockWaitMs);
}

// Writes the values every held file keeps (waiting up to waitMs for each
// lock); true when nothing is held afterwards, else the files and why.
bool RetryHeld(int waitMs, std::string* error) {
  std::vector<HeldFile> held;
  held.swap(Held());
  std::string reasons;
  for (HeldFile& h : held) {
    std::string reason;
    if (!Store(h.file, h.values.List(), &reason, waitMs) || HeldOf(h.file) != Held().end())
      reasons += (reasons.empty() ? "" : "\n") + (reason.empty() ? HeldOf(h.file)->reason : reason);
  }
  if (Held().empty()) return true;
  Fail(error, reasons);
  return false;
}

}  // namespace settings_store_detail

std::string ConfigRoot() {
  if (const char* v = std::getenv("MARLOCK_CONFIG_HOME"); v && *v) return v;
  if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && *v) return v;
  return JoinPath(HomeFolder(), ".config");
}

// Every read takes the file as it is on disk at that moment: only the
// finding of values in a text read before is kept, so a value another
// program wrote is seen whatever the file's time stamp and size.
std::optional<std::string> RegReadString(Hive hive, const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> lock(settings_store_detail::StoreMutex());
  const std::string file = settings_store_detail::FileOf(hive, key);
  if (auto pending = settings_store_detail::PendingValue(file, name)) return *pending;
  return settings_store_detail::ReadValue(file, name);
}

bool RegWriteString(Hive hive, const std::string& key, const std::string& name, const std::string& value,
                    std::string* error) {
  return settings_store_detail::WriteValue(hive, key, name, value, error);
}

bool RegDeleteValue(Hive hive, const std::string& key, const std::string& name, std::string* error) {
  return settings_store_detail::WriteValue(hive, key, name, std::nullopt, error);
}

void BeginSettingsBatch() { ++settings_store_detail::Pending().depth; }

bool FlushPendingSettings(std::string* error) {
  using namespace settings_store_detail;
  std::lock_guard<std::mutex> lock(StoreMutex());
  PendingValues& pending = Pending();
  std::vector<std::pair<std::string, NamedValues>> files;
  files.swap(pending.files);
  // Files held by another program's lock are tried again on the way.
  for (const HeldFile& h : Held())
    if (std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.first == h.file; }))
      files.emplace_back(h.file, NamedValues{});
  bool ok = true;
  for (const auto& [file, values] : files) {
    std::string reason;
    if (Store(file, values.List(), &reason, HeldOf(file) != Held().end() ? 0 : kLockWaitMs)) continue;
    if (ok && error) *error = reason;
    if (pending.firstError.empty()) pending.firstError = reason;
    ok = false;
  }
  return ok;
}

bool SettingsHeldBack() {
  std::lock_guard<std::mutex> lock(settings_store_detail::StoreMutex());
  return !settings_store_detail::Held().empty();
}

bool SettingsHeldByLock() {
  using namespace settings_store_detail;
  std::lock_guard<std::mutex> lock(StoreMutex());
  return std::any_of(Held().begin(), Held().end(), [](const HeldFile& h) { return h.why == Outcome::kLocked; });
}

bool RetryHeldSettings(int waitMs, std::string* error) {
  std::lock_guard<std::mutex> lock(settings_store_detail::StoreMutex());
  return settings_store_detail::RetryHeld(waitMs, error);
}

int DropHeldSettings() {
  std::lock_guard<std::mutex> lock(settings_store_detail::StoreMutex());
  int dropped = 0;
  for (const auto& h : settings_store_detail::Held()) dropped += static_cast<int>(h.values.List().size());
  settings_store_detail::Held().clear();
  return dropped;
}

bool EndSettingsBatch(std::string* error) {
  using namespace settings_store_detail;
  PendingValues& pending = Pending();
  if (pending.depth == 0) return true;
  if (--pending.depth > 0) return true;
  FlushPendingSettings();
  std::string failure;
  failure.swap(pending.firstError);
  if (failure.empty()) return true;
  if (error) *error = failure;
  return false;
}

std::optional<int> RegReadInt(Hive hive, const std::string& key, const std::string& name) {
  std::optional<std::string> text = RegReadString(hive, key, name);
  if (!text) return std::nullopt;
  // A DWORD written as unsigned text reads back with the same bits.
  long long v = 0;
  if (!ReadNumber(*text, v, static_cast<long long>(INT_MIN), static_cast<long long>(UINT_MAX))) return std::nullopt;
  return static_cast<int>(static_cast<unsigned>(v & 0xFFFFFFFFLL));
}

}  // namespace platform
