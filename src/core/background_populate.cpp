#include "core/background_populate.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>


namespace background_populate_detail {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14
#endif

// Bytes made present at a time in small pages: the interface thread, when
// it wakes, waits for one piece at most (some hundred microseconds; a piece
// in a large page makes the whole large page present, a few milliseconds
// where the memory is new to the machine's host).
constexpr std::size_t kPiece = std::size_t{64} << 10;

// The smallest page the system has.
constexpr std::size_t kSmallestPage = 4096;

// A large page.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// The residency of a piece's pages (mincore), held without an allocation:
// a worker needs no memory of its own.
using CResidency = std::array<unsigned char, kLargePage / kSmallestPage>;

// The end of the piece that starts at the page `from` of a stretch that
// ends at `to`: a whole large page where one starts at `from` and lies in
// the stretch (asked for as a large page, AdviseLargePages: a write to any
// part of it makes the whole page present), else kPiece at most, never
// past the next large page's start. Two workers so never meet in one large
// page, where the second would only wait for the first's fault.
std::uintptr_t PieceEnd(std::uintptr_t from, std::uintptr_t to) {
  if ((from & (kLargePage - 1)) == 0 && to - from >= kLargePage) return from + kLargePage;
  const std::uintptr_t nextLarge = (from | (kLargePage - 1)) + 1;
  return std::min({to, from + kPiece, nextLarge});
}

// The most workers: on a virtual machine that hands free memory back to its
// host, writing memory anew costs 1.5-1.8 ms a MB on one thread and scales
// with threads (0.37 ms a MB on four), so the first command after an open
// of a large record finds much more of its memory ready.
constexpr int kMostWorkers = 4;

// The cores the program may run on.
int Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(CPU_COUNT(&set), 1) : 1;
}

// The workers: one per core the program may run on (they run while the
// interface thread waits for input), at most kMostWorkers. A program
// confined to one core gets one (more would only take turns on it).
int WorkerCount() { return std::clamp(Cores(), 1, kMostWorkers); }

