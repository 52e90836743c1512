#pragma once
// Menu entries of the acquisition commands: the "Data acquisition" menu of
// the resources that have one (the recorder and the field procedures) and
// Option > Serial I/O.
#include <vector>

#include "platform/menu_table.h"

platform::MenuTable AcquisitionMenuEntries();
// Ctrl+M starts the noise monitor, Ctrl+T triggers.
void AddAcquisitionAccelerators(std::vector<platform::Accelerator>& accelerators);
