#pragma once
// Menu entries of the tau-p velocity analyses.
#include "platform/menu_table.h"

platform::MenuTable SurfaceWaveTaupMenuEntries();
