#pragma once
// The menu "Genarate waveform data" under Option.
#include "platform/menu_table.h"

platform::MenuTable SyntheticsMenuEntries();
