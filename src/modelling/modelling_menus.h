#pragma once
// Menu entries of the velocity-model, contour and migration commands.
#include "platform/menu_table.h"

platform::MenuTable ModellingMenuEntries();
