#pragma once
// Menu entries of the surface-wave commands.
#include <vector>

#include "platform/menu_table.h"

platform::MenuTable SurfaceWaveMenuEntries();
// Ctrl+D: the phase velocity-frequency transformation.
void AddSurfaceWaveAccelerators(std::vector<platform::Accelerator>& accelerators);
