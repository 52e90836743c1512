/*
 * Launches programs with posix_spawn, waits for them, finds executables and splits command-line
 * text into words. A launch puts the child's pid in a LaunchResult; WaitProgram takes that pid and
 * collects the exit status, so the ended child does not stay a zombie. StartProgramInBackground
 * joins the two by waiting on a detached thread. FindProgram can supply the path and
 * SplitCommandLine the argument words that StartProgram takes.
 */
#include "platform/ipc/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/settings/settings_store.h"

extern char** environ;

namespace platform {

LaunchResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder) {
  // The new program reads the values written so far.
  FlushPendingSettings();
  LaunchResult r;
  if (program.empty() || program[0] != '/') {
    r.error = program + ": not an absolute path";
    return r;
  }
  // The pointers refer into program and args, which outlive the spawn call; the list must end with
  // a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with default signal handling and an empty mask.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawn returns the error number itself, so rc and not errno is turned into text.
  if (rc != 0) {
    r.error = program + ": " + std::strerror(rc);
    return r;
  }
  r.started = true;
  r.pid = static_cast<int>(pid);
  return r;
}

LaunchResult StartProgramInBackground(const std::string& program, const std::vector<std::string>& args,
                                      const std::string& workingFolder) {
  LaunchResult r = StartProgram(program, args, workingFolder);
  // This thread collects the exit status, so a caller that also waits on the pid may find it gone
  // and get -1.
  if (r.started) std::thread([pid = r.pid] { WaitProgram(pid); }).detach();
  return r;
}

std::string DesktopOpener() { return FindProgram({"/usr/bin/xdg-open", "/usr/local/bin/xdg-open", "/bin/xdg-open"}); }

int WaitProgram(int pid, const std::function<bool()>& keepWaiting) {
  // waitpid and kill read zero and negative values as groups of processes, so only a real pid may
  // pass.
  if (pid <= 0) return -1;
  if (!keepWaiting) {
    int status = 0;
    pid_t w;
    while ((w = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    return (w == pid && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  }
  for (;;) {
    int status = 0;
    pid_t w = waitpid(pid, &status, WNOHANG);
    // Tested before keepWaiting is asked, so a program that has already ended still gives its exit
    // code when the caller wants to cancel.
    if (w == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (w < 0 && errno != EINTR) return -1;
    if (keepWaiting && !keepWaiting()) {
      kill(pid, SIGTERM);
      for (int i = 0; i < 100; ++i) {  // up to 2 s to end by itself
        if (waitpid(pid, &status, WNOHANG) == pid) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

namespace {
// The regular-file test is needed because a folder can pass X_OK too.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}
}  // namespace

std::string FindProgram(const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates) {
    if (c.empty()) continue;
    std::string path = MapWindowsPath(c);
    if (path[0] != '/') path = JoinPath(ProgramFolder(), path);
    if (IsExecutableFile(path)) return path;
  }
  return std::string();
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  // The C run time's rules: blanks separate words; double quotes group;
  // 2n backslashes before a quote give n backslashes, 2n+1 give n and a
  // literal quote; "" inside quotes is a literal quote; other backslashes
  // are literal.
  std::vector<std::string> words;
  std::string word;
  // inWord is kept apart from word being empty, so that a bare pair of quotes still yields an
  // empty argument.
  bool inWord = false, quoted = false;
  std::size_t i = 0, n = commandLine.size();
  while (i < n) {
    char c = commandLine[i];
    if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      std::size_t count = 0;
      while (i < n && commandLine[i] == '\\') ++count, ++i;
      if (i < n && commandLine[i] == '"') {
        word.append(count / 2, '\\');
        // Three backslashes and a quote give one backslash and a literal quote. With two, the
        // quote is left for the next round, where it opens or closes a group.
        if (count % 2) {
          word.push_back('"');
          ++i;
        }
      } else {
        word.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      // The group stays open here: "a""b" becomes the single word a"b.
      if (quoted && i + 1 < n && commandLine[i + 1] == '"') {
        word.push_back('"');
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    word.push_back(c);
    ++i;
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace platform
