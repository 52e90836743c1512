#pragma once
// The file group: the program's model of a whole survey. It is an ordered
// list of up to 2000 waveform files, each with its geometry; a naming table
// that builds a file's name from its number; the settings that say how the
// files are read; and the trace table that holds the traces of all files
// at once by source row and receiver column. There is one instance,
// g_FileGroup (a file list, filelist/group/file_list.h, which adds the
// commands that make and change the list); the readers, the processing,
// picking and surface-wave commands read and change it through this model.
// Its members are defined in the file lists' folder (the file named at each
// group), as the view's are in their subsystems.
//
// The group keeps only what it holds: file records grow with the list, the
// position lists with the geometry, and the trace table keeps a cell only
// where a trace lies (the cells of a roll-along line are a thin band of the
// sources x receivers rectangle).
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/geo/gps_point.h"
#include "core/group/file_columns.h"
#include "core/header.h"
#include "core/file_type.h"
#include "core/group/group_file_record.h"
#include "core/group/group_trace.h"
#include "core/group/processing_mode.h"
#include "platform/paths.h"
#include "platform/types.h"

class CHeader;
class CHeaderXY;
class CRecordInfo;
namespace platform {
class CFile;
class Canvas;
}  // namespace platform

// A point of the polyline picked on the GPS map: position and distance along the line.
struct CPickedPolylinePoint {
  float x = 0.0f;
  float y = 0.0f;
  float distance = 0.0f;
};

// One source row of the trace table: the cells that exist, by ascending column.
struct CTraceTableRow {
  std::vector<int> columns;
  std::vector<CGroupTrace> cells;
};

// The trace table with what belongs to it: its geometry, its counts and the
// state of browsing it. A document read fills one whole and the group then
// exchanges it for its own, so a refused read leaves the group's table as
// it was and an open that is taken back can give the old table back.
struct CTraceTableState {
  int nTableTag = 0;
  int n_souurce = 0, n_receiver = 0, nCdp = 0;
  std::vector<int> sourcePositions, receiverPositions, cdpPositions;
  std::vector<CTraceTableRow> rows;
  int nAllocatedSources = 0, nAllocatedReceivers = 0, bTableAllocated = 0, nTableCells = 0;
  int nTableTraces = 0;
  std::int64_t nTableSamples = 0;
  int nGeometryMin = 0, nGeometryMax = 0;
  int bTracesLoaded = 0, bGroupBrowsing = 0, iGatherKind = 0, iCurrentFile = 0;
};

// What a read of a file of the group gives back beside the traces and
// headers, and how it reads.
struct CGroupFileRead {
  std::string* path = nullptr;       // receives the path read
  CHeaderXY* coordinates = nullptr;  // receives the trace coordinates (none: a scratch copy)
  CRecordInfo* info = nullptr;       // the header-only read: receives the SEG-2 record information
  int removeTrend = 1;               // the full read: microtremor recorder files lose their DC and trend
};

// What reading a file of the group changes in the group itself
// (CFileGroup::ReadingState).
struct CFileGroupReadingState {
  std::string lastReadPath;
  int fileType = 0;
  int cmpNaming = 0;
  int coherence = 0;
};

// What CFileGroup::VisitPrimaryTraces shows of one cell: its header, the
// samples it holds, and the spectrum it holds (length 0 when none).
struct CPrimaryTraceView {
  const CHeader& header;
  const float* samples;
  int count;
  const float* spectrumRe;
  const float* spectrumIm;
  int spectrumLength;
};

class CFileGroup {
 public:
  static constexpr int kMaxFiles = 2000;
  static constexpr int kMaxSources = 2000;
  static constexpr int kMaxReceivers = 4000;
  static constexpr int kMaxCdps = 8000;
  static constexpr int kFileTypes = kFileTypeCount;  // naming rows, one per file type (FileType)
  static constexpr int kNamedRows = 4;   // rows whose naming the profile keeps
  static constexpr int kMaxPickedPoints = 1000;
  static constexpr int kTraceSetLabels = 100;

  CFileGroup();
  virtual ~CFileGroup();
  CFileGroup(const CFileGroup&) = delete;
  CFileGroup& operator=(const CFileGroup&) = delete;

  // Ends the job of the list before when a new list is started here (the
  // view's BeginNewFileList, set by the view while it lives).
  std::function<void()> beginNewFileList;

