// The services of the one file group (see the header).
#include "core/group/file_group_services.h"

#include <algorithm>
#include <utility>

#include "core/globals.h"
#include "core/group/file_group.h"
#include "core/group/group_trace.h"

// Free functions over the one file group, g_FileGroup, that let commands use the list and the
// trace table without the class itself. Many pass straight to a method or field; the others start
// or replace the list, keep and put back the reading state, or walk the table's cells. Nothing is
// held here, so a change made through one call shows in the next. A new list is started before
// files are added and then browsed; the reading state is taken before the reads and restored after
// them.
void FileGroupStartNewList(const std::string& folder) {
  // The hook is empty unless the view has set it, and calling an empty std::function throws. It
  // runs before the count is reset, so it still finds the old list's count.
  if (g_FileGroup.beginNewFileList) g_FileGroup.beginNewFileList();
  g_FileGroup.nFiles = 0;
  g_FileGroup.iCurrentFile = 0;
  g_FileGroup.SetCurrentFolder(folder);
}

void FileGroupKillTracesAtReceivers(int n, const int* positions) {
  g_FileGroup.KillTracesAtReceivers(n, positions);
}

int FileGroupCurrentFileType() { return g_FileGroup.iCurrentFileType; }

// A file for which FindRecord gives null counts as having no auxiliary channels, so callers can
// subtract the result without a check.
int FileGroupAuxiliaryChannels(int file) {
  const CGroupFileRecord* record = g_FileGroup.FindRecord(file);
  return record ? record->number_of_auxiliary : 0;
}

void FileGroupSwitchRecordToFile(int file, const std::string& path) {
  g_FileGroup.SwitchRecordToFile(file, path);
}

CFileGroupReadingState FileGroupReadingState() {
  // The values are matched to the struct's fields by position. The last three are all int, so a
  // swapped pair would compile and then be restored into the wrong fields.
  return {g_FileGroup.csLastReadPath, g_FileGroup.iCurrentFileType, g_FileGroup.bCmpNaming, g_FileGroup.bCoherenceData};
}

void RestoreFileGroupReadingState(const CFileGroupReadingState& state) {
  g_FileGroup.csLastReadPath = state.lastReadPath;
  g_FileGroup.iCurrentFileType = state.fileType;
  g_FileGroup.bCmpNaming = state.cmpNaming;
  g_FileGroup.bCoherenceData = state.coherence;
}

bool FileGroupBrowseFromFirstFile() {
  if (g_FileGroup.nFiles <= 0) return false;
  g_FileGroup.bGroupBrowsing = 1;
  g_FileGroup.iCurrentFile = 0;
  return true;
}

// Success is judged by the file count alone: going from 4 to 5 returns 5, while a call that leaves
// the count at 4 returns -1.
int FileGroupAddDownholeDepthFile(const std::string& name, float position, float value1,
                                  float value2, int value3) {
  const int before = g_FileGroup.nFiles;
  const int after = g_FileGroup.AddDownholeDepthFile(name, position, value1, value2, value3);
  return after > before ? after : -1;
}

void FileGroupApplyHeaderPositions(int fileTypeEntry) { g_FileGroup.ApplyHeaderPositions(fileTypeEntry); }

int FileGroupFileCount() { return g_FileGroup.nFiles; }

std::string FileGroupFilePath(int i) { return g_FileGroup.GetFilePath(i); }

int FileGroupReadFile(float** rows, CHeader* headers, int i) {
  return g_FileGroup.ReadGroupFileSimple(rows, headers, i);
}

int FileGroupReadFileWithPath(float** rows, CHeader* headers, int i, std::string& path) {
  return g_FileGroup.ReadGroupFileWithPath(rows, headers, i, path);
}

int FileGroupReadFileInfo(CHeader* headers, int i, std::string& path, CHeaderXY* coordinates) {
  return g_FileGroup.ReadGroupFileInfo(headers, i, path, coordinates);
}

int FileGroupReadFileHeaders(CHeader* headers, int i) {
  return g_FileGroup.ReadGroupFileHeaders(headers, i);
}

int FileGroupTracesLoaded() { return g_FileGroup.bTracesLoaded; }

int FileGroupProcessingMode() { return g_FileGroup.processing_mode; }

int FileGroupCurrentFile() { return g_FileGroup.iCurrentFile; }

int FileGroupCmpCrossCorrelation() { return g_FileGroup.bCmpCrossCorrelation; }

int FileGroupRemovesDC() { return g_FileGroup.Group_bRemoveDC; }

int FileGroupRemovesTrend() { return g_FileGroup.Group_bRemoveTrend; }

void FileGroupToggleRemoveDC() {
  // Any nonzero value turns to 0, so the switch holds only 0 or 1 after a toggle.
  g_FileGroup.Group_bRemoveDC = g_FileGroup.Group_bRemoveDC == 0 ? 1 : 0;
  g_FileGroup.SaveSettings();
}

void FileGroupToggleRemoveTrend() {
  g_FileGroup.Group_bRemoveTrend = g_FileGroup.Group_bRemoveTrend == 0 ? 1 : 0;
  g_FileGroup.SaveSettings();
}

