#pragma once
// Menu entries of the velocity-model, contour and migration commands, added
// to the resources after they are built.
#include "platform/command.h"

void AddModellingMenuEntries(platform::MenuResource& menu, int language);
