#include "processing/fft/fft_wisdom.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "core/arrays.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/ipc/shared_memory.h"

namespace fft_wisdom_detail {

using fftw_traits::Fftw;
using fftw_traits::PlanKey;
using fftw_traits::PlannerMutex;
using fftw_traits::ProblemArrays;
using Clock = std::chrono::steady_clock;

// A stored file larger than this is not wisdom of ours.
constexpr long kLargestFile = 1L << 20;
// The time the program runs no transform before a measurement starts.
constexpr auto kQuietTime = std::chrono::milliseconds(1000);
// A measured plan is kept when it runs within this of the estimated one.
constexpr double kFasterOrEqual = 1.02;
// Problems smaller than this are not worth measuring.
constexpr long kSmallestMeasured = 256;

std::atomic<Clock::rep>& LastTransform() {
  static std::atomic<Clock::rep> last{0};
  return last;
}

// Everything the measuring thread does is work done ahead (plans a command
// may ask for, measurements, the stored wisdom): when memory for it, or
// the thread itself, cannot be had, it is left undone, and the command
// that needs it makes it then or runs without it. It never ends the
// program.
template <typename Work>
void Optional(Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
}

// This run's kept wisdom of precision T, under PlannerMutex: the stored
// file's, and what the run measured and kept since.
template <typename T>
fft_wisdom::CKeptWisdom& KeptOf() {
  static fft_wisdom::CKeptWisdom kept;
  return kept;
}

struct CJob {
  bool single;
  PlanKey key;
  std::string path;  // the wisdom file
  std::function<void()> adopt;  // after a measured plan was kept
  bool operator<(const CJob& o) const { return single != o.single ? single < o.single : key < o.key; }
};

// The problems waiting to be measured and the thread that measures them.
// The thread starts with the first problem and is stopped and joined when
// the program ends.
class CMeasurer {
 public:
  // What the thread uses is made first, so it outlives the thread.
  CMeasurer() {
    PlannerMutex();
    KeptOf<float>();
    KeptOf<double>();
  }
  ~CMeasurer() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  // Work handed here is done ahead: when memory for it, or for the
  // thread, cannot be had, it is left undone (the thread that cannot be
  // started is started by the next request).
  void Add(const CJob& job) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    Optional([&] {
      if (!m_seen.insert(job).second) return;
      m_jobs.push_back(job);
      Start();
    });
  }

  // Wisdom files of both precisions to load and the planner to set up,
  // before anything else the thread does.
  void Prepare(std::string doublePath, std::string floatPath, std::function<void()> then) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    Optional([&] {
      m_prepare = {std::move(doublePath), std::move(floatPath)};
      m_then = std::move(then);
      Start();
    });
  }

  // A task to run on the thread after its set-up, before the next
  // measurement.
  void AddTask(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    Optional([&] {
      m_tasks.push_back(std::move(task));
      Start();
    });
  }

  // The next problem to measure. The measuring thread takes none while a
  // set-up or a task waits for it: those go first.
  bool Take(CJob& job) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop || m_jobs.empty()) return false;
    if (OnThread() && (m_prepare || !m_tasks.empty())) return false;
    job = m_jobs.front();
    m_jobs.pop_front();
    return true;
  }

  // Returns once the thread measures nothing it took before (at once on
  // the thread itself).
  void WaitForItsMeasurement() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (OnThread()) return;
    m_idle.wait(lock, [this] { return m_stop || !m_measuring; });
  }

 private:
  // The thread started if it is not running, and woken (under m_mutex).
  void Start() {
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_wake.notify_all();
  }
  // (Under m_mutex: Start sets m_thread.)
  bool OnThread() const { return m_thread.get_id() == std::this_thread::get_id(); }
  void Run();
  void RunJobs();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;  // the thread's measurement ended
  bool m_measuring = false;        // the thread measures a problem it took
  std::deque<CJob> m_jobs;
  std::deque<std::function<void()>> m_tasks;
  std::set<CJob> m_seen;
  std::optional<std::pair<std::string, std::string>> m_prepare;
  std::function<void()> m_then;  // run after the set-up
  bool m_stop = false;
  std::thread m_thread;
};

CMeasurer& Measurer() {
  static CMeasurer measurer;
  return measurer;
}

// The first line of a stored file of kept wisdom.
constexpr const char* kKeptHeader = "marlock fftw wisdom by problem 1";

