#include "core/parallel/parallel_team.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/parallel/parallel_for.h"

namespace parallel_team_detail {

// A round lasts a fraction of a millisecond: a waiting thread spins a
// little before it sleeps.
template <typename Word, typename Ready>
Word AwaitTeamWord(const std::atomic<Word>& word, Ready ready) {
  for (int spin = 0; spin < 1024; ++spin) {
    const Word v = word.load(std::memory_order_seq_cst);
    if (ready(v)) return v;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  for (;;) {
    const Word v = word.load(std::memory_order_seq_cst);
    if (ready(v)) return v;
    word.wait(v, std::memory_order_seq_cst);
  }
}

// The pieces taken of one member's share, tagged with their round; one
// cache line each.
struct alignas(64) CTeamShare {
  std::atomic<std::uint64_t> next{0};
};

}  // namespace parallel_team_detail

// The round on offer and its pieces. `phase` is even while a round is on
// offer (round = phase / 2) and odd while the driver writes the next one; a
// helper announces itself in `active` before it reads the round and the
// driver writes only when no helper is active, so a helper that wakes late
// either works on the round it saw or on none.
struct CParallelTeam::CState {
  explicit CState(int n) : members(n), shares(static_cast<std::size_t>(n)) {}

  const int members;
  std::vector<parallel_team_detail::CTeamShare> shares;
  alignas(64) std::atomic<std::uint32_t> phase{0};
  alignas(64) std::atomic<int> active{0};
  alignas(64) std::atomic<int> done{0};
  bool finished = false;
  // The round on offer.
  const std::function<void(int, int)>* body = nullptr;
  int count = 0;
  int pieces = 0;
  std::mutex errorMutex;
  std::exception_ptr error;

  // The next piece of member owner's share in round `round`. A counter that
  // still carries an earlier round stands at 0.
  bool TakePiece(int owner, std::uint32_t round, int* piece) {
    const int first = static_cast<int>(static_cast<long long>(pieces) * owner / members);
    const int last = static_cast<int>(static_cast<long long>(pieces) * (owner + 1) / members);
    std::atomic<std::uint64_t>& next = shares[static_cast<std::size_t>(owner)].next;
    std::uint64_t v = next.load(std::memory_order_relaxed);
    for (;;) {
      const std::uint32_t tag = static_cast<std::uint32_t>(v >> 32);
      if (tag > round) return false;
      const std::uint32_t taken = tag == round ? static_cast<std::uint32_t>(v) : 0;
      if (first + static_cast<int>(taken) >= last) return false;
      if (next.compare_exchange_weak(v, (static_cast<std::uint64_t>(round) << 32) | (taken + 1),
                                     std::memory_order_relaxed)) {
        *piece = first + static_cast<int>(taken);
        return true;
      }
    }
  }

  // Member `member` takes pieces of round `round`, its own share first.
  void Work(int member, std::uint32_t round) {
    for (int k = 0; k < members; ++k) {
      const int owner = (member + k) % members;
      int piece = 0;
      while (TakePiece(owner, round, &piece)) {
        try {
          (*body)(static_cast<int>(static_cast<long long>(count) * piece / pieces),
                  static_cast<int>(static_cast<long long>(count) * (piece + 1) / pieces));
        } catch (...) {
          std::lock_guard<std::mutex> lock(errorMutex);
          if (!error) error = std::current_exception();
        }
        if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces) done.notify_all();
      }
    }
  }

  void Helper(int member) {
    std::uint32_t seen = 0;
    for (;;) {
      const std::uint32_t p =
          parallel_team_detail::AwaitTeamWord(phase, [seen](std::uint32_t v) { return v != seen && v % 2 == 0; });
      seen = p;
      active.fetch_add(1, std::memory_order_seq_cst);
      if (phase.load(std::memory_order_seq_cst) != p) {
        active.fetch_sub(1, std::memory_order_seq_cst);
        active.notify_all();
        continue;
      }
      if (finished) {
        active.fetch_sub(1, std::memory_order_seq_cst);
        active.notify_all();
        return;
      }
      Work(member, p / 2);
      active.fetch_sub(1, std::memory_order_seq_cst);
      active.notify_all();
    }
  }

  // The driver closes the round on offer, waits until no helper looks at it,
  // and offers the next (or the end of the team).
  void Offer(const std::function<void(int, int)>* nextBody, int nextCount, int nextPieces, bool end) {
    const std::uint32_t p = phase.load(std::memory_order_relaxed);
    phase.store(p + 1, std::memory_order_seq_cst);
    parallel_team_detail::AwaitTeamWord(active, [](int v) { return v == 0; });
    body = nextBody;
    count = nextCount;
    pieces = nextPieces;
    finished = end;
    done.store(0, std::memory_order_relaxed);
    phase.store(p + 2, std::memory_order_seq_cst);
    phase.notify_all();
  }
};

int CParallelTeam::Members() const { return m_pState->members; }

void CParallelTeam::ForEachPiece(int count, int minPiece, const std::function<void(int, int)>& body) {
  if (count <= 0) return;
  CState& s = *m_pState;
  const int pieces = std::max(1, count / std::max(minPiece, 1));
  if (s.members == 1) {
    for (int piece = 0; piece < pieces; ++piece)
      body(static_cast<int>(static_cast<long long>(count) * piece / pieces),
           static_cast<int>(static_cast<long long>(count) * (piece + 1) / pieces));
    return;
  }
  s.Offer(&body, count, pieces, false);
  s.Work(m_nMember, s.phase.load(std::memory_order_relaxed) / 2);
  parallel_team_detail::AwaitTeamWord(s.done, [pieces](int v) { return v == pieces; });
  if (s.error) {
    std::exception_ptr error = s.error;
    s.error = nullptr;
    std::rethrow_exception(error);
  }
}

void ParallelTeam(int wanted, const std::function<void(CParallelTeam&)>& driver, int threads) {
  const std::thread::id caller = std::this_thread::get_id();
  // The state is made for the members ParallelTogether starts: the count is
  // known only inside it.
  std::mutex stateMutex;
  std::unique_ptr<CParallelTeam::CState> state;
  std::exception_ptr failure;
  std::atomic<bool> driving{false};
  ParallelTogether(std::max(wanted, 1), [&](int member, int members) {
    CParallelTeam::CState* s = nullptr;
    {
      std::lock_guard<std::mutex> lock(stateMutex);
      if (!state) state = std::make_unique<CParallelTeam::CState>(members);
      s = state.get();
    }
    // The calling thread drives once: should it find a member no helper
    // has started yet when the driver is done, it runs that as a helper.
    const bool leader = std::this_thread::get_id() == caller && !driving.exchange(true);
    if (!leader) {
      s->Helper(member);
      return;
    }
    CParallelTeam team(s, member);
    try {
      driver(team);
    } catch (...) {
      failure = std::current_exception();
    }
    if (members > 1) s->Offer(nullptr, 0, 0, true);
  }, threads);
  if (failure) std::rethrow_exception(failure);
}
