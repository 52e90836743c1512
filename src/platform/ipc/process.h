#pragma once
// Starting other programs: always an argument vector, never a shell string;
// programs are found by a configured path or next to this executable, never
// in the current folder.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct LaunchResult {
  bool started = false;
  int pid = -1;
  std::string error;
};

// Starts `program` (an absolute path) with `args` (not including argv[0]).
// workingFolder empty: inherit.
LaunchResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder = "");

// Starts `program` like StartProgram for a program that runs on its own: its
// exit status is collected in the background, so that no finished program
// lingers.
LaunchResult StartProgramInBackground(const std::string& program, const std::vector<std::string>& args,
                                      const std::string& workingFolder = "");

// The desktop's opener of documents (xdg-open) in the system's program
// folders; empty when there is none.
std::string DesktopOpener();

// Waits for a started program. `keepWaiting` is called about every 50 ms
// and may return false to cancel (the program is then terminated).
// Returns the exit code, or -1 when cancelled or killed by a signal.
int WaitProgram(int pid, const std::function<bool()>& keepWaiting = nullptr);

// First existing executable among the candidates (absolute paths only;
// relative candidates are tried next to this executable, never in the
// current folder). Empty when none exists.
std::string FindProgram(const std::vector<std::string>& candidates);

// Splits a command-line tail the way the original programs received it
// (blanks separate words, double quotes group). Used only to turn the
// documented command-line texts into argument vectors.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

}  // namespace platform