  // ---- Settings (group/file_group.cpp)
  // Reads "Group_bRemoveDC" and "Group_bRemoveTrend" (after the profile key is set).
  void LoadSettings();
  // Writes them (at exit).
  void SaveSettings();
  // Turns the removal of DC or of the trend before the spectra of the
  // list's files over (kept in the settings at once).
  void ToggleRemoveDC();
  void ToggleRemoveTrend();
  // The naming table as the profile keeps it: the naming choice (the
  // current file type, "I_FILE") and the prefixes, extensions and digits of
  // rows 0 to 3 ("PREFIX0".."PREFIX3", "EXTENTION0".."EXTENTION3",
  // "NDIGITS0".."NDIGITS3"); the view reads them at start and writes them
  // at exit. A stored choice outside the rows and a negative digit count
  // are left out.
  void LoadNamingSettings();
  void SaveNamingSettings() const;
  // The monitor channels left, right and P-wave (geometry/downhole_geometry.cpp).
  void LoadMonitorChannels();
  void SaveMonitorChannels();

  // ---- File records (group/file_group_records.cpp)
  // Record i (0 <= i < kMaxFiles); records beyond the ones ever used are
  // made with their defaults. Records at and above nFiles keep what they
  // held, as list readers that fill them rely on.
  CGroupFileRecord& Record(int i);
  const CGroupFileRecord* FindRecord(int i) const;
  // Appends a record named path (own name and own type from the format
  // detection, id = the number of its name, FileNumberOf); a path without a digit,
  // or a full list, adds nothing. Returns nFiles.
  int AddNumberedFile(const std::string& path, float shotDistance, float firstReceiver, float interval);
  // The acquisition side's entry of a saved record (in downhole mode the
  // depth and shot side come from the current field procedure, and a record
  // of the same depth may be replaced): returns the number of files with
  // the record added (also where it replaced the older record of its
  // depth), or -1 when it was not added (the list is full or the name holds
  // no number). `auxiliary`: the trigger traces that follow the record's
  // channels (no channel of the group's records).
  int TryAddDownholeDepthFile(const std::string& path, float position, float firstReceiver, float interval,
                              int fileType, int auxiliary = 0);
  // Empties the list for files written into folder (their names are read
  // from there).
  void StartNewList(const std::string& folder);
  // Replaces the list by the files at paths, each with its position (the
  // source position of the record); a name without a number is left out.
  // Returns the number of files; with at least one, *firstFileType (may be
  // null) becomes the file type of the first record.
  int ListWrittenFiles(const std::vector<std::string>& paths, const std::vector<float>& positions,
                       int* firstFileType = nullptr);
  // Makes fileType the list's current file type, taking the positions of its
  // files from their headers.
  void UseFileTypeWithHeaderPositions(int fileType);
  // Makes the group browsed from its first file on when it holds files (a
  // reader made its gathers a new list); false, nothing changed, when it is
  // empty.
  bool BrowseFromFirstFile();
  // The auxiliary channels at the end of file `file` (0 without a record).
  int AuxiliaryChannels(int file) const;
  // Puts records whose names are relative to folder into the list from
  // index start on (0: they replace the list, and folder becomes the group's
  // folder). Behind records of another folder their relative names are made
  // absolute, so that the old records and the new ones are all read from
  // where they lie. Stops at the list's capacity; nFiles becomes start plus
  // the records stored, which are returned.
  int StoreRecordsFromFolder(const std::vector<CGroupFileRecord>& records, const std::string& folder, int start);
  // Record i names the file at path, written by a processing of the
  // record's own file in its folder, with the SEG-2 type: a record with an
  // absolute name takes the whole path, one with a relative name keeps its
  // folder part, and one named by the naming table gets the bare name,
  // which is read from the same folder.
  void SwitchRecordToFile(int i, const std::string& path);
  // Gives every record of the list that has none an identity of its own
  // (CGroupFileRecord::key).
  void GiveRecordsKeys();
  void DeleteFileRecord(int i);
  void DeleteCurrentFile();
  // Stable sort of the first n records by id. Returns n.
  static int SortFilesById(int n, CGroupFileRecord* records);
  int SortFilesById();
  void ShiftFileList(float offset);
  int FindFileByDepth(int component, float depth) const;
  std::string GetRecordFileName(int i) const;
  // The record's own name, joined to the survey line's data folder in
  // instrument mode; empty for a record without a name.
  std::string GetFilePath(int i) const;
  // The path that reading record i opens: an absolute name as it is,
  // otherwise joined to the instrument data folder or the group's folder.
  std::string ResolveFilePath(int i) const;
  // The folder relative names are read from: the survey line's data folder
  // in instrument mode, else the group's folder, else the current folder.
  std::string FolderForNames() const;
  // The paths the files of records 0 to nFiles - 1 are read from, as
  // NormalizedAbsolutePath gives them: what a new file must never replace.
  std::set<std::string> ListedPaths() const;
  // Name builders of the naming table (for records without their own name).
  std::string MakeFileName(int i) const;
  std::string MakeDefaultDatName(int i) const;
  std::string MakeDefaultOrgName(int i) const;
  // The name of a file written beside a file of the list: the path without
  // its extension, then the tag and ".sg2" (group/group_helpers.cpp).
  static std::string MakeSuffixedFileName(const std::string& path, const std::string& tag);
  // Bounds of the GPS points that are positions (points of files without
  // GPS information stay out); 0 and the bounds invalid when there is none.
  int ComputeGpsBounds();
  // The folder bare record names are read from: also stored as the family
  // value "CurrentFolderPath" for the sibling programs.
  void SetCurrentFolder(const std::string& folder);
  const std::string& CurrentFolder() const { return csCurrentFolder; }
  // Sets the two position flags of a naming row to 1 (the list takes
  // positions from the files' own headers).
  void ApplyHeaderPositions(int row);

