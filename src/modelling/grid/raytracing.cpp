#include "modelling/grid/raytracing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/parallel/parallel_for.h"
#include "modelling/grid/grid_smoothing.h"

namespace raytracing_detail {

// Time of a point not yet reached.
constexpr float kUnreached = 10000.0f;
constexpr float kReachedBelow = 9999.0f;
// Below this a square root is not taken.
constexpr float kRootFloor = 1e-6f;
const float kSqrt2 = std::sqrt(2.0f);
// Rings with sides at least this long solve their four sides on separate
// cores; shorter ones are not worth the hand-over.
constexpr int kParallelSide = 1024;

// The time of a cell from two neighbours on its own ring (a, b) and the
// diagonal cell toward the source (d): the corner rule, which is also the
// rule of the sweeps along a side.
float CornerTime(float sc, float sa, float sb, float sd, float ta, float tb, float td, float h) {
  const float s = (sc + sa + sb + sd) / 4.0f;
  const float q = 2.0f * (h * s) * (h * s) - (ta - tb) * (ta - tb);
  if (q > kRootFloor) return td + std::sqrt(q);
  return std::min({ta + h * (sc + sa) / 2.0f, tb + h * (sc + sb) / 2.0f, td + kSqrt2 * h * (sc + sd) / 2.0f});
}

}  // namespace raytracing_detail

