#pragma once
// What the recorder imports share when they turn the files they wrote into
// the file group's list: the record of a written file, and handing the new
// records over to the group only once the whole import succeeded (a
// cancelled or failed import leaves the list as it was and removes the
// files it wrote).
#include <cstdio>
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
  // Paths of the files written so far, removed unless Commit ran.
  ~CImportedFiles();
  void Written(const std::string& path) { m_written.push_back(path); }
  void Add(const CGroupFileRecord& record) { m_records.push_back(record); }
  int Count() const { return static_cast<int>(m_records.size()); }
  // Blocks the import did not make because the list was full.
  void LeftOut(int blocks) { m_leftOut += blocks; }
  // The records (named relative to folder, where the import wrote them)
  // replace the list when `replace`, else follow its records (as many as
  // the list holds; the others are left out). The list is then sorted by
  // id and takes the first record's type as the current file type; blocks
  // left out are reported with their count. Returns the group's nFiles, or
  // 0 when there was no record (the list is then as it was).
  int Commit(CFileGroup& group, const std::string& folder, bool replace);
  // Removes the files written (the import did not finish).
  void Discard();

 private:
  std::vector<std::string> m_written;
  std::vector<CGroupFileRecord> m_records;
  int m_leftOut = 0;
  bool m_committed = false;
};
