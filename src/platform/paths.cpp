/*
 * Works out where the program's folders are and splits, joins and maps paths as plain text. The
 * user's folders and the current folder are shared state, each in a function-local static with its
 * own mutex, and callers get copies. The home folder is the base for mapped drive paths and the
 * fallback for the cache and log folders.
 */
#include "platform/paths.h"

#include "platform/files/output_gate.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string BackslashesToSlashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::mutex& CurrentFolderMutex() {
  static std::mutex m;
  return m;
}

// Call with CurrentFolderMutex held, as the reference is to the shared string itself. The first
// call may go through HomeFolder and so take UserFoldersMutex inside the other lock; taking the
// two in the opposite order elsewhere could deadlock.
std::string& CurrentFolderStorage() {
  static std::string folder = [] {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) return std::string(buffer);
    return HomeFolder();
  }();
  return folder;
}

// The folders as the environment gave them when they were last taken.
struct CUserFolders {
  std::string home, cache, logs;
};

std::mutex& UserFoldersMutex() {
  static std::mutex m;
  return m;
}

std::optional<CUserFolders>& UserFoldersStorage() {
  static std::optional<CUserFolders> folders;
  return folders;
}

// Must not call HomeFolder or its siblings: UserFolders runs this with the mutex held, and one
// thread cannot take a std::mutex twice. Home is settled first because the other folders fall back
// to it.
CUserFolders ReadUserFolders() {
  CUserFolders f;
  if (const char* home = std::getenv("HOME"); home && *home)
    f.home = home;
  else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
    f.home = pw->pw_dir;
  else
    f.home = "/tmp";
  // Only absolute XDG folders count, as the XDG rules say.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
    f.cache = cache;
  else
    f.cache = JoinPath(f.home, ".cache");
  std::string state;
  if (const char* v = std::getenv("XDG_STATE_HOME"); v && v[0] == '/')
    state = v;
  else
    state = JoinPath(f.home, ".local/state");
  f.logs = JoinPath(state, "Korvane Applications/Marlock");
  return f;
}

// The copy is made under the lock, so a later TakeFoldersFromEnvironment cannot change strings a
// caller holds.
CUserFolders UserFolders() {
  std::lock_guard<std::mutex> lock(UserFoldersMutex());
  std::optional<CUserFolders>& folders = UserFoldersStorage();
  if (!folders) folders = ReadUserFolders();
  return *folders;
}

}  // namespace

void TakeFoldersFromEnvironment() {
  // Read before locking, so that other threads wait only for the move.
  CUserFolders folders = ReadUserFolders();
  std::lock_guard<std::mutex> lock(UserFoldersMutex());
  UserFoldersStorage() = std::move(folders);
}

std::string HomeFolder() { return UserFolders().home; }

std::string CacheFolder() { return UserFolders().cache; }

std::string LogFolder() { return UserFolders().logs; }

std::string LogPath(const std::string& name) {
  const std::string folder = LogFolder();
  MakeFolders(folder);
  return JoinPath(folder, name);
}

// The drive letter is dropped: "c:\Data" and "d:\Data" both give "<home>/Data", and "c:" alone
// gives the home folder.
std::string MapWindowsPath(const std::string& path) {
  bool drive = path.size() >= 2 && path[1] == ':' &&
               ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) {
    std::string rest = BackslashesToSlashes(path.substr(2));
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return rest.empty() ? HomeFolder() : JoinPath(HomeFolder(), rest);
  }
  if (!path.empty() && path[0] == '/') return path;  // already POSIX
  return BackslashesToSlashes(path);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  // Stopping at one character keeps the root: "/" and "a" give "/a", while "/a//" and "/b" give
  // "/a/b".
  std::size_t end = folder.size();
  while (end > 1 && IsSeparator(folder[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < name.size() && IsSeparator(name[begin])) ++begin;
  std::string head = folder.substr(0, end);
  if (head == "/" || (head.size() == 1 && IsSeparator(head[0]))) return "/" + name.substr(begin);
  return head + "/" + name.substr(begin);
}

std::string FolderOf(const std::string& path) {
  std::size_t pos = path.find_last_of("/\\");
  if (pos == std::string::npos) return std::string();
  if (pos == 0) return path.substr(0, 1);
  return path.substr(0, pos);
}

std::string FileNameOf(const std::string& path) {
  std::size_t pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

// Only the name is searched, so "a.d/x" has no extension; ".rc" gives "rc".
std::string ExtensionOf(const std::string& path) {
  std::string name = FileNameOf(path);
  std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool HasWildcards(const std::string& path) { return FileNameOf(path).find_first_of("*?") != std::string::npos; }

std::string WithoutExtension(const std::string& path) {
  std::string name = FileNameOf(path);
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return path;
  // For "a.d/x.txt" the path has 9 characters, the name 5 and the dot is at 1: 9 - (5 - 1) = 5
  // leaves "a.d/x".
  return path.substr(0, path.size() - (name.size() - dot));
}

std::string ProgramFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return CurrentFolder();
  // readlink writes no terminating NUL, so the count it returns sets the length.
  return FolderOf(std::string(buffer, static_cast<std::size_t>(n)));
}

std::string CurrentFolder() {
  std::lock_guard<std::mutex> lock(CurrentFolderMutex());
  return CurrentFolderStorage();
}

void SetCurrentFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(CurrentFolderMutex());
  CurrentFolderStorage() = folder;
}

bool FileExists(const std::string& path) {
  struct stat st;
  if (path.empty()) return false;
  if (stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  // A file of a list not yet kept (platform/files/output_gate.h) is there for the program.
  if (errno != ENOENT) return false;
  const bool pending = !OutputRun::PendingTemporary(path).empty();
  // The call above may have changed errno; this puts back the reason stat gave.
  errno = ENOENT;
  return pending;
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  std::string p = BackslashesToSlashes(path);
  // Makes each leading part in turn: "/a/b" gives "/a" at pos 2 and "/a/b" at pos 4, the end.
  // Starting at 1 avoids an empty part before a leading '/'.
  for (std::size_t pos = 1; pos <= p.size(); ++pos) {
    if (pos < p.size() && p[pos] != '/') continue;
    std::string part = p.substr(0, pos);
    // EEXIST also comes back for a plain file of that name; the last FolderExists turns that into
    // false.
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return FolderExists(p);
}

}  // namespace platform
