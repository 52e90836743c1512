// The staggered-grid step: pressure from the divergence of the particle
// velocities, then the particle velocities from the gradient of the new
// pressure, fourth-order differences inside and second-order near the edges.
#include <algorithm>
#include <cstddef>

#include "core/parallel/parallel_team.h"
#include "display/plots/model_grids.h"
#include "modelling/finite_difference/column_bands.h"
#include "modelling/finite_difference/wave_field.h"

namespace staggered_grid_detail {

constexpr double kC1 = 9.0 / 8.0, kC2 = 1.0 / 24.0;

// Two rows at once (the release build does not vectorise these loops by
// itself): the same operations in the same order as one row at a time, so
// the same values bit for bit.
typedef double CPair __attribute__((vector_size(16)));
typedef double CPairAt __attribute__((vector_size(16), aligned(8), may_alias));

[[gnu::always_inline]] inline CPair Load(const double* p) { return *reinterpret_cast<const CPairAt*>(p); }
[[gnu::always_inline]] inline void Store(double* p, CPair v) { *reinterpret_cast<CPairAt*>(p) = v; }
[[gnu::always_inline]] inline CPair Widen(const float* p) { return CPair{static_cast<double>(p[0]), static_cast<double>(p[1])}; }

// Rows [lo, hi) of a column: those in [innerLo, innerHi) by the
// fourth-order rule when the column is an inner one (two at a time by
// pair), the others by the second-order rule.
template <typename Second, typename Fourth, typename Pair>
[[gnu::always_inline]] inline void RunRows(int lo, int hi, int innerLo, int innerHi, bool inner, Second second,
                                           Fourth fourth, Pair pair) {
  int j = lo;
  if (inner && innerLo < innerHi) {
    for (; j < innerLo; ++j) second(j);
    for (; j + 1 < innerHi; j += 2) pair(j);
    for (; j < innerHi; ++j) fourth(j);
  }
  for (; j < hi; ++j) second(j);
}

// The pressure of rows 1..nz-2 of the column starting at `at` (x, z the
// particle velocities, vc and rc the column's velocity and density).
void PressureColumn(double* pn, const double* pc, const double* x, const double* z, const float* vc, const float* rc,
                    std::size_t at, int S, int nz, double r, bool inner) {
  RunRows(
      1, nz - 1, 3, nz - 2, inner,
      [&](int j) __attribute__((always_inline)) {
        const std::size_t k = at + j;
        const double dx = x[k] - x[k - S], dz = z[k] - z[k - 1];
        const double vel = vc[j];
        pn[k] = pc[k] + r * rc[j] * vel * vel * (dx + dz);
      },
      [&](int j) __attribute__((always_inline)) {
        const std::size_t k = at + j;
        const double dx = kC1 * (x[k] - x[k - S]) - kC2 * (x[k + S] - x[k - 2 * S]);
        const double dz = kC1 * (z[k] - z[k - 1]) - kC2 * (z[k + 1] - z[k - 2]);
        const double vel = vc[j];
        pn[k] = pc[k] + r * rc[j] * vel * vel * (dx + dz);
      },
      [&](int j) __attribute__((always_inline)) {
        const std::size_t k = at + j;
        const CPair dx = kC1 * (Load(x + k) - Load(x + k - S)) - kC2 * (Load(x + k + S) - Load(x + k - 2 * S));
        const CPair dz = kC1 * (Load(z + k) - Load(z + k - 1)) - kC2 * (Load(z + k + 1) - Load(z + k - 2));
        const CPair vel = Widen(vc + j);
        Store(pn + k, Load(pc + k) + r * Widen(rc + j) * vel * vel * (dx + dz));
      });
}

// One particle velocity of the column starting at `at` from the new
// pressure pn: rows [lo, hi), the fourth-order rule for [3, innerHi) of an
// inner column; `step` is the distance to the next node along the
// component (S across the columns, 1 down the rows).
void VelocityColumn(double* un, const double* uc, const double* pn, const float* rc, std::size_t at, int step,
                    int lo, int hi, int innerHi, double r, bool inner) {
  RunRows(
      lo, hi, 3, innerHi, inner,
      [&](int j) __attribute__((always_inline)) {
        const std::size_t k = at + j;
        const double d = pn[k + step] - pn[k];
        un[k] = uc[k] + r / rc[j] * d;
      },
      [&](int j) __attribute__((always_inline)) {
        const std::size_t k = at + j;
        const double d = kC1 * (pn[k + step] - pn[k]) - kC2 * (pn[k + 2 * step] - pn[k - step]);
        un[k] = uc[k] + r / rc[j] * d;
      },
      [&](int j) __attribute__((always_inline)) {
        const std::size_t k = at + j;
        const CPair d = kC1 * (Load(pn + k + step) - Load(pn + k)) - kC2 * (Load(pn + k + 2 * step) - Load(pn + k - step));
        Store(un + k, Load(uc + k) + r / Widen(rc + j) * d);
      });
}

}  // namespace staggered_grid_detail

