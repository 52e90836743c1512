#pragma once
// The geometry, trace-editing and time-shift entries of the Edit menu and
// their accelerators; the first-arrival picking, pick-file, amplitude and
// mute entries.
#include <vector>

#include "platform/command.h"

void AddPickingMenuEntries(platform::MenuResource& menu, int language);
void AddPickingAccelerators(std::vector<platform::Accelerator>& accelerators);