  // ---- Reading a file of the group (group/group_file_reading.cpp)
  // Reads file i into traces[0 ...] and headers[0 ...] with the list's
  // geometry; returns the traces read minus the auxiliary channels (below 1
  // on failure, after the reading message).
  int ReadGroupFile(float** traces, CHeader* headers, int i, const CGroupFileRead& read = {});
  // Reads the headers of file i alone (no message); the same count.
  int ReadGroupFileHeaders(CHeader* headers, int i, const CGroupFileRead& read = {});
  // What reading a file of the group changes in the group itself, kept by
  // a command that reads every file and put back after it.
  CFileGroupReadingState ReadingState() const;
  void RestoreReadingState(const CFileGroupReadingState& state);

  // ---- Trace table (table/trace_table.cpp, table/trace_gathers.cpp, table/trace_table_tools.cpp)
  // Output of the gathers: rows and headers of the caller (capacity -1:
  // the trace store's maximum traces); each trace is cut to the trace
  // store's maximum samples.
  int AllocateTraceTable(int nSources, int nReceivers);
  void FreeTraceTable();
  // The cell at (row, col), or null when none is kept there.
  CGroupTrace* Cell(int row, int col);
  const CGroupTrace* Cell(int row, int col) const;
  // The cell at (row, col), made when missing; null outside the table in use.
  CGroupTrace* CellForWrite(int row, int col);
  const std::vector<CTraceTableRow>& TableRows() const { return m_rows; }
  void ClearUsedMarks();
  int ComputeTraceSpectra(int factor);
  // The source rows of the table that hold cells (the source count, held to
  // the rows kept; 0 without a table).
  int TableSourceRows() const;
  // Calls visit for each cell of source row `row` that holds a primary trace,
  // in a column below the receiver count, by ascending column; count is what
  // the cell holds of the header's samples.
  void VisitPrimaryTraces(int row, const std::function<void(const CPrimaryTraceView&)>& visit) const;
  int MaxTracesPerSource() const;
  int StoreSourceTraces(float** traces, const CHeader* headers, int row);
  int GetShotGather(float** traces, CHeader* headers, int row, int capacity = -1);
  // The folder of the file whose traces the shot gather of `row` shows
  // (results of the gather go beside that file), or the list's folder when
  // they are several files' or none's.
  std::string ShotGatherFolder(int row) const;
  int GetReceiverGather(float** traces, CHeader* headers, int col, int which, int capacity = -1);
  int GetCdpGather(float** traces, CHeader* headers, int cdp, int capacity = -1);
  int GetSourceGatherInOffsetRange(float** traces, CHeader* headers, int row, float minOffset, float maxOffset,
                                   int capacity = -1);
  int GetMonitorTracesOfSource(float** traces, CHeader* headers, int row, int capacity = -1);
  int GetMonitorTracesAllSources(float** traces, CHeader* headers, int pWaveOnly, int capacity = -1);
  int GetAllTraces(float** traces, CHeader* headers, int capacity = -1);
  // Per source row of the trace table, the present trace whose receiver
  // position lies closest to the common spacing (within 1 m), with the
  // source position as its receiver position; at most capacity traces of at
  // most maxSamples samples. The traces taken are marked used. Returns the
  // number of traces.
  int BuildCommonSpacingGather(float spacing, float** rows, CHeader* headers, int capacity, int maxSamples);
  int KillTracesAtReceivers(int n, const int* positions);
  void EqualizeTraceLengths(int n);
  int ExtrapolateCmpccGathers();
  int CountComponentReceivers() const;
  int FindReceiverByComponent(int code) const;
  int SetReceiverComponent(int code, int col);
  void ClearReceiverComponents();
  void SetComponentLayoutMode3();
  int SetComponentLayoutMode4();
  platform::Color GetTraceColor(int row, int col, int highlight) const;
  // The CMP position of a source and a receiver position (cm).
  static int MidpointOf(int source, int receiver) { return (receiver + source) / 2; }

