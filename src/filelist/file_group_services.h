#pragma once
// Services of the file group for the subsystems that come before it: the
// SEG-Y and SU readers enter the per-gather files they write into a new
// list, and the document opens and saves the trace-table document (".m95").
#include <string>

class CFileGroup;
class CHeader;
namespace platform {
class CFile;
}
class CMarlock95Doc;

// Empties the group's list for files written into folder (their names are
// read from there).
void FileGroupStartNewList(CFileGroup& group, const std::string& folder);

// Appends a file record (name, the number in its name, position and the
// further values); returns the new number of files, or -1 when the record
// was not added (the list is full or the name holds no number).
int FileGroupAddDownholeDepthFile(CFileGroup& group, const std::string& name, float position, float value1,
                                  float value2, int value3);

// Sets the "apply source position" and "apply receiver position" flags of
// the given file-type entry (0 for the SEG-Y and SU readers).
void FileGroupApplyHeaderPositions(CFileGroup& group, int fileTypeEntry);

// Document open of a trace-table document: reads the table into the file
// group and copies the first common-shot gather into rows and headers (at
// most capacity traces). Returns the gather's trace count (0: nothing read;
// the table in memory is then as it was). With at least one trace read the
// group's table counts as loaded and the view browses it.
int OpenTraceTableDocument(platform::CFile& file, float** rows, CHeader* headers, int capacity);

// Document save of a trace-table document: writes the group's table to path
// through a temporary file. False (after a message) when the table holds no
// traces read from files or the file cannot be written; an existing file
// is then left as it was.
bool SaveTraceTableDocument(const std::string& path);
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

// Marks the group's geometry as ready to be built (acquisition has taken two
// or more records of the line).
void FileGroupSetGeometryReady(CFileGroup& group);

// The name of a processed copy of a group file: in prefix mode (1) the
// input's folder, the tag, the input's name cut before its extension and
// ".sg2" ("/data/f01.dat", "Reverse_" -> "/data/Reverse_f01.sg2"); in any
// other mode the input's path so cut, the tag and ".sg2". The rule of the
// batch object (CBatchProcessing::MakeProcessedFileName): a name without the
// extension of its type gives an empty name.
std::string MakeProcessedFileName(const std::string& path, const std::string& tag, int mode);
