#pragma once
// What the recorder imports share when they turn the files they write into
// the file group's list: the record of a written file, and a transaction
// over the files and records of one import. Each file is written beside its
// place under a temporary name and takes its place only when the whole
// import succeeded; the records then go to the group. A cancelled or failed
// import removes only its temporary files: no file that was there before
// is replaced or removed, and the list stays as it was. A file is never
// written over a file the open list names: it takes a free variant of its
// name ("divided_000_1.sg2").
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "filelist/group/group_file_record.h"

class CFileGroup;

// printf into an import's run log when it is open (nothing when it is not).
void ImportLog(std::FILE* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A record for a file the import wrote: its own name, its own type from
// the name, the id, positions 0 and the receiver interval 1.0.
CGroupFileRecord MakeImportedRecord(const std::string& name, int id);

class CImportedFiles {
 public:
  // The group whose open list the import must not write over.
  explicit CImportedFiles(const CFileGroup& group);
  // Removes the temporary files unless Commit put them in place.
  ~CImportedFiles();
  CImportedFiles(const CImportedFiles&) = delete;
  CImportedFiles& operator=(const CImportedFiles&) = delete;

  // Writes one file of the import into folder: `write` writes it to the
  // path it is given and returns 1 (anything else after its own message).
  // Returns the name the file will have (wanted, or a free variant when
  // the open list names a file of that name or the import made one
  // already); empty when the file could not be written.
  std::string Write(const std::string& folder, const std::string& wanted,
                    const std::function<int(const std::string&)>& write);
  void Add(const CGroupFileRecord& record) { m_records.push_back(record); }
  int Count() const { return static_cast<int>(m_records.size()); }
  // Blocks the import did not make because the list was full.
  void LeftOut(int blocks) { m_leftOut += blocks; }
  // Puts the files written in their places, then the records (named
  // relative to folder, where the import wrote them) replace the list when
  // `replace`, else follow its records (as many as the list holds; the
  // others are left out). The list is then sorted by id and takes the
  // first record's type as the current file type; blocks left out are
  // reported with their count. Returns the group's nFiles, or 0 when there
  // was no record or a file could not be put in place (after a message; the
  // list is then as it was and the files the import made are removed).
  int Commit(CFileGroup& group, const std::string& folder, bool replace);

 private:
  struct Staged {
    std::string temporary;  // where the file was written
    std::string target;     // where it goes when the import commits
  };
  bool PutInPlace();

  std::set<std::string> m_taken;  // paths of the open list and of the files staged
  std::vector<Staged> m_staged;
  std::vector<CGroupFileRecord> m_records;
  int m_leftOut = 0;
};
