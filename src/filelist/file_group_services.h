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

// The one file group (file list) of the survey.
extern CFileGroup g_FileGroup;

// Empties the group's list for files written into folder (their names are
// read from there).
void FileGroupStartNewList(CFileGroup& group, const std::string& folder);

// The number of files in the group's list.
int FileGroupFileCount(const CFileGroup& group);

// Kills the traces of the group's trace table at the n receiver positions
// (centimetres) for every source (CFileGroup::KillTracesAtReceivers).
void FileGroupKillTracesAtReceivers(CFileGroup& group, int n, const int* positions);

// The current file of the list and the document file-type code of the
// file read last.
int FileGroupCurrentFile(const CFileGroup& group);
int FileGroupCurrentFileType(const CFileGroup& group);

// Reads file `file` of the list into rows and headers
// (CFileGroup::ReadGroupFileWithPath); its path goes into path. Returns the
// traces read (0 or less: not read).
int FileGroupReadFile(CFileGroup& group, float** rows, CHeader* headers, int file, std::string& path);
// The auxiliary channels at the end of file `file` (0 without a record).
int FileGroupAuxiliaryChannels(const CFileGroup& group, int file);
// The record of file `file` names path from now on.
void FileGroupSwitchRecordToFile(CFileGroup& group, int file, const std::string& path);

// What reading a file of the group changes in the group itself, kept by a
// command that reads every file and puts back after it.
struct CFileGroupReadingState {
  std::string lastReadPath;
  int fileType = 0;
  int cmpNaming = 0;
  int coherence = 0;
};
CFileGroupReadingState FileGroupReadingState(const CFileGroup& group);
void RestoreFileGroupReadingState(CFileGroup& group, const CFileGroupReadingState& state);

// Makes the group browsed from its first file on when it holds files (a
// reader made its gathers a new list); false, nothing changed, when it is
// empty.
bool FileGroupBrowseFromFirstFile(CFileGroup& group);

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
