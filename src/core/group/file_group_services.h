#pragma once
// Services over the one file group (core/group/file_group.h) for the
// readers and the processing, picking and surface-wave commands: the SEG-Y
// and SU readers enter the per-gather files they write into a new list, and
// the picking, processing and surface-wave commands read the list's files
// and the trace table and make lists of the files they write. Every call
// works on g_FileGroup.
#include <functional>
#include <string>
#include <vector>

class CHeader;
class CHeaderXY;

// Empties the group's list for files written into folder (their names are
// read from there).
void FileGroupStartNewList(const std::string& folder);

// Kills the traces of the group's trace table at the n receiver positions
// (centimetres) for every source (CFileGroup::KillTracesAtReceivers).
void FileGroupKillTracesAtReceivers(int n, const int* positions);

// The current file of the list and the document file-type code of the
// file read last.
int FileGroupCurrentFileType();

// The auxiliary channels at the end of file `file` (0 without a record).
int FileGroupAuxiliaryChannels(int file);
// The record of file `file` names path from now on.
void FileGroupSwitchRecordToFile(int file, const std::string& path);

// What reading a file of the group changes in the group itself, kept by a
// command that reads every file and puts back after it.
struct CFileGroupReadingState {
  std::string lastReadPath;
  int fileType = 0;
  int cmpNaming = 0;
  int coherence = 0;
};
CFileGroupReadingState FileGroupReadingState();
void RestoreFileGroupReadingState(const CFileGroupReadingState& state);

// Makes the group browsed from its first file on when it holds files (a
// reader made its gathers a new list); false, nothing changed, when it is
// empty.
bool FileGroupBrowseFromFirstFile();

// Appends a file record (name, the number in its name, position and the
// further values); returns the new number of files, or -1 when the record
// was not added (the list is full or the name holds no number).
int FileGroupAddDownholeDepthFile(const std::string& name, float position, float value1,
                                  float value2, int value3);

// Sets the "apply source position" and "apply receiver position" flags of
// the given file-type entry (0 for the SEG-Y and SU readers).
void FileGroupApplyHeaderPositions(int fileTypeEntry);

// ---- The list's files, as the processing and surface-wave commands read them
int FileGroupFileCount();
// The record's own name, joined to the survey line's data folder in
// instrument mode; empty for a record without a name.
std::string FileGroupFilePath(int i);
// Read file i with the list's geometry into rows and headers (buffers of
// the trace store's capacity); the traces read minus the auxiliary
// channels, below 1 on failure (after the reading message). path receives
// the path read; coordinates (may be null) the traces' coordinates.
int FileGroupReadFile(float** rows, CHeader* headers, int i);
int FileGroupReadFileWithPath(float** rows, CHeader* headers, int i, std::string& path);
int FileGroupReadFileInfo(CHeader* headers, int i, std::string& path, CHeaderXY* coordinates);
int FileGroupReadFileHeaders(CHeader* headers, int i);
// 1 while the traces of the list's files are loaded into the trace table.
int FileGroupTracesLoaded();
// 0 general, 1 downhole.
int FileGroupProcessingMode();
// The file shown while the view browses the group.
int FileGroupCurrentFile();
// 1 when the list holds CMP cross-correlation gathers.
int FileGroupCmpCrossCorrelation();
// The removal of DC and trend before the spectra of the list's files: the
// switches, and turning one over (kept in the settings at once).
int FileGroupRemovesDC();
int FileGroupRemovesTrend();
void FileGroupToggleRemoveDC();
void FileGroupToggleRemoveTrend();
// The offset of the common-offset and common-spacing gathers (m).
float FileGroupTargetOffset();
void FileGroupSetTargetOffset(float offset);
// Empties the list (the records stay for the next list reader).
void FileGroupClearList();

// ---- Lists of the files a command wrote
// Replaces the list by the files at paths, each with its position (the
// source position of the record); a name without a number is left out.
// Returns the number of files; with at least one, *firstFileType (may be
// null) becomes the file type of the first record.
int FileGroupListWrittenFiles(const std::vector<std::string>& paths,
                              const std::vector<float>& positions, int* firstFileType = nullptr);
// Makes fileType the list's current file type, taking the positions of its
// files from their headers.
void FileGroupUseFileTypeWithHeaderPositions(int fileType);
// Marks the list as one of CMP cross-correlation gathers.
void FileGroupSetCmpCrossCorrelation();
// The kind of gather the view shows of the trace table: 0 common shot, 1
// common receiver, 2 CDP, 3 CDP stack.
void FileGroupSetGatherKind(int kind);

// ---- Receiver spacings of the list's files (metres, ascending; at most
// kFileGroupReceiverSpacings values; the count copied). Adjacent: the
// distinct spacings of neighbouring traces (within tolerance m); pairs: the
// distinct distances of all trace pairs (within tolerancePercent per cent;
// also written to the log "CheckReceiverSpacing.txt" among the program's logs).
inline constexpr int kFileGroupReceiverSpacings = 100000;  // CFileGroup::kMaxReceiverSpacings
int FileGroupAdjacentReceiverSpacings(float* out, int capacity, float tolerance);
int FileGroupReceiverPairSpacings(float* out, int capacity, float tolerancePercent);

// ---- The trace table
// 1 when the table is allocated.
int FileGroupTableAllocated();
int FileGroupTableCells();
// The source rows and receiver columns of the table.
int FileGroupSourceCount();
int FileGroupMaxTracesPerSource();
// Gathers of the table into rows and headers of the caller (capacity -1:
// the trace store's maximum traces); each trace is cut to the trace
// store's maximum samples. Return the traces.
int FileGroupShotGather(float** rows, CHeader* headers, int row, int capacity = -1);
int FileGroupSourceGatherInOffsetRange(float** rows, CHeader* headers, int row, float minOffset,
                                       float maxOffset, int capacity = -1);
int FileGroupExtrapolateCmpccGathers();
// The source rows of the table that hold cells (the source count, held to
// the rows kept; 0 without a table).
int FileGroupTableSourceRows();
// The spectrum of every trace of the table, of one common length
// (CFileGroup::ComputeTraceSpectra); returns the spectra computed.
int FileGroupComputeTraceSpectra(int factor);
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
void FileGroupVisitPrimaryTraces(int row,
                                 const std::function<void(const CPrimaryTraceView&)>& visit);
// Per source row of the trace table, the present trace whose receiver
// position lies closest to the common spacing (within 1 m), with the
// source position as its receiver position; at most capacity traces of at
// most maxSamples samples. The traces taken are marked used. Returns the
// number of traces.
int BuildCommonSpacingGather(float spacing, float** rows, CHeader* headers, int capacity,
                             int maxSamples);

// The name of a file written beside a file of the list: the path without
// its extension, then the tag and ".sg2" (filelist/group/group_helpers.cpp).
std::string MakeSuffixedFileName(const std::string& path, const std::string& tag);