CRaytracing::CRaytracing() : CDialog(IDD, "Modeling") {
  BindEdit(IDC_SOURCE_LOCATION, "Source location =", m_fSourceLocation);
  BindEdit(IDC_SOURCE_DEPTH, "Source depth =", m_fSourceDepth);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

int CRaytracing::SourceCell(float position, float h, int count) {
  const float cells = h > 0.0f ? position / h : 0.0f;
  int cell = std::isfinite(cells) && cells < static_cast<float>(count) ? static_cast<int>(cells) : count - 1;
  return std::clamp(cell, 1, std::max(count - 1, 1));
}

void CRaytracing::SmoothSlowness(int nx, int nz) { SmoothGridThreePoint(m_slowness.data(), nx, nz); }

void CRaytracing::UpdateSide(int n, const float* sIn, const float* sNew, const float* tIn, float* tNew, float h) {
  using namespace raytracing_detail;
  if (n < 1) return;
  if (n == 1) {
    tNew[0] = tIn[0] + h * (sIn[0] + sNew[0]) / 2.0f;
    return;
  }
  std::fill(tNew, tNew + n, kUnreached);
  // Plane waves start where the inner times have a strict local minimum.
  for (int j = 1; j + 1 < n; ++j) {
    if (!(tIn[j] < tIn[j - 1] && tIn[j] < tIn[j + 1])) continue;
    const float a = h * (sIn[j] + sNew[j]) / 2.0f;
    const float d = tIn[j - 1] - tIn[j + 1];
    const float q = a * a - d * d / 4.0f;
    tNew[j] = q > kRootFloor ? tIn[j] + std::sqrt(q) : tIn[j] + a;
  }
  // Forward sweep from the points already reached.
  for (int j = 2; j < n; ++j) {
    if (!(tNew[j - 1] < kReachedBelow)) continue;
    const float t = CornerTime(sNew[j], sIn[j], sNew[j - 1], sIn[j - 1], tIn[j], tNew[j - 1], tIn[j - 1], h);
    tNew[j] = std::min(tNew[j], t);
  }
  // Backward sweep.
  for (int j = n - 2; j >= 0; --j) {
    const float t = CornerTime(sNew[j], sIn[j], sNew[j + 1], sIn[j + 1], tIn[j], tNew[j + 1], tIn[j + 1], h);
    tNew[j] = std::min(tNew[j], t);
  }
}

void CRaytracing::CSide::Resize(int n) {
  const std::size_t size = static_cast<std::size_t>(std::max(n, 1));
  if (sIn.size() >= size) return;
  sIn.resize(size);
  sNew.resize(size);
  tIn.resize(size);
  tNew.resize(size);
}

void CRaytracing::SolveSide(CSide& side, float* times, int nz, int n, int firstCell, int cellStep, int innerOffset,
                            float h) {
  (void)nz;
  side.Resize(n);
  for (int k = 0; k < n; ++k) {
    const std::ptrdiff_t cell = static_cast<std::ptrdiff_t>(firstCell) + static_cast<std::ptrdiff_t>(k) * cellStep;
    side.tIn[k] = times[cell + innerOffset];
    side.sIn[k] = m_slowness[static_cast<std::size_t>(cell + innerOffset)];
    side.sNew[k] = m_slowness[static_cast<std::size_t>(cell)];
  }
  UpdateSide(n, side.sIn.data(), side.sNew.data(), side.tIn.data(), side.tNew.data(), h);
  for (int k = 0; k < n; ++k)
    times[static_cast<std::ptrdiff_t>(firstCell) + static_cast<std::ptrdiff_t>(k) * cellStep] = side.tNew[k];
}

void CRaytracing::ComputeTraveltimes(float* times, const float* velocity, int nz, int nx, float h, int ixs, int izs,
                                     int threads) {
  using namespace raytracing_detail;
  if (!times || !velocity || nx < 1 || nz < 1 || ixs < 0 || ixs >= nx || izs < 0 || izs >= nz) return;
  const std::size_t cells = static_cast<std::size_t>(nx) * nz;
  m_slowness.resize(cells);
  for (std::size_t k = 0; k < cells; ++k) {
    m_slowness[k] = 1.0f / (velocity[k] / 1000.0f);
    times[k] = 0.0f;
  }
  SmoothSlowness(nx, nz);
  SmoothSlowness(nx, nz);

  // The sides of a ring: (first cell, step along the side, step inward).
  struct CRingSide {
    bool present;
    int n, first, step, inward;
  };
  for (int w = 0;; ++w) {
    const int c0 = std::max(0, ixs - w), c1 = std::min(nx - 1, ixs + w);
    const int r0 = std::max(0, izs - w), r1 = std::min(nz - 1, izs + w);
    const int top = izs - w - 1, bottom = izs + w + 1, left = ixs - w - 1, right = ixs + w + 1;
    const CRingSide sides[4] = {
        {top >= 0, c1 - c0 + 1, c0 * nz + top, nz, 1},
        {bottom < nz, c1 - c0 + 1, c0 * nz + bottom, nz, -1},
        {left >= 0, r1 - r0 + 1, left * nz + r0, 1, nz},
        {right < nx, r1 - r0 + 1, right * nz + r0, 1, -nz},
    };
    if (!sides[0].present && !sides[1].present && !sides[2].present && !sides[3].present) break;
    // The four sides read only the ring inside and write apart: they may
    // be solved at the same time.
    auto solve = [&](int s) {
      if (sides[s].present)
        SolveSide(m_sides[s], times, nz, sides[s].n, sides[s].first, sides[s].step, sides[s].inward, h);
    };
    if (std::max(c1 - c0, r1 - r0) + 1 >= kParallelSide) {
      ParallelFor(4, 1, [&](int begin, int end) {
        for (int s = begin; s < end; ++s) solve(s);
      }, threads);
    } else {
      for (int s = 0; s < 4; ++s) solve(s);
    }
    // Corners: (column, row, step toward the source in x and in z).
    const int corners[4][4] = {{left, top, 1, 1}, {right, top, -1, 1}, {left, bottom, 1, -1}, {right, bottom, -1, -1}};
    for (const auto& c : corners) {
      if (c[0] < 0 || c[0] >= nx || c[1] < 0 || c[1] >= nz) continue;
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(c[0]) * nz + c[1];
      const std::ptrdiff_t a = at + static_cast<std::ptrdiff_t>(c[2]) * nz;
      const std::ptrdiff_t b = at + c[3];
      const std::ptrdiff_t d = a + c[3];
      const float* s = m_slowness.data();
      times[at] = CornerTime(s[at], s[a], s[b], s[d], times[a], times[b], times[d], h);
    }
  }
}
