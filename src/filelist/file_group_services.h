#pragma once
// Services of the file group for the subsystems that come before it (filled
// by the file lists): the SEG-Y and SU readers enter the per-gather files
// they write into a new list, the document opens and saves the trace-table
// document (".m95"), and the processing and surface-wave commands read the
// list's files and the trace table and make lists of the files they write.
#include <functional>
#include <string>
#include <vector>

// MakeProcessedFileName, the name of a processed copy of a group file.
#include "batch/frame/output_name_services.h"

class CFileGroup;
class CHeader;
class CHeaderXY;
namespace platform {
class CFile;
}
class CMarlock95Doc;

// The one file group (file list) of the survey.
extern CFileGroup g_FileGroup;

// Empties the group's list for files written into folder (their names are
// read from there).
void FileGroupStartNewList(CFileGroup& group, const std::string& folder);

// Kills the traces of the group's trace table at the n receiver positions
// (centimetres) for every source (CFileGroup::KillTracesAtReceivers).
void FileGroupKillTracesAtReceivers(CFileGroup& group, int n, const int* positions);

// The current file of the list and the document file-type code of the
// file read last.
int FileGroupCurrentFileType(const CFileGroup& group);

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
// most capacity traces). Returns the gather's trace count (0: nothing read,
// a refused document or one without traces; the table in memory is then as
// it was). With at least one trace read the group's table counts as loaded
// and the view browses it; the table it replaced is held until the
// document keeps the open (KeepTraceTableDocument) or takes it back
// (TakeBackTraceTableDocument: the old table, its geometry and its
// browsing state are back in place).
int OpenTraceTableDocument(platform::CFile& file, float** rows, CHeader* headers, int capacity);
void KeepTraceTableDocument();
void TakeBackTraceTableDocument();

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

// ---- The list's files, as the processing and surface-wave commands read them
int FileGroupFileCount(const CFileGroup& group);
// The record's own name, joined to the survey line's data folder in
// instrument mode; empty for a record without a name.
std::string FileGroupFilePath(const CFileGroup& group, int i);
// Read file i with the list's geometry into rows and headers (buffers of
// the trace store's capacity); the traces read minus the auxiliary
// channels, below 1 on failure (after the reading message). path receives
// the path read; coordinates (may be null) the traces' coordinates.
int FileGroupReadFile(CFileGroup& group, float** rows, CHeader* headers, int i);
int FileGroupReadFileWithPath(CFileGroup& group, float** rows, CHeader* headers, int i, std::string& path);
int FileGroupReadFileInfo(CFileGroup& group, CHeader* headers, int i, std::string& path, CHeaderXY* coordinates);
int FileGroupReadFileHeaders(CFileGroup& group, CHeader* headers, int i);
// 1 while the traces of the list's files are loaded into the trace table.
int FileGroupTracesLoaded(const CFileGroup& group);
// 0 general, 1 downhole.
int FileGroupProcessingMode(const CFileGroup& group);
// The file shown while the view browses the group.
int FileGroupCurrentFile(const CFileGroup& group);
// 1 when the list holds CMP cross-correlation gathers.
int FileGroupCmpCrossCorrelation(const CFileGroup& group);
// The removal of DC and trend before the spectra of the list's files: the
// switches, and turning one over (kept in the settings at once).
int FileGroupRemovesDC(const CFileGroup& group);
int FileGroupRemovesTrend(const CFileGroup& group);
void FileGroupToggleRemoveDC(CFileGroup& group);
void FileGroupToggleRemoveTrend(CFileGroup& group);
// The offset of the common-offset and common-spacing gathers (m).
float FileGroupTargetOffset(const CFileGroup& group);
void FileGroupSetTargetOffset(CFileGroup& group, float offset);
// Empties the list (the records stay for the next list reader).
void FileGroupClearList(CFileGroup& group);

