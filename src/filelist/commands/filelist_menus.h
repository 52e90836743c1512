#pragma once
// Menu entries, toolbar buttons and the accelerator of the file-list
// commands: the list commands under File > Group (File list), the group
// commands under the Group (File list) menu where the menu has one (else
// under File > Group (File list)), and the next and previous file buttons.
#include <vector>

#include "platform/menu_table.h"

platform::MenuTable FileListMenuEntries();
void AddFileListToolbarButtons(platform::ToolbarResource& toolbar);
void AddFileListAccelerators(std::vector<platform::Accelerator>& accelerators);
