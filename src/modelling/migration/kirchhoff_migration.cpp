#include "modelling/migration/kirchhoff_migration.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "platform/ui.h"

namespace kirchhoff_migration_detail {

std::atomic<int> g_threads{0};

// The diffraction hyperbola of one trace distance: for every output time
// index j the input sample index (-1: beyond the record) and the weight
// obliquity x spreading.
struct CHyperbola {
  std::vector<std::int32_t> index;
  std::vector<float> weight;
};

void ComputeHyperbola(float d, float v, float dt, int nSamples, CHyperbola& h) {
  h.index.resize(static_cast<std::size_t>(nSamples));
  h.weight.resize(static_cast<std::size_t>(nSamples));
  const float c = 4.0f * d * d / (v * v);
  for (int j = 0; j < nSamples; ++j) {
    const float t0 = static_cast<float>(j) * dt;
    const float t = std::sqrt(t0 * t0 + c);
    float w1 = 1.0f, w2 = 1.0f;
    if (t > 0.0001f) {
      w1 = t0 / t;
      w2 = std::sqrt(1.0f / (v * t));
    }
    const float at = t / dt;
    h.index[static_cast<std::size_t>(j)] = at >= 0.0f && at < static_cast<float>(nSamples) ? static_cast<std::int32_t>(at) : -1;
    h.weight[static_cast<std::size_t>(j)] = w1 * w2;
  }
}

// Runs body(i) for i in [0, count) on `threads` threads (the calling one
// included); the calling thread reports progress between its items and
// stops everyone when it returns false. Returns false when cancelled.
template <typename Body>
bool ForEachIndex(int count, int threads, Body body, const std::function<bool(int, int)>& progress) {
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> cancelled{false};
  auto work = [&](bool reporting) {
    for (;;) {
      if (cancelled.load(std::memory_order_relaxed)) return;
      const int i = next.fetch_add(1);
      if (i >= count) return;
      body(i);
      const int finished = done.fetch_add(1) + 1;
      if (reporting && progress && !progress(finished, count)) cancelled = true;
    }
  };
  std::vector<std::thread> helpers;
  const int extra = std::clamp(threads, 1, std::max(count, 1)) - 1;
  helpers.reserve(static_cast<std::size_t>(extra));
  for (int t = 0; t < extra; ++t) helpers.emplace_back(work, false);
  work(true);
  for (std::thread& t : helpers) t.join();
  // The last items may have been done by the helpers after the calling
  // thread ran out of work.
  if (!cancelled && progress && !progress(count, count)) cancelled = true;
  return !cancelled;
}

}  // namespace kirchhoff_migration_detail

CKirchhoff::CKirchhoff() : CDialog(IDD, "Migration velocity") {
  AddControl(IDC_VELOCITY, platform::ControlKind::Edit, "Velocity");
  AddControl(1381, platform::ControlKind::Static, "km/sec");
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

void CKirchhoff::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
}

void CKirchhoff::SetThreads(int threads) { kirchhoff_migration_detail::g_threads = std::max(threads, 0); }

int CKirchhoff::Threads() {
  const int set = kirchhoff_migration_detail::g_threads.load();
  return set > 0 ? set : static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

bool CKirchhoff::Migrate(float** traces, float v, float dt, const float* x, int nTraces, int nSamples,
                         const std::function<bool(int, int)>& progress) {
  namespace d = kirchhoff_migration_detail;
  if (!traces || !x || nTraces < 1 || nSamples < 1 || !(v > 0.0f) || !(dt > 0.0f) || !std::isfinite(v) ||
      !std::isfinite(dt))
    return false;
  const std::size_t rowSize = static_cast<std::size_t>(nSamples);
  std::vector<float> input, output;
  try {
    input.resize(static_cast<std::size_t>(nTraces) * rowSize);
    output.resize(static_cast<std::size_t>(nTraces) * rowSize);
  } catch (const std::bad_alloc&) {
    platform::AfxMessageBox(Tr("Not enough memory for the migration.", "マイグレーションのメモリが足りません。"));
    return false;
  }
  for (int k = 0; k < nTraces; ++k) std::copy(traces[k], traces[k] + nSamples, input.begin() + static_cast<std::ptrdiff_t>(k * rowSize));

  // The distinct trace distances (a regular line has about as many as
  // traces): their hyperbolas are computed once and kept, when they are few
  // enough for memory.
  const std::size_t kMaxKeptValues = std::size_t(32) << 20;
  std::vector<float> kept;
  bool keepAll = true;
  {
    std::vector<float> all;
    all.reserve(static_cast<std::size_t>(nTraces));
    for (int i = 0; i < nTraces && keepAll; ++i) {
      for (int k = 0; k < nTraces; ++k) all.push_back(std::fabs(x[k] - x[i]));
      std::sort(all.begin(), all.end());
      all.erase(std::unique(all.begin(), all.end()), all.end());
      if (all.size() * rowSize > kMaxKeptValues) keepAll = false;
    }
    if (keepAll) kept = std::move(all);
  }
  std::vector<d::CHyperbola> hyperbolas(kept.size());
  const int threads = Threads();
  if (!d::ForEachIndex(static_cast<int>(kept.size()), threads,
                       [&](int n) { d::ComputeHyperbola(kept[static_cast<std::size_t>(n)], v, dt, nSamples, hyperbolas[static_cast<std::size_t>(n)]); },
                       nullptr))
    return false;

  auto migrateTrace = [&](int i) {
    thread_local d::CHyperbola scratch;
    float* out = output.data() + static_cast<std::size_t>(i) * rowSize;
    std::fill(out, out + nSamples, 0.0f);
    for (int k = 0; k < nTraces; ++k) {
      const float distance = std::fabs(x[k] - x[i]);
      const d::CHyperbola* h = &scratch;
      if (keepAll) {
        const auto at = std::lower_bound(kept.begin(), kept.end(), distance);
        h = &hyperbolas[static_cast<std::size_t>(at - kept.begin())];
      } else {
        d::ComputeHyperbola(distance, v, dt, nSamples, scratch);
      }
      const float* in = input.data() + static_cast<std::size_t>(k) * rowSize;
      const std::int32_t* index = h->index.data();
      const float* weight = h->weight.data();
      for (int j = 0; j < nSamples; ++j)
        if (index[j] >= 0) out[j] += in[index[j]] * weight[j];
    }
  };
  if (!d::ForEachIndex(nTraces, threads, migrateTrace, progress)) return false;
  for (int i = 0; i < nTraces; ++i)
    std::copy(output.begin() + static_cast<std::ptrdiff_t>(i * rowSize),
              output.begin() + static_cast<std::ptrdiff_t>((i + 1) * rowSize), traces[i]);
  return true;
}
