#pragma once
// Copying the day's field data to an external drive and archiving it in
// dated folders. A copy is written under a temporary name beside its
// target, checked against the source's size and only then renamed into
// place; a move keeps its source until such a checked copy exists (or is
// a rename on the same file system). Copies that are given up are reported
// by name as not copied.
#include <ctime>
#include <string>
#include <vector>

// Copies source into folder under its own name through the output gate
// (never over a file that is there: the next free name; copied gets the
// copy's path). A file of that name with the same bytes counts as the copy. False with the reason otherwise; no partial file is left.
bool CopyFieldFile(const std::string& source, const std::string& folder, std::string* error,
                   std::string* copied = nullptr);
// Moves source into folder: a rename that never replaces a file when
// allowed and possible, else a checked copy and then the source is removed. False with the reason when
// the source could not be moved (it is then where it was).
bool MoveFieldFile(const std::string& source, const std::string& folder, std::string* error,
                   bool allowRename = true);
// True when the file was last written on the local calendar day of `now`.
bool IsFileOfDay(const std::string& path, std::time_t now);
// The dated folder name "KVDData_YYYY_MM_DD_hh_mm" of the local time.
std::string DatedFieldFolderName(std::time_t when);
// Makes the dated folder of a copy made at `now` on the external root and
// under the data folder. A folder that exists already belongs to an earlier
// copy, so nothing is mixed in: false (after "Failed to create new
// directory") when either exists or cannot be made.
bool MakeDatedCopyFolders(std::time_t now, const std::string& externalRoot, const std::string& dataFolder,
                          std::string& externalFolder, std::string& localFolder);
// The end of a copy's report when Cancel left `left` files (none: empty).
std::string CancelledCopyText(int left);
// The folder of an external drive root: a path as given, a drive letter
// ("e:") the folder "Removable/E" in the home folder.
std::string ExternalDriveFolder(const std::string& root);

// Today's records of the data folder copied to the external root and
// archived locally ("Copy all today waveform files to USB memory").
struct CFieldDataCopy {
  std::string dataFolder;    // where the records are
  std::string externalRoot;  // the drive's folder
  std::time_t now = 0;       // the moment the command started
  bool allowRename = true;   // moves within one file system may rename

  int counted = 0;  // today's records
  int copied = 0;   // checked copies on the drive
  int moved = 0;    // archived locally
  std::vector<std::string> notCopied;
  std::vector<std::string> notMoved;
  std::string externalFolder, localFolder;

  // Asks, copies and reports; the number of records handled.
  int CopyTodayRecords();
  // Today's record names of the data folder, sorted.
  std::vector<std::string> TodayRecords() const;
  // Copies and archives the records into the dated folders, with progress,
  // until Cancel; the number handled, -1 when the drive's folder was lost.
  int CopyRecords(const std::vector<std::string>& names);
};
