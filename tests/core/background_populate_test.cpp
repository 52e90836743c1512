#include "core/background_populate.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/store/store_work.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"

namespace {

// Pages of [p, p + bytes) in memory, waiting up to ten seconds for the
// worker (its pace is the machine's).
bool BecomeResident(const void* from, std::size_t length) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(from) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(from) + length + page - 1) & ~(page - 1);
  void* p = reinterpret_cast<void*>(begin);
  const std::size_t bytes = end - begin;
  std::vector<unsigned char> residency(bytes / page);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (::mincore(p, bytes, residency.data()) != 0) return false;
    bool all = true;
    for (unsigned char r : residency) all = all && (r & 1);
    if (all) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

// Stretches handed over become resident with their contents as they were;
// a stretch no longer mapped is passed over.
TEST(BackgroundPopulate, PagesBecomeResidentAndKeepTheirValues) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t bytes = 64 * page;
  auto* block = static_cast<unsigned char*>(
      ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(block, MAP_FAILED);
  for (std::size_t k = 0; k < 8 * page; ++k) block[k] = static_cast<unsigned char>(k * 7 + 1);
  void* gone = ::mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(gone, MAP_FAILED);
  ::munmap(gone, 4 * page);
  PopulateInBackground({{reinterpret_cast<std::uintptr_t>(gone), 4 * page},
                        {reinterpret_cast<std::uintptr_t>(block), bytes}});
  // Nothing is readied while the interface thread is busy; all of it once
  // it waits for input.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<unsigned char> residency(64);
  ASSERT_EQ(::mincore(block, bytes, residency.data()), 0);
  EXPECT_EQ(residency[40] & 1, 0);
  InterfaceWaitsForInput(true);
  EXPECT_TRUE(BecomeResident(block, bytes));
  InterfaceWaitsForInput(false);
  for (std::size_t k = 0; k < 8 * page; ++k) ASSERT_EQ(block[k], static_cast<unsigned char>(k * 7 + 1)) << k;
  for (std::size_t k = 8 * page; k < bytes; k += 97) ASSERT_EQ(block[k], 0) << k;
  CancelBackgroundPopulate();
  ::munmap(block, bytes);
}

// After a read into memory the rows the first command writes besides the
// traces (undo level 1, the transaction's spare rows, the stacking rows and
// the current rows past the record's up to the F-K domain's wavenumber
// rows) come into memory over the extent of the traces read, the traces set
// aside unchanged; rows past the F-K domain's stay out.
TEST(BackgroundPopulate, ARecordReadIntoMemoryReadiesTheRowsOfTheFirstCommand) {
  constexpr int traces = 8, samples = 4096;
  const int wavenumbers = WavenumberRowCount(traces), capacity = wavenumbers + 8;
  ASSERT_TRUE(AllocateTraceStore(capacity, samples));
  CTraceStore& s = g_TraceStore;
  auto read = [&](float value) {
    CTraceStoreLoad load(false);
    for (int i = 0; i < traces; ++i) {
      s.pHeaders[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) s.ppData[i][j] = value + static_cast<float>(i);
    }
    parameter.i_number_of_traces = traces;
    load.Commit();
  };
  read(1.0f);
  read(2.0f);
  InterfaceWaitsForInput(true);
  for (float** rows : {s.ppDataUndo1, s.ppDataSpare, s.ppDataStack}) {
    ASSERT_NE(rows, nullptr);
    for (int i = 0; i < traces; ++i)
      EXPECT_TRUE(BecomeResident(rows[i], samples * sizeof(float))) << i << (rows == s.ppDataUndo1 ? " undo 1" : rows == s.ppDataSpare ? " spare" : " stacking");
  }
  // The rows of a level lie one after another.
  const std::size_t rowBytes = samples * sizeof(float);
  EXPECT_TRUE(BecomeResident(s.ppData[traces], (wavenumbers - traces) * rowBytes)) << "current rows past the record";
  EXPECT_TRUE(BecomeResident(s.ppDataStack[traces], (wavenumbers - traces) * rowBytes)) << "stacking rows";
  InterfaceWaitsForInput(false);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> residency((rowBytes + page - 1) / page);
  for (int i = wavenumbers; i < capacity; ++i) {
    ASSERT_EQ(::mincore(s.ppData[i], rowBytes, residency.data()), 0);
    for (unsigned char r : residency) EXPECT_EQ(r & 1, 0) << "current row " << i << " past the F-K domain";
  }
  for (int i = 0; i < traces; ++i) EXPECT_EQ(s.ppDataUndo1[i][samples - 1], 1.0f + static_cast<float>(i));
  FreeTraceStore();
}

