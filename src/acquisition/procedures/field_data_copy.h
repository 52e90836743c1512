#pragma once
// Copying the day's field data to an external drive and archiving it in
// dated folders. A copy is written under a temporary name beside its
// target, compared byte for byte with its source and only then renamed into
// place; a move keeps its source until such a checked copy exists (or is a
// rename on the same file system). Copies that are given up are reported by
// name as not copied (acquisition/procedures/field_copy_run.h).
#include <ctime>
#include <string>
#include <vector>

#include "acquisition/procedures/field_copy_run.h"
#include "platform/files/mount_point.h"

// Copies source into folder under its own name through the output gate
// (never over a file that is there: the next free name; copied gets the
// copy's path). A file of that name with the same bytes counts as the copy.
// A source that changed while it was copied is not copied. False with the
// reason otherwise; no partial file is left.
bool CopyFieldFile(const std::string& source, const std::string& folder, std::string* error,
                   std::string* copied = nullptr);
// Moves source into folder: a rename that never replaces a file when
// allowed and possible, else a checked copy and then the source is removed
// once the copy's bytes are the source's (moved gets where it is now).
// False with the reason when the source could not be moved (it is then
// where it was).
bool MoveFieldFile(const std::string& source, const std::string& folder, std::string* error,
                   bool allowRename = true, std::string* moved = nullptr);
// Whether both files can be read and hold the same bytes.
bool SameFileBytes(const std::string& a, const std::string& b);
// True when the file was last written on the local calendar day of `now`.
bool IsFileOfDay(const std::string& path, std::time_t now);
// The names of the files of the folder whose names hold `marker` (".sg2",
// ".xml") and that were last written on the day of `now`, in order.
std::vector<std::string> FilesOfDay(const std::string& folder, const std::string& marker, std::time_t now);
// The dated folder name "KVDData_YYYY_MM_DD_hh_mm" of the local time.
std::string DatedFieldFolderName(std::time_t when);
// Makes the dated folder of a copy made at `now` on the external root and
// under the data folder. A drive that is not there is said so and nothing
// is made. A folder that exists already belongs to an earlier copy, so
// nothing is mixed in: false (after "Failed to create new directory") when
// either exists or cannot be made.
bool MakeDatedCopyFolders(std::time_t now, const CFieldDrive& drive, const std::string& dataFolder,
                          std::string& externalFolder, std::string& localFolder);
// "The drive was not found: <root>", and that nothing was copied or moved.
void SayFieldDriveNotFound(const std::string& root);
// The end of a copy's report when Cancel left `left` files (none: empty).
std::string CancelledCopyText(int left);
// The folder of an external drive root: a path as given, a drive letter
// ("e:") the folder "Removable/E" in the home folder.
std::string ExternalDriveFolder(const std::string& root);

// Today's records of the data folder copied to the external root and
// archived locally ("Copy all today waveform files to USB memory"); a line
// list that names one of them goes with them, with all its files.
struct CFieldDataCopy {
  std::string dataFolder;    // where the records are
  CFieldDrive drive;         // the external drive
  std::time_t now = 0;       // the moment the command started
  bool allowRename = true;   // moves within one file system may rename
  // What the line in progress still uses (its records, list and pick
  // file): copied, but kept in the data folder.
  std::vector<std::string> inUse;

  int counted = 0;  // today's records and those of their lists
  int copied = 0;   // copies on the drive with the records' bytes at the end
  int moved = 0;    // archived locally
  std::vector<std::string> notCopied;
  std::vector<std::string> notMoved;
  std::string externalFolder, localFolder;
  std::vector<CFieldCopyFile> files;  // what became of each file

  // Asks, copies, archives and reports file by file; the number of records
  // copied.
  int CopyTodayRecords();
  // Today's record names of the data folder, sorted.
  std::vector<std::string> TodayRecords() const;
  // The records in their order, each with the line lists that name it (a
  // list with all its records and result files, once).
  std::vector<CFieldCopyFile> FilesToCopy(const std::vector<std::string>& names) const;

 private:
  std::vector<std::string> ListsOfDataFolder() const;
};
