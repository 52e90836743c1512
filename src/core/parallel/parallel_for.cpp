#include "core/parallel/parallel_for.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace parallel_for_detail {

thread_local bool t_insideLoop = false;

// One loop handed to the workers: chunks are taken by an atomic counter.
struct Job {
  const std::function<void(int, int)>* body = nullptr;
  int count = 0;
  int chunk = 1;
  int chunks = 0;
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::exception_ptr error;
  std::mutex errorMutex;

  // Runs chunks until none is left; true when this call finished the last one.
  bool Work() {
    bool last = false;
    for (int c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) {
      const int begin = c * chunk;
      const int end = std::min(count, begin + chunk);
      try {
        (*body)(begin, end);
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!error) error = std::current_exception();
      }
      if (done.fetch_add(1) + 1 == chunks) last = true;
    }
    return last;
  }
};

// The pool lives to the end of the process: a task of the background thread
// may still run a loop while the program exits (its statics going), and
// finds the pool's threads there; they wait in the pool when the process
// ends.
class Pool {
 public:
  void Prepare(int helpers) {
    std::lock_guard<std::mutex> serial(m_runMutex);
    Grow(helpers);
  }

  void Run(Job& job, int helpers) {
    // One loop at a time: a second caller waits for the first.
    std::lock_guard<std::mutex> serial(m_runMutex);
    Grow(helpers);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_job = &job;
      m_allowed = helpers;
      ++m_generation;
    }
    m_wake.notify_all();
    t_insideLoop = true;
    job.Work();
    t_insideLoop = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [&] { return job.done.load() == job.chunks && m_busy == 0; });
    m_job = nullptr;
  }

 private:
  void Grow(int helpers) {
    while (static_cast<int>(m_threads.size()) < helpers) {
      const int index = static_cast<int>(m_threads.size());
      m_threads.emplace_back([this, index] { Worker(index); });
    }
  }

  void Worker(int index) {
    WarmUp();
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_generation != seen && m_job; });
      seen = m_generation;
      if (index >= m_allowed) continue;
      Job* job = m_job;
      ++m_busy;
      lock.unlock();
      t_insideLoop = true;
      job->Work();
      t_insideLoop = false;
      lock.lock();
      --m_busy;
      m_finished.notify_all();
    }
  }

  // A thread's first allocations set up its own memory arena and fault its
  // pages in; done as it starts, a loop's scratch arrays find them ready.
  static void WarmUp() {
    std::vector<double> scratch(kWarmValues);
    volatile double* touched = scratch.data();
    for (std::size_t i = 0; i < scratch.size(); i += 512) touched[i] = 1.0;
  }
  static constexpr std::size_t kWarmValues = 1 << 15;  // 256 KB

  std::mutex m_runMutex;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_finished;
  std::vector<std::thread> m_threads;
  Job* m_job = nullptr;
  int m_allowed = 0;
  int m_busy = 0;
  unsigned m_generation = 0;
};

Pool& ThePool() {
  static Pool* const pool = new Pool;  // never destroyed (above)
  return *pool;
}

}  // namespace parallel_for_detail

int ParallelThreads(int threads) {
  if (threads > 0) return threads;
  // The cores the program may run on (a program started under taskset or in
  // a container limited to some gets as many threads), read once.
  static const int cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  }();
  return cores;
}

void PrepareParallelPool(int threads) { parallel_for_detail::ThePool().Prepare(ParallelThreads(threads) - 1); }

void ParallelFor(int count, int minChunk, const std::function<void(int, int)>& body, int threads) {
  using namespace parallel_for_detail;
  if (count <= 0) return;
  minChunk = std::max(minChunk, 1);
  const int used = t_insideLoop ? 1 : std::min(ParallelThreads(threads), (count + minChunk - 1) / minChunk);
  if (used <= 1) {
    body(0, count);
    return;
  }
  // A few chunks per thread even out threads that start late.
  Job job;
  job.body = &body;
  job.count = count;
  job.chunk = std::max(minChunk, (count + 4 * used - 1) / (4 * used));
  job.chunks = (count + job.chunk - 1) / job.chunk;
  ThePool().Run(job, used - 1);
  if (job.error) std::rethrow_exception(job.error);
}

void ParallelTogether(int wanted, const std::function<void(int, int)>& body, int threads) {
  using namespace parallel_for_detail;
  const int members = t_insideLoop ? 1 : std::max(1, std::min(wanted, ParallelThreads(threads)));
  if (members == 1) {
    body(0, 1);
    return;
  }
  // One chunk per member: a thread that takes a chunk stays in it until the
  // bodies are done, so every chunk runs on a thread of its own.
  const std::function<void(int, int)> each = [&](int begin, int end) {
    for (int m = begin; m < end; ++m) body(m, members);
  };
  Job job;
  job.body = &each;
  job.count = members;
  job.chunk = 1;
  job.chunks = members;
  ThePool().Run(job, members - 1);
  if (job.error) std::rethrow_exception(job.error);
}

void OnEachPoolThread(const std::function<void()>& body, int threads) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> arrived{0};
  // Members wait until every one has arrived, so each holds a thread of its
  // own: the caller's is one of them and does nothing.
  ParallelTogether(ParallelThreads(threads), [&](int, int members) {
    arrived.fetch_add(1);
    arrived.notify_all();
    for (int seen = arrived.load(); seen < members; seen = arrived.load()) arrived.wait(seen);
    if (std::this_thread::get_id() != caller) body();
  }, threads);
}
