#pragma once
// Menu entries of the tau-p velocity analyses.
#include "platform/command.h"

void AddSurfaceWaveTaupMenuEntries(platform::MenuResource& menu, int language);
