#pragma once
// Menu entries of the earthquake records (Option > Earthquakes) and of the
// WIN format (File > Options > etc. > Win format file).
#include "platform/menu_table.h"

platform::MenuTable EarthquakeAndWinMenuEntries();