// Seconds one run of the plan takes, the arrays filled anew each time
// (the fill costs both plans alike): the best of several batches of runs.
template <typename T>
double RunTime(typename Fftw<T>::Plan plan, ProblemArrays<T>& arrays, int batch) {
  const auto start = Clock::now();
  for (int r = 0; r < batch; ++r) {
    arrays.Fill();
    Fftw<T>::Execute(plan);
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / batch;
}

// Measures one problem; true when the measured plan runs at least as fast
// as the estimated one: its wisdom is then stored at path and becomes this
// run's wisdom too.
template <typename T>
bool Measure(const PlanKey& key, const std::string& path) {
  using F = Fftw<T>;
  ProblemArrays<T> estimatedArrays(key), measuredArrays(key);
  typename F::Plan estimated = nullptr, measured = nullptr;
  std::string wisdom;
  bool usable = false;
  {
    // The measurement starts from no wisdom and its wisdom is taken out of
    // FFTW at once: it is this problem's alone, and other plans never see it.
    std::lock_guard<std::mutex> lock(PlannerMutex());
    F::ForgetWisdom();
    estimated = estimatedArrays.MakePlan(FFTW_ESTIMATE);
    F::SetTimeLimit(fftw_traits::kMeasureSeconds);
    measured = measuredArrays.MakePlan(FFTW_MEASURE);
    F::SetTimeLimit(FFTW_NO_TIMELIMIT);
    // A measurement that ran out of time left nothing a request can use.
    if (auto probe = estimatedArrays.MakePlan(FFTW_MEASURE | FFTW_WISDOM_ONLY)) {
      usable = true;
      F::Destroy(probe);
    }
    wisdom = F::ExportWisdom();
    F::ForgetWisdom();
  }
  bool keep = false;
  if (estimated && measured && usable) {
    // The two plans side by side, now, on this machine: a batch of runs
    // lasts about a millisecond.
    const double once = std::max(RunTime<T>(estimated, estimatedArrays, 1), 1e-7);
    const int batch = static_cast<int>(std::clamp(1e-3 / once, 1.0, 1000.0));
    double bestEstimated = std::numeric_limits<double>::max(), bestMeasured = bestEstimated;
    for (int round = 0; round < 5; ++round) {
      bestEstimated = std::min(bestEstimated, RunTime<T>(estimated, estimatedArrays, batch));
      bestMeasured = std::min(bestMeasured, RunTime<T>(measured, measuredArrays, batch));
    }
    keep = bestMeasured <= kFasterOrEqual * bestEstimated;
  }
  {
    std::lock_guard<std::mutex> lock(PlannerMutex());
    if (estimated) F::Destroy(estimated);
    if (measured) F::Destroy(measured);
  }
  if (!keep) return false;
  fft_wisdom::StoreWisdom(path, [&](const std::string& stored) {
    fft_wisdom::CKeptWisdom kept = fft_wisdom::ParseKeptWisdom(stored);  // a damaged file adds nothing
    kept[key] = wisdom;
    return fft_wisdom::KeptWisdomText(kept);
  });
  // The measured plan serves this run from now on: a plan made for the
  // problem now is the measured one.
  std::lock_guard<std::mutex> lock(PlannerMutex());
  KeptOf<T>()[key] = wisdom;
  return true;
}

std::atomic<int>& ProblemsMeasured() {
  static std::atomic<int> count{0};
  return count;
}

// Measures the job's problem and lets its owner adopt a kept plan.
void RunJob(const CJob& job) {
  ++ProblemsMeasured();
  const bool kept = job.single ? Measure<float>(job.key, job.path) : Measure<double>(job.key, job.path);
  if (kept && job.adopt) job.adopt();
}

// The stored wisdom of precision T loaded and FFTW's planner set up by a
// small estimated plan.
template <typename T>
void SetUp(const std::string& path) {
  std::lock_guard<std::mutex> lock(PlannerMutex());
  fft_wisdom::LoadStoredWisdom<T>(path);
  ProblemArrays<T> arrays({fftw_traits::PlanKind::kComplex, 64, -1, false});
  if (auto plan = arrays.MakePlan(FFTW_ESTIMATE)) Fftw<T>::Destroy(plan);
}

void CMeasurer::Run() {
  // Memory running out in the thread's own bookkeeping ends the program as
  // it does on any other thread, with its message and code.
  try {
    RunJobs();
  } catch (const std::bad_alloc&) {
    ExitOutOfMemory("transform plans");
  }
}

void CMeasurer::RunJobs() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    if (m_stop) return;
    if (m_prepare) {
      const auto paths = *m_prepare;
      m_prepare.reset();
      const std::function<void()> then = std::move(m_then);
      m_then = nullptr;
      lock.unlock();
      Optional([&] { SetUp<double>(paths.first); });
      Optional([&] { SetUp<float>(paths.second); });
      if (then) Optional(then);
      lock.lock();
      continue;
    }
    if (!m_tasks.empty()) {
      const std::function<void()> task = std::move(m_tasks.front());
      m_tasks.pop_front();
      lock.unlock();
      Optional(task);
      lock.lock();
      continue;
    }
    if (m_jobs.empty()) {
      m_wake.wait(lock);
      continue;
    }
    const Clock::time_point last{Clock::duration{LastTransform().load()}};
    const Clock::time_point due = last + kQuietTime;
    if (Clock::now() < due) {
      m_wake.wait_until(lock, due);
      continue;
    }
    m_measuring = true;
    lock.unlock();
    Optional([] { fft_wisdom::MeasureWaitingProblems(); });
    lock.lock();
    m_measuring = false;
    m_idle.notify_all();
  }
}

}  // namespace fft_wisdom_detail

