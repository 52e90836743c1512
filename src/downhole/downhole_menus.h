#pragma once
// Menu entries of the downhole analysis (the menu Downhole seismic analysis).
#include "platform/menu_table.h"

platform::MenuTable DownholeMenuEntries();
