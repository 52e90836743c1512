#pragma once
// "Copy all today file list to USB memory": every line file list written
// today in the data folder is copied, with its records and its flagged
// result files, into a folder named by its line ID inside a dated folder on
// the external drive, and archived the same way in the local dated folder.
// Copies are checked (temporary name, bytes, rename) and verified on the
// drive at the end; a copy that fails is reported by name as not copied and
// its source is still archived locally; a record a list names that is not
// in the data folder is reported as such.
#include <ctime>
#include <string>
#include <vector>

#include "acquisition/procedures/field_copy_run.h"
#include "acquisition/procedures/file_list_copy.h"

struct CTodayListCopy {
  std::string dataFolder;    // where the lists and records are
  CFieldDrive drive;         // the external drive
  std::time_t now = 0;       // the moment the command started
  bool allowRename = true;   // moves within one file system may rename
  // What the line in progress still uses: copied, but kept in the data
  // folder.
  std::vector<std::string> inUse;

  int listsCounted = 0, listsCopied = 0, listsMoved = 0;
  int filesCounted = 0, filesCopied = 0, filesMoved = 0;
  std::vector<std::string> notCopied;
  std::vector<std::string> notMoved;
  std::string externalFolder, localFolder;
  std::vector<CFieldCopyFile> files;  // what became of each file

  // Asks, copies, archives and reports file by file; the number of records
  // copied.
  int CopyTodayLists();
  // Today's list names of the data folder (".xml" in the name), sorted.
  std::vector<std::string> TodayLists() const;
  // Each line's list, records and result files, one unit per line.
  std::vector<CFieldCopyFile> FilesToCopy(const std::vector<CLineFiles>& lines) const;
};
