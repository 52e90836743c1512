#include "core/background_populate.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace background_populate_detail {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

// Bytes made present at a time: a cancel waits for one piece at most.
constexpr std::size_t kPiece = std::size_t{256} << 10;
// A large page.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// The whole 2 MB pieces of a stretch are asked for as large pages (where the
// system gives them on request): every byte of them is the program's to
// write, so they cost no memory the program would not use, and a virtual
// machine maps one entry per 2 MB instead of one per page (on the machine
// of the README's figures 256 MB are readied in 0.7-0.9 s so, in 2.2 s in
// small pages).
void AdviseLargePages(const CMemoryStretch& s) {
#if defined(MADV_HUGEPAGE)
  const std::uintptr_t from = (s.begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = (s.begin + s.bytes) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

class CPopulator {
 public:
  ~CPopulator() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
      ++m_generation;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  void Add(std::vector<CMemoryStretch> stretches) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    for (const CMemoryStretch& s : stretches) m_waiting.push_back(s);
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_wake.notify_all();
  }

  void Cancel() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.clear();
    ++m_generation;
    m_idle.wait(lock, [this] { return !m_busy; });
  }

 private:
  void Run() {
    // The worker runs at the lowest priority: a program busy with its own
    // work is hardly slowed by it.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
      if (m_stop) return;
      const CMemoryStretch s = m_waiting.front();
      m_waiting.pop_front();
      const unsigned generation = m_generation;
      m_busy = true;
      lock.unlock();
      // The pages from the first that starts in the stretch to the one that
      // holds its end, a piece at a time, until a cancel; every page touched
      // starts inside the stretch.
      AdviseLargePages(s);
      std::uintptr_t from = (s.begin + page - 1) & ~(page - 1);
      const std::uintptr_t to = (s.begin + s.bytes + page - 1) & ~(page - 1);
      std::vector<unsigned char> residency;
      while (from < to && m_generation == generation) {
        const std::uintptr_t end = std::min<std::uintptr_t>(to, from + kPiece);
        // Pages in memory already (written by the program, or readied
        // before) are left as they are; an unmapped stretch (its block freed
        // meanwhile) fails here and is passed over.
        residency.resize((end - from) / page);
        if (::mincore(reinterpret_cast<void*>(from), end - from, residency.data()) != 0) break;
        for (std::size_t k = 0; k < residency.size();) {
          if (residency[k] & 1) {
            ++k;
            continue;
          }
          std::size_t n = k + 1;
          while (n < residency.size() && !(residency[n] & 1)) ++n;
          const std::uintptr_t a = from + k * page, b = from + n * page;
          if (::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE) == 0) {
            // A virtual machine may map a page for the program's own
            // accesses only at their first one (a write costs that page
            // some ten microseconds more, even when present): each page gets
            // one write here, an atomic addition of 0, which leaves its
            // value as it is whatever the program writes there meanwhile.
            for (std::uintptr_t p = a; p < b; p += page)
              __atomic_fetch_add(reinterpret_cast<unsigned char*>(p), static_cast<unsigned char>(0), __ATOMIC_RELAXED);
          }
          k = n;
        }
        from = end;
      }
      lock.lock();
      m_busy = false;
      m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<CMemoryStretch> m_waiting;
  std::atomic<unsigned> m_generation{0};
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
};

CPopulator& Populator() {
  static CPopulator populator;
  return populator;
}

}  // namespace background_populate_detail

void PopulateInBackground(std::vector<CMemoryStretch> stretches) {
  if (!stretches.empty()) background_populate_detail::Populator().Add(std::move(stretches));
}

void CancelBackgroundPopulate() { background_populate_detail::Populator().Cancel(); }
