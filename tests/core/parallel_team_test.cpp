#include "core/parallel/parallel_team.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/parallel/parallel_for.h"

namespace {

struct TeamCase {
  int wanted, threads, count, minPiece, rounds;
};

class ParallelTeamRounds : public ::testing::TestWithParam<TeamCase> {};

// In every round each index is handed out exactly once, in pieces no
// shorter than the minimum; what the pieces of a round wrote is seen by the
// driver and by every piece of the next round, and the driver runs on the
// calling thread.
TEST_P(ParallelTeamRounds, HandsOutEveryIndexOnceARoundAndFinishesTheRoundFirst) {
  const TeamCase c = GetParam();
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> visits(static_cast<std::size_t>(c.count));
  std::vector<std::atomic<int>> round(static_cast<std::size_t>(c.count));
  std::atomic<int> shortPieces{0}, stale{0};
  int members = 0, driverStale = 0;
  bool driverOffCaller = false;
  ParallelTeam(c.wanted, [&](CParallelTeam& team) {
    members = team.Members();
    if (std::this_thread::get_id() != caller) driverOffCaller = true;
    for (int r = 1; r <= c.rounds; ++r) {
      team.ForEachPiece(c.count, c.minPiece, [&](int begin, int end) {
        if (end - begin < std::min(c.minPiece, c.count)) shortPieces.fetch_add(1);
        // The neighbours' entries are from the last round or this one.
        for (int i : {begin - 1, end})
          if (i >= 0 && i < c.count && round[static_cast<std::size_t>(i)].load(std::memory_order_relaxed) < r - 1)
            stale.fetch_add(1);
        for (int i = begin; i < end; ++i) {
          visits[static_cast<std::size_t>(i)].fetch_add(1);
          round[static_cast<std::size_t>(i)].store(r, std::memory_order_relaxed);
        }
      });
      for (const std::atomic<int>& v : round)
        if (v.load(std::memory_order_relaxed) != r) ++driverStale;
    }
  }, c.threads);
  EXPECT_GE(members, 1);
  EXPECT_LE(members, std::max(1, std::min(c.wanted, c.threads)));
  for (int i = 0; i < c.count; ++i) EXPECT_EQ(visits[static_cast<std::size_t>(i)].load(), c.rounds) << i;
  EXPECT_EQ(shortPieces.load(), 0);
  EXPECT_EQ(stale.load(), 0);
  EXPECT_EQ(driverStale, 0);
  EXPECT_FALSE(driverOffCaller);
}

INSTANTIATE_TEST_SUITE_P(Teams, ParallelTeamRounds,
                         ::testing::Values(TeamCase{8, 8, 1001, 8, 40}, TeamCase{3, 3, 100, 7, 25},
                                           TeamCase{7, 7, 50, 60, 10}, TeamCase{5, 1, 300, 10, 10},
                                           TeamCase{1, 4, 20, 3, 5}, TeamCase{6, 6, 6, 1, 300}));

// An exception of a piece ends its round and reaches the driver; one of the
// driver reaches the caller after the team has ended, and the pool works
// afterwards.
TEST(ParallelTeam, ExceptionsReachTheDriverAndTheCaller) {
  int roundsAfterThrow = 0;
  EXPECT_THROW(ParallelTeam(4,
                            [&](CParallelTeam& team) {
                              std::atomic<int> pieces{0};
                              EXPECT_THROW(team.ForEachPiece(100, 5,
                                                             [&](int begin, int) {
                                                               pieces.fetch_add(1);
                                                               if (begin == 50) throw std::runtime_error("piece");
                                                             }),
                                           std::runtime_error);
                              EXPECT_EQ(pieces.load(), 20) << "every piece ran";
                              for (int r = 0; r < 10; ++r) {
                                team.ForEachPiece(100, 5, [](int, int) {});
                                ++roundsAfterThrow;
                              }
                              throw std::logic_error("driver");
                            },
                            4),
               std::logic_error);
  EXPECT_EQ(roundsAfterThrow, 10);
  std::atomic<int> sum{0};
  ParallelFor(100, 3, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) sum += i;
  });
  EXPECT_EQ(sum.load(), 4950);
}

// Members run at the same time: each waits for all the others to start.
TEST(ParallelTogether, EveryMemberRunsOnAThreadOfItsOwn) {
  std::atomic<int> started{0};
  std::vector<std::thread::id> ids(6);
  ParallelTogether(6, [&](int member, int members) {
    EXPECT_EQ(members, 6);
    ids[static_cast<std::size_t>(member)] = std::this_thread::get_id();
    started.fetch_add(1);
    while (started.load() < members) std::this_thread::yield();
  }, 6);
  for (std::size_t a = 0; a < ids.size(); ++a)
    for (std::size_t b = a + 1; b < ids.size(); ++b) EXPECT_NE(ids[a], ids[b]);
}

}  // namespace
