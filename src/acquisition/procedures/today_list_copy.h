#pragma once
// "Copy all today file list to USB memory": every line file list written
// today in the data folder is copied, with its records and its flagged
// result files, into a folder named by its line ID inside a dated folder on
// the external drive, and archived the same way in the local dated folder.
// Copies are checked (temporary name, size, rename); a copy that fails is
// reported by name as not copied and its source is still archived locally.
#include <ctime>
#include <string>
#include <vector>

#include "acquisition/procedures/file_list_copy.h"

struct CTodayListCopy {
  std::string dataFolder;    // where the lists and records are
  std::string externalRoot;  // the drive's folder
  std::time_t now = 0;       // the moment the command started
  bool allowRename = true;   // moves within one file system may rename

  int listsCounted = 0, listsCopied = 0, listsMoved = 0;
  int filesCounted = 0, filesCopied = 0, filesMoved = 0;
  std::vector<std::string> notCopied;
  std::vector<std::string> notMoved;
  std::string externalFolder, localFolder;

  // Asks, copies and reports; the number of records and result files copied.
  int CopyTodayLists();
  // Today's list names of the data folder (".xml" in the name), sorted.
  std::vector<std::string> TodayLists() const;
  // Copies and archives the lines into the dated folders, with progress,
  // until Cancel; the number of lines handled.
  int CopyLines(const std::vector<CLineFiles>& lines);
};