namespace fft_wisdom {

std::string WisdomPath(const std::string& precision) {
  return platform::JoinPath(platform::JoinPath(platform::CacheFolder(), "Korvane Applications/Marlock"),
                            "fftw-" + precision + "-by-problem.wisdom");
}

// The header line, then for each problem a line "kind n sign unaligned
// cols length" and the problem's wisdom text of that length, then a line
// break.
std::string KeptWisdomText(const CKeptWisdom& kept) {
  std::string text = std::string(fft_wisdom_detail::kKeptHeader) + "\n";
  for (const auto& [key, wisdom] : kept) {
    text += std::to_string(static_cast<int>(key.kind)) + " " + std::to_string(key.n) + " " +
            std::to_string(key.sign) + " " + std::to_string(key.unaligned ? 1 : 0) + " " + std::to_string(key.cols) +
            " " + std::to_string(wisdom.size()) + "\n";
    text += wisdom;
    text += "\n";
  }
  return text;
}

CKeptWisdom ParseKeptWisdom(const std::string& text) {
  using fftw_traits::PlanKind;
  const std::string header = std::string(fft_wisdom_detail::kKeptHeader) + "\n";
  if (text.compare(0, header.size(), header) != 0) return {};
  CKeptWisdom kept;
  for (std::size_t at = header.size(); at < text.size();) {
    const std::size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos) return {};
    // kind n sign unaligned cols length, one blank apart.
    int fields[6] = {};
    const int lowest[6] = {static_cast<int>(PlanKind::kComplex), 1, -1, 0, 0, 1};
    const int highest[6] = {static_cast<int>(PlanKind::kRowsComplex), std::numeric_limits<int>::max(), 1, 1,
                            std::numeric_limits<int>::max(), static_cast<int>(fft_wisdom_detail::kLargestFile)};
    for (int f = 0; f < 6; ++f) {
      const std::size_t fieldEnd = f < 5 ? text.find(' ', at) : lineEnd;
      if (fieldEnd == std::string::npos || fieldEnd > lineEnd ||
          !platform::ReadNumber(std::string_view(text).substr(at, fieldEnd - at), fields[f], lowest[f], highest[f]))
        return {};
      at = fieldEnd + 1;
    }
    const std::size_t length = static_cast<std::size_t>(fields[5]);
    if (fields[2] == 0 || length >= text.size() - at || text[at + length] != '\n' ||
        text.compare(at, 6, "(fftw-") != 0)
      return {};
    const fftw_traits::PlanKey key{static_cast<PlanKind>(fields[0]), fields[1], fields[2], fields[3] == 1, fields[4]};
    if (!kept.emplace(key, text.substr(at, length)).second) return {};
    at += length + 1;
  }
  return kept;
}

template <typename T>
void LoadStoredWisdom(const std::string& path) {
  static CStamp loaded;
  const CStamp now = StoredWisdomStamp(path);
  if (now == loaded) return;
  loaded = now;
  for (auto& [key, wisdom] : ParseKeptWisdom(ReadStoredWisdom(path)))
    fft_wisdom_detail::KeptOf<T>()[key] = std::move(wisdom);
}

