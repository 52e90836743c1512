/*
 * Stages a run's output files as hidden temporaries in their destination folders, lets writers
 * fill them, and renames them onto their final names at Commit. When one output cannot be placed,
 * the ones placed before it are taken back and the remaining temporaries are removed. A
 * process-wide registry of live runs lets one run see the names another has reserved and the files
 * it protects. Separately, MayReplace decides whether a file may be overwritten outside a run,
 * from the files the program made, its own folders and the paths confirmed in save dialogs.
 */
#include "platform/files/output_gate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/paths.h"
#include "platform/settings/settings_store.h"

namespace platform {

namespace output_gate_detail {

// The mutex is not recursive: a function that takes it, such as NameIsFree, Protect or
// IsRunTemporary, must not be called while it is held.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}

// The runs that live now (guarded by RegistryMutex, as are their
// protected files, reserved names and temporaries).
// The registry is never destroyed: a background thread (the transform
// plans' wisdom) may still write through the gate while the program ends.
std::vector<const OutputRun*>& LiveRuns() {
  static auto* runs = new std::vector<const OutputRun*>;
  return *runs;
}

// The runs that hold the commits of the runs made on this thread, the
// innermost last.
std::vector<OutputRun*>& Holders() {
  thread_local std::vector<OutputRun*> holders;
  return holders;
}

// Empty until SetListedFilesSource is called. From then on each new OutputRun calls it and
// protects the files it returns.
std::function<std::vector<std::string>()>& ListedFilesSource() {
  static auto* source = new std::function<std::vector<std::string>()>;
  return *source;
}

// Letters only: a temporary name holds no digit, so the folder scans that
// take numbered names for waveform files never take a temporary.
std::string Letters(unsigned long long value) {
  // Base 26 with the lowest digit first: 0 gives "a", and 26 gives "ab" (26 % 26 = 0, then 26 / 26
  // = 1). The do-while makes sure that zero still yields a letter.
  std::string text;
  do {
    text += static_cast<char>('a' + value % 26);
    value /= 26;
  } while (value > 0);
  return text;
}

// A hidden name of the program's own in folder, created empty (exclusive)
// with the given permissions; empty when none can be made.
std::string CreateHiddenFile(const std::string& folder, const char* kind, int mode, std::string* reason) {
  static std::atomic<unsigned long long> counter{0};
  const std::string pid = Letters(static_cast<unsigned long long>(::getpid()));
  // O_EXCL makes the creation fail with EEXIST when the name is taken, for instance by a file left
  // from an earlier process with the same id. The counter has then moved on, so the next attempt
  // tries another name; a different error ends the search at once.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string path = JoinPath(folder, std::string(".marlock-") + kind + "-" + pid + "-" + Letters(counter++) + ".part");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode & 0777));
    if (fd >= 0) {
      // The umask may have removed bits at open, and the set-id and sticky bits were not passed to
      // it. fchmod puts them back, so a rewritten file keeps its mode; 0666, the mode for new
      // files, stays as the umask left it.
      if (mode != 0666) (void)::fchmod(fd, static_cast<mode_t>(mode & 07777));
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) {
      if (reason) *reason = std::strerror(errno);
      return std::string();
    }
  }
  if (reason) *reason = "no temporary name is free";
  return std::string();
}

// Uses lstat, so a symbolic link that points to nothing still counts as an entry and its name as
// taken.
bool EntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Follows symbolic links to the file a path finally names, also when the
// last link points to nothing yet.
std::string FollowLinks(const std::string& path) {
  std::string target = path;
  // The limit ends a loop of links; the path reached by then is returned.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return target;
    std::string next(buffer, static_cast<std::size_t>(n));
    // A relative link counts from the folder that holds the link, not from the current folder.
    if (next[0] != '/') next = JoinPath(FolderOf(target), next);
    target = next;
  }
  return target;
}

// Paths the user named in save dialogs (canonical), the latest last.
std::vector<std::string>& ConfirmedPaths() {
  static auto* paths = new std::vector<std::string>;
  return *paths;
}

// Files the platform's writers made in this run of the program.
std::vector<FileState>& MadeFiles() {
  static auto* files = new std::vector<FileState>;
  return *files;
}

