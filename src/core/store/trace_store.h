#pragma once
// All traces in memory: the current set, two undo levels, a stacking
// accumulator and the coordinates, each sized by the capacity
// nMaxTraces x nMaxSamples. Every command that changes traces opens a
// CCommandTransaction (core/commands/command_transaction.h), whose Begin
// takes the undo snapshot, and then works on the current set in place. The
// number of traces of a level is the i_number_of_traces of its CTraceParams
// (`parameter`, `parameterUndo1`, `parameterUndo2`). Everything kept per
// trace is a column (core/store/trace_columns.h): the store's own (samples and
// headers, imaginary parts, coordinates, the parameters' per-trace arrays)
// and those of the subsystems; every level operation moves all of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/background_populate.h"
#include "core/header.h"
#include "core/trace_params.h"

// Capacity used when the settings MAXTRACES / MAX_SAMPLE hold none.
inline constexpr int kDefaultMaxTraces = 1024;
inline constexpr int kDefaultMaxSamples = 16384;
// Largest capacities accepted.
inline constexpr int kLimitMaxTraces = 100000;
inline constexpr int kLimitMaxSamples = 16 * 1024 * 1024;
inline constexpr std::int64_t kLimitSamplesPerLevel = std::int64_t(1) << 28;  // 1 GiB of floats

struct CTraceStore {
  CTraceStore() = default;
  // Releases whatever is still allocated when the program ends.
  ~CTraceStore();
  CTraceStore(const CTraceStore&) = delete;
  CTraceStore& operator=(const CTraceStore&) = delete;

  std::int32_t nMaxTraces = 0;
  std::int32_t nMaxSamples = 0;
  float** ppData = nullptr;       // current samples, row i = trace i
  float** ppDataUndo1 = nullptr;  // undo level 1
  float** ppDataUndo2 = nullptr;  // undo level 2 (the undone state after an Undo); read it through UndoLevel2Rows
  float** ppDataStack = nullptr;  // stacking accumulator / work space
  CHeader* pHeaders = nullptr;
  CHeader* pHeadersUndo1 = nullptr;
  CHeader* pHeadersUndo2 = nullptr;
  CHeader* pHeadersStack = nullptr;
  CHeaderXY* pHeadersXY = nullptr;
  std::int32_t nUndoSnapshots = 0;  // snapshots taken and not yet undone
  std::int32_t bRedoAvailable = 0;  // 1 after an Undo until Redo or a new snapshot
  // 1 once a processing command changed the traces since they were read.
  std::int32_t bDataModified = 0;
  // 1 while the complex spectrum in memory was made by the DFT command (its
  // inverse must be the inverse DFT), 0 after the FFT and other transforms.
  std::int32_t bTransformedByDft = 0;
  // 1: the times of pick files are in seconds (written and read); 0: ms.
  std::int32_t bPickTimesInSeconds = 0;
  // The job in progress: counted up at every job boundary (a new file list,
  // a new survey line, Start new processing). Each record carries the job
  // it was installed in (CTraceParams::i_job); an undo level of another
  // job is never brought back.
  std::int32_t nJob = 1;
  // Counts what changes the traces in memory as a whole step: every undo
  // snapshot (so every command that edits them), a read kept, Undo and
  // Redo, and every move of the traces among the rows (a sort, a reverse,
  // a deletion, core/store/trace_rows.h). Something kept beside the traces
  // in memory (the stepped band-pass's unfiltered copy) holds only while
  // this is unchanged.
  std::int64_t nSetChanges = 0;