template <typename T>
typename fftw_traits::Fftw<T>::Plan PlanFromKeptWisdom(fftw_traits::ProblemArrays<T>& arrays) {
  using F = fftw_traits::Fftw<T>;
  const CKeptWisdom& kept = fft_wisdom_detail::KeptOf<T>();
  const auto it = kept.find(arrays.Key());
  if (it == kept.end()) return nullptr;
  F::ForgetWisdom();
  typename F::Plan plan = F::ImportWisdom(it->second) ? arrays.MakePlan(FFTW_MEASURE | FFTW_WISDOM_ONLY) : nullptr;
  F::ForgetWisdom();
  return plan;
}

template void LoadStoredWisdom<float>(const std::string&);
template void LoadStoredWisdom<double>(const std::string&);
template fftw_traits::Fftw<float>::Plan PlanFromKeptWisdom<float>(fftw_traits::ProblemArrays<float>&);
template fftw_traits::Fftw<double>::Plan PlanFromKeptWisdom<double>(fftw_traits::ProblemArrays<double>&);

std::string ReadStoredWisdom(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > fft_wisdom_detail::kLargestFile)
    return "";
  std::string text;
  if (!platform::ReadWholeFile(path, text) || static_cast<long>(text.size()) > fft_wisdom_detail::kLargestFile)
    return "";
  return text;
}

CStamp StoredWisdomStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<long long>(st.st_ino), static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool StoreWisdom(const std::string& path, const std::function<std::string(const std::string&)>& merge) {
  // <cache>/Korvane Applications/Marlock: the cache folder's parent (the
  // home) must exist; a home removed meanwhile is not made again.
  const std::string folder = platform::FolderOf(path);
  const std::string home = platform::FolderOf(platform::FolderOf(platform::FolderOf(folder)));
  if (!platform::FolderExists(folder) && (!platform::FolderExists(home) || !platform::MakeFolders(folder)))
    return false;
  platform::NamedMutex between("fftw-wisdom");
  platform::NamedMutexLock held(between, 5000);
  if (!held.Locked()) return false;
  const std::string stored = ReadStoredWisdom(path);
  const std::string text = merge(stored);
  if (text.empty() || text == stored) return true;
  return platform::WriteFileAtomically(path, text, nullptr);
}

void PrepareInBackground(std::function<void()> then) {
  fft_wisdom_detail::Measurer().Prepare(WisdomPath("double"), WisdomPath("float"), std::move(then));
}

void RunInBackground(std::function<void()> task) {
  if (task) fft_wisdom_detail::Measurer().AddTask(std::move(task));
}

void NoteTransform() {
  // The system's coarse monotonic clock: the time of its last tick (a few
  // milliseconds apart), on the steady clock's scale. For a quiet time of a
  // second it serves as well as the exact clock, at a quarter of its cost
  // (the exact one took some 65 ns a transform on a virtual machine, a
  // tenth of a short row's transform); the time is stored only when it
  // changed, so threads transforming at once do not write one cache line.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  const auto tick = std::chrono::duration_cast<fft_wisdom_detail::Clock::duration>(
                        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec))
                        .count();
  std::atomic<fft_wisdom_detail::Clock::rep>& last = fft_wisdom_detail::LastTransform();
  if (last.load(std::memory_order_relaxed) != tick) last.store(tick, std::memory_order_relaxed);
}

void MeasureLater(bool singlePrecision, const fftw_traits::PlanKey& key, std::function<void()> adopt) {
  const long size = key.TwoDimensional() ? static_cast<long>(key.n) * key.cols : key.n;
  if (size < fft_wisdom_detail::kSmallestMeasured) return;
  fft_wisdom_detail::Measurer().Add(
      {singlePrecision, key, WisdomPath(singlePrecision ? "float" : "double"), std::move(adopt)});
}

int MeasureWaitingProblems() {
  using namespace fft_wisdom_detail;
  const Clock::rep began = LastTransform().load();
  int measured = 0;
  for (CJob job; LastTransform().load() == began && Measurer().Take(job); ++measured) RunJob(job);
  Measurer().WaitForItsMeasurement();
  return measured;
}

int MeasuredProblemsCount() { return fft_wisdom_detail::ProblemsMeasured().load(); }

}  // namespace fft_wisdom