// Whether the last name of path is name (without making a string).
bool EndsInName(const std::string& path, const std::string& name) {
  if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) return false;
  if (path.size() == name.size()) return true;
  // The character before the match must be a separator: "/d/abc.txt" ends in the text "c.txt", but
  // its last name is a different one.
  const char before = path[path.size() - name.size() - 1];
  return before == '/' || before == '\\';
}

bool IsInFolder(const std::string& canonical, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string base = CanonicalPath(folder);
  // The separator test keeps "/home/ab/x" out of "/home/a", and the length test means that a
  // folder is not inside itself.
  return canonical.size() > base.size() + 1 && canonical.compare(0, base.size(), base) == 0 &&
         canonical[base.size()] == '/';
}

}  // namespace output_gate_detail

void ConfirmSavePath(const std::string& path) {
  namespace d = output_gate_detail;
  if (path.empty()) return;
  const std::string canonical = CanonicalPath(d::FollowLinks(path));
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  auto& paths = d::ConfirmedPaths();
  // Confirming a path again moves it to the end, so the limit of 1024 drops the path that was
  // named longest ago.
  paths.erase(std::remove(paths.begin(), paths.end(), canonical), paths.end());
  paths.push_back(canonical);
  if (paths.size() > 1024) paths.erase(paths.begin());
}

void MadeFile(const std::string& path) {
  namespace d = output_gate_detail;
  FileState state;
  if (!StateOf(path, state)) return;
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  auto& files = d::MadeFiles();
  // One entry per file: after a second write the earlier state would no longer match, so the new
  // state takes its place.
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const FileState& f) { return f.identity == state.identity; }),
              files.end());
  files.push_back(state);
  // Dropping 1024 entries at a time spares a shift of the whole vector on each call once the limit
  // is reached.
  if (files.size() > 65536) files.erase(files.begin(), files.begin() + 1024);
}

// Accepts a live run's temporary, a file whose state still equals the one MadeFile recorded, a
// path inside the log, cache or configuration folder, or a path confirmed in a save dialog. A file
// the program made but something else changed since no longer matches its record and has to pass
// one of the later tests.
bool MayReplace(const std::string& path, std::string* why) {
  namespace d = output_gate_detail;
  if (OutputRun::IsRunTemporary(path)) return true;
  if (FileState state; StateOf(path, state)) {
    std::lock_guard<std::mutex> lock(d::RegistryMutex());
    const auto& files = d::MadeFiles();
    if (std::find(files.begin(), files.end(), state) != files.end()) return true;
  }
  const std::string canonical = CanonicalPath(d::FollowLinks(path));
  if (d::IsInFolder(canonical, LogFolder()) || d::IsInFolder(canonical, CacheFolder()) ||
      d::IsInFolder(canonical, ConfigRoot()))
    return true;
  {
    std::lock_guard<std::mutex> lock(d::RegistryMutex());
    const auto& paths = d::ConfirmedPaths();
    if (std::find(paths.begin(), paths.end(), canonical) != paths.end()) return true;
  }
  if (why)
    *why = path + ": the file is there and is not replaced: a file in a user's folder is replaced only by a "
                  "command's output run or where the user named it in a save dialog";
  return false;
}

// Returns 0 or an errno value. EEXIST means that the name is taken, which PutInPlace answers by
// trying another name for a new output.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  namespace d = output_gate_detail;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These three errors say that the kernel or the file system does not support the flag; other
  // errors, EEXIST among them, are the real answer and go back to the caller.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without the refusing rename: a new hard link fails when
  // the name is taken.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Nor hard links: the name is tested just before the rename.
  if (d::EntryExists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Deletes source only after its bytes have been compared with copy's. A false result leaves source
// where it is, whether the files differ, one cannot be read or the unlink fails.
bool RemoveMovedSource(const std::string& source, const std::string& copy) {
  struct stat a {}, b {};
  if (::stat(source.c_str(), &a) != 0 || ::stat(copy.c_str(), &b) != 0) return false;
  // When both names lead to one inode there is no second copy, and removing source could remove
  // the data. Comparing the sizes first avoids reading files that cannot be equal.
  if ((a.st_dev == b.st_dev && a.st_ino == b.st_ino) || a.st_size != b.st_size) return false;
  // The copy must hold the source's bytes: a source changed after it was
  // copied keeps its change.
  std::ifstream x(source, std::ios::binary), y(copy, std::ios::binary);
  if (!x || !y) return false;
  std::vector<char> p(1 << 16), q(1 << 16);
  for (;;) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() || std::memcmp(p.data(), q.data(), static_cast<std::size_t>(x.gcount())) != 0)
      return false;
    // The last, partly filled block is compared before the loop ends: with 100000 bytes the first
    // pass compares 65536, and the second compares 34464 and leaves x in a failed state at its
    // end.
    if (x.gcount() == 0 || !x) break;
  }
  // A read error also stops the loop but does not set eof, so it must not pass for a complete
  // match.
  if (!x.eof() || !y.eof()) return false;
  return ::unlink(source.c_str()) == 0;
}

