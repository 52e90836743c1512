#pragma once
// One copy of field data onto the external drive: the files it takes, what
// became of each, and the report. Every copy of the Disk and Copy files
// dialogs runs through it, so that each says the same about each file:
//  - the drive must be there: its root is never made (a missing stick is
//    "not found", and nothing is copied or moved);
//  - a file is copied under a temporary name, compared byte for byte with
//    its source and only then put in place (never over another file);
//  - a file archived locally leaves the data folder by a rename, or by a
//    copy whose bytes were compared before the source is removed;
//  - at the end every copy is compared with what is on the drive then
//    (a folder removed or a stick swapped meanwhile, a record rewritten):
//    only what is there, with the record's bytes, counts as copied;
//  - the report names each file that was not copied, not archived or not
//    found, with the reason, and the files taken along with the records.
#include <string>
#include <vector>

#include "platform/files/mount_point.h"

// The external drive of a copy: its folder, and how its mount is checked.
struct CFieldDrive {
  std::string root;              // the drive's folder
  platform::MountCheck mounted;  // empty: the system's mounts decide
  // Whether the drive is there: a mounted file system of its own at its
  // folder. A folder with no drive in it (left behind, or made on the
  // internal disk) is no drive, and the root is never made.
  bool Found() const { return !root.empty() && platform::IsMountedDrive(mounted, root); }
};

struct CFieldCopyFile {
  enum Kind { kRecord, kList, kResult };
  std::string source;    // where it is (in the data folder)
  std::string name;      // its name, as the report gives it
  std::string drive;     // folder on the drive its copy goes into
  std::string archive;   // local folder it moves into ("": it stays)
  Kind kind = kRecord;
  bool takenAlong = false;  // not asked for: it travels with its records
  bool keptForLine = false; // the line in progress uses it: copied, not archived
  int unit = 0;             // files of one unit (a line) are copied together

  // What became of it (nothing when the copying stopped before it).
  bool handled = false;
  bool found = true;
  bool copied = false;
  std::string copy;          // its copy on the drive
  bool archived = false;
  std::string archivedPath;  // where it is now, when archived
  std::string whyNotCopied, whyNotArchived;
};

class CFieldCopyRun {
 public:
  explicit CFieldCopyRun(CFieldDrive drive) : m_drive(std::move(drive)) {}

  // Makes a folder on the drive below its root (never the root itself):
  // false when the drive is gone or the folder cannot be made.
  bool MakeDriveFolder(const std::string& folder) const;

  // Copies the file onto the drive. With retry, a failed copy asks "Disk
  // full!  Enter a new disk." and, on OK, makes the drive's folder again
  // (once the drive is there) and tries again; Cancel gives the copy up.
  // False when the drive's folder could not be made again ("Failed to
  // create new directory" said): the command stops.
  bool Copy(CFieldCopyFile& file, bool retry);
  // Archives the file into its local folder (nothing when it has none).
  void Archive(CFieldCopyFile& file, bool allowRename);
  // Compares every copy with the drive as it is now.
  void Verify(std::vector<CFieldCopyFile>& files) const;

  // Copies (and archives) the files in their order, with the progress
  // window of `text` stepped by each record; Cancel stops before the next
  // unit. With stopWhenGivenUp, a copy given up ends the copying (the files
  // after it are neither copied nor archived). Then every copy is verified.
  // The number of units handled, or -1 when the command had to stop.
  struct Options {
    bool retry = true;
    bool allowRename = true;
    bool stopWhenGivenUp = false;
  };
  int Run(std::vector<CFieldCopyFile>& files, const std::string& text, const Options& options);

  // The report's lines about the files handled: each one not copied, not
  // archived or not found with the reason, and those taken along with the
  // records.
  static std::string FileReport(const std::vector<CFieldCopyFile>& files, bool archives);
  static int Count(const std::vector<CFieldCopyFile>& files, CFieldCopyFile::Kind kind, bool copied, bool archived);
  // After a run: the names of the files found but not copied, and of those
  // handled but not moved to the archive; returns how many files the run
  // did not reach (Cancel).
  static int NoteNotDone(const std::vector<CFieldCopyFile>& files, std::vector<std::string>& notCopied,
                         std::vector<std::string>& notMoved);

 private:
  CFieldDrive m_drive;
};

// The files the line in progress still uses are copied but stay where the
// line records (their archive cleared): a line keeps its records, list and
// pick file until it ends, whatever was copied meanwhile.
void KeepFilesInUse(std::vector<CFieldCopyFile>& files, const std::vector<std::string>& inUse);

// The file of a record, list or result named in a list: found in `folder`
// (a missing one is kept with found = false, for the report).
CFieldCopyFile FieldCopyFile(const std::string& path, CFieldCopyFile::Kind kind, const std::string& drive,
                             const std::string& archive);
