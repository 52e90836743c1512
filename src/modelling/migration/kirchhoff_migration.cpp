/*
 * Migrates a zero-offset section by summing input samples along constant-velocity diffraction
 * hyperbolas. Migrate copies the input, collects the distinct distances between traces and has
 * ComputeHyperbola turn each into a table of sample indexes and weights. The output traces are
 * then summed from these tables into a separate buffer, block by block over the cores. When the
 * tables would take too much memory, each thread recomputes them pair by pair instead. The
 * caller's rows are written only after the last block has been accepted, so a cancel leaves them
 * untouched.
 */
#include "modelling/migration/kirchhoff_migration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

#include "core/globals.h"
#include "core/parallel/parallel_for.h"
#include "platform/ui.h"

namespace kirchhoff_migration_detail {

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
  // The factor 4 stands for the two-way path. With d = 100 m and v = 2000 m/s, c is 0.01 s^2, so
  // t0 = 0.1 s reads the input at t = 0.1414 s, which is index 141 at dt = 0.001 s.
  const float c = 4.0f * d * d / (v * v);
  for (int j = 0; j < nSamples; ++j) {
    const float t0 = static_cast<float>(j) * dt;
    const float t = std::sqrt(t0 * t0 + c);
    float w1 = 1.0f, w2 = 1.0f;
    // At distance 0 and j = 0 the time t is 0, and both weights would divide by it.
    if (t > 0.0001f) {
      w1 = t0 / t;
      w2 = std::sqrt(1.0f / (v * t));
    }
    const float at = t / dt;
    // The range is tested before the cast, because converting a float that does not fit the
    // integer is undefined.
    h.index[static_cast<std::size_t>(j)] = at >= 0.0f && at < static_cast<float>(nSamples) ? static_cast<std::int32_t>(at) : -1;
    h.weight[static_cast<std::size_t>(j)] = w1 * w2;
  }
}

}  // namespace kirchhoff_migration_detail

CKirchhoff::CKirchhoff() : CDialog(IDD, "Migration velocity") {
  BindEdit(IDC_VELOCITY, "Velocity", m_fVelocity, 0.00001f, 100000.0f);
  AddControl(IDC_VELOCITY_UNIT, platform::ControlKind::Static, "km/sec");
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

bool CKirchhoff::Migrate(float** traces, float v, float dt, const float* x, int nTraces, int nSamples,
                         const std::function<bool(int, int)>& progress, int threads) {
  namespace d = kirchhoff_migration_detail;
  // The negated comparisons also refuse NaN, which a plain v <= 0 would let through.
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
    // Each trace's distances sorted on their own, then merged into the set
    // so far: the set stays small on a regular line.
    std::vector<float> all, row, merged;
    row.reserve(static_cast<std::size_t>(nTraces));
    for (int i = 0; i < nTraces && keepAll; ++i) {
      row.clear();
      for (int k = 0; k < nTraces; ++k) row.push_back(std::fabs(x[k] - x[i]));
      std::sort(row.begin(), row.end());
      row.erase(std::unique(row.begin(), row.end()), row.end());
      merged.clear();
      std::set_union(all.begin(), all.end(), row.begin(), row.end(), std::back_inserter(merged));
      all.swap(merged);
      // The limit is 33,554,432 table entries: with 2000 samples a trace, up to 16,777 distances
      // are kept.
      if (all.size() * rowSize > kMaxKeptValues) keepAll = false;
    }
    if (keepAll) kept = std::move(all);
  }
  std::vector<d::CHyperbola> hyperbolas(kept.size());
  // Each task fills only its own entries of hyperbolas, so no lock is needed.
  ParallelFor(static_cast<int>(kept.size()), 1, [&](int begin, int end) {
    for (int n = begin; n < end; ++n)
      d::ComputeHyperbola(kept[static_cast<std::size_t>(n)], v, dt, nSamples, hyperbolas[static_cast<std::size_t>(n)]);
  }, threads);

  auto migrateTrace = [&](int i) {
    thread_local d::CHyperbola scratch;
    float* out = output.data() + static_cast<std::size_t>(i) * rowSize;
    std::fill(out, out + nSamples, 0.0f);
    for (int k = 0; k < nTraces; ++k) {
      const float distance = std::fabs(x[k] - x[i]);
      const d::CHyperbola* h = &scratch;
      if (keepAll) {
        // The distance comes from the same expression that built kept, so an equal entry exists.
        // Changing one of the two alone would select a wrong table or run past the end.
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
  // The output traces in blocks over the cores; between blocks the caller
  // sees the progress and may cancel.
  const int block = std::max(4 * ParallelThreads(threads), 1);
  // With 8 threads a block is 32 traces, so 100 traces report 32, 64, 96 and 100.
  for (int start = 0; start < nTraces; start += block) {
    const int end = std::min(nTraces, start + block);
    ParallelFor(end - start, 1, [&](int b, int e) {
      for (int i = start + b; i < start + e; ++i) migrateTrace(i);
    }, threads);
    // A refusal after the last block also discards the finished image.
    if (progress && !progress(end, nTraces)) return false;
  }
  for (int i = 0; i < nTraces; ++i)
    std::copy(output.begin() + static_cast<std::ptrdiff_t>(i * rowSize),
              output.begin() + static_cast<std::ptrdiff_t>((i + 1) * rowSize), traces[i]);
  return true;
}