  // ---- Trace-table document (table/trace_table_document.cpp)
  int WriteTraceTable(platform::CFile& file);
  // Reads a whole document into a new table and, when every count, size
  // and value in it is sound, puts it in place of the group's table (its
  // CMP positions rebuilt, its traces not yet counted as loaded); returns
  // the cells read with samples. A refused document (a message names the
  // field) leaves the table as it was and returns 0. With `previous`, the
  // table that was replaced is handed back there (untouched on refusal);
  // the return tells whether one was.
  int ReadTraceTable(platform::CFile& file, CTraceTableState* previous = nullptr, bool* replaced = nullptr);
  // Exchanges the group's trace table, with its geometry and browsing
  // state, for `other`.
  void ExchangeTable(CTraceTableState& other);
  // The table an opened document replaced, held until the document's open
  // is kept (Forget) or taken back (Restore puts it back in place).
  void HoldTableBeforeOpen(CTraceTableState previous);
  // The trace table goes with everything of it: its geometry and counts,
  // the traces read into it (loaded flags), the gather browsed and a table
  // held for an open. The list and its browsing stay.
  void ForgetTraceTable();
  void ForgetTableBeforeOpen() { m_pTableBeforeOpen.reset(); }
  void RestoreTableBeforeOpen();

  // ---- Receiver spacings (lists/tabular_list.cpp)
  // From the trace headers of every file, in metres, ascending: the
  // distinct spacings of neighbouring traces (within tolerance m) and the
  // distinct distances of all trace pairs (within tolerancePercent per
  // cent; also written to the log "CheckReceiverSpacing.txt" among the
  // program's logs). Traces at one receiver position (components) give no
  // spacing. At most kMaxReceiverSpacings values; returns the count copied.
  static constexpr int kMaxReceiverSpacings = 100000;
  int CollectAdjacentReceiverSpacings(float* out, int capacity, float tolerance);
  int CollectReceiverPairSpacings(float* out, int capacity, float tolerancePercent);

