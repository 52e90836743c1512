#include "acquisition/networked/noise_worker.h"

namespace pellow {

bool NoiseWorker::Start(Reader reader, std::chrono::milliseconds period) {
  if (m_thread.joinable()) {
    if (m_running.load()) return false;
    m_thread.join();  // a worker that ended by itself
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
    m_fresh = false;
  }
  m_copies.store(0);
  m_running.store(true);
  m_thread = std::thread([this, r = std::move(reader), period]() mutable { Run(std::move(r), period); });
  return true;
}

void NoiseWorker::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
  m_running.store(false);
}

void NoiseWorker::Run(Reader reader, std::chrono::milliseconds period) {
  NoiseCopy copy;
  // The first copy at once, so that the monitor shows the noise as soon as
  // it starts (after every record too), then one every period.
  for (;;) {
    // The block is read outside the lock; only the hand-over holds it.
    if (reader(copy)) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_newest = copy;
      m_fresh = true;
      m_copies.fetch_add(1);
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, period, [this] { return m_stop; })) break;
  }
  m_running.store(false);
}

bool NoiseWorker::TakeNewest(NoiseCopy& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_fresh) return false;
  out = m_newest;
  m_fresh = false;
  return true;
}

}  // namespace pellow
