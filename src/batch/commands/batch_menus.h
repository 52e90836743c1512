#pragma once
// Menu entries of the batch commands (Option > Batch processing), the
// group-processing commands (the Group (File list) menu's Option and Surface
// wave analysis entries; File > Group (File list) where the menu has no
// Group menu) and automatic processing (Option > Automatic processing).
#include "platform/menu_table.h"

platform::MenuTable BatchMenuEntries();