// stat follows symbolic links, so a link and the file it leads to have the same identity. On
// failure identity is left as it was.
bool IdentityOf(const std::string& path, FileIdentity& identity) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  identity.device = static_cast<unsigned long long>(st.st_dev);
  identity.inode = static_cast<unsigned long long>(st.st_ino);
  return true;
}

namespace output_gate_detail {

FileState StateOfStat(const struct stat& st) {
  FileState state;
  state.identity = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  state.size = static_cast<long long>(st.st_size);
  // Seconds and nanoseconds become one count, so 2 s and 5 ns give 2000000005, and two changes
  // within the same second can still be told apart.
  state.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  state.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return state;
}

}  // namespace output_gate_detail

bool StateOf(const std::string& path, FileState& state) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  state = output_gate_detail::StateOfStat(st);
  return true;
}

// Taken from the descriptor, the state belongs to the file the caller really has open, even when
// its name has been given to another file meanwhile. Such a state suits the asRead argument of
// Rewrite.
bool StateOfOpen(int fd, FileState& state) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return false;
  state = output_gate_detail::StateOfStat(st);
  return true;
}

std::string CanonicalPath(const std::string& path) {
  if (path.empty()) return path;
  std::string absolute = path[0] == '/' ? path : JoinPath(CurrentFolder(), path);
  // The longest part that exists is resolved; the rest is joined to it.
  std::string head = absolute, tail;
  // Suppose "/a/link" leads to "/b" and "/a/link/new/x" is asked for, with "new" missing. realpath
  // fails twice while tail grows from "x" to "new/x"; then "/a/link" resolves to "/b" and the
  // result is "/b/new/x".
  for (;;) {
    char buffer[PATH_MAX];
    if (::realpath(head.c_str(), buffer)) return tail.empty() ? std::string(buffer) : JoinPath(buffer, tail);
    const std::string folder = FolderOf(head);
    if (folder.empty() || folder == head) return absolute;
    const std::string name = FileNameOf(head);
    tail = tail.empty() ? name : JoinPath(name, tail);
    head = folder;
  }
}

// Two existing files are compared by device and inode, which sees through links. If just one
// exists they differ, and if neither does, their canonical paths decide.
bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity ia, ib;
  const bool ha = IdentityOf(a, ia), hb = IdentityOf(b, ib);
  if (ha && hb) return ia == ib;
  if (ha != hb) return false;
  return CanonicalPath(a) == CanonicalPath(b);
}

void SetListedFilesSource(std::function<std::vector<std::string>()> source) {
  output_gate_detail::ListedFilesSource() = std::move(source);
}

std::string OutputRun::Output::Path() const { return JoinPath(folder, name); }

// What is needed to undo one placed output, filled in by PutInPlace and used by TakeBack.
struct OutputRun::Placed {
  Output* output = nullptr;
  std::string target;
  std::string backup;     // the replaced file, kept under a hidden name until the commit ends
  bool replaced = false;  // a file was there and was replaced
  // Lets TakeBack recognise the run's own file, so that it leaves alone a file something else has
  // put under the name since.
  FileIdentity identity;  // of the file put in place
};

OutputRun::OutputRun(Commits commits) {
  namespace d = output_gate_detail;
  // The innermost holder on this thread is remembered now; whether it really takes over the files
  // is decided in Commit.
  if (commits == Commits::Held && !d::Holders().empty()) m_holder = d::Holders().back();
  std::vector<std::string> listed;
  if (d::ListedFilesSource()) listed = d::ListedFilesSource()();
  // Protect takes the registry mutex itself, so this has to happen before the lock below.
  Protect(listed);
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  d::LiveRuns().push_back(this);
}