// ---- Lists of the files a command wrote
// Replaces the list by the files at paths, each with its position (the
// source position of the record); a name without a number is left out.
// Returns the number of files; with at least one, *firstFileType (may be
// null) becomes the file type of the first record.
int FileGroupListWrittenFiles(CFileGroup& group, const std::vector<std::string>& paths,
                              const std::vector<float>& positions, int* firstFileType = nullptr);
// Makes fileType the list's current file type, taking the positions of its
// files from their headers.
void FileGroupUseFileTypeWithHeaderPositions(CFileGroup& group, int fileType);
// Marks the list as one of CMP cross-correlation gathers.
void FileGroupSetCmpCrossCorrelation(CFileGroup& group);
// The kind of gather the view shows of the trace table: 0 common shot, 1
// common receiver, 2 CDP, 3 CDP stack.
void FileGroupSetGatherKind(CFileGroup& group, int kind);

// ---- Receiver spacings of the list's files (metres, ascending; at most
// kFileGroupReceiverSpacings values; the count copied). Adjacent: the
// distinct spacings of neighbouring traces (within tolerance m); pairs: the
// distinct distances of all trace pairs (within tolerancePercent per cent;
// also written to "CheckReceiverSpacing.txt" in the working folder).
inline constexpr int kFileGroupReceiverSpacings = 100000;
int FileGroupAdjacentReceiverSpacings(CFileGroup& group, float* out, int capacity, float tolerance);
int FileGroupReceiverPairSpacings(CFileGroup& group, float* out, int capacity, float tolerancePercent);

// ---- The trace table
// 1 when the table is allocated.
int FileGroupTableAllocated(const CFileGroup& group);
int FileGroupTableCells(const CFileGroup& group);
// The source rows and receiver columns of the table.
int FileGroupSourceCount(const CFileGroup& group);
int FileGroupMaxTracesPerSource(const CFileGroup& group);
// Gathers of the table into rows and headers of the caller (capacity -1:
// the trace store's maximum traces); each trace is cut to the trace
// store's maximum samples. Return the traces.
int FileGroupShotGather(CFileGroup& group, float** rows, CHeader* headers, int row, int capacity = -1);
int FileGroupSourceGatherInOffsetRange(CFileGroup& group, float** rows, CHeader* headers, int row, float minOffset,
                                       float maxOffset, int capacity = -1);
int FileGroupExtrapolateCmpccGathers(CFileGroup& group);
// The source rows of the table that hold cells (the source count, held to
// the rows kept; 0 without a table).
int FileGroupTableSourceRows(const CFileGroup& group);
// The spectrum of every trace of the table, of one common length
// (CFileGroup::ComputeTraceSpectra); returns the spectra computed.
int FileGroupComputeTraceSpectra(CFileGroup& group, int factor);
// What FileGroupVisitPrimaryTraces shows of one cell: its header, the
// samples it holds, and the spectrum it holds (length 0 when none).
struct CPrimaryTraceView {
  const CHeader& header;
  const float* samples;
  int count;
  const float* spectrumRe;
  const float* spectrumIm;
  int spectrumLength;
};
// Calls visit for each cell of source row `row` that holds a primary trace,
// in a column below the receiver count, by ascending column; count is what
// the cell holds of the header's samples.
void FileGroupVisitPrimaryTraces(const CFileGroup& group, int row,
                                 const std::function<void(const CPrimaryTraceView&)>& visit);
// Per source row of the trace table, the present trace whose receiver
// position lies closest to the common spacing (within 1 m), with the
// source position as its receiver position; at most capacity traces of at
// most maxSamples samples. The traces taken are marked used. Returns the
// number of traces.
int BuildCommonSpacingGather(CFileGroup& group, float spacing, float** rows, CHeader* headers, int capacity,
                             int maxSamples);

// The name of a file written beside a file of the list: the path without
// its extension, then the tag and ".sg2" (filelist/group/group_helpers.cpp).
std::string MakeSuffixedFileName(const std::string& path, const std::string& tag);
