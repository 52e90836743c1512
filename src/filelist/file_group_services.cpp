/*
 * Offers a file group's state and operations as free functions. Many forward to a single method or
 * field, while others add a guard, a count check or a message. The trace table document functions
 * work on g_FileGroup instead of a passed group and form a sequence: a successful open holds the
 * earlier table until the caller either keeps the new document or takes the old table back.
 */
#include "filelist/file_group_services.h"

#include <algorithm>
#include <utility>

#include "core/globals.h"
#include "filelist/group/file_group.h"
#include "filelist/lists/list_file_writer.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist/table/group_trace.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

// Setting the count to 0 is what empties the list; the current file goes back to 0 so that it does
// not point past the files added next.
void FileGroupStartNewList(CFileGroup& group, const std::string& folder) {
  group.nFiles = 0;
  group.iCurrentFile = 0;
  group.SetCurrentFolder(folder);
}

void FileGroupKillTracesAtReceivers(CFileGroup& group, int n, const int* positions) {
  group.KillTracesAtReceivers(n, positions);
}

int FileGroupCurrentFileType(const CFileGroup& group) { return group.iCurrentFileType; }

// A file without a record gives 0, the same answer as a file without auxiliary channels.
int FileGroupAuxiliaryChannels(const CFileGroup& group, int file) {
  const CGroupFileRecord* record = group.FindRecord(file);
  return record ? record->number_of_auxiliary : 0;
}

void FileGroupSwitchRecordToFile(CFileGroup& group, int file, const std::string& path) {
  group.SwitchRecordToFile(file, path);
}

// Takes a snapshot for RestoreFileGroupReadingState. The values are listed in the member order of
// the state struct, so both must change together, and a field added here must be restored there.
CFileGroupReadingState FileGroupReadingState(const CFileGroup& group) {
  return {group.csLastReadPath, group.iCurrentFileType, group.bCmpNaming, group.bCoherenceData};
}

void RestoreFileGroupReadingState(CFileGroup& group, const CFileGroupReadingState& state) {
  group.csLastReadPath = state.lastReadPath;
  group.iCurrentFileType = state.fileType;
  group.bCmpNaming = state.cmpNaming;
  group.bCoherenceData = state.coherence;
}

// An empty list returns false and leaves the browsing state as it was.
bool FileGroupBrowseFromFirstFile(CFileGroup& group) {
  if (group.nFiles <= 0) return false;
  group.bGroupBrowsing = 1;
  group.iCurrentFile = 0;
  return true;
}

// Success is judged by whether the list grew. Going from 4 to 5 files returns 5, the new count
// rather than the index; a count that stays at 4 returns -1.
int FileGroupAddDownholeDepthFile(CFileGroup& group, const std::string& name, float position, float value1,
                                  float value2, int value3) {
  const int before = group.nFiles;
  const int after = group.AddDownholeDepthFile(name, position, value1, value2, value3);
  return after > before ? after : -1;
}

void FileGroupApplyHeaderPositions(CFileGroup& group, int fileTypeEntry) { group.ApplyHeaderPositions(fileTypeEntry); }

// Returns the number of traces of the first gather, or 0 when the document gives none. On success
// the earlier table is handed over for KeepTraceTableDocument or TakeBackTraceTableDocument, one
// of which should follow.
int OpenTraceTableDocument(platform::CFile& file, float** rows, CHeader* headers, int capacity) {
  CFileGroup& g = g_FileGroup;
  // Drops what an earlier open may still hold, so at most one previous table is waiting at a time.
  g.ForgetTableBeforeOpen();
  CTraceTableState previous;
  bool replaced = false;
  const int cells = g.ReadTraceTable(file, &previous, &replaced);
  // A document without traces opens nothing: the table in memory stays.
  auto giveBack = [&] {
    // The exchange is needed only if the reading had already replaced the table; otherwise
    // previous holds nothing to put back.
    if (replaced) g.ExchangeTable(previous);
    return 0;
  };
  if (cells < 1) return giveBack();
  // The browsing state is set only once cells have been read, and it points at the first file,
  // whose gather is fetched next from row 0.
  g.bTracesLoaded = 1;
  g.bGroupBrowsing = 1;
  g.iGatherKind = 0;
  g.iCurrentFile = 0;
  const int n = g.GetShotGather(rows, headers, 0, capacity);
  // A table can have cells and still give no traces for its first row; that counts as a failed
  // open too.
  if (n < 1) return giveBack();
  g.HoldTableBeforeOpen(std::move(previous));
  return n;
}

void KeepTraceTableDocument() { g_FileGroup.ForgetTableBeforeOpen(); }

