#pragma once
// Asking the system to power off from the acquisition screen. The program
// installs the runner that asks systemd (`systemctl poweroff`, started as an
// argument vector; logind decides whether the user may); without a runner
// (tests, tools) nothing is shut down and the user is told so.
#include <functional>
#include <string>

// Returns 0 when the system accepted the request; otherwise the reason in *error.
using SystemShutdownRunner = std::function<int(std::string* error)>;

void SetSystemShutdownRunner(SystemShutdownRunner runner);
const SystemShutdownRunner& GetSystemShutdownRunner();

// `systemctl poweroff`: 0 when accepted; the exit status or the reason otherwise.
int RunSystemctlPowerOff(std::string* error);