  // The levels besides the current set and the undo levels
  // (core/store/trace_columns.h): the spare level keeps undo level 2 while a
  // command transaction runs (CCommandTransaction), the held level the set
  // in memory while a file is read (CTraceStoreLoad). Their rows are made
  // when first needed (the spare's are kept, the held level's go with the
  // read); headers, coordinates and parameters of every level are made
  // with the store.
  float** ppDataSpare = nullptr;
  float** ppDataHeld = nullptr;
  CHeader* pHeadersSpare = nullptr;
  CHeader* pHeadersHeld = nullptr;
  CTraceParams* pParamsSpare = nullptr;
  CTraceParams* pParamsHeld = nullptr;
  // Coordinates of undo level 1, undo level 2, the spare and the held level.
  CHeaderXY* pHeadersXYLevels[4] = {};
  // One row of work space for the undo/redo rotation: nothing is allocated
  // per command.
  float* pRowScratch = nullptr;
  // True while a command transaction keeps undo level 2 in the spare
  // level, and while a read keeps the set in memory in the held level.
  bool bSpareInUse = false;
  bool bHeldInUse = false;
  // The first snapshot copies the samples once: undo level 2 then holds
  // what undo level 1 holds, and while this is true its samples are those
  // of undo level 1's rows (its headers and every other column are its
  // own). They are copied into its rows only when undo level 1 is about to
  // change while undo level 2 must keep them; the next snapshot gives undo
  // level 2 undo level 1's rows and an Undo writes undo level 2's own.
  bool bUndo2RowsFollowUndo1 = false;
};

extern CTraceStore g_TraceStore;

// Checks a capacity: both at least 1 and within the limits above. Returns
// false with the reason in *error.
bool CheckTraceStoreCapacity(int nTraces, int nSamples, std::string* error = nullptr);

// Allocates the store for nTraces x nSamples (releasing any previous store)
// and re-allocates the per-trace arrays of parameter, parameterUndo1 and
// parameterUndo2 to the same capacity. Memory is emptied: every level holds 0
// traces, nUndoSnapshots and bRedoAvailable are 0. An invalid capacity is
// refused (false, reason in *error) and the store stays as it was. Running
// out of memory ends the program with exit code 10.
bool AllocateTraceStore(int nTraces, int nSamples, std::string* error = nullptr);
// Releases the matrices and header arrays (capacity 0).
void FreeTraceStore();

// Largest value of nUndoSnapshots: only two levels of data exist.
inline constexpr int kUndoLevels = 2;

// Pushes the current set into the undo levels (every column of the store,
// core/store/trace_columns.h, with its traces); clears bRedoAvailable. The
// samples are copied once, into undo level 1: the rows that undo level 1
// held go to undo level 2 (at the first snapshot it follows undo level 1,
// CTraceStore::bUndo2RowsFollowUndo1).
void SaveUndoSnapshot();
// The sample rows of undo level 2 as they read (what the overlay of the
// undone state draws): undo level 1's while it follows them.
float** UndoLevel2Rows();
// The Undo body: the current set goes back to undo level 1, the state before
// the Undo is kept in undo level 2 for Redo. Returns false (and changes
// nothing) when no snapshot is left. The caller resets its own display
// state (traces-deleted mark, contour plot kind, transforms) and redraws.
bool RestoreUndoSnapshot();
// The Redo body: brings back the state undone by the last Undo; the state it
// replaces becomes undo level 1 again, so a following Undo returns to it.
// Returns false (and changes nothing) when no Redo is available.
bool RedoUndoneCommand();

// The parameters of a level (core/store/trace_columns.h): `parameter`,
// `parameterUndo1`, `parameterUndo2`, the spare's and the held level's.
CTraceParams& TraceLevelParams(int level);
// The headers of a level (null when the level has none).
CHeader* TraceLevelHeaders(int level);
// Level `to` takes level `from` whole: every column and the description of
// the set (count, extents, kind, domain, scales) of its parameters.
void CopyTraceLevel(int from, int to);
// Levels a and b change places whole (their rows change places without a
// copy). The spare and held levels' rows must exist (ReadySpareLevel).
void SwapTraceLevels(int a, int b);
// Makes the spare level's rows when they do not exist yet (false when
// there is no room for them) and marks the level in use; ReleaseSpareLevel
// gives it back.
bool TakeSpareLevel();
void ReleaseSpareLevel();

// The rows the F-K domain of a record of n traces fills in the current and
// the stacking rows: the record padded with zero traces to a power of two,
// 256 at least. After a read the stacking rows are readied to it.
int WavenumberRowCount(int traces);

// Stores the number of traces in memory in n and copies all ten members of
// their current headers into target[0 .. n-1].
void GetCurrentHeaders(int& n, CHeader* target);

namespace platform {
class OutputRun;
}

