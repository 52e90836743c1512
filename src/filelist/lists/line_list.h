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
// when doc is given) as an XML file list to path. Returns 1 when written, 0
// after a message otherwise (an existing list is then left as it was).
int FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                           CMarlock95Doc* doc);