void TakeBackTraceTableDocument() { g_FileGroup.RestoreTableBeforeOpen(); }

// Refuses before the path is touched when the table has no traces from files, so an existing file
// there stays as it is. A failed write shows the writer's error text below the message.
bool SaveTraceTableDocument(const std::string& path) {
  CFileGroup& g = g_FileGroup;
  if (g.bTracesLoaded != 1) {
    platform::AfxMessageBox(Tr("The trace table holds no traces read from the files of the list: nothing was saved.",
                               "トレーステーブルに波形が読み込まれていないため、保存しませんでした。"));
    return false;
  }
  std::string error;
  const bool ok = WriteListFileWith(path, [&](platform::CFile& f) { g.WriteTraceTable(f); }, &error);
  if (!ok)
    platform::AfxMessageBox(platform::Format("%s\n\n%s", Tr("The file cannot be saved.", "ファイルを保存できません。"),
                                             error.c_str()));
  return ok;
}

// The pick file is named in the list only when the line record says that it has one; otherwise the
// list keeps its own defaults for the data file.
int FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                           CMarlock95Doc* doc) {
  CXmlFileList list(line.lineName, line.lineIndex, line.procedureType, line.procedureName.c_str(),
                    line.procedureStep);
  if (line.bHasPickFile == 1) {
    list.bHasDatafile = 1;
    list.datafile = line.pickFile;
  }
  return list.Write(&group, path, doc, nullptr);
}

void FileGroupSetGeometryReady(CFileGroup& group) { group.bGeometryReady = 1; }

int FileGroupFileCount(const CFileGroup& group) { return group.nFiles; }

std::string FileGroupFilePath(const CFileGroup& group, int i) { return group.GetFilePath(i); }

int FileGroupReadFile(CFileGroup& group, float** rows, CHeader* headers, int i) {
  return group.ReadGroupFileSimple(rows, headers, i);
}

int FileGroupReadFileWithPath(CFileGroup& group, float** rows, CHeader* headers, int i, std::string& path) {
  return group.ReadGroupFileWithPath(rows, headers, i, path);
}

// Takes no sample rows, so a caller interested in the headers, the path and the coordinates need
// not provide trace buffers.
int FileGroupReadFileInfo(CFileGroup& group, CHeader* headers, int i, std::string& path, CHeaderXY* coordinates) {
  return group.ReadGroupFileInfo(headers, i, path, coordinates);
}

int FileGroupReadFileHeaders(CFileGroup& group, CHeader* headers, int i) {
  return group.ReadGroupFileHeaders(headers, i);
}

int FileGroupTracesLoaded(const CFileGroup& group) { return group.bTracesLoaded; }

int FileGroupProcessingMode(const CFileGroup& group) { return group.processing_mode; }

int FileGroupCurrentFile(const CFileGroup& group) { return group.iCurrentFile; }

int FileGroupCmpCrossCorrelation(const CFileGroup& group) { return group.bCmpCrossCorrelation; }

int FileGroupRemovesDC(const CFileGroup& group) { return group.Group_bRemoveDC; }

int FileGroupRemovesTrend(const CFileGroup& group) { return group.Group_bRemoveTrend; }

// Any nonzero value counts as on and turns to 0. The change is saved at once, and SaveSettings
// writes the trend switch along with it.
void FileGroupToggleRemoveDC(CFileGroup& group) {
  group.Group_bRemoveDC = group.Group_bRemoveDC == 0 ? 1 : 0;
  group.SaveSettings();
}

void FileGroupToggleRemoveTrend(CFileGroup& group) {
  group.Group_bRemoveTrend = group.Group_bRemoveTrend == 0 ? 1 : 0;
  group.SaveSettings();
}

float FileGroupTargetOffset(const CFileGroup& group) { return group.fTargetOffset; }

void FileGroupSetTargetOffset(CFileGroup& group, float offset) { group.fTargetOffset = offset; }

// Resets the count alone; unlike FileGroupStartNewList it leaves the current file and the folder
// as they are.
void FileGroupClearList(CFileGroup& group) { group.nFiles = 0; }

// Replaces the list with the written files, pairing each path with the position at the same index.
// With 5 paths and 4 positions, the fifth path is left out. The result is the group's own count
// after adding.
int FileGroupListWrittenFiles(CFileGroup& group, const std::vector<std::string>& paths,
                              const std::vector<float>& positions, int* firstFileType) {
  group.nFiles = 0;
  for (std::size_t i = 0; i < paths.size() && i < positions.size(); ++i)
    group.AddNumberedFile(paths[i], positions[i], 0.0f, 0.0f);
  const CGroupFileRecord* first = group.FindRecord(0);
  // The count is checked as well as the record, so the type comes from a file that is really in
  // the list. Otherwise the caller's variable keeps its value, and a null pointer means that the
  // type is not wanted.
  if (first && group.nFiles > 0 && firstFileType) *firstFileType = first->file_type;
  return group.nFiles;
}

