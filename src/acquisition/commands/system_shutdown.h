#pragma once
// Asking the system to power off from the acquisition screen. The program
// builds its view with the runner that asks systemd (`systemctl poweroff`,
// started as an argument vector; logind decides whether the user may);
// without a runner (tests, tools) nothing is shut down and the user is told
// so.
#include <string>

#include "acquisition/view_acquisition_types.h"

// `systemctl poweroff`: 0 when accepted; the exit status or the reason otherwise.
int RunSystemctlPowerOff(std::string* error);
