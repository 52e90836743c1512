/*
 * Tries two remembered folders in turn, at each call, and asks the platform only when both are
 * empty.
 */
#include "core/result_folder.h"

#include "core/globals.h"
#include "core/trace_params.h"
#include "platform/paths.h"

std::string ResultFolderOfShownFile() {
  if (!parameter.cs_data_folder.empty()) return parameter.cs_data_folder;
  return g_csDataFolder.empty() ? platform::CurrentFolder() : g_csDataFolder;
}
