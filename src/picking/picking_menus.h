#pragma once
// The geometry, trace-editing and time-shift entries of the Edit menu and
// their accelerators; the first-arrival picking, pick-file, amplitude and
// mute entries.
#include <vector>

#include "platform/menu_table.h"

platform::MenuTable PickingMenuEntries();
void AddPickingAccelerators(std::vector<platform::Accelerator>& accelerators);
// The picking toolbar (the toolbar's second row): manual picking, the
// traveltime quality given to new picks, registering the picks, velocity
// lines, automatic picking and the traveltime program.
void AddPickingToolbarButtons(platform::ToolbarResource& toolbar);
