// The trace store: allocation, undo snapshots, Undo and Redo.
#include "core/trace_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/trace_rows.h"
#include "core/background_populate.h"

CTraceStore g_TraceStore;

namespace {

// Number of traces of a level, kept within the capacity.
int LevelCount(const CTraceParams& params) {
  return std::clamp(params.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
}

// Copies one trace: the ten header members, then the header's valid samples
// (none when i_samples <= 0, so the target row keeps its content).
inline void CopyTrace(const CHeader& fromHeader, const float* fromRow, CHeader& toHeader, float* toRow) {
  toHeader = fromHeader;
  const int samples = std::min(fromHeader.i_samples, g_TraceStore.nMaxSamples);
  if (samples > 0) std::memcpy(toRow, fromRow, static_cast<std::size_t>(samples) * sizeof(float));
}

void CopyLevel(const CHeader* fromHeaders, float* const* fromRows, CHeader* toHeaders, float* const* toRows, int n) {
  if (n > 0) {
    std::vector<int> filled(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      filled[static_cast<std::size_t>(i)] = std::clamp(fromHeaders[i].i_samples, 0, g_TraceStore.nMaxSamples);
    PrepareRowsForFilling(toRows, 0, n, g_TraceStore.nMaxSamples, filled.data());
  }
  for (int i = 0; i < n; ++i) CopyTrace(fromHeaders[i], fromRows[i], toHeaders[i], toRows[i]);
}

// One level of the store: its headers, rows and parameters.
struct Level {
  CHeader* headers;
  float** rows;
  CTraceParams& params;
};

// Rotates three levels so that `a` takes the content of `b`, `b` that of `c`
// (only when moveC) and `c` that of `a`, trace by trace through one row of
// work space. Counts travel with the parameters; slots beyond a level's
// count are not copied, exactly as a whole-level copy through a temporary
// level would do.
void RotateLevels(Level a, Level b, Level c, bool moveC) {
  CTraceStore& s = g_TraceStore;
  CTraceParams& scratch = *s.pParamsScratch;
  const int na = LevelCount(a.params);
  const int nb = LevelCount(b.params);
  const int nc = moveC ? LevelCount(c.params) : 0;
  const int n = std::max({na, nb, nc});

  CHeader held;
  for (int i = 0; i < n; ++i) {
    if (i < na) CopyTrace(a.headers[i], a.rows[i], held, s.pRowScratch);
    if (i < nb) CopyTrace(b.headers[i], b.rows[i], a.headers[i], a.rows[i]);
    if (i < nc) CopyTrace(c.headers[i], c.rows[i], b.headers[i], b.rows[i]);
    if (i < na) CopyTrace(held, s.pRowScratch, c.headers[i], c.rows[i]);
  }

  a.params.CopyTo(scratch);
  b.params.CopyTo(a.params);
  if (moveC) c.params.CopyTo(b.params);
  scratch.CopyTo(c.params);
}

// What the movers keep per trace follows RotateLevels(current, b, c,
// moveC): the current values take those of b, b those of c (moveC), c
// the current ones.
void RotateRowValues(CTraceRowValues& b, CTraceRowValues& c, bool moveC) {
  CTraceRowValues held = SaveTraceRowValues();
  RestoreTraceRowValues(b);
  if (moveC) b = std::move(c);
  c = std::move(held);
}

// What the movers keep per trace follows a snapshot: undo level 2 takes the
// values of undo level 1 (at the first snapshot, `before` as well), undo
// level 1 takes `before`, the values of the set the snapshot keeps.
void PushRowValues(CTraceRowValues before) {
  CTraceRowValues& level1 = UndoLevelTraceRowValues(1);
  CTraceRowValues& level2 = UndoLevelTraceRowValues(2);
  if (g_TraceStore.nUndoSnapshots > 0)
    level2 = std::move(level1);
  else
    level2 = before;
  level1 = std::move(before);
}

void ForgetRowValues() {
  UndoLevelTraceRowValues(1).byMover.clear();
  UndoLevelTraceRowValues(2).byMover.clear();
}

// After a read: the rows the first command writes besides the traces (its
// undo snapshot into undo level 1 and the spare rows a command transaction
// puts in undo level 2's place; a spectrum's imaginary parts into the
// stacking rows), over the extent of the traces read, are put into memory
// off the interface thread, so that the first command after an open finds
// them there, as every later one does.
void ReadyUndoRowsInBackground() {
  CTraceStore& s = g_TraceStore;
  const int n = LevelCount(parameter);
  if (n < 1 || !s.pHeaders) return;
  if (!s.ppDataSpare) s.ppDataSpare = TryAllocFloatMatrix(0, s.nMaxTraces - 1, 0, s.nMaxSamples - 1);
  std::vector<CMemoryStretch> stretches;
  for (float** rows : {s.ppDataUndo1, s.ppDataSpare, s.ppDataStack}) {
    if (!rows) continue;
    for (int i = 0; i < n; ++i) {
      const int m = std::clamp(s.pHeaders[i].i_samples, 0, s.nMaxSamples);
      if (m == 0) continue;
      const auto begin = reinterpret_cast<std::uintptr_t>(rows[i]);
      const std::size_t bytes = static_cast<std::size_t>(m) * sizeof(float);
      // Rows one after another make one stretch.
      if (!stretches.empty() && stretches.back().begin + stretches.back().bytes == begin)
        stretches.back().bytes += bytes;
      else
        stretches.push_back({begin, bytes});
    }
  }
  PopulateInBackground(std::move(stretches));
}

Level Current() { return {g_TraceStore.pHeaders, g_TraceStore.ppData, parameter}; }
Level Undo1() { return {g_TraceStore.pHeadersUndo1, g_TraceStore.ppDataUndo1, parameterUndo1}; }
Level Undo2() { return {g_TraceStore.pHeadersUndo2, g_TraceStore.ppDataUndo2, parameterUndo2}; }

bool Allocated() { return g_TraceStore.ppData != nullptr && g_TraceStore.pParamsScratch != nullptr; }

}  // namespace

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
  s.pHeaders = NewArrayOrExit<CHeader>(nTraces, "trace headers");
  s.pHeadersUndo1 = NewArrayOrExit<CHeader>(nTraces, "trace headers");
  s.pHeadersUndo2 = NewArrayOrExit<CHeader>(nTraces, "trace headers");
  s.pHeadersStack = NewArrayOrExit<CHeader>(nTraces, "trace headers");
  s.pHeadersXY = NewArrayOrExit<CHeaderXY>(nTraces, "trace coordinates");
  s.pRowScratch = NewArrayOrExit<float>(nSamples, "undo work space");
  s.pParamsScratch = new (std::nothrow) CTraceParams;
  if (!s.pParamsScratch) ExitOutOfMemory("undo work space");
  s.pParamsScratch->AllocateArrays(nTraces);
  s.pParamsBeforeLoad = new (std::nothrow) CTraceParams;
  if (!s.pParamsBeforeLoad) ExitOutOfMemory("load work space");
  s.pParamsBeforeLoad->AllocateArrays(nTraces);
  // Every array sized by the capacity follows it.
  for (CTraceParams* p : {&parameter, &parameterUndo1, &parameterUndo2}) {
    p->AllocateArrays(nTraces);
    p->i_number_of_traces = 0;
  }
  s.nUndoSnapshots = 0;
  s.bRedoAvailable = 0;
  ForgetRowValues();
  return true;
}

namespace {

void ReleaseBlocks(CTraceStore& s) {
  // Rows being put into memory in the background are let go first.
  CancelBackgroundPopulate();
  const int last = s.nMaxTraces - 1;
  const int lastSample = s.nMaxSamples - 1;
  FreeFloatMatrix(s.ppData, 0, last, 0, lastSample);
  FreeFloatMatrix(s.ppDataUndo1, 0, last, 0, lastSample);
  FreeFloatMatrix(s.ppDataUndo2, 0, last, 0, lastSample);
  FreeFloatMatrix(s.ppDataStack, 0, last, 0, lastSample);
  if (s.ppDataSpare) FreeFloatMatrix(s.ppDataSpare, 0, last, 0, lastSample);
  delete[] s.pHeaders;
  delete[] s.pHeadersUndo1;
  delete[] s.pHeadersUndo2;
  delete[] s.pHeadersStack;
  delete[] s.pHeadersXY;
  delete[] s.pRowScratch;
  delete s.pParamsScratch;
  delete s.pParamsBeforeLoad;
  delete s.pParamsSpare;
  s.ppData = s.ppDataUndo1 = s.ppDataUndo2 = s.ppDataStack = s.ppDataSpare = nullptr;
  s.pHeaders = s.pHeadersUndo1 = s.pHeadersUndo2 = s.pHeadersStack = nullptr;
  s.pHeadersXY = nullptr;
  s.pRowScratch = nullptr;
  s.pParamsScratch = nullptr;
  s.pParamsBeforeLoad = nullptr;
  s.pParamsSpare = nullptr;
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
  ForgetRowValues();
}

void SaveUndoSnapshot() {
  CTraceStore& s = g_TraceStore;
  if (!Allocated()) return;
  // A new command makes the undone state unreachable.
  s.bRedoAvailable = 0;
  if (s.nUndoSnapshots > 0) {
    CopyLevel(s.pHeadersUndo1, s.ppDataUndo1, s.pHeadersUndo2, s.ppDataUndo2, LevelCount(parameterUndo1));
    parameterUndo1.CopyTo(parameterUndo2);
  }
  CopyLevel(s.pHeaders, s.ppData, s.pHeadersUndo1, s.ppDataUndo1, LevelCount(parameter));
  parameter.CopyTo(parameterUndo1);
  if (s.nUndoSnapshots == 0) {
    CopyLevel(s.pHeaders, s.ppData, s.pHeadersUndo2, s.ppDataUndo2, LevelCount(parameter));
    parameter.CopyTo(parameterUndo2);
  }
  PushRowValues(SaveTraceRowValues());
  // Two levels hold data: more snapshots cannot be undone.
  s.nUndoSnapshots = std::min(s.nUndoSnapshots + 1, kUndoLevels);
}

bool RestoreUndoSnapshot() {
  CTraceStore& s = g_TraceStore;
  if (!Allocated() || s.nUndoSnapshots <= 0) return false;
  // current <- undo 1 <- undo 2 (with two or more snapshots), undo 2 <- current
  RotateLevels(Current(), Undo1(), Undo2(), s.nUndoSnapshots > 1);
  RotateRowValues(UndoLevelTraceRowValues(1), UndoLevelTraceRowValues(2), s.nUndoSnapshots > 1);
  --s.nUndoSnapshots;
  s.bRedoAvailable = 1;
  return true;
}

bool RedoUndoneCommand() {
  CTraceStore& s = g_TraceStore;
  if (!Allocated() || s.bRedoAvailable != 1) return false;
  // current <- undo 2 <- undo 1, undo 1 <- current: the state that Redo
  // replaces is the one a following Undo must bring back.
  RotateLevels(Current(), Undo2(), Undo1(), true);
  RotateRowValues(UndoLevelTraceRowValues(2), UndoLevelTraceRowValues(1), true);
  s.nUndoSnapshots = std::min(s.nUndoSnapshots + 1, kUndoLevels);
  s.bRedoAvailable = 0;
  return true;
}

void CopyCurrentHeaders(CHeader* target) {
  if (!target || !g_TraceStore.pHeaders) return;
  const int n = LevelCount(parameter);
  for (int i = 0; i < n; ++i) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    CHeader& t = target[i];
    t.i_channel = h.i_channel;
    t.i_receiver = h.i_receiver;
    t.i_source = h.i_source;
    t.i_gain = h.i_gain;
    t.i_component = h.i_component;
    t.f_delay = h.f_delay;
    t.f_sampling = h.f_sampling;
    t.i_samples = h.i_samples;
  }
}

void GetCurrentHeaders(int& n, CHeader* target) {
  n = g_TraceStore.pHeaders ? LevelCount(parameter) : 0;
  if (!target) return;
  for (int i = 0; i < n; ++i) target[i] = g_TraceStore.pHeaders[i];
}

namespace {

void FreeRows(float** rows) {
  if (rows) CancelBackgroundPopulate();
  FreeFloatMatrix(rows, 0, g_TraceStore.nMaxTraces - 1, 0, g_TraceStore.nMaxSamples - 1);
}

}  // namespace

CTraceStoreLoad::CTraceStoreLoad(bool keepTraces, bool snapshotWhenEmpty) : m_snapshotWhenEmpty(snapshotWhenEmpty) {
  m_outer = Current();
  CurrentLoad() = this;
  CTraceStore& s = g_TraceStore;
  if (!Allocated() || !s.pParamsBeforeLoad) return;
  m_open = true;
  m_countBefore = LevelCount(parameter);
  parameter.CopyTo(*s.pParamsBeforeLoad);
  m_rowValues = std::make_unique<CTraceRowValues>(SaveTraceRowValues());
  m_dataTitle = g_csDataTitle;
  m_dataFolder = g_csDataFolder;
  if (s.pHeadersXY) {
    m_coordinates = NewArrayOrExit<CHeaderXY>(s.nMaxTraces, "trace coordinates");
    std::copy(s.pHeadersXY, s.pHeadersXY + s.nMaxTraces, m_coordinates);
  }
  if (m_countBefore == 0) return;  // nothing in memory: nothing to keep, no snapshot
  float** rows = TryAllocFloatMatrix(0, s.nMaxTraces - 1, 0, s.nMaxSamples - 1);
  CHeader* headers = rows ? new (std::nothrow) CHeader[static_cast<std::size_t>(s.nMaxTraces)] : nullptr;
  if (!headers) {
    // No room for a second set: the snapshot is taken as every command takes it.
    FreeRows(rows);
    SaveUndoSnapshot();
    m_snapshot = true;
    return;
  }
  if (keepTraces) CopyLevel(s.pHeaders, s.ppData, headers, rows, m_countBefore);
  m_rows = s.ppData;
  m_headers = s.pHeaders;
  s.ppData = rows;
  s.pHeaders = headers;
  m_aside = true;
}

CTraceStoreLoad::~CTraceStoreLoad() {
  Abandon();
  AbandonOutputs();
  CurrentLoad() = m_outer;
}

void CTraceStoreLoad::Commit() {
  CommitOutputs();
  if (!m_open) return;
  m_open = false;
  CTraceStore& s = g_TraceStore;
  delete[] m_coordinates;
  m_coordinates = nullptr;
  const CTraceParams& before = *s.pParamsBeforeLoad;
  if (!m_aside && !m_snapshot && m_snapshotWhenEmpty) {
    // The snapshot of an empty memory: no rows to copy. Undo level 2 takes
    // the blocks of undo level 1 (or, at the first snapshot, holds no traces
    // either); undo level 1 holds no traces.
    if (s.nUndoSnapshots > 0) {
      std::swap(s.ppDataUndo1, s.ppDataUndo2);
      std::swap(s.pHeadersUndo1, s.pHeadersUndo2);
      parameterUndo1.CopyTo(parameterUndo2);
    } else {
      before.CopyTo(parameterUndo2);
    }
    before.CopyTo(parameterUndo1);
    PushRowValues(std::move(*m_rowValues));
    s.bRedoAvailable = 0;
    s.nUndoSnapshots = std::min(s.nUndoSnapshots + 1, kUndoLevels);
    ReadyUndoRowsInBackground();
    return;
  }
  if (!m_aside) {
    ReadyUndoRowsInBackground();
    return;
  }
  // The set aside becomes undo level 1; undo level 2 gets what undo level 1
  // held (or, at the first snapshot, the set aside too), as SaveUndoSnapshot
  // gives it.
  if (s.nUndoSnapshots > 0) {
    FreeRows(s.ppDataUndo2);
    delete[] s.pHeadersUndo2;
    s.ppDataUndo2 = s.ppDataUndo1;
    s.pHeadersUndo2 = s.pHeadersUndo1;
    parameterUndo1.CopyTo(parameterUndo2);
  } else {
    CopyLevel(m_headers, m_rows, s.pHeadersUndo2, s.ppDataUndo2, m_countBefore);
    before.CopyTo(parameterUndo2);
    FreeRows(s.ppDataUndo1);
    delete[] s.pHeadersUndo1;
  }
  s.ppDataUndo1 = m_rows;
  s.pHeadersUndo1 = m_headers;
  before.CopyTo(parameterUndo1);
  PushRowValues(std::move(*m_rowValues));
  m_rows = nullptr;
  m_headers = nullptr;
  s.bRedoAvailable = 0;
  s.nUndoSnapshots = std::min(s.nUndoSnapshots + 1, kUndoLevels);
  ReadyUndoRowsInBackground();
}

void CTraceStoreLoad::Abandon() {
  AbandonOutputs();
  if (!m_open) return;
  m_open = false;
  CTraceStore& s = g_TraceStore;
  if (m_aside) {
    FreeRows(s.ppData);
    delete[] s.pHeaders;
    s.ppData = m_rows;
    s.pHeaders = m_headers;
    m_rows = nullptr;
    m_headers = nullptr;
  } else if (m_snapshot) {
    RestoreUndoSnapshot();
    s.bRedoAvailable = 0;
  }
  s.pParamsBeforeLoad->CopyTo(parameter);
  if (m_rowValues) RestoreTraceRowValues(*m_rowValues);
  g_csDataTitle = m_dataTitle;
  g_csDataFolder = m_dataFolder;
  if (m_coordinates && s.pHeadersXY) std::copy(m_coordinates, m_coordinates + s.nMaxTraces, s.pHeadersXY);
  delete[] m_coordinates;
  m_coordinates = nullptr;
}
