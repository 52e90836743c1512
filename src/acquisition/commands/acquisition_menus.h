#pragma once
// Menu entries of the acquisition commands, added to the "Data acquisition"
// menu of the resources that have one.
#include <vector>

#include "platform/command.h"

void AddAcquisitionMenuEntries(platform::MenuResource& menu, int language);
// The field-procedure entries (KVD menu, Disk, Geometry) of that menu.
void AddProcedureMenuEntries(platform::MenuItem& top);
// Ctrl+M starts the noise monitor, Ctrl+T triggers.
void AddAcquisitionAccelerators(std::vector<platform::Accelerator>& accelerators);