// A reader's rows first .. first + count - 1 of `rows` (row first + i with
// filled[i] of its rowLength values), made once the extent of what it reads
// is known and kept while it copies the samples: their pages are put into
// memory at once (PrepareRowsForFilling; Fresh: most of them were new), and
// where they are the current rows of the read in progress
// (CTraceStoreLoad), the rows the first command after it writes besides
// them are readied beside the read meanwhile (CPopulateBesideRead).
class CReaderRows {
 public:
  CReaderRows(float* const* rows, int first, int count, int rowLength, const int* filled);
  bool Fresh() const { return m_fresh; }

 private:
  CPopulateBesideRead m_beside;
  bool m_fresh = false;
};

// Reading a file into memory as one step that is kept whole or taken back
// whole. While it runs, the reader writes into a current set of its own:
// the set in memory goes to the held level, and the current set's columns
// belong to new traces (with `keepTraces`, for an append, the traces in
// memory are copied into it first and only the slots behind them are new).
// Write a new trace's data (samples, header, coordinates) after this, so
// nothing of what its slot held before stays. Commit makes the state
// before the read undo level 1, exactly as SaveUndoSnapshot before the read
// would have done, without copying the set; with no traces in memory it
// takes no snapshot, unless `snapshotWhenEmpty` (the commands that always
// take one); then it has the rows the first command writes besides the
// traces (undo snapshot, stacking rows) put into memory off the interface
// thread (core/background_populate.h). Abandon (also by the destructor
// when neither was called) brings back the current set with every column,
// both undo levels, the snapshot count, Redo, `parameter`, and the data's
// title and folder (parameter.cs_data_title, g_csDataFolder: an open may name the
// data while it reads) exactly as they were.
class CTraceStoreLoad {
 public:
  explicit CTraceStoreLoad(bool keepTraces, bool snapshotWhenEmpty = false);
  ~CTraceStoreLoad();
  CTraceStoreLoad(const CTraceStoreLoad&) = delete;
  CTraceStoreLoad& operator=(const CTraceStoreLoad&) = delete;

  // Traces in memory when the read began.
  int CountBefore() const { return m_countBefore; }
  // The level that holds the set in memory when the read began, while the
  // read is open: the held level, or undo level 1 when there was no room
  // for rows of its own; -1 when no traces were in memory or the read was
  // kept or taken back.
  int LevelBefore() const;
  void Commit();
  void Abandon();

  // Files the reader writes besides the traces (the SEG-Y and SU gather
  // files) go through this run of the output gate, and what they change in
  // the program (the list they make) through AfterOutputs: both happen only
  // when the read is kept (CommitOutputs, or Commit); an abandoned read
  // writes nothing and changes no list (trace_store_load_outputs.cpp).
  platform::OutputRun& Outputs();
  void AfterOutputs(std::function<void()> action);
  // Puts the reader's files in place and runs the actions (once; a second
  // call gives the first one's result). False, after a message, when they
  // could not be put in place: then nothing of them was written.
  bool CommitOutputs();
  // The innermost read in progress, or null.
  static CTraceStoreLoad* Current();
  // The rows the first command after the read writes besides the current
  // rows first .. first + count - 1 its reader is about to write (row
  // first + i with filled[i] values), which the read itself never writes,
  // as memory stretches to ready beside it: the F-K domain's current rows
  // past the record and its stacking rows, each to the longest trace, and
  // undo level 1's rows where the read began with no traces in memory (they
  // stay undo level 1's at Commit; otherwise they hold the set before the
  // read). None once the read was kept or taken back, or for other rows.
  std::vector<CMemoryStretch> RowsBesideRead(float* const* rows, int first, int count, const int* filled) const;

 private:
  void AbandonOutputs();
  static CTraceStoreLoad*& CurrentLoad();
  CTraceStoreLoad* m_outer = nullptr;  // the read in progress when this one began
  std::unique_ptr<platform::OutputRun> m_outputs;
  std::vector<std::function<void()>> m_afterOutputs;
  int m_outputsCommitted = -1;  // -1 not yet, 0 failed, 1 put in place

  bool m_open = false;
  bool m_aside = false;     // the set in memory went to the held level with its rows
  bool m_snapshot = false;  // no room for rows of its own: a plain snapshot was taken
  bool m_snapshotWhenEmpty = false;
  int m_countBefore = 0;
  std::string m_dataFolder;
};
