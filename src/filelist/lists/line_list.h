#pragma once
// The file list of a survey line, as acquisition writes it with each record:
// the group's files with the line record.
#include <string>

class CFileGroup;
class CMarlock95Doc;

// The survey-line record that acquisition writes with a line list.
struct CLineListRecord {
  std::string lineName;       // the instrument's name
  int lineIndex = 0;          // at least 0
  int procedureType = 0;
  std::string procedureName;
  int procedureStep = 0;      // the procedure's record count
  int bHasPickFile = 0;
  std::string pickFile;       // short name of the line's pick file
};

// Writes the group with the line record (and the document's array geometry
// when doc is given) as an XML file list to path. A list that is there may
// be the list of another program recording into the same folder: it is
// read under its own lock (platform::FileWriteLock), the records it holds
// that the group does not are kept behind the group's, and it is written
// back under that lock through the output gate (refused when it changed
// since it was read). Returns 1 when written, 0 after a message otherwise
// (an existing list is then left as it was).
int FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                           CMarlock95Doc* doc);
