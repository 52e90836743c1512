/*
 * Runs systemctl as a child process, waits for it to end and reduces the outcome to one number and
 * an optional reason.
 */
#include "acquisition/commands/system_shutdown.h"

#include "platform/ipc/process.h"
#include "platform/text.h"

int RunSystemctlPowerOff(std::string* error) {
  const std::string systemctl = platform::FindProgram({"/usr/bin/systemctl", "/bin/systemctl"});
  if (systemctl.empty()) {
    if (error) *error = "systemctl was not found";
    return -1;
  }
  const platform::LaunchResult started = platform::StartProgram(systemctl, {"poweroff"});
  if (!started.started) {
    if (error) *error = started.error;
    return -1;
  }
  const int code = platform::WaitProgram(started.pid);
  if (code != 0 && error)
    *error = code < 0 ? "systemctl ended abnormally" : platform::Format("not allowed (systemctl exit status %d)", code);
  // Exit status 1 is returned as 1, while an abnormal end gives -1, like a failed start.
  return code == 0 ? 0 : (code < 0 ? -1 : code);
}
