#pragma once
// Menu entries of the sibling-program links, the external modules and the
// program options, added to the menu resources after they are built. The
// popups are found by a command they hold or by their caption, never by
// their position (which differs by menu).
#include "platform/command.h"

void AddLinksMenuEntries(platform::MenuResource& menu, int language);
// The Module popup (the one that holds "Executable module"), or nullptr.
platform::MenuItem* FindModuleMenu(platform::MenuResource& menu);