namespace {

std::size_t TwoBytesASample(int traces, int samples) { return static_cast<std::size_t>(traces) * samples * 2; }

}  // namespace

// The work block kept with the store follows the record read: sized by the
// command it serves, readied with the undo rows, kept while the size holds,
// replaced when it changes, never beyond one level of trace rows, and given
// back with the store.
TEST(BackgroundPopulate, TheStoreKeepsTheWorkOfTheRecordReadAndGivesItBack) {
  constexpr int traces = 8, samples = 4096;
  ASSERT_TRUE(AllocateTraceStore(traces, samples));
  SetStoreWorkSizer(&TwoBytesASample);
  CTraceStore& s = g_TraceStore;
  auto read = [&](int n) {
    CTraceStoreLoad load(false);
    for (int i = 0; i < traces; ++i) s.pHeaders[i].i_samples = n;
    parameter.i_number_of_traces = traces;
    load.Commit();
  };
  read(samples);
  const std::size_t bytes = TwoBytesASample(traces, samples);
  ASSERT_EQ(StoreWorkBytes(), bytes);
  void* const block = StoreWork(bytes);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
  InterfaceWaitsForInput(true);
  EXPECT_TRUE(BecomeResident(block, bytes));
  InterfaceWaitsForInput(false);
  read(samples);
  EXPECT_EQ(StoreWork(bytes), block) << "kept while the size holds";
  read(samples / 2);
  EXPECT_EQ(StoreWorkBytes(), bytes / 2) << "sized for the shorter record";
  EXPECT_EQ(StoreWork(static_cast<std::size_t>(traces) * samples * sizeof(float) + 1), nullptr)
      << "more than one level of trace rows";
  EXPECT_EQ(StoreWorkBytes(), 0u);
  read(samples);
  EXPECT_EQ(StoreWorkBytes(), bytes);
  FreeTraceStore();
  EXPECT_EQ(StoreWorkBytes(), 0u) << "given back with the store";
  SetStoreWorkSizer(nullptr);
}

namespace {

// Whether the stretches cover [from, from + bytes) whole.
bool Covers(const std::vector<CMemoryStretch>& stretches, const float* from, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(from);
  for (const CMemoryStretch& s : stretches)
    if (s.begin <= begin && begin + bytes <= s.begin + s.bytes) return true;
  return false;
}

// Whether any stretch meets [from, from + bytes).
bool Meets(const std::vector<CMemoryStretch>& stretches, const float* from, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(from);
  for (const CMemoryStretch& s : stretches)
    if (s.begin < begin + bytes && begin < s.begin + s.bytes) return true;
  return false;
}

}  // namespace

