#pragma once
// Menu entries, toolbar buttons and accelerators of the display commands,
// the colour scale, the axis configuration, the clipboard copy and the
// image export, added to the resources after they are built.
#include <vector>

#include "platform/command.h"

void AddDisplayMenuEntries(platform::MenuResource& menu, int language);
void AddDisplayToolbarButtons(platform::ToolbarResource& toolbar);
void AddDisplayAccelerators(std::vector<platform::Accelerator>& accelerators);
