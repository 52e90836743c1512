#pragma once
// Menu entries, toolbar buttons and accelerators of the display commands,
// the colour scale, the axis configuration, the clipboard copy and the
// image export (the View menu and the end of the Edit menu).
#include <vector>

#include "platform/menu_table.h"

platform::MenuTable DisplayMenuEntries();
void AddDisplayToolbarButtons(platform::ToolbarResource& toolbar);
void AddDisplayAccelerators(std::vector<platform::Accelerator>& accelerators);
