// The trace store's own columns (core/store/trace_columns.h): the samples with
// their headers, the imaginary parts of complex data, the coordinates, and
// the per-trace values of the parameters (maxima, imaginary maxima, display
// scale, pick, pick flag, selection). Each keeps its values in the store's
// levels: the store's row matrices and header arrays, its coordinate
// arrays, and the per-trace arrays of the levels' CTraceParams.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/arrays.h"
#include "core/store/trace_columns.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"

namespace trace_store_columns_detail {

float**& Rows(int level) {
  CTraceStore& s = g_TraceStore;
  switch (level) {
    case kUndoLevel1: return s.ppDataUndo1;
    case kUndoLevel2: return s.ppDataUndo2;
    case kSpareLevel: return s.ppDataSpare;
    case kHeldLevel: return s.ppDataHeld;
    default: return s.ppData;
  }
}

CHeader*& Headers(int level) {
  CTraceStore& s = g_TraceStore;
  switch (level) {
    case kUndoLevel1: return s.pHeadersUndo1;
    case kUndoLevel2: return s.pHeadersUndo2;
    case kSpareLevel: return s.pHeadersSpare;
    case kHeldLevel: return s.pHeadersHeld;
    default: return s.pHeaders;
  }
}

CHeaderXY*& Coordinates(int level) {
  CTraceStore& s = g_TraceStore;
  return level <= kCurrentLevel || level >= kTraceLevels ? s.pHeadersXY : s.pHeadersXYLevels[level - 1];
}

template <class T, T* CTraceParams::*Member>
T*& ParameterArray(int level) {
  return TraceLevelParams(level).*Member;
}

bool IsIdentity(const std::vector<int>& order) {
  for (std::size_t j = 0; j < order.size(); ++j)
    if (order[j] != static_cast<int>(j)) return false;
  return true;
}

// The samples each current row holds (TraceRowLength), by row.
std::vector<int> CurrentRowLengths(int n) {
  std::vector<int> length(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) length[static_cast<std::size_t>(i)] = TraceRowLength(i);
  return length;
}

// Copies one trace: the ten header members, then the header's valid samples
// (none when i_samples <= 0, so the target row keeps its content).
inline void CopyTrace(const CHeader& fromHeader, const float* fromRow, CHeader& toHeader, float* toRow) {
  toHeader = fromHeader;
  const int samples = std::min(fromHeader.i_samples, g_TraceStore.nMaxSamples);
  if (samples > 0) std::memcpy(toRow, fromRow, static_cast<std::size_t>(samples) * sizeof(float));
}

// Level `to` takes the headers of level `from`'s traces and their valid
// samples.
void Copy(int from, int to) {
  const int n = TraceLevelCount(from);
  const CHeader* fromHeaders = Headers(from);
  float* const* fromRows = Rows(from);
  CHeader* toHeaders = Headers(to);
  float* const* toRows = Rows(to);
  if (from == to || n <= 0 || !fromHeaders || !fromRows || !toHeaders || !toRows) return;
  std::vector<int> filled(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    filled[static_cast<std::size_t>(i)] = std::clamp(fromHeaders[i].i_samples, 0, g_TraceStore.nMaxSamples);
  PrepareRowsForFilling(toRows, 0, n, g_TraceStore.nMaxSamples, filled.data());
  for (int i = 0; i < n; ++i) CopyTrace(fromHeaders[i], fromRows[i], toHeaders[i], toRows[i]);
}

// Before an operation reads the samples of the levels `reads` and writes
// those of `writes`, while undo level 2 follows undo level 1's rows
// (CTraceStore::bUndo2RowsFollowUndo1): reading undo level 2, or changing
// undo level 1, needs undo level 2's samples in its own rows, and they are
// copied there; an operation that writes undo level 2 only ends the
// following.
void SettleFollowedRows(std::initializer_list<int> reads, std::initializer_list<int> writes) {
  CTraceStore& s = g_TraceStore;
  if (!s.bUndo2RowsFollowUndo1) return;
  const auto has = [](std::initializer_list<int> levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
  };
  if (!has(reads, kUndoLevel2) && !has(writes, kUndoLevel1) && !has(writes, kUndoLevel2)) return;
  s.bUndo2RowsFollowUndo1 = false;
  if (has(reads, kUndoLevel2) || has(writes, kUndoLevel1)) Copy(kUndoLevel1, kUndoLevel2);
}

// The samples with the headers that describe them. A new trace's samples
// and header are written by whoever adds it: Clear leaves them.
class CSamplesColumn final : public CTraceColumn {
 public:
  CSamplesColumn() : CTraceColumn("samples and headers") {}

  void Move(const std::vector<int>& order, int /*kept*/) override {
    CTraceStore& s = g_TraceStore;
    if (!s.ppData || !s.pHeaders || IsIdentity(order)) return;
    PermuteRows(s.ppData, order, CurrentRowLengths(static_cast<int>(order.size())));
    PermuteValues(s.pHeaders, order);
  }
  void Clear(int /*first*/, int /*last*/) override {}
  void CopyLevel(int from, int to) override {
    if (from == to) return;
    if (from == kUndoLevel1 && to == kUndoLevel2 && g_TraceStore.bUndo2RowsFollowUndo1) {
      // Undo level 2 follows undo level 1's rows: only its headers are its own.
      const int n = TraceLevelCount(from);
      if (Headers(from) && Headers(to)) std::copy_n(Headers(from), n, Headers(to));
      return;
    }
    SettleFollowedRows({from}, {to});
    Copy(from, to);
  }
  void SwapLevels(int a, int b) override {
    SettleFollowedRows({a, b}, {a, b});
    std::swap(Rows(a), Rows(b));
    std::swap(Headers(a), Headers(b));
  }
  // The snapshot copies the samples once: `next` takes the rows of `to`
  // (with their headers), and `to` the samples of `from`, copied into the
  // rows `next` held. Slots beyond a level's count and samples beyond a
  // header's count are nobody's: a copy writes a header's valid samples.
  void PushLevels(int from, int to, int next) override {
    // Undo level 2 following undo level 1's rows takes them now.
    if (to == kUndoLevel1 && next == kUndoLevel2) g_TraceStore.bUndo2RowsFollowUndo1 = false;
    SwapLevels(to, next);
    Copy(from, to);
  }
  // Trace by trace through one row of work space, copying as the snapshot
  // copies (a header's valid samples): slots beyond a level's count are not
  // copied, exactly as a whole-level copy through a temporary level would do.
  void RotateLevels(int a, int b, int c, bool moveC) override {
    SettleFollowedRows({a, b, moveC ? c : a}, {a, c, moveC ? b : a});
    CTraceStore& s = g_TraceStore;
    if (!s.pRowScratch) return;
    const int na = TraceLevelCount(a);
    const int nb = TraceLevelCount(b);
    const int nc = moveC ? TraceLevelCount(c) : 0;
    CHeader *ha = Headers(a), *hb = Headers(b), *hc = Headers(c);
    float **ra = Rows(a), **rb = Rows(b), **rc = Rows(c);
    CHeader held;
    for (int i = 0; i < std::max({na, nb, nc}); ++i) {
      if (i < na) CopyTrace(ha[i], ra[i], held, s.pRowScratch);
      if (i < nb) CopyTrace(hb[i], rb[i], ha[i], ra[i]);
      if (i < nc) CopyTrace(hc[i], rc[i], hb[i], rb[i]);
      if (i < na) CopyTrace(held, s.pRowScratch, hc[i], rc[i]);
    }
  }
  void AppendValues(std::string& out, int first, int last) const override {
    const CTraceStore& s = g_TraceStore;
    if (!s.ppData || !s.pHeaders) return;
    for (int i = std::max(first, 0); i < std::min(last, s.nMaxTraces); ++i) {
      AppendValue(out, s.pHeaders[i]);
      const int n = std::clamp(s.pHeaders[i].i_samples, 0, s.nMaxSamples);
      out.append(reinterpret_cast<const char*>(s.ppData[i]), sizeof(float) * static_cast<std::size_t>(n));
    }
  }
};

// The imaginary parts of complex data (data domain 2 or 3), which the
// current set keeps in the stacking rows; the other levels keep them here.
// Outside those domains the stacking rows are work space and belong to no
// trace. Made before the samples column: its rows move by the lengths the
// headers give before they move.
class CImaginaryColumn final : public CTraceColumn {
 public:
  CImaginaryColumn() : CTraceColumn("imaginary parts") {}

  void Move(const std::vector<int>& order, int /*kept*/) override {
    if (!CurrentHolds() || IsIdentity(order)) return;
    PermuteRows(g_TraceStore.ppDataStack, order, CurrentRowLengths(static_cast<int>(order.size())));
  }
  void Clear(int /*first*/, int /*last*/) override {}
  // The levels' rows keep their memory from one copy or exchange to the
  // next, also while a level holds no complex data: an undo snapshot of
  // complex data (the inverse transforms take one after a forward one took
  // a snapshot of waveforms) costs a copy, not a level's worth of new
  // memory.
  void CopyLevel(int from, int to) override {
    if (from == to) return;
    if (to == kCurrentLevel)
      Write(Stored(from));
    else if (from == kCurrentLevel)
      ReadCurrentInto(Stored(to));
    else
      CopyStored(Stored(from), Stored(to));
  }
  void SwapLevels(int a, int b) override {
    if (a == b) return;
    if (a != kCurrentLevel && b != kCurrentLevel) {
      std::swap(Stored(a), Stored(b));
      return;
    }
    ExchangeWithCurrent(Stored(a == kCurrentLevel ? b : a));
  }
  void AppendValues(std::string& out, int first, int last) const override {
    if (!CurrentHolds()) return;
    for (int i = std::max(first, 0); i < std::min(last, g_TraceStore.nMaxTraces); ++i)
      out.append(reinterpret_cast<const char*>(g_TraceStore.ppDataStack[i]),
                 sizeof(float) * static_cast<std::size_t>(TraceRowLength(i)));
  }

 private:
  static bool CurrentHolds() {
    return parameter.i_data_domain >= kDomainFk && g_TraceStore.ppDataStack && g_TraceStore.pHeaders;
  }
  // A level's imaginary parts: its first `count` rows (the rows after them
  // are kept for their memory).
  struct CLevelParts {
    std::vector<std::vector<float>> rows;
    std::size_t count = 0;
    std::vector<float>& Row(std::size_t i) {
      if (i >= rows.size()) rows.resize(i + 1);
      return rows[i];
    }
  };
  CLevelParts& Stored(int level) { return m_levels[std::clamp(level, 1, kTraceLevels - 1) - 1]; }
  // Imaginary parts the current traces have (none outside the complex
  // domains).
  static std::size_t CurrentRows() {
    return CurrentHolds() ? static_cast<std::size_t>(TraceLevelCount(kCurrentLevel)) : 0;
  }
  static std::size_t CurrentRowLength(std::size_t i) {
    return static_cast<std::size_t>(TraceRowLength(static_cast<int>(i)));
  }
  static void ReadCurrentInto(CLevelParts& level) {
    const std::size_t n = CurrentRows();
    for (std::size_t i = 0; i < n; ++i)
      level.Row(i).assign(g_TraceStore.ppDataStack[i], g_TraceStore.ppDataStack[i] + CurrentRowLength(i));
    level.count = n;
  }
  static void CopyStored(const CLevelParts& from, CLevelParts& to) {
    for (std::size_t i = 0; i < from.count; ++i) to.Row(i) = from.rows[i];
    to.count = from.count;
  }
  // The current traces' imaginary parts and the level's change places,
  // row by row through one row of scratch (a row is read before the
  // level's row is written over it).
  static void ExchangeWithCurrent(CLevelParts& level) {
    const std::size_t n = CurrentRows(), written = WrittenRows(level);
    std::vector<float> row;
    for (std::size_t i = 0; i < std::max(n, written); ++i) {
      if (i < n) row.assign(g_TraceStore.ppDataStack[i], g_TraceStore.ppDataStack[i] + CurrentRowLength(i));
      if (i < written) WriteRow(i, level.rows[i]);
      if (i < n) level.Row(i).swap(row);
    }
    level.count = n;
  }
  // Rows of a level that go into the stacking rows; nothing to write leaves
  // them as they are.
  static std::size_t WrittenRows(const CLevelParts& level) {
    const CTraceStore& s = g_TraceStore;
    return s.ppDataStack ? std::min(level.count, static_cast<std::size_t>(std::max(s.nMaxTraces, 0))) : 0;
  }
  static void WriteRow(std::size_t i, const std::vector<float>& values) {
    const std::size_t m = std::min(values.size(), static_cast<std::size_t>(std::max(g_TraceStore.nMaxSamples, 0)));
    if (m > 0) std::memcpy(g_TraceStore.ppDataStack[i], values.data(), m * sizeof(float));
  }
  static void Write(const CLevelParts& level) {
    for (std::size_t i = 0; i < WrittenRows(level); ++i) WriteRow(i, level.rows[i]);
  }

  CLevelParts m_levels[kTraceLevels - 1];
};

// A per-trace array in every level, `capacity` slots each, that the store
// allocates: a rotation copies (the current array stays where it is), a
// swap exchanges the arrays.
template <class T>
class CLevelArrayColumn final : public CTraceColumn {
 public:
  using Access = T*& (*)(int level);
  CLevelArrayColumn(std::string name, Access at, T none) : CTraceColumn(std::move(name)), m_at(at), m_none(none) {}

  void Move(const std::vector<int>& order, int /*kept*/) override {
    if (!IsIdentity(order)) PermuteValues(m_at(kCurrentLevel), order);
  }
  void Clear(int first, int last) override {
    T* values = m_at(kCurrentLevel);
    last = std::min(last, g_TraceStore.nMaxTraces);
    if (values && first < last) std::fill(values + std::max(first, 0), values + last, m_none);
  }
  void CopyLevel(int from, int to) override {
    const T* source = m_at(from);
    T* target = m_at(to);
    if (source && target && source != target) std::copy_n(source, TraceLevelCount(from), target);
  }
  void SwapLevels(int a, int b) override { std::swap(m_at(a), m_at(b)); }
  void AppendValues(std::string& out, int first, int last) const override {
    const T* values = m_at(kCurrentLevel);
    if (!values) return;
    for (int i = std::max(first, 0); i < std::min(last, g_TraceStore.nMaxTraces); ++i) AppendValue(out, values[i]);
  }
  void RotateLevels(int a, int b, int c, bool moveC) override {
    if (!m_at(a) || !m_at(b) || !m_at(c)) return;
    const std::vector<T> held(m_at(a), m_at(a) + TraceLevelCount(a));
    CopyLevel(b, a);
    if (moveC) CopyLevel(c, b);
    std::copy(held.begin(), held.end(), m_at(c));
  }

 private:
  Access m_at;
  T m_none;
};

// Made at start-up in this order (the imaginary parts before the samples).
CImaginaryColumn g_imaginaryParts;
CSamplesColumn g_samples;
CLevelArrayColumn<CHeaderXY> g_coordinates("coordinates", &Coordinates, CHeaderXY());
CLevelArrayColumn<float> g_maxima("maximum amplitude", &ParameterArray<float, &CTraceParams::pf_max_amplitude>, 0.0f);
CLevelArrayColumn<float> g_imaginaryMaxima("imaginary maximum amplitude",
                                           &ParameterArray<float, &CTraceParams::pf_max_amplitude_im>, 0.0f);
CLevelArrayColumn<float> g_scales("display scale", &ParameterArray<float, &CTraceParams::pf_trace_scale>, 1.0f);
CLevelArrayColumn<float> g_picks("pick", &ParameterArray<float, &CTraceParams::pf_pick>, kNoPick);
CLevelArrayColumn<std::int32_t> g_pickFlags("pick flag",
                                            &ParameterArray<std::int32_t, &CTraceParams::pi_pick_flag>, 0);
CLevelArrayColumn<std::int32_t> g_selection("selection", &ParameterArray<std::int32_t, &CTraceParams::pi_selected>,
                                            0);

}  // namespace trace_store_columns_detail

CTraceParams& TraceLevelParams(int level) {
  CTraceStore& s = g_TraceStore;
  static CTraceParams none;
  switch (level) {
    case kCurrentLevel: return parameter;
    case kUndoLevel1: return parameterUndo1;
    case kUndoLevel2: return parameterUndo2;
    case kSpareLevel: return s.pParamsSpare ? *s.pParamsSpare : none;
    case kHeldLevel: return s.pParamsHeld ? *s.pParamsHeld : none;
    default: return none;
  }
}

CHeader* TraceLevelHeaders(int level) {
  return level >= kCurrentLevel && level < kTraceLevels ? trace_store_columns_detail::Headers(level) : nullptr;
}

int TraceLevelCount(int level) {
  return std::clamp(TraceLevelParams(level).i_number_of_traces, 0, std::max(g_TraceStore.nMaxTraces, 0));
}
