#pragma once
// Menu entries of the downhole analysis, added to the menu Downhole seismic
// analysis after the menu resources are built.
#include "platform/command.h"

void AddDownholeMenuEntries(platform::MenuResource& menu, int language);