void StaggeredGridTeamStep(CParallelTeam& team, CWaveField& p, CWaveField& ux, CWaveField& uz, const CModelGrid& velocity,
                           const CModelGrid& density, int nx, int nz, int newLevel, int current, int old, float dtOverH,
                           int freeSurface) {
  using namespace staggered_grid_detail;
  const std::size_t nodes = static_cast<std::size_t>(nx + 1) * (nz + 1);
  if (nx < 4 || nz < 4) return;
  for (const CWaveField* f : {&p, &ux, &uz})
    if (f->nz != nz || f->nx < nx || f->Nodes() < nodes) return;
  if (velocity.nx < nx || velocity.nz < nz || density.nx < nx || density.nz < nz) return;
  const int S = p.Stride();
  const double r = dtOverH;
  const float* v = velocity.values.data();
  const float* rho = density.values.data();
  const int vS = velocity.nz, dS = density.nz;
  const int bandColumns = StencilBandColumns(nz);

  // 1. Pressure, columns 1..nx-2 and rows 1..nz-2.
  {
    double* pn = p.Level(newLevel);
    const double* pc = p.Level(current);
    const double* x = ux.Level(current);
    const double* z = uz.Level(current);
    team.ForEachPiece(nx + 1, bandColumns, [&](int begin, int end) {
      for (int i = std::max(begin, 1); i < std::min(end, nx - 1); ++i)
        PressureColumn(pn, pc, x, z, v + static_cast<std::size_t>(i) * vS, rho + static_cast<std::size_t>(i) * dS,
                       static_cast<std::size_t>(i) * S, S, nz, r, i >= 3 && i <= nx - 3);
      // 2. Edges of the pressure.
      AbsorbingEdgesOfBand(p, velocity, nx, nz, newLevel, current, old, dtOverH, freeSurface, 1, 1, begin, end);
    });
  }
  // The particle velocities read the new pressure of the neighbouring bands:
  // every band's pressure is done before they start.

  // 3. and 4. Particle velocities from the new pressure.
  {
    const double* pn = p.Level(newLevel);
    double* xn = ux.Level(newLevel);
    const double* xc = ux.Level(current);
    double* zn = uz.Level(newLevel);
    const double* zc = uz.Level(current);
    team.ForEachPiece(nx + 1, bandColumns, [&](int begin, int end) {
      for (int i = std::max(begin, 0); i < std::min(end, nx - 1); ++i) {  // columns 0..nx-2
        const std::size_t at = static_cast<std::size_t>(i) * S;
        const float* rc = rho + static_cast<std::size_t>(i) * dS;
        // The horizontal component: rows 1..nz-2, fourth order on 3..nz-3.
        VelocityColumn(xn, xc, pn, rc, at, S, 1, nz - 1, nz - 2, r, i >= 2 && i <= nx - 4);
        if (i < 1) continue;  // the vertical component: columns 1..nx-2
        // Rows 0..nz-2, fourth order on 3..nz-4.
        VelocityColumn(zn, zc, pn, rc, at, 1, 0, nz - 1, nz - 3, r, i >= 3 && i <= nx - 3);
      }
      // 5. Edges of the particle velocities (the bottom of the vertical and
      // the right of the horizontal component two lines in).
      AbsorbingEdgesOfBand(ux, velocity, nx, nz, newLevel, current, old, dtOverH, 0, 1, 2, begin, end);
      AbsorbingEdgesOfBand(uz, velocity, nx, nz, newLevel, current, old, dtOverH, 0, 2, 1, begin, end);
    });
  }
}
