#pragma once
// Menu entries and accelerators of the signal-processing commands, added to
// the resources after they are built.
#include <vector>

#include "platform/command.h"

void AddProcessingMenuEntries(platform::MenuResource& menu, int language);
// The file list's processing commands (after the file list's own entries).
void AddProcessingFileListMenuEntries(platform::MenuResource& menu, int language);
void AddProcessingAccelerators(std::vector<platform::Accelerator>& accelerators);
