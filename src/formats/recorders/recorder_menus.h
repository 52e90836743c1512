#pragma once
// Menu entries of the partner-maker recorder, radar, import, export and
// append commands, added to the menu resources after they are built.
// Popups are found by a command they hold or by their caption, and made
// when missing, so that other parts adding to the same popups share them.
#include "platform/command.h"

void AddRecorderMenuEntries(platform::MenuResource& menu, int language);
