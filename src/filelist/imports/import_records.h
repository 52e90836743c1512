#pragma once
// What the recorder imports share when they turn the files they write into
// the file group's list: the record of a written file, and a transaction
// over the files and records of one import, a run of the output gate. Each
// file is written beside its place under a temporary name and takes its
// place only when the whole import succeeded; the records then go to the
// group. A cancelled or failed import removes only its temporary files: no
// file that was there before is replaced or removed, and the list stays as
// it was. A file is never written over a file that is there (one the open
// list names or any other, also one that appears while the import works):
// it takes a free variant of its name ("divided_000_1.sg2", named in a
// message). Inside a list being made (CListTransaction) the files are put
// in place only when the list is kept. The import's run log is a log of
// the program's (among its logs, platform::LogFolder), not a file of the
// user's folder.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/group/group_file_record.h"
#include "platform/files/output_gate.h"
#include "platform/files/safe_file.h"

class CFileGroup;
class CReadReport;

// printf into an import's run log when it is open (nothing when it is not).
void ImportLog(std::FILE* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A record for a file the import wrote: its own name, its own type from
// the name, the id, positions 0 and the receiver interval 1.0.
CGroupFileRecord MakeImportedRecord(const std::string& name, int id);

class CImportedFiles {
 public:
  // The group whose open list the import must not write over (the output
  // gate protects the open list's files). What the import must tell the
  // user (a file or folder it cannot write, files put in place under
  // another name, blocks left out) is said into `report`, which the import
  // command shows where Write gives an empty name and after Commit or
  // PutInPlace.
  CImportedFiles(const CFileGroup& group, CReadReport& report);
  // Removes the temporary files unless Commit put them in place.
  ~CImportedFiles();
  CImportedFiles(const CImportedFiles&) = delete;
  CImportedFiles& operator=(const CImportedFiles&) = delete;

  // Writes one file of the import into folder: `write` writes it to the
  // path it is given and returns 1 (anything else after its own message,
  // shown by the writer).
  // Returns the name the file will have (wanted, or a free variant when a
  // file of that name is there or the import made one already; a record
  // of that name follows the file if it must take another name when it is
  // put in place); empty when the file could not be written.
  std::string Write(const std::string& folder, const std::string& wanted,
                    const std::function<int(const std::string&)>& write);
  // Write into a folder that is made when missing (and removed again when
  // the import is not made).
  std::string WriteInFolder(const std::string& folder, const std::string& wanted,
                            const std::function<int(const std::string&)>& write);
  void Add(const CGroupFileRecord& record) { m_records.push_back(record); }
  // The import's run log `name` among the program's logs as a C stream
  // (null when it cannot be made), replacing an earlier import's.
  std::FILE* OpenLog(const std::string& name);
  // A result file of the import (one the user keeps) in folder, put in
  // place with the files: the temporary path its writer writes (empty when
  // none can be made).
  std::string ResultPath(const std::string& folder, const std::string& name);
  int Count() const { return static_cast<int>(m_records.size()); }
  // Blocks the import did not make because the list was full.
  void LeftOut(int blocks) { m_leftOut += blocks; }
  // Puts the files written in their places, then the records (named
  // relative to folder, where the import wrote them) replace the list when
  // `replace`, else follow its records (as many as the list holds; the
  // others are left out). The list is then sorted by id and takes the
  // first record's type as the current file type; blocks left out are
  // said with their count. Returns the group's nFiles, or 0 when there
  // was no record or a file could not be put in place (said in the report;
  // the list is then as it was and the files the import made are removed).
  int Commit(CFileGroup& group, const std::string& folder, bool replace);
  // Puts the files (and the log) in place without a list; false, the
  // reason in the report, when they could not be (nothing of them is there
  // then).
  bool PutInPlace();

 private:
  CReadReport& m_report;
  platform::OutputRun m_run;
  std::map<std::string, const platform::OutputRun::Output*> m_staged;  // by the name Write returned
  platform::SafeStream m_log;  // among the program's logs
  std::vector<CGroupFileRecord> m_records;
  int m_leftOut = 0;
};