float FileGroupTargetOffset() { return g_FileGroup.fTargetOffset; }

void FileGroupSetTargetOffset(float offset) { g_FileGroup.fTargetOffset = offset; }

// Only the count changes: unlike FileGroupStartNewList, this runs no hook and leaves the current
// file and folder as they are.
void FileGroupClearList() { g_FileGroup.nFiles = 0; }

int FileGroupListWrittenFiles(const std::vector<std::string>& paths,
                              const std::vector<float>& positions, int* firstFileType) {
  if (g_FileGroup.beginNewFileList) g_FileGroup.beginNewFileList();
  g_FileGroup.nFiles = 0;
  // The shorter vector ends the loop: 5 paths with 3 positions enter at most 3 files. First
  // receiver and interval are given as 0.
  for (std::size_t i = 0; i < paths.size() && i < positions.size(); ++i)
    g_FileGroup.AddNumberedFile(paths[i], positions[i], 0.0f, 0.0f);
  const CGroupFileRecord* first = g_FileGroup.FindRecord(0);
  // Records outlive an emptied list, so record 0 may be a leftover of the list before. The count
  // check keeps its type from being reported, and *firstFileType then stays untouched.
  if (first && g_FileGroup.nFiles > 0 && firstFileType) *firstFileType = first->file_type;
  return g_FileGroup.nFiles;
}

void FileGroupUseFileTypeWithHeaderPositions(int fileType) {
  // The same number is the current file type and the naming row whose position flags are set.
  g_FileGroup.iCurrentFileType = fileType;
  g_FileGroup.ApplyHeaderPositions(fileType);
}

void FileGroupSetCmpCrossCorrelation() { g_FileGroup.bCmpCrossCorrelation = 1; }

void FileGroupSetGatherKind(int kind) { g_FileGroup.iGatherKind = kind; }

int FileGroupAdjacentReceiverSpacings(float* out, int capacity, float tolerance) {
  return g_FileGroup.CollectAdjacentReceiverSpacings(out, capacity, tolerance);
}

int FileGroupReceiverPairSpacings(float* out, int capacity, float tolerancePercent) {
  return g_FileGroup.CollectReceiverPairSpacings(out, capacity, tolerancePercent);
}

int FileGroupTableAllocated() { return g_FileGroup.bTableAllocated; }

int FileGroupTableCells() { return g_FileGroup.nTableCells; }

int FileGroupSourceCount() { return g_FileGroup.n_souurce; }

int FileGroupMaxTracesPerSource() { return g_FileGroup.MaxTracesPerSource(); }

int FileGroupShotGather(float** rows, CHeader* headers, int row, int capacity) {
  return g_FileGroup.GetShotGather(rows, headers, row, capacity);
}

int FileGroupSourceGatherInOffsetRange(float** rows, CHeader* headers, int row, float minOffset,
                                       float maxOffset, int capacity) {
  return g_FileGroup.GetSourceGatherInOffsetRange(rows, headers, row, minOffset, maxOffset, capacity);
}

int FileGroupExtrapolateCmpccGathers() { return g_FileGroup.ExtrapolateCmpccGathers(); }

int FileGroupTableSourceRows() {
  if (g_FileGroup.bTableAllocated != 1) return 0;
  // With a source count of 50 but 48 rows kept the result is 48, so a loop up to it stays inside
  // the rows.
  return std::max(0, std::min(g_FileGroup.n_souurce, static_cast<int>(g_FileGroup.TableRows().size())));
}

int FileGroupComputeTraceSpectra(int factor) { return g_FileGroup.ComputeTraceSpectra(factor); }

void FileGroupVisitPrimaryTraces(int row,
                                 const std::function<void(const CPrimaryTraceView&)>& visit) {
  const auto& rows = g_FileGroup.TableRows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const CTraceTableRow& r = rows[static_cast<std::size_t>(row)];
  for (std::size_t k = 0; k < r.cells.size(); ++k) {
    const CGroupTrace& c = r.cells[k];
    // columns and cells run in parallel, so index k names the same trace in both. The header test
    // must come before the next line, which reads through pHeader.
    if (r.columns[k] >= g_FileGroup.n_receiver || c.bPrimary != 1 || !c.pHeader) continue;
    // The null destination asks for the count alone, and a negative sample number in the header is
    // taken as 0.
    const int count = c.CopySamples(nullptr, std::max(c.pHeader->i_samples, 0));
    // Both parts must hold the full length: nSpectrum 1024 with only 512 imaginary values is shown
    // as length 0.
    const bool spectrum = c.bHoldsSpectrum == 1 && c.pSpectrumRe.size() >= static_cast<std::size_t>(c.nSpectrum) &&
                          c.pSpectrumIm.size() >= static_cast<std::size_t>(c.nSpectrum);
    // The view points into the table's own storage, so visit must not add or remove cells or keep
    // the pointers after the table changes. The spectrum pointers may be non-null at length 0;
    // test the length.
    visit({*c.pHeader, c.pSamples.data(), count, c.pSpectrumRe.data(), c.pSpectrumIm.data(),
           spectrum ? c.nSpectrum : 0});
  }
}