OutputRun::~OutputRun() {
  namespace d = output_gate_detail;
  // A run that goes out of scope without a commit, for example through an exception, removes its
  // temporaries and the empty folders it made.
  if (!m_committed) Abandon();
  StopHolding();
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  auto& runs = d::LiveRuns();
  runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
  // A run made inside this one that lives on commits by itself.
  for (const OutputRun* run : runs)
    if (run->m_holder == this) const_cast<OutputRun*>(run)->m_holder = nullptr;
}

// While this run holds, runs constructed on the same thread take it as their holder and hand it
// their outputs at their Commit. A repeated call does nothing.
void OutputRun::HoldCommits() {
  if (m_holding || m_committed) return;
  m_holding = true;
  output_gate_detail::Holders().push_back(this);
}

// Searches the calling thread's own list, so it must run on the thread that called HoldCommits.
void OutputRun::StopHolding() {
  if (!m_holding) return;
  m_holding = false;
  auto& holders = output_gate_detail::Holders();
  holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

// Moves the duty for this run's outputs to holder. The Output objects are shared, so pointers the
// callers already have remain good, and m_handed notes the path each output had at the handover.
void OutputRun::HandTo(OutputRun& holder) {
  std::lock_guard<std::mutex> lock(output_gate_detail::RegistryMutex());
  for (const auto& out : m_outputs) {
    holder.m_outputs.push_back(out);
    holder.m_handed.push_back({out, out->Path()});
  }
  holder.m_reserved.insert(holder.m_reserved.end(), m_reserved.begin(), m_reserved.end());
  holder.m_madeFolders.insert(holder.m_madeFolders.end(), m_madeFolders.begin(), m_madeFolders.end());
  // Both lines keep this run's hands off what it gave away: with the folders cleared and the run
  // marked committed, its destructor neither removes the folders nor unlinks the temporaries that
  // holder still has to place.
  m_madeFolders.clear();
  m_committed = true;
}

// An existing file is remembered by device and inode, so it is recognised under another link or
// spelling. A missing one has no identity and is kept by its absolute path, which NameIsFree
// compares with the names of new outputs.
void OutputRun::Protect(const std::string& path) {
  if (path.empty()) return;
  FileIdentity id;
  const bool exists = IdentityOf(path, id);
  // A file that is not there is resolved only when an output is about to
  // take its name: a run protects every file of the open list, and
  // resolving each missing one costs a system call per folder of its path.
  const std::string absolute = exists || path[0] == '/' ? path : JoinPath(CurrentFolder(), path);
  std::lock_guard<std::mutex> lock(output_gate_detail::RegistryMutex());
  if (exists)
    m_protected.push_back(id);
  else
    m_protectedMissing.push_back(absolute);
}

void OutputRun::Protect(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) Protect(path);
}

// A name is taken when the folder has an entry for it, when a protected missing file would have
// it, or when a live run has reserved it. This run's own reservations count too, so two outputs
// that both want "a.txt" become "a.txt" and "a_1.txt". The folder must be canonical, because
// reservations are compared as text.
bool OutputRun::NameIsFree(const std::string& canonicalFolder, const std::string& name) const {
  namespace d = output_gate_detail;
  const std::string path = JoinPath(canonicalFolder, name);
  if (d::EntryExists(path)) return false;
  // A canonical path ends in the name its path ends in.
  for (const std::string& missing : m_protectedMissing)
    if (d::EndsInName(missing, name) && CanonicalPath(missing) == path) return false;
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  for (const OutputRun* run : d::LiveRuns())
    if (std::find(run->m_reserved.begin(), run->m_reserved.end(), path) != run->m_reserved.end()) return false;
  return true;
}

std::string OutputRun::FreeName(const std::string& canonicalFolder, const std::string& wanted) const {
  if (NameIsFree(canonicalFolder, wanted)) return wanted;
  const std::size_t dot = wanted.rfind('.');
  // The number goes before the last extension: "data.tar.gz" becomes "data.tar_1.gz". A leading
  // dot starts no extension, so ".profile" becomes ".profile_1".
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? wanted.substr(0, dot) : wanted;
  const std::string extension = hasExtension ? wanted.substr(dot) : std::string();
  for (int k = 1;; ++k) {
    const std::string name = stem + "_" + std::to_string(k) + extension;
    if (NameIsFree(canonicalFolder, name)) return name;
  }
}

