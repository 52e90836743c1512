#pragma once
// Menu entries of the earthquake records (Option > Earthquakes) and of the
// WIN format (File > Options > etc. > Win format file), added to the menu
// resources after they are built.
#include "platform/command.h"

void AddEarthquakeAndWinMenuEntries(platform::MenuResource& menu, int language);
