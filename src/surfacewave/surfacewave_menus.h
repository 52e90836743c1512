#pragma once
// Menu entries of the passive surface-wave commands, added to the menu
// resources after they are built.
#include <vector>

#include "platform/command.h"

void AddSurfaceWaveMenuEntries(platform::MenuResource& menu, int language);
// Ctrl+D: the phase velocity-frequency transformation.
void AddSurfaceWaveAccelerators(std::vector<platform::Accelerator>& accelerators);