// The type becomes current before the header positions are applied, so both refer to the same
// entry.
void FileGroupUseFileTypeWithHeaderPositions(CFileGroup& group, int fileType) {
  group.iCurrentFileType = fileType;
  group.ApplyHeaderPositions(fileType);
}

void FileGroupSetCmpCrossCorrelation(CFileGroup& group) { group.bCmpCrossCorrelation = 1; }

void FileGroupSetGatherKind(CFileGroup& group, int kind) { group.iGatherKind = kind; }

int FileGroupAdjacentReceiverSpacings(CFileGroup& group, float* out, int capacity, float tolerance) {
  return group.CollectAdjacentReceiverSpacings(out, capacity, tolerance);
}

int FileGroupReceiverPairSpacings(CFileGroup& group, float* out, int capacity, float tolerancePercent) {
  return group.CollectReceiverPairSpacings(out, capacity, tolerancePercent);
}

int FileGroupTableAllocated(const CFileGroup& group) { return group.bTableAllocated; }

int FileGroupTableCells(const CFileGroup& group) { return group.nTableCells; }

int FileGroupSourceCount(const CFileGroup& group) { return group.n_souurce; }

int FileGroupMaxTracesPerSource(const CFileGroup& group) { return group.MaxTracesPerSource(); }

int FileGroupShotGather(CFileGroup& group, float** rows, CHeader* headers, int row, int capacity) {
  return group.GetShotGather(rows, headers, row, capacity);
}

int FileGroupSourceGatherInOffsetRange(CFileGroup& group, float** rows, CHeader* headers, int row, float minOffset,
                                       float maxOffset, int capacity) {
  return group.GetSourceGatherInOffsetRange(rows, headers, row, minOffset, maxOffset, capacity);
}

int FileGroupExtrapolateCmpccGathers(CFileGroup& group) { return group.ExtrapolateCmpccGathers(); }

// Gives a row count that is usable as a loop bound: the smaller of the source count and the rows
// present, never negative. With 12 sources and 10 rows it is 10, and without an allocated table it
// is 0.
int FileGroupTableSourceRows(const CFileGroup& group) {
  if (group.bTableAllocated != 1) return 0;
  return std::max(0, std::min(group.n_souurce, static_cast<int>(group.TableRows().size())));
}

int FileGroupComputeTraceSpectra(CFileGroup& group, int factor) { return group.ComputeTraceSpectra(factor); }

// Calls visit for the primary traces of one table row, in the order of its cells; a row outside
// the table calls nothing. The view points into the table's own header and vectors, so the visitor
// must not keep it beyond a change of the table.
void FileGroupVisitPrimaryTraces(const CFileGroup& group, int row,
                                 const std::function<void(const CPrimaryTraceView&)>& visit) {
  const auto& rows = group.TableRows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const CTraceTableRow& r = rows[static_cast<std::size_t>(row)];
  for (std::size_t k = 0; k < r.cells.size(); ++k) {
    const CGroupTrace& c = r.cells[k];
    // columns runs parallel to cells and gives each cell's receiver column. Cells at or beyond
    // n_receiver, cells not marked primary and cells without a header are passed over; the header
    // test must come before the dereference below.
    if (r.columns[k] >= group.n_receiver || c.bPrimary != 1 || !c.pHeader) continue;
    // A negative sample count in the header is treated as 0.
    const int count = c.CopySamples(nullptr, std::max(c.pHeader->i_samples, 0));
    // Both parts must hold at least nSpectrum values. With nSpectrum 513, 513 real and 512
    // imaginary values, the view reports 0. A negative nSpectrum becomes a huge unsigned size and
    // fails the test too.
    const bool spectrum = c.bHoldsSpectrum == 1 && c.pSpectrumRe.size() >= static_cast<std::size_t>(c.nSpectrum) &&
                          c.pSpectrumIm.size() >= static_cast<std::size_t>(c.nSpectrum);
    // The spectrum pointers are passed even when the spectrum is unusable, so the visitor must go
    // by the count, which is then 0.
    visit({*c.pHeader, c.pSamples.data(), count, c.pSpectrumRe.data(), c.pSpectrumIm.data(),
           spectrum ? c.nSpectrum : 0});
  }
}
