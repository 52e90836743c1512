#pragma once
// Menu entries of the sibling-program links, the external modules and the
// program options.
#include "platform/menu_table.h"

platform::MenuTable LinksMenuEntries();
// The Module popup (the one that holds "Executable module"), or nullptr.
platform::MenuItem* FindModuleMenu(platform::MenuResource& menu);