// The common path of Add, AddNumbered, Rewrite and Replace: it checks the name and folder, creates
// the temporary and reserves the name. A null result means that the run has failed, with the
// reason kept, and its Commit will then put nothing in place.
const OutputRun::Output* OutputRun::Stage(Kind kind, const std::string& folder, const std::string& name, int mode) {
  namespace d = output_gate_detail;
  if (m_committed) {
    Fail(JoinPath(folder, name) + ": the run has already put its files in place");
    return nullptr;
  }
  if (name.empty() || name.find('/') != std::string::npos) {
    Fail(JoinPath(folder, name) + ": no file name");
    return nullptr;
  }
  // Shared ownership lets HandTo pass the output to another run, and the pointer given to the
  // caller stays good while m_outputs grows.
  auto out = std::make_shared<Output>();
  out->kind = kind;
  out->folder = folder.empty() ? CurrentFolder() : folder;
  out->wanted = name;
  out->placeFolder = CanonicalPath(out->folder);
  struct stat st {};
  if (::stat(out->placeFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Fail(JoinPath(out->folder, name) + ": the folder does not exist");
    return nullptr;
  }
  out->name = kind == Kind::New ? FreeName(out->placeFolder, name) : name;
  std::string reason;
  // The temporary lies in the destination folder itself, so that putting it in place is a rename
  // within one folder and not a copy between file systems.
  out->temporary = d::CreateHiddenFile(out->placeFolder, "output", mode, &reason);
  if (out->temporary.empty()) {
    Fail(JoinPath(out->folder, name) + ": " + reason);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  m_reserved.push_back(JoinPath(out->placeFolder, out->name));
  m_outputs.push_back(std::move(out));
  return m_outputs.back().get();
}

const OutputRun::Output* OutputRun::Add(const std::string& folder, const std::string& name) {
  return Stage(Kind::New, folder, name, 0666);
}

const OutputRun::Output* OutputRun::AddPath(const std::string& path) { return Add(FolderOf(path), FileNameOf(path)); }

// Without a names function the suffix is added to the current name, so a second clash turns
// "a_1.txt" into "a_1_1.txt". With one, the search goes on from out.number, and an empty name from
// the function means that its names are used up.
bool OutputRun::NextFreeName(Output& out) const {
  if (!out.names) {
    out.name = FreeName(out.placeFolder, out.name);
    return true;
  }
  for (;; ++out.number) {
    const std::string name = out.names(out.number);
    if (name.empty()) return false;
    if (NameIsFree(out.placeFolder, name)) {
      out.name = name;
      return true;
    }
  }
}

const OutputRun::Output* OutputRun::AddNumbered(const std::string& folder,
                                                const std::function<std::string(int)>& names) {
  // A missing function gives an empty name, which Stage refuses with "no file name".
  const std::string first = names ? names(0) : std::string();
  const Output* staged = Stage(Kind::New, folder, first, 0666);
  if (!staged) return nullptr;
  Output& out = *m_outputs.back();
  out.names = names;
  out.number = 0;
  out.name = first;
  {
    std::lock_guard<std::mutex> lock(output_gate_detail::RegistryMutex());
    // Stage has just reserved a name for this output. Were that reservation kept, NextFreeName
    // would find names(0) taken by the output itself and skip to names(1), so it is dropped before
    // the search.
    m_reserved.pop_back();
  }
  if (!NextFreeName(out)) {
    // The output stays in m_outputs, and the temporary made for it is removed when the failed run
    // is abandoned.
    Fail(JoinPath(out.folder, first) + ": no free name is left");
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(output_gate_detail::RegistryMutex());
  m_reserved.push_back(JoinPath(out.placeFolder, out.name));
  return staged;
}

// Stages new content for a file that must exist and must still be the one the caller read. The
// same test is made again in PutInPlace, since the file can change while the new content is being
// written.
const OutputRun::Output* OutputRun::Rewrite(const std::string& path, const FileState* asRead) {
  const std::string target = CanonicalPath(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    Fail(path + ": the file is not there any more");
    return nullptr;
  }
  if (asRead && !(output_gate_detail::StateOfStat(st) == *asRead)) {
    Fail(path + ": the file was changed or replaced since it was read; it is not rewritten");
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    Fail(path + ": not a regular file");
    return nullptr;
  }
  // The mode bits are tested as well because access grants root write permission even on a file
  // without write bits.
  if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
    Fail(path + ": the file is read-only");
    return nullptr;
  }
  const Output* out = Stage(Kind::Rewrite, FolderOf(target), FileNameOf(target), static_cast<int>(st.st_mode & 07777));
  if (out) {
    Output* own = m_outputs.back().get();
    // Stage worked on the resolved target. The folder and name go back to the caller's spelling,
    // for Path and the error texts, while placeFolder and replaced keep leading to the real file.
    if (!FolderOf(path).empty()) own->folder = FolderOf(path);
    own->name = own->wanted = FileNameOf(path);
    own->replaced = target;
    own->rewritten = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    // Without the state as read, the state now: a file replaced meanwhile
    // can take the same inode number again, so its size and time are
    // compared at the commit too.
    own->stateKnown = true;
    own->asRead = asRead ? *asRead : output_gate_detail::StateOfStat(st);
  }
  return out;
}

// Stages content for a path whether or not a file is there. Unlike Rewrite it notes no earlier
// state, so Commit replaces the file that has the name by then.
const OutputRun::Output* OutputRun::Replace(const std::string& path) {
  // Renaming onto a symbolic link would replace the link, so the file behind it is the target.
  // CanonicalPath alone does not follow a link to a missing file; FollowLinks does.
  const std::string target = CanonicalPath(output_gate_detail::FollowLinks(path));
  struct stat st {};
  int mode = 0666;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      Fail(path + ": " + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file"));
      return nullptr;
    }
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
      Fail(path + ": the file is read-only");
      return nullptr;
    }
    // The new file takes over the permissions of the one it replaces.
    mode = static_cast<int>(st.st_mode & 07777);
  }
  const Output* out = Stage(Kind::Replace, FolderOf(target), FileNameOf(target), mode);
  if (out) {
    Output* own = m_outputs.back().get();
    if (!FolderOf(path).empty()) own->folder = FolderOf(path);
    own->name = own->wanted = FileNameOf(path);
    own->replaced = target;
  }
  return out;
}