// While a reader copies a record into the current rows, the rows its first
// command writes besides them are readied beside it: undo level 1's over
// the traces read (only where the read began with no traces: otherwise
// they hold the set before it), the current rows past the record and the
// stacking rows up to the F-K domain's wavenumber rows at the longest
// trace; never a row the reader writes, a row past the F-K domain, nor any
// row of a matrix that is not the current rows or once the read is kept.
TEST(BackgroundPopulate, AReadReadiesBesideItOnlyRowsItDoesNotWrite) {
  constexpr int traces = 8, samples = 4096;
  const int wavenumbers = WavenumberRowCount(traces), capacity = wavenumbers + 8;
  ASSERT_TRUE(AllocateTraceStore(capacity, samples));
  CTraceStore& s = g_TraceStore;
  const std::size_t rowBytes = samples * sizeof(float);
  std::vector<int> filled(traces, samples);
  filled[3] = samples / 2;  // the longest trace sets the F-K rows' length
  struct Case {
    const char* what;
    bool setBefore;  // a set is in memory when the read begins
    int first;       // the row the reader writes first (an append: past the set)
  };
  for (const Case c : {Case{"into an empty store", false, 0}, Case{"in place of a set", true, 0},
                       Case{"appended to a set", true, traces}}) {
    SCOPED_TRACE(c.what);
    parameter.i_number_of_traces = 0;
    if (c.setBefore) {
      CTraceStoreLoad load(false);
      for (int i = 0; i < traces; ++i) s.pHeaders[i].i_samples = samples;
      parameter.i_number_of_traces = traces;
      load.Commit();
    }
    CTraceStoreLoad load(c.first > 0);
    const CTraceStoreLoad& current = *CTraceStoreLoad::Current();
    const std::vector<CMemoryStretch> beside = current.RowsBesideRead(s.ppData, c.first, traces, filled.data());
    const int end = c.first + traces, domain = WavenumberRowCount(end);
    for (int i = 0; i < end; ++i) EXPECT_FALSE(Meets(beside, s.ppData[i], rowBytes)) << "current row " << i;
    for (int i = end; i < domain; ++i) EXPECT_TRUE(Covers(beside, s.ppData[i], rowBytes)) << "current row " << i;
    for (int i = domain; i < capacity; ++i) {
      EXPECT_FALSE(Meets(beside, s.ppData[i], rowBytes)) << "current row " << i << " past the F-K domain";
      EXPECT_FALSE(Meets(beside, s.ppDataStack[i], rowBytes)) << "stacking row " << i << " past the F-K domain";
    }
    for (int i = 0; i < domain; ++i) EXPECT_TRUE(Covers(beside, s.ppDataStack[i], rowBytes)) << "stacking row " << i;
    for (int i = 0; i < traces; ++i) {
      const std::size_t read = static_cast<std::size_t>(filled[static_cast<std::size_t>(i)]) * sizeof(float);
      EXPECT_EQ(Covers(beside, s.ppDataUndo1[i], read), !c.setBefore) << "undo level 1's row " << i;
      if (read < rowBytes) {
        EXPECT_FALSE(Meets(beside, s.ppDataUndo1[i] + read / sizeof(float), rowBytes - read))
            << "undo level 1's row " << i << " past its trace";
      }
    }
    EXPECT_TRUE(current.RowsBesideRead(s.ppDataUndo2, c.first, traces, filled.data()).empty()) << "other rows";
    for (int i = 0; i < end; ++i) s.pHeaders[i].i_samples = samples;
    parameter.i_number_of_traces = end;
    load.Commit();
    EXPECT_TRUE(load.RowsBesideRead(s.ppData, c.first, traces, filled.data()).empty()) << "a read kept";
  }
  FreeTraceStore();
}

// The rows readied beside a read come into memory while the reader copies,
// their values as they were, where the program may run on two cores or
// more; confined to one core, the read keeps it: nothing is readied beside
// it. Whatever was not readied when the read ends stays out afterwards.
TEST(BackgroundPopulate, RowsAreReadiedBesideAReadOnSeveralCoresOnly) {
  constexpr int traces = 8, samples = 4096;
  ASSERT_TRUE(AllocateTraceStore(WavenumberRowCount(traces), samples));
  CTraceStore& s = g_TraceStore;
  const std::size_t stackBytes = static_cast<std::size_t>(WavenumberRowCount(traces)) * samples * sizeof(float);
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  const std::vector<int> filled(traces, samples);
  struct Case {
    const char* what;
    bool oneCore;
    bool untilReady;  // the read lasts until the rows are in memory (else it ends at once)
  };
  for (const Case c : {Case{"one core", true, false}, Case{"several cores", false, true},
                       Case{"several cores, a short read", false, false}}) {
    if (!c.oneCore && CPU_COUNT(&all) < 2) continue;
    SCOPED_TRACE(c.what);
    ::madvise(s.ppDataStack[0], stackBytes, MADV_DONTNEED);
    s.ppDataStack[0][5] = 3.5f;
    ASSERT_EQ(::sched_setaffinity(0, sizeof(cpu_set_t), c.oneCore ? &one : &all), 0);
    {
      CTraceStoreLoad load(false);
      const CReaderRows rows(s.ppData, 0, traces, samples, filled.data());
      if (c.untilReady) {
        EXPECT_TRUE(BecomeResident(s.ppDataStack[0], stackBytes));
      }
      if (c.oneCore) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The read was taken back: with the interface waiting, nothing more
    // comes into memory.
    std::vector<unsigned char> before(stackBytes / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    std::vector<unsigned char> after(before.size());
    ASSERT_EQ(::mincore(s.ppDataStack[0], stackBytes, before.data()), 0);
    InterfaceWaitsForInput(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    InterfaceWaitsForInput(false);
    ASSERT_EQ(::mincore(s.ppDataStack[0], stackBytes, after.data()), 0);
    for (std::size_t k = 0; k < after.size(); ++k)
      EXPECT_EQ(after[k] & 1, before[k] & 1) << "page " << k << " readied after the read";
    if (c.oneCore) {
      EXPECT_EQ(after.back() & 1, 0) << "the last stacking row readied beside the read";
    }
    EXPECT_EQ(s.ppDataStack[0][5], 3.5f);
  }
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
  FreeTraceStore();
}
