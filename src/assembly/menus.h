#pragma once
// The menu, toolbar and accelerator resources of the program as data. The
// frame chooses among them by mode and language. Each subsystem adds its
// own entries, buttons and keys from its own folder (Add<Subsystem>Menu
// Entries, Add<Subsystem>ToolbarButtons, Add<Subsystem>Accelerators); the
// top-level list of them is kept in assembly/menus.cpp.
#include <vector>

#include "platform/command.h"

// Menu 128 (English or Japanese by `language`), 285 or 297; in acquisition
// mode each of them has the Data acquisition menu.
platform::MenuResource LoadMenuResource(int id, int language, bool acquisition = false);
// Toolbar 128, 285, 297 or 33479.
platform::ToolbarResource LoadToolbarResource(int id);
std::vector<platform::Accelerator> LoadAccelerators();
