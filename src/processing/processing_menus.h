#pragma once
// Menu entries and accelerators of the signal-processing commands, one
// table per family.
#include <vector>

#include "platform/menu_table.h"

platform::MenuTable ProcessingMenuEntries();
platform::MenuTable TimeProcessingMenuEntries();
platform::MenuTable CorrelationMenuEntries();
platform::MenuTable TransformMenuEntries();
// The file list's processing commands (after the file list's own entries).
platform::MenuTable ProcessingFileListMenuEntries();
void AddProcessingAccelerators(std::vector<platform::Accelerator>& accelerators);
