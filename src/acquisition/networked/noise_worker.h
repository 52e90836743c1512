#pragma once
// The noise monitor's worker thread: when it starts and then every period
// it copies the noise block (through the reader it is given) and hands the
// copy over under a lock; the interface thread takes the newest copy and does everything else
// (flags, drawing, the software trigger). At most one worker runs: starting
// a running worker does nothing. Stopping wakes the worker and joins it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "acquisition/networked/pellow_blocks.h"

namespace pellow {

class NoiseWorker {
 public:
  using Reader = std::function<bool(NoiseCopy&)>;
  NoiseWorker() = default;
  ~NoiseWorker() { Stop(); }
  NoiseWorker(const NoiseWorker&) = delete;
  NoiseWorker& operator=(const NoiseWorker&) = delete;

  // Starts the worker; false (nothing changed) when one runs already.
  bool Start(Reader reader, std::chrono::milliseconds period);
  // Wakes and joins the worker; nothing happens when none runs.
  void Stop();
  bool Running() const { return m_running.load(); }

  // The newest copy when one came since the last take; false otherwise.
  bool TakeNewest(NoiseCopy& out);
  // Copies made since the start.
  std::uint64_t Copies() const { return m_copies.load(); }

 private:
  void Run(Reader reader, std::chrono::milliseconds period);

  std::thread m_thread;
  std::atomic<bool> m_running{false};
  std::atomic<std::uint64_t> m_copies{0};
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;  // stop requests
  bool m_stop = false;             // guarded by m_mutex
  bool m_fresh = false;            // guarded by m_mutex
  NoiseCopy m_newest;              // guarded by m_mutex
};

}  // namespace pellow