// A log path that names one of this run's protected files is not overwritten: the log becomes a
// new output under a free name, such as "log_1.txt" for "log.txt".
const OutputRun::Output* OutputRun::ReplaceLog(const std::string& path) {
  FileIdentity id;
  bool kept = false;
  if (IdentityOf(path, id)) {
    std::lock_guard<std::mutex> lock(output_gate_detail::RegistryMutex());
    kept = std::find(m_protected.begin(), m_protected.end(), id) != m_protected.end();
  }
  return kept ? AddPath(path) : Replace(path);
}

// The callback gets the temporary's path, not the final one. A null output is accepted, so the
// result of Add can be passed on unchecked, and the earlier failure keeps its reason. A
// std::exception from the callback counts as a failed write and its text goes into the error.
bool OutputRun::Write(const Output* output, const std::function<bool(const std::string&)>& write) {
  if (!output) {
    if (!m_failed) Fail("no file to write");
    return false;
  }
  bool written = false;
  std::string reason;
  try {
    written = write(output->temporary);
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // A callback that reports success but leaves no file under the temporary name would make the
  // rename at Commit fail, so it is caught here.
  if (written && !output_gate_detail::EntryExists(output->temporary)) written = false;
  if (!written) Fail(output->Path() + ": " + (reason.empty() ? std::string("the file could not be written") : reason));
  return written;
}

// The temporary already exists, so O_CREAT is not needed. Once the output is placed or abandoned
// its temporary name is empty and the call fails with EINVAL. The caller closes the descriptor.
int OutputRun::OpenForWriting(const Output* output) {
  if (!output || output->temporary.empty()) {
    errno = EINVAL;
    return -1;
  }
  return ::open(output->temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

const OutputRun::Output* OutputRun::WriteNew(const std::string& folder, const std::string& name,
                                             const std::function<bool(const std::string&)>& write) {
  const Output* out = Add(folder, name);
  return out && Write(out, write) ? out : nullptr;
}

bool OutputRun::MakeFolder(const std::string& folder) {
  std::vector<std::string> missing;
  // Missing folders are collected from the deepest up: with just "/a" present, "/a/b/c" gives
  // "/a/b/c" and then "/a/b". They are made in reverse, since a parent has to exist before its
  // child.
  for (std::string f = CanonicalPath(folder); !f.empty() && !FolderExists(f); f = FolderOf(f)) {
    missing.push_back(f);
    if (FolderOf(f) == f) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) {
      Fail(folder + ": " + std::strerror(errno));
      return false;
    }
    m_madeFolders.push_back(*it);
  }
  return true;
}

// Keeps the first reason, as later failures are often just its consequences. A failed run stays
// failed, and Commit then abandons it.
void OutputRun::Fail(const std::string& reason) {
  if (!m_failed) m_error = reason;
  m_failed = true;
}

// Renames one temporary onto its final name and records in placed how to undo it. A new file moves
// on to another name when its own is taken; a rewritten or replaced one takes over the existing
// name. On failure the temporary's name stays in out, so that Abandon can remove it.
bool OutputRun::PutInPlace(Output& out, std::vector<Placed>& placed) {
  namespace d = output_gate_detail;
  Placed p;
  p.output = &out;
  if (out.kind == Kind::New) {
    for (;;) {
      p.target = JoinPath(out.placeFolder, out.name);
      const int error = RenameWithoutReplacing(out.temporary, p.target);
      if (error == 0) break;
      if (error != EEXIST) {
        Fail(out.Path() + ": " + std::strerror(error));
        return false;
      }
      // A file of that name appeared meanwhile: the next free name.
      if (!NextFreeName(out)) {
        Fail(out.Path() + ": no free name is left");
        return false;
      }
      std::lock_guard<std::mutex> lock(d::RegistryMutex());
      m_reserved.push_back(JoinPath(out.placeFolder, out.name));
    }
  } else {
    p.target = out.replaced;
    FileIdentity now;
    const bool there = IdentityOf(p.target, now);
    FileState state;
    // Compared before the backup link is made below, because adding a link to a file updates its
    // change time, which is part of FileState.
    const bool changed = out.stateKnown && (!StateOf(p.target, state) || !(state == out.asRead));
    if (out.kind == Kind::Rewrite && (!there || !(now == out.rewritten) || changed)) {
      Fail(out.Path() + ": the file was changed or replaced since it was read; it is not rewritten");
      return false;
    }
    if (there) {
      // The file replaced stays under a hidden name until the whole run is
      // in place, so that a failure later on can bring it back: a second
      // link to it, or where the file system has no hard links, the file
      // itself renamed aside (its name is then free for a moment). Without
      // either only the run's last output (after which nothing can fail)
      // replaces its file.
      std::string reason;
      bool movedAside = false;
      // The file is created just to find a free hidden name and is unlinked at once, as both link
      // and the refusing rename need a name that does not exist.
      p.backup = d::CreateHiddenFile(out.placeFolder, "keep", 0600, &reason);
      if (!p.backup.empty()) {
        ::unlink(p.backup.c_str());
        if (::link(p.target.c_str(), p.backup.c_str()) != 0) {
          movedAside = RenameWithoutReplacing(p.target, p.backup) == 0;
          if (!movedAside) p.backup.clear();
        }
      }
      if (p.backup.empty() && &out != m_outputs.back().get()) {
        Fail(out.Path() + ": the file it replaces cannot be kept aside until the run ends" +
             (reason.empty() ? std::string() : ": " + reason));
        return false;
      }
      // With the old file moved aside the name is free, and the refusing rename spares a file that
      // has appeared there since. Otherwise a plain rename swaps the new file in, without a moment
      // in which the name is missing.
      const int error = movedAside ? RenameWithoutReplacing(out.temporary, p.target)
                                   : (::rename(out.temporary.c_str(), p.target.c_str()) == 0 ? 0 : errno);
      if (error != 0) {
        // Undoes the step just taken: the old file gets its name back, or the second link to it is
        // dropped.
        if (movedAside) RenameWithoutReplacing(p.backup, p.target);
        else if (!p.backup.empty()) ::unlink(p.backup.c_str());
        Fail(out.Path() + ": " + std::strerror(error));
        return false;
      }
    } else if (::rename(out.temporary.c_str(), p.target.c_str()) != 0) {
      Fail(out.Path() + ": " + std::strerror(errno));
      return false;
    }
    p.replaced = there;
  }
  // The empty name marks the output as placed: Abandon no longer tries to unlink it, and
  // IsRunTemporary and PendingTemporary pass over it.
  out.temporary.clear();
  IdentityOf(p.target, p.identity);
  placed.push_back(p);
  return true;
}

void OutputRun::TakeBack(std::vector<Placed>& placed) {
  // The latest goes first. If two outputs replaced the same file, the second one's backup is the
  // first one's file; restoring it makes the identity match again, so that the first step can then
  // bring back the original.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    FileIdentity now;
    const bool ours = IdentityOf(it->target, now) && now == it->identity;
    if (it->replaced) {
      if (!it->backup.empty() && ours) ::rename(it->backup.c_str(), it->target.c_str());
    } else if (ours) {
      ::unlink(it->target.c_str());
    }
  }
}

// Places the outputs in the order they were staged. A second call after success returns true and
// does nothing. True can also mean that the files were handed to a holding run; they then get
// their final names at that run's Commit.
bool OutputRun::Commit() {
  if (m_committed) return true;
  if (m_failed) {
    Abandon();
    return false;
  }
  StopHolding();
  // A holder that has stopped holding or has failed takes nothing over, and this run then puts its
  // files in place itself.
  if (m_holder && m_holder->m_holding && !m_holder->m_failed) {
    HandTo(*m_holder);
    return true;
  }
  std::vector<Placed> placed;
  for (auto& out : m_outputs) {
    if (!PutInPlace(*out, placed)) {
      TakeBack(placed);
      Abandon();
      return false;
    }
  }
  // The backups go only now, when no later output can fail and need them.
  for (const Placed& p : placed)
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
  m_committed = true;
  return true;
}

// Removes what the run still has lying about. Outputs already placed have an empty temporary name
// and are not touched here; taking those back is TakeBack's work.
void OutputRun::Abandon() {
  StopHolding();
  for (auto& out : m_outputs) {
    if (!out->temporary.empty()) ::unlink(out->temporary.c_str());
    out->temporary.clear();
  }
  // Children go before their parents, the reverse of the order they were made in. rmdir refuses a
  // folder that is not empty, so files put there by others stay.
  for (auto it = m_madeFolders.rbegin(); it != m_madeFolders.rend(); ++it) ::rmdir(it->c_str());
  m_madeFolders.clear();
  std::lock_guard<std::mutex> lock(output_gate_detail::RegistryMutex());
  m_reserved.clear();
}

// The names are final only after the files are placed, since PutInPlace may still choose another
// name when one has been taken meanwhile.
std::vector<std::string> OutputRun::RenamedOutputs() const {
  std::vector<std::string> notes;
  for (const auto& out : m_outputs)
    if (out->kind == Kind::New && out->Renamed()) notes.push_back(out->wanted + " -> " + out->name);
  return notes;
}

// Compares the text as it stands, so path must be spelled as Write gave it to the callback.
bool OutputRun::IsRunTemporary(const std::string& path) {
  namespace d = output_gate_detail;
  if (path.empty()) return false;
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  for (const OutputRun* run : d::LiveRuns())
    for (const auto& out : run->m_outputs)
      if (!out->temporary.empty() && out->temporary == path) return true;
  return false;
}

// Leads from the final path of a new output to the temporary that holds its content until the
// commit. The result is empty when no live run has such an output waiting.
std::string OutputRun::PendingTemporary(const std::string& path) {
  namespace d = output_gate_detail;
  if (path.empty()) return std::string();
  const std::string canonical = CanonicalPath(path);
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  for (const OutputRun* run : d::LiveRuns())
    for (const auto& out : run->m_outputs)
      if (!out->temporary.empty() && out->kind == Kind::New && JoinPath(out->placeFolder, out->name) == canonical)
        return out->temporary;
  return std::string();
}

// Compares device and inode, so a link to a protected file counts as protected too. A path that
// does not exist is never reported.
bool OutputRun::IsProtectedByRun(const std::string& path) {
  namespace d = output_gate_detail;
  FileIdentity id;
  if (!IdentityOf(path, id)) return false;
  std::lock_guard<std::mutex> lock(d::RegistryMutex());
  for (const OutputRun* run : d::LiveRuns())
    if (std::find(run->m_protected.begin(), run->m_protected.end(), id) != run->m_protected.end()) return true;
  return false;
}

}  // namespace platform
