#include "core/background_populate.h"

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
