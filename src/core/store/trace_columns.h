#pragma once
// Every value kept per trace is a column of the trace store: the samples
// and headers, the coordinates, the per-trace values of `parameter`
// (maxima, display scale, pick, pick flag, selection) and whatever a
// subsystem keeps per trace (amplitude readings, display gains, second
// picks, event marks, image values at the picks, theoretical traveltimes,
// the strong-motion records shown as traces, ...). A column is made by
// deriving from CTraceColumn, which registers it for as long as it lives;
// every operation is pure virtual, so a column cannot leave one out. The
// store moves every column the same way (core/store/trace_rows.h: reorder, keep
// a subset, add new traces) and keeps every column in its undo levels
// (snapshot, Undo, Redo, a read kept or taken back, a command rolled
// back): a value kept per trace outside a column would stay behind.
//
// Most columns are lists: CTraceValues<T> is a std::vector<T> that is a
// column, for members that hold one entry per trace slot.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CHeader;
class CHeaderXY;

// The levels a column keeps values for. The current set, the two undo
// levels, and two levels the store uses while a step may still be taken
// back: the spare level keeps undo level 2 while a command transaction
// runs, the held level keeps the set in memory while a file is read.
inline constexpr int kCurrentLevel = 0;
inline constexpr int kUndoLevel1 = 1;
inline constexpr int kUndoLevel2 = 2;
inline constexpr int kSpareLevel = 3;
inline constexpr int kHeldLevel = 4;
inline constexpr int kTraceLevels = 5;

// Number of traces a level holds (the i_number_of_traces of its
// parameters, within the capacity; defined by the trace store).
int TraceLevelCount(int level);

class CTraceColumn {
 public:
  // Registers the column under a name that says what it holds.
  explicit CTraceColumn(std::string name);
  virtual ~CTraceColumn();
  CTraceColumn(const CTraceColumn&) = delete;
  CTraceColumn& operator=(const CTraceColumn&) = delete;

  const std::string& Name() const { return m_name; }

  // The current set: entry j takes entry order[j] (order is a permutation
  // of 0 .. order.size() - 1); the first `kept` entries belong to the
  // traces of the set from now on.
  virtual void Move(const std::vector<int>& order, int kept) = 0;
  // The current set: entries first .. last - 1 become those of new traces,
  // before anything is written into them (a column whose entries every
  // caller writes with the new trace, as samples and headers, may keep
  // them).
  virtual void Clear(int first, int last) = 0;
  // Level `to` takes the values of the traces of level `from`
  // (TraceLevelCount(from) of them).
  virtual void CopyLevel(int from, int to) = 0;
  // Levels a and b change places.
  virtual void SwapLevels(int a, int b) = 0;
  // Level a takes the values of level b, b those of c (only with moveC;
  // otherwise b keeps its own) and c those of a. By default through
  // SwapLevels and CopyLevel; a column whose rotation must copy (the
  // samples) rotates itself.
  virtual void RotateLevels(int a, int b, int c, bool moveC);
  // Level `next` takes the values of level `to`, and `to` those of `from`
  // (which keeps its own): the snapshot. By default through SwapLevels and
  // CopyLevel; a column whose levels must be copied pushes itself.
  virtual void PushLevels(int from, int to, int next);
  // The values of entries first .. last - 1 of the current set appended as
  // bytes: two sets hold the same values exactly when their bytes are
  // equal (an entry a list does not hold yet counts as a new trace's).
  virtual void AppendValues(std::string& out, int first, int last) const = 0;

 private:
  std::string m_name;
};

// The columns that exist now, in the order they were made (the trace
// store's own first), to be read.
std::vector<const CTraceColumn*> TraceColumns();

// Makes one change in every column, in the order they were made (a
// reorder, new traces, a level copied, exchanged, pushed or rotated). The
// columns change all or none: memory running out half-way through cannot
// be given back (some columns have moved, others not), so it ends the
// program with its out-of-memory message instead of leaving traces whose
// values belong to others.
void ChangeEveryColumn(const std::function<void(CTraceColumn&)>& change);

// A value as bytes, for AppendValues: numbers as they are held, lists with
// their length, headers member by member.
template <class T>
  requires std::is_arithmetic_v<T>
void AppendValue(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
template <class T>
void AppendValue(std::string& out, const std::vector<T>& values) {
  AppendValue(out, values.size());
  for (const T& value : values) AppendValue(out, value);
}
void AppendValue(std::string& out, const CHeader& header);
void AppendValue(std::string& out, const CHeaderXY& coordinates);

// A list with one entry per trace slot that is a column. `none` is the
// entry of a new trace; with keepOnClear the entries of new traces keep
// what they hold (a table whose entries name their own receivers). An
// empty list holds nothing yet; a shorter one is lengthened with `none`
// when its traces move, and the current list never becomes shorter
// through Undo or Redo (entries it gained since keep `none`).
template <class T>
class CTraceValues : public std::vector<T>, public CTraceColumn {
 public:
  explicit CTraceValues(std::string name, T none = T(), bool keepOnClear = false)
      : CTraceColumn(std::move(name)), m_none(std::move(none)), m_keepOnClear(keepOnClear) {}
  using std::vector<T>::operator=;
  std::vector<T>& List() { return *this; }
  const std::vector<T>& List() const { return *this; }

  void Move(const std::vector<int>& order, int /*kept*/) override {
    std::vector<T>& values = List();
    if (values.empty() || order.empty()) return;
    if (values.size() < order.size()) values.resize(order.size(), m_none);
    const std::vector<T> copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(order.size()));
    for (std::size_t j = 0; j < order.size(); ++j) values[j] = copy[static_cast<std::size_t>(order[j])];
  }
  void Clear(int first, int last) override {
    if (m_keepOnClear) return;
    std::vector<T>& values = List();
    const int end = std::min(last, static_cast<int>(values.size()));
    for (int i = std::max(first, 0); i < end; ++i) values[static_cast<std::size_t>(i)] = m_none;
  }
  void CopyLevel(int from, int to) override {
    if (from == to) return;
    const std::size_t before = List().size();
    Level(to) = Level(from);
    KeepLength(before);
  }
  void SwapLevels(int a, int b) override {
    if (a == b) return;
    const std::size_t before = List().size();
    std::swap(Level(a), Level(b));
    KeepLength(before);
  }
  void AppendValues(std::string& out, int first, int last) const override {
    const std::vector<T>& values = List();
    for (int i = std::max(first, 0); i < last; ++i)
      AppendValue(out, static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : m_none);
  }

 private:
  std::vector<T>& Level(int level) { return level == kCurrentLevel ? List() : m_levels[level - 1]; }
  void KeepLength(std::size_t before) {
    if (List().size() < before) List().resize(before, m_none);
  }

  std::vector<T> m_levels[kTraceLevels - 1];
  T m_none;
  bool m_keepOnClear;
};
