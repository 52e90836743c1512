#include "core/parallel/parallel_for.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/arrays.h"

namespace {

struct ParallelForCase {
  int count, minChunk, threads;
};

class ParallelForCoverage : public ::testing::TestWithParam<ParallelForCase> {};

// Every item is visited exactly once, in consecutive ranges no shorter than
// the minimum chunk (but the one that ends the range), whatever the number
// of threads; a loop started inside a body works too.
TEST_P(ParallelForCoverage, VisitsEveryItemOnceInChunksOfAtLeastTheMinimum) {
  const ParallelForCase c = GetParam();
  std::vector<std::atomic<int>> visits(static_cast<std::size_t>(std::max(c.count, 0)));
  std::mutex shortMutex;
  std::vector<int> shortEnds;
  ParallelFor(c.count, c.minChunk, [&](int begin, int end) {
    if (end - begin < std::max(c.minChunk, 1)) {
      std::lock_guard<std::mutex> lock(shortMutex);
      shortEnds.push_back(end);
    }
    for (int i = begin; i < end; ++i) {
      ParallelFor(3, 1, [&](int b, int e) { EXPECT_LE(b, e); });
      visits[static_cast<std::size_t>(i)]++;
    }
  }, c.threads);
  for (int i = 0; i < c.count; ++i) EXPECT_EQ(visits[static_cast<std::size_t>(i)].load(), 1) << i;
  for (int end : shortEnds) EXPECT_EQ(end, c.count) << "only the last chunk may be short";
}

INSTANTIATE_TEST_SUITE_P(Loops, ParallelForCoverage,
                         ::testing::Values(ParallelForCase{0, 4, 0}, ParallelForCase{1, 4, 0},
                                           ParallelForCase{1000, 7, 0}, ParallelForCase{1000, 7, 1},
                                           ParallelForCase{1000, 1000, 8}, ParallelForCase{65, 0, 3},
                                           ParallelForCase{64, 64, 8}));

TEST(ParallelFor, AnExceptionOfABodyReachesTheCaller) {
  EXPECT_THROW(ParallelFor(100, 1, [](int begin, int end) {
                 if (begin <= 57 && 57 < end) throw std::runtime_error("item 57");
               }),
               std::runtime_error);
  // The pool still works afterwards.
  std::atomic<int> sum{0};
  ParallelFor(100, 3, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) sum += i;
  });
  EXPECT_EQ(sum.load(), 4950);
}

// The pool's threads made at the program's start take the first loop's
// members: bodies that wait for each other each get a thread of their own.
TEST(ParallelFor, ThePreparedPoolTakesTheFirstLoop) {
  PrepareParallelPool(4);
  std::mutex idsMutex;
  std::set<std::thread::id> ids;
  std::atomic<int> arrived{0};
  ParallelTogether(4, [&](int, int members) {
    EXPECT_EQ(members, 4);
    {
      std::lock_guard<std::mutex> lock(idsMutex);
      ids.insert(std::this_thread::get_id());
    }
    ++arrived;
    while (arrived.load() < members) std::this_thread::yield();
  }, 4);
  EXPECT_EQ(ids.size(), 4u);
}

// Work readied ahead runs once on each pool thread a loop of that many
// threads uses, never on the calling thread (none on one thread).
TEST(ParallelFor, EachPoolThreadRunsTheBodyOnce) {
  for (int threads : {1, 2, 4}) {
    std::mutex idsMutex;
    std::multiset<std::thread::id> ids;
    OnEachPoolThread([&] {
      std::lock_guard<std::mutex> lock(idsMutex);
      ids.insert(std::this_thread::get_id());
    }, threads);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads - 1)) << threads;
    EXPECT_EQ(std::set<std::thread::id>(ids.begin(), ids.end()).size(), ids.size()) << threads;
    EXPECT_EQ(ids.count(std::this_thread::get_id()), 0u) << threads;
  }
}

TEST(ParallelFor, ThreadsFollowTheCallersCount) {
  EXPECT_EQ(ParallelThreads(3), 3);
  EXPECT_GE(ParallelThreads(kEveryCore), 1);
  EXPECT_EQ(ParallelThreads(), ParallelThreads(kEveryCore));
  // A loop given one thread runs on the calling thread alone.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  ParallelFor(1000, 1, [&](int, int) {
    if (std::this_thread::get_id() != caller) elsewhere.fetch_add(1);
  }, 1);
  EXPECT_EQ(elsewhere.load(), 0);
}

// Memory running out inside a loop on a worker thread ends the program at
// once with its message and code, as it does on the interface thread (the
// program's objects, which join the loop threads, are not destroyed from
// that thread: a thread that joins itself aborts the program).
TEST(ParallelForDeathTest, OutOfMemoryOnAWorkerEndsTheProgramWithItsMessageAndCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::thread::id caller = std::this_thread::get_id();
        ParallelTogether(2, [caller](int, int) {
          constexpr int kLast = std::numeric_limits<int>::max() - 1;
          if (std::this_thread::get_id() != caller) AllocFloatMatrix(0, kLast, 0, kLast);
          for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }, 2);
      },
      ::testing::ExitedWithCode(kOutOfMemoryExitCode), "out of memory");
}

}  // namespace
