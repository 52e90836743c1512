#pragma once
// A team of threads kept for a loop of many short rounds (the time steps of
// a propagation): the calling thread drives the loop and hands each round's
// pieces to the team, which waits between rounds spinning briefly instead
// of being started and joined again. Each member takes the pieces of its own
// share of the range first, the same share in every round, so that its data
// stay in its core's cache; a member that is done helps with the pieces not
// yet started, and a round never waits for a member that the machine holds
// up before it has taken a piece. Work between rounds (a source, receivers,
// the progress window) is simply the driver's own code on the calling
// thread. A team started from inside a running loop or team has no helpers.
#include <functional>

#include "core/parallel/parallel_for.h"

class CParallelTeam {
 public:
  // body(begin, end) for pieces covering [0, count): count / minPiece pieces
  // (one at least) of nearly equal length, each run once by some member;
  // returns when every piece is done, everything they wrote visible to the
  // caller. The first exception of a piece is thrown again here after every
  // piece has ended. Called by the driver only.
  void ForEachPiece(int count, int minPiece, const std::function<void(int begin, int end)>& body);
  int Members() const;

  struct CState;

 private:
  friend void ParallelTeam(int, const std::function<void(CParallelTeam&)>&, int);
  CParallelTeam(CState* state, int member) : m_pState(state), m_nMember(member) {}
  CState* m_pState;
  int m_nMember;
};

// Runs driver(team) on the calling thread with a team of `wanted` members
// at most (ParallelThreads(threads) at most; the calling thread is one of
// them). An exception of the driver reaches the caller after the team has
// ended.
void ParallelTeam(int wanted, const std::function<void(CParallelTeam& team)>& driver, int threads = kEveryCore);