// The whole 2 MB pieces of a stretch are asked for as large pages (where the
// system gives them on request): every byte of them is the program's to
// write, so they cost no memory the program would not use, and a virtual
// machine maps one entry per 2 MB instead of one per page (on the machine
// of the README's figures 256 MB are readied in 0.7-0.9 s so, in 2.2 s in
// small pages). The advice itself touches no page.
void AdviseLargePages(const CMemoryStretch& s) {
#if defined(MADV_HUGEPAGE)
  const std::uintptr_t from = (s.begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = (s.begin + s.bytes) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

class CPopulator;

// The populator while it lives (it is made at the first request and ends
// with the program's static objects; a trace store released after it finds
// nothing to cancel), and whether the interface thread waits for input.
std::atomic<CPopulator*> g_populator{nullptr};
std::atomic<bool> g_interfaceWaits{false};

class CPopulator {
 public:
  CPopulator() : m_page(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE))) {
    m_mayRun = g_interfaceWaits.load();
    g_populator.store(this);
  }
  ~CPopulator() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
    g_populator.store(nullptr);
  }

  // Readying memory is work done ahead: stretches that cannot be queued, or
  // workers that cannot be started (memory is short), leave it undone.
  // `replace` drops the stretches waiting first.
  void Add(std::vector<CMemoryStretch> stretches, bool replace = false) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    if (replace) m_waiting.clear();
    try {
      for (const CMemoryStretch& s : stretches) {
        AdviseLargePages(s);
        m_waiting.push_back(s);
      }
      if (m_threads.empty()) {
        m_threads.reserve(static_cast<std::size_t>(WorkerCount()));
        for (int w = 0; w < WorkerCount(); ++w) m_threads.emplace_back([this, w] { Work(w); });
      }
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
    m_wake.notify_all();
  }

  void Cancel() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.clear();
    m_idle.wait(lock, [this] { return m_busy == 0; });
  }

  // Pieces are readied only while the interface thread waits for input:
  // when it wakes it waits here for the pieces in hand, so that nothing the
  // program runs meets a page a worker touches.
  void MayRun(bool run) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_mayRun = run;
    if (run)
      m_wake.notify_all();
    else
      m_idle.wait(lock, [this] { return m_busy == 0; });
  }

  // Workers 0 .. workers - 1 may ready pieces beside a read.
  void RunBeside(int workers) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_besideWorkers = workers;
    m_wake.notify_all();
  }

  // The read ends: the stretches left are dropped (what its first command
  // needs is queued again when the read is kept), and the call returns once
  // no worker is on a piece.
  void EndBeside() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_besideWorkers = 0;
    m_waiting.clear();
    m_idle.wait(lock, [this] { return m_busy == 0; });
  }

 private:
  void Work(int index) {
    // The workers keep the program's own priority: they run only while the
    // interface thread waits for input (or beside a read, on cores the read
    // leaves), so they never take time from a command, and on a busy machine a lower priority left them so little
    // of that wait that the first command after an open still found its
    // rows untouched.
    CResidency residency{};
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this, index] {
        return m_stop || ((m_mayRun || index < m_besideWorkers) && !m_waiting.empty());
      });
      if (m_stop) return;
      // The next piece of the first stretch: the pages from the first that
      // starts in the stretch to the one that holds its end; every page
      // touched starts inside the stretch.
      CMemoryStretch& s = m_waiting.front();
      const std::uintptr_t from = (s.begin + m_page - 1) & ~(m_page - 1);
      const std::uintptr_t to = (s.begin + s.bytes + m_page - 1) & ~(m_page - 1);
      if (from >= to) {
        m_waiting.pop_front();
        continue;
      }
      const std::uintptr_t end = PieceEnd(from, to);
      s.bytes -= std::min<std::size_t>(s.bytes, end - s.begin);
      s.begin = end;
      ++m_busy;
      lock.unlock();
      ReadyPiece(from, end, residency);
      lock.lock();
      --m_busy;
      m_idle.notify_all();
    }
  }

  // Pages in memory already (written by the program, or readied before)
  // are left as they are; an unmapped piece (its block freed meanwhile)
  // fails mincore and is passed over.
  void ReadyPiece(std::uintptr_t from, std::uintptr_t end, CResidency& residency) const {
    const std::size_t pages = (end - from) / m_page;
    if (::mincore(reinterpret_cast<void*>(from), end - from, residency.data()) != 0) return;
    for (std::size_t k = 0; k < pages;) {
      if (residency[k] & 1) {
        ++k;
        continue;
      }
      std::size_t n = k + 1;
      while (n < pages && !(residency[n] & 1)) ++n;
      const std::uintptr_t a = from + k * m_page, b = from + n * m_page;
      if (::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE) == 0) {
        // A virtual machine may map a page for the program's own accesses
        // only at their first one (a page costs some ten microseconds
        // more then, even when present): each page gets one access here,
        // an atomic addition of 0, which leaves its value as it is.
        for (std::uintptr_t p = a; p < b; p += m_page)
          __atomic_fetch_add(reinterpret_cast<unsigned char*>(p), static_cast<unsigned char>(0), __ATOMIC_RELAXED);
      }
      k = n;
    }
  }

  const std::uintptr_t m_page;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<CMemoryStretch> m_waiting;
  int m_busy = 0;  // workers on a piece
  int m_besideWorkers = 0;  // workers that may run beside a read
  bool m_mayRun = false;
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

CPopulator& Populator() {
  static CPopulator populator;
  return populator;
}

}  // namespace background_populate_detail

void PopulateInBackground(std::vector<CMemoryStretch> stretches) {
  if (!stretches.empty()) background_populate_detail::Populator().Add(std::move(stretches));
}

void CancelBackgroundPopulate() {
  if (auto* populator = background_populate_detail::g_populator.load()) populator->Cancel();
}

void InterfaceWaitsForInput(bool waits) {
  using namespace background_populate_detail;
  if (g_interfaceWaits.exchange(waits) == waits) return;
  if (auto* populator = g_populator.load()) populator->MayRun(waits);
}

CPopulateBesideRead::CPopulateBesideRead(std::vector<CMemoryStretch> stretches) {
  using namespace background_populate_detail;
  if (WorkerCount() < 2 || stretches.empty()) return;
  CPopulator& populator = Populator();
  populator.Add(std::move(stretches), true);
  populator.RunBeside(std::min(WorkerCount() - 1, Cores() - 2));
  m_beside = true;
}

void CPopulateBesideRead::Copying() {
  using namespace background_populate_detail;
  if (!m_beside) return;
  if (auto* populator = g_populator.load()) populator->RunBeside(WorkerCount() - 1);
}

CPopulateBesideRead::~CPopulateBesideRead() {
  using namespace background_populate_detail;
  if (!m_beside) return;
  if (auto* populator = g_populator.load()) populator->EndBeside();
}
