#pragma once
// The menu "Genarate waveform data" under Option.
#include "platform/command.h"

void AddSyntheticsMenuEntries(platform::MenuResource& menu, int language);
