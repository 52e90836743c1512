// The trace store: allocation, undo snapshots, Undo and Redo, and reading a
// file as one step. Every level operation works on every column of the
// store (core/store/trace_columns.h) and on the description of the set that the
// level's parameters hold.
#include "core/store/trace_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/store/trace_columns.h"
#include "core/background_populate.h"
#include "core/store/store_work.h"
#include "platform/files/output_gate.h"

CTraceStore g_TraceStore;

namespace {

// Number of traces of a level, kept within the capacity.
int LevelCount(const CTraceParams& params) {
  return std::clamp(params.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
}

// The description of a set that goes with its traces: the parameters'
// set description and the largest imaginary amplitude.
void CopyDescription(const CTraceParams& from, CTraceParams& to) {
  if (&from == &to) return;
  from.CopyDescriptionTo(to);
  to.f_max_amplitude_im = from.f_max_amplitude_im;
}

// Levels a, b, c rotate: a takes b, b takes c (only with moveC), c takes a.
void RotateTraceLevels(int a, int b, int c, bool moveC) {
  ChangeEveryColumn([&](CTraceColumn& column) { column.RotateLevels(a, b, c, moveC); });
  CTraceParams held;
  CopyDescription(TraceLevelParams(a), held);
  CopyDescription(TraceLevelParams(b), TraceLevelParams(a));
  if (moveC) CopyDescription(TraceLevelParams(c), TraceLevelParams(b));
  CopyDescription(held, TraceLevelParams(c));
}

// Undo level 2 takes undo level 1 whole, its samples by following undo
// level 1's rows (CTraceStore::bUndo2RowsFollowUndo1): nothing is copied
// into its rows.
void FollowUndoLevel1InUndoLevel2() {
  g_TraceStore.bUndo2RowsFollowUndo1 = true;
  CopyTraceLevel(kUndoLevel1, kUndoLevel2);
}

// Every column of the current set from `first` on belongs to new traces.
void ClearCurrentFrom(int first) {
  ChangeEveryColumn([&](CTraceColumn& column) { column.Clear(first, g_TraceStore.nMaxTraces); });
}

// Adds `values` floats of `row` to the stretches: rows one after another
// make one stretch.
void AddRow(std::vector<CMemoryStretch>& stretches, const float* row, int values) {
  const auto begin = reinterpret_cast<std::uintptr_t>(row);
  const auto bytes = static_cast<std::size_t>(std::clamp(values, 0, g_TraceStore.nMaxSamples)) * sizeof(float);
  if (!row || bytes == 0) return;
  if (!stretches.empty() && stretches.back().begin + stretches.back().bytes == begin)
    stretches.back().bytes += bytes;
  else
    stretches.push_back({begin, bytes});
}

// After a read: the rows the first command writes besides the traces (its
// undo snapshot into undo level 1; the F-K domain's rows after the record's
// and a spectrum's imaginary parts into the stacking rows; the store's kept
// work block, core/store/store_work.h, sized for the record), over the
// extent of the traces read, are put into memory off the interface thread,
// so that the first command after an open finds them there, as every later
// one does. The F-K domain of the record fills WavenumberRowCount rows, each
// to the record's longest trace, in both the current rows and the stacking
// rows: those past the record's traces are readied so too. Then the rows
// later commands write: the spare rows a command transaction puts in undo
// level 2's place, and undo level 2's own, which the second snapshot gives
// to undo level 1. What the first command needs comes first, the rows that
// serve more commands before the work block of one: a command started
// early finds the smaller part of its memory left.
void ReadyUndoRowsInBackground() {
  CTraceStore& s = g_TraceStore;
  const int n = LevelCount(parameter);
  if (n < 1 || !s.pHeaders) return;
  if (!s.ppDataSpare) s.ppDataSpare = TryAllocFloatMatrix(0, s.nMaxTraces - 1, 0, s.nMaxSamples - 1);
  int longest = 0;
  for (int i = 0; i < n; ++i) longest = std::max(longest, std::clamp(s.pHeaders[i].i_samples, 0, s.nMaxSamples));
  std::vector<CMemoryStretch> stretches;
  auto addLevel = [&](float** rows) {
    if (!rows) return;
    for (int i = 0; i < n; ++i) AddRow(stretches, rows[i], s.pHeaders[i].i_samples);
  };
  const int wavenumberRows = std::min(WavenumberRowCount(n), s.nMaxTraces);
  const auto addRows = [&](float** rows, int from, int to) {
    if (rows)
      for (int i = from; i < to; ++i) AddRow(stretches, rows[i], longest);
  };
  addLevel(s.ppDataUndo1);
  addRows(s.ppData, n, wavenumberRows);
  addRows(s.ppDataStack, 0, wavenumberRows);
  const CMemoryStretch work = SizeStoreWorkForRecord(n, longest);
  if (work.bytes > 0) stretches.push_back(work);
  addLevel(s.ppDataSpare);
  addLevel(s.ppDataUndo2);
  PopulateInBackground(std::move(stretches));
}

bool Allocated() { return g_TraceStore.ppData != nullptr && g_TraceStore.pRowScratch != nullptr; }

void FreeRows(float**& rows) {
  if (rows) CancelBackgroundPopulate();
  FreeFloatMatrix(rows, 0, g_TraceStore.nMaxTraces - 1, 0, g_TraceStore.nMaxSamples - 1);
  rows = nullptr;
}

}  // namespace

int WavenumberRowCount(int traces) {
  int rows = 256;
  while (rows < traces) rows *= 2;
  return rows;
}

void CopyTraceLevel(int from, int to) {
  if (from == to) return;
  ChangeEveryColumn([&](CTraceColumn& column) { column.CopyLevel(from, to); });
  CopyDescription(TraceLevelParams(from), TraceLevelParams(to));
}

void SwapTraceLevels(int a, int b) {
  if (a == b) return;
  ChangeEveryColumn([&](CTraceColumn& column) { column.SwapLevels(a, b); });
  CTraceParams held;
  CopyDescription(TraceLevelParams(a), held);
  CopyDescription(TraceLevelParams(b), TraceLevelParams(a));
  CopyDescription(held, TraceLevelParams(b));
}

bool TakeSpareLevel() {
  CTraceStore& s = g_TraceStore;
  if (!Allocated() || s.bSpareInUse) return false;
  if (!s.ppDataSpare) s.ppDataSpare = TryAllocFloatMatrix(0, s.nMaxTraces - 1, 0, s.nMaxSamples - 1);
  if (!s.ppDataSpare) return false;
  s.bSpareInUse = true;
  return true;
}

void ReleaseSpareLevel() { g_TraceStore.bSpareInUse = false; }

bool CheckTraceStoreCapacity(int nTraces, int nSamples, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (nTraces < 1) return refuse("The maximum number of traces must be 1 or more.");
  if (nSamples < 1) return refuse("The maximum number of samples must be 1 or more.");
  if (nTraces > kLimitMaxTraces)
    return refuse("The maximum number of traces must not exceed " + std::to_string(kLimitMaxTraces) + ".");
  if (nSamples > kLimitMaxSamples)
    return refuse("The maximum number of samples must not exceed " + std::to_string(kLimitMaxSamples) + ".");
  const std::int64_t total = std::int64_t(nTraces) * std::int64_t(nSamples);
  if (total > kLimitSamplesPerLevel)
    return refuse("Traces x samples must not exceed " + std::to_string(kLimitSamplesPerLevel) + ".");
  return true;
}

bool AllocateTraceStore(int nTraces, int nSamples, std::string* error) {
  if (!CheckTraceStoreCapacity(nTraces, nSamples, error)) return false;
  FreeTraceStore();
  CTraceStore& s = g_TraceStore;
  s.nMaxTraces = nTraces;
  s.nMaxSamples = nSamples;
  s.ppData = AllocFloatMatrix(0, nTraces - 1, 0, nSamples - 1);
  s.ppDataUndo1 = AllocFloatMatrix(0, nTraces - 1, 0, nSamples - 1);
  s.ppDataUndo2 = AllocFloatMatrix(0, nTraces - 1, 0, nSamples - 1);
  s.ppDataStack = AllocFloatMatrix(0, nTraces - 1, 0, nSamples - 1);
  for (CHeader** headers : {&s.pHeaders, &s.pHeadersUndo1, &s.pHeadersUndo2, &s.pHeadersStack, &s.pHeadersSpare,
                            &s.pHeadersHeld})
    *headers = NewArrayOrExit<CHeader>(nTraces, "trace headers");
  s.pHeadersXY = NewArrayOrExit<CHeaderXY>(nTraces, "trace coordinates");
  for (CHeaderXY*& coordinates : s.pHeadersXYLevels)
    coordinates = NewArrayOrExit<CHeaderXY>(nTraces, "trace coordinates");
  s.pRowScratch = NewArrayOrExit<float>(nSamples, "undo work space");
  for (CTraceParams** params : {&s.pParamsSpare, &s.pParamsHeld}) {
    *params = new (std::nothrow) CTraceParams;
    if (!*params) ExitOutOfMemory("undo work space");
  }
  // Every array sized by the capacity follows it.
  for (CTraceParams* p : {&parameter, &parameterUndo1, &parameterUndo2, s.pParamsSpare, s.pParamsHeld}) {
    p->AllocateArrays(nTraces);
    p->i_number_of_traces = 0;
  }
  s.nUndoSnapshots = 0;
  s.bRedoAvailable = 0;
  return true;
}

namespace {

void ReleaseBlocks(CTraceStore& s) {
  // Rows being put into memory in the background are let go first.
  CancelBackgroundPopulate();
  FreeStoreWork();
  const int last = s.nMaxTraces - 1;
  const int lastSample = s.nMaxSamples - 1;
  for (float** rows : {s.ppData, s.ppDataUndo1, s.ppDataUndo2, s.ppDataStack, s.ppDataSpare, s.ppDataHeld})
    if (rows) FreeFloatMatrix(rows, 0, last, 0, lastSample);
  for (CHeader* headers : {s.pHeaders, s.pHeadersUndo1, s.pHeadersUndo2, s.pHeadersStack, s.pHeadersSpare,
                           s.pHeadersHeld})
    delete[] headers;
  delete[] s.pHeadersXY;
  for (CHeaderXY*& coordinates : s.pHeadersXYLevels) {
    delete[] coordinates;
    coordinates = nullptr;
  }
  delete[] s.pRowScratch;
  delete s.pParamsSpare;
  delete s.pParamsHeld;
  s.ppData = s.ppDataUndo1 = s.ppDataUndo2 = s.ppDataStack = s.ppDataSpare = s.ppDataHeld = nullptr;
  s.pHeaders = s.pHeadersUndo1 = s.pHeadersUndo2 = s.pHeadersStack = s.pHeadersSpare = s.pHeadersHeld = nullptr;
  s.pHeadersXY = nullptr;
  s.pRowScratch = nullptr;
  s.pParamsSpare = nullptr;
  s.pParamsHeld = nullptr;
  s.bSpareInUse = false;
  s.bHeldInUse = false;
  s.bUndo2RowsFollowUndo1 = false;
  s.nMaxTraces = 0;
  s.nMaxSamples = 0;
  s.nUndoSnapshots = 0;
  s.bRedoAvailable = 0;
}

}  // namespace

CTraceStore::~CTraceStore() { ReleaseBlocks(*this); }

void FreeTraceStore() {
  ReleaseBlocks(g_TraceStore);
  // No traces remain; the parameter arrays keep their size until the next
  // allocation replaces them.
  for (CTraceParams* p : {&parameter, &parameterUndo1, &parameterUndo2}) p->i_number_of_traces = 0;
}

void SaveUndoSnapshot() {
  CTraceStore& s = g_TraceStore;
  if (!Allocated()) return;
  // A new command makes the undone state unreachable.
  s.bRedoAvailable = 0;
  if (s.nUndoSnapshots > 0) {
    // undo 2 <- undo 1 <- current
    ChangeEveryColumn([](CTraceColumn& column) { column.PushLevels(kCurrentLevel, kUndoLevel1, kUndoLevel2); });
    CopyDescription(parameterUndo1, parameterUndo2);
    CopyDescription(parameter, parameterUndo1);
  } else {
    CopyTraceLevel(kCurrentLevel, kUndoLevel1);
    FollowUndoLevel1InUndoLevel2();
  }
  // Two levels hold data: more snapshots cannot be undone.
  s.nUndoSnapshots = std::min(s.nUndoSnapshots + 1, kUndoLevels);
  ++s.nSetChanges;
}

float** UndoLevel2Rows() {
  const CTraceStore& s = g_TraceStore;
  return s.bUndo2RowsFollowUndo1 ? s.ppDataUndo1 : s.ppDataUndo2;
}

bool RestoreUndoSnapshot() {
  CTraceStore& s = g_TraceStore;
  if (!Allocated() || s.nUndoSnapshots <= 0) return false;
  // current <- undo 1 <- undo 2 (with two or more snapshots), undo 2 <- current
  RotateTraceLevels(kCurrentLevel, kUndoLevel1, kUndoLevel2, s.nUndoSnapshots > 1);
  --s.nUndoSnapshots;
  s.bRedoAvailable = 1;
  ++s.nSetChanges;
  return true;
}

bool RedoUndoneCommand() {
  CTraceStore& s = g_TraceStore;
  if (!Allocated() || s.bRedoAvailable != 1) return false;
  // current <- undo 2 <- undo 1, undo 1 <- current: the state that Redo
  // replaces is the one a following Undo must bring back.
  RotateTraceLevels(kCurrentLevel, kUndoLevel2, kUndoLevel1, true);
  s.nUndoSnapshots = std::min(s.nUndoSnapshots + 1, kUndoLevels);
  s.bRedoAvailable = 0;
  ++s.nSetChanges;
  return true;
}

void GetCurrentHeaders(int& n, CHeader* target) {
  n = g_TraceStore.pHeaders ? LevelCount(parameter) : 0;
  if (!target) return;
  for (int i = 0; i < n; ++i) target[i] = g_TraceStore.pHeaders[i];
}

CTraceStoreLoad::CTraceStoreLoad(bool keepTraces, bool snapshotWhenEmpty) : m_snapshotWhenEmpty(snapshotWhenEmpty) {
  m_outer = Current();
  CurrentLoad() = this;
  CTraceStore& s = g_TraceStore;
  if (!Allocated()) return;
  m_open = true;
  m_countBefore = LevelCount(parameter);
  m_dataFolder = g_csDataFolder;
  if (!s.bHeldInUse && m_countBefore > 0 && !s.ppDataHeld)
    s.ppDataHeld = TryAllocFloatMatrix(0, s.nMaxTraces - 1, 0, s.nMaxSamples - 1);
  if (s.bHeldInUse || (m_countBefore > 0 && !s.ppDataHeld)) {
    // No room for rows of its own (or a read within a read): the snapshot
    // is taken as every command takes it.
    SaveUndoSnapshot();
    m_snapshot = true;
  } else if (m_countBefore > 0) {
    // The set in memory goes to the held level whole; the reader gets its
    // rows, and the description of the set in memory.
    SwapTraceLevels(kCurrentLevel, kHeldLevel);
    CopyDescription(*s.pParamsHeld, parameter);
    if (keepTraces) CopyTraceLevel(kHeldLevel, kCurrentLevel);
    m_aside = true;
    s.bHeldInUse = true;
  } else {
    // Nothing in memory: what the columns hold is kept in the held level.
    CopyTraceLevel(kCurrentLevel, kHeldLevel);
    s.bHeldInUse = true;
  }
  // The slots the reader fills belong to new traces.
  ClearCurrentFrom(keepTraces ? m_countBefore : 0);
}

int CTraceStoreLoad::LevelBefore() const {
  if (!m_open || m_countBefore < 1) return -1;
  return m_snapshot ? kUndoLevel1 : m_aside ? kHeldLevel : -1;
}

CTraceStoreLoad::~CTraceStoreLoad() {
  Abandon();
  AbandonOutputs();
  CurrentLoad() = m_outer;
}

std::vector<CMemoryStretch> CTraceStoreLoad::RowsBesideRead(float* const* rows, int first, int count,
                                                            const int* filled) const {
  const CTraceStore& s = g_TraceStore;
  std::vector<CMemoryStretch> stretches;
  if (!m_open || !rows || rows != s.ppData || !filled || first < 0 || count < 1 || first + count > s.nMaxTraces)
    return stretches;
  const int longest = *std::max_element(filled, filled + count);
  const int wavenumberRows = std::min(WavenumberRowCount(first + count), s.nMaxTraces);
  if (first == 0 && m_countBefore == 0 && !m_snapshot && !m_snapshotWhenEmpty && s.ppDataUndo1)
    for (int i = 0; i < count; ++i) AddRow(stretches, s.ppDataUndo1[i], filled[i]);
  for (int i = first + count; i < wavenumberRows; ++i) AddRow(stretches, s.ppData[i], longest);
  if (s.ppDataStack)
    for (int i = 0; i < wavenumberRows; ++i) AddRow(stretches, s.ppDataStack[i], longest);
  return stretches;
}

namespace {

std::vector<CMemoryStretch> RowsBesideCurrentRead(float* const* rows, int first, int count, const int* filled) {
  const CTraceStoreLoad* load = CTraceStoreLoad::Current();
  return load ? load->RowsBesideRead(rows, first, count, filled) : std::vector<CMemoryStretch>{};
}

}  // namespace

CReaderRows::CReaderRows(float* const* rows, int first, int count, int rowLength, const int* filled)
    : m_beside(RowsBesideCurrentRead(rows, first, count, filled)) {
  m_fresh = count > 0 && PrepareRowsForFilling(rows, first, count, rowLength, filled);
  m_beside.Copying();
}

void CTraceStoreLoad::Commit() {
  CommitOutputs();
  if (!m_open) return;
  m_open = false;
  CTraceStore& s = g_TraceStore;
  ++s.nSetChanges;
  if (m_snapshot) {
    ReadyUndoRowsInBackground();
    return;
  }
  s.bHeldInUse = false;
  if (!m_aside && !m_snapshotWhenEmpty) {
    FreeRows(s.ppDataHeld);
    ReadyUndoRowsInBackground();
    return;
  }
  // The set before the read becomes undo level 1; undo level 2 gets what
  // undo level 1 held (or, at the first snapshot, follows the set before
  // the read too), as SaveUndoSnapshot gives it. The held level's rows
  // change places with the undo levels' and the ones let go are released.
  const bool first = s.nUndoSnapshots == 0;
  if (!first) {
    // Undo level 1's rows hold its samples: undo level 2 takes them, and
    // undo level 1 is replaced next.
    s.bUndo2RowsFollowUndo1 = false;
    SwapTraceLevels(kUndoLevel1, kUndoLevel2);
  }
  if (m_aside)
    SwapTraceLevels(kHeldLevel, kUndoLevel1);
  else
    CopyTraceLevel(kHeldLevel, kUndoLevel1);  // no traces: no rows to copy
  if (first) FollowUndoLevel1InUndoLevel2();
  FreeRows(s.ppDataHeld);
  s.bRedoAvailable = 0;
  s.nUndoSnapshots = std::min(s.nUndoSnapshots + 1, kUndoLevels);
  ReadyUndoRowsInBackground();
}

void CTraceStoreLoad::Abandon() {
  AbandonOutputs();
  if (!m_open) return;
  m_open = false;
  CTraceStore& s = g_TraceStore;
  if (m_snapshot) {
    RestoreUndoSnapshot();
    s.bRedoAvailable = 0;
  } else {
    if (m_aside)
      SwapTraceLevels(kCurrentLevel, kHeldLevel);
    else
      CopyTraceLevel(kHeldLevel, kCurrentLevel);
    FreeRows(s.ppDataHeld);
    s.bHeldInUse = false;
  }
  g_csDataFolder = m_dataFolder;
}