  // ---- Members
  int nTableTag = 0;
  int nAllocatedSources = 0;
  int nAllocatedReceivers = 0;
  int bTableAllocated = 0;
  int nTableCells = 0;
  int nTableTraces = 0;
  // The samples of the traces placed in the table (what loading them takes).
  std::int64_t nTableSamples = 0;
  int nLoadedTraces = 0;
  char csSignature[12] = "MARLOCK95";
  // One GPS point per file (GPS tools), a column of the list.
  CFileValues<CGpsPoint> gpsPoints{"GPS point"};
  double dGpsMinX = 0.0, dGpsMaxX = 0.0, dGpsMinY = 0.0, dGpsMaxY = 0.0;
  int bGpsBoundsValid = 0;
  int nPickedPoints = 0;
  std::array<CPickedPolylinePoint, kMaxPickedPoints> pickedPolyline{};
  int processing_mode = kGeneralProcessing;
  int iGatherKind = 0;      // 0 common shot, 1 common receiver, 2 CDP, 3 CDP stack
  int n_souurce = 0;        // source rows of the trace table
  int n_receiver = 0;       // receiver columns
  int nCdp = 0;
  std::vector<int> sourcePositions;    // cm, one per row
  std::vector<int> receiverPositions;  // cm, one per column
  std::vector<int> cdpPositions;       // cm
  std::vector<int> receiverComponents;  // code per receiver column (kMaxReceivers entries)
  // Counts the times the components were given (set, cleared or read from
  // a list): a list's maker that gave none leaves the list before's, which
  // the list transaction then clears.
  int nComponentsGiven = 0;
  // Counts the microtremor array geometries a list brought (read from its
  // file): a new list that brought none has no array.
  int nArraysGiven = 0;
  int nGeometryMin = 0;
  int nGeometryMax = 0;
  int bTracesLoaded = 0;
  int bGeometryBuilt = 0;
  int bGeometryReady = 0;  // acquisition has taken two or more records of the line
  int bCmpNaming = 0;
  int bCoherenceData = 0;
  int bCmpCrossCorrelation = 0;
  int Group_bRemoveDC = 0;
  int Group_bRemoveTrend = 0;
  int nFiles = 0;
  int iCurrentFileType = 0;
  // Naming table, one row per file type code.
  std::string csPrefix[kFileTypes];
  std::string csExtension[kFileTypes];
  int nDigits[kFileTypes] = {};
  int apply_source_position[kFileTypes] = {};
  int apply_receiver_position[kFileTypes] = {};
  int iCurrentFile = 1;
  int bGroupBrowsing = 0;  // 1 while the view shows a file or a gather of the group
  // 1 while the view shows a gather that Group > Option > Reflection cut
  // from the trace table: the previous and next window commands then step
  // through the receiver or CMP gathers (iCurrentFile is the gather shown).
  int bGatherBrowsing = 0;
  float fTargetOffset = 10.0f;
  int iWinOption = 1;
  // The folder of the recorders' manual gain table: the program's own.
  std::string csGainTableFolder = platform::ProgramFolder();
  int bMaximumDataLength = 0;
  int nMaximumDataLength = 0;
  double dLatitude = -1000.0;
  double dLongitude = -1000.0;
  int n_source_component = 1;
  int i_downhole_mode = 1;
  int b_file_include_opposite_shots = 0;
  int bAnalyzePWaveTogether = 0;
  float fDownholeSpacing = 1.0f;
  int i_monitor_channel_left = -1;
  int i_monitor_channel_Right = -1;
  int i_monitor_channel_PWave = -1;
  // The records carry horizontal component pairs (X and Y) whose particle
  // motion the downhole display shows by itself; set by the channel
  // components set-up.
  int b_particle_motion_data = 0;
  std::string csTraceSetLabel[kTraceSetLabels];
  std::string csComponentName[kMaxComponentCode + 1];  // names of the component codes (from 1)
  int nMaxWorkGroupFiles = kMaxFiles;
  std::string csCurrentFolder;       // folder of bare record names
  std::string csLastReadPath;        // path of the last group file read

 protected:
  // The CMP index of the trace table: for each midpoint, its cells in row
  // and column order. Rebuilt after the table changed, so that a CMP
  // gather costs as many steps as it has traces.
  void InvalidateCdpIndex() { m_bCdpIndexValid = false; }
  void BuildCdpIndex();
  // The marks of the last gather are cleared by the next one; only the
  // cells it marked are visited.
  void ClearLastGatherMarks();
  void MarkUsed(int row, int col, CGroupTrace& cell);
  // Appends a record with its own name and type and the number in its name
  // (null when the list is full or the name holds no number).
  CGroupFileRecord* AppendNamedRecord(const std::string& path, int fileType, float firstReceiver, float interval);
  // Labels of the trace sets a gather produces.
  void SetTraceSetLabels(std::initializer_list<const char*> english, std::initializer_list<const char*> japanese);
  std::vector<CGroupFileRecord> m_records;
  std::vector<CTraceTableRow> m_rows;
  std::unordered_map<int, std::vector<std::pair<int, int>>> m_cdpCells;
  std::vector<std::pair<int, int>> m_usedCells;
  bool m_bCdpIndexValid = false;
  std::unique_ptr<CTraceTableState> m_pTableBeforeOpen;
  // The identity the next record given one gets.
  std::int64_t m_nNextKey = 1;
};

// The one file group (the file list g_FileList of filelist/group/file_list.h).
extern CFileGroup& g_FileGroup;
