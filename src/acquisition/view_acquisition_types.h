#pragma once
// The small types the acquisition part of the view is built with.
#include <functional>
#include <string>

#include "platform/files/mount_point.h"

// Asks the system to power off: 0 when it accepted the request; otherwise
// the reason in *error. The program gives the view the runner that asks
// systemd; a view without one (tests, tools) shuts nothing down and says so.
using SystemShutdownRunner = std::function<int(std::string* error)>;
