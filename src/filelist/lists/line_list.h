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
// be the list of another program recording into the same folder: it is a
// shared file (platform/files/shared_file.h), rewritten from its current
// content under its lock, with only what this program changed since its
// last write taken from the group and the record (every record, element
// and value another program wrote stays), through the output gate. A list
// that cannot be read is kept as it is and the group is listed under the
// next free name, said so. ownRecords: the group is the line's own records;
// false: a group read back from the list, written to change the line
// record. Returns the path written, or empty after a message.
std::string FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                                   CMarlock95Doc* doc, bool ownRecords = true);
