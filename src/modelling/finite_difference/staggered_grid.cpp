// The staggered-grid step: pressure from the divergence of the particle
// velocities, then the particle velocities from the gradient of the new
// pressure, fourth-order differences inside and second-order near the edges.
#include <algorithm>
#include <cstddef>

#include "core/parallel_for.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/wave_field.h"
#include "modelling/model_grids.h"

namespace staggered_grid_detail {

constexpr double kC1 = 9.0 / 8.0, kC2 = 1.0 / 24.0;

int StaggeredGrain(int nz) { return std::max(1, 16384 / std::max(nz, 1)); }

}  // namespace staggered_grid_detail

void CReverseTimeMigration::StepStaggeredGrid(CWaveField& p, CWaveField& ux, CWaveField& uz,
                                              const CModelGrid& velocity, const CModelGrid& density, int nx, int nz,
                                              int newLevel, int current, int old, float dtOverH, int freeSurface) {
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

  // 1. Pressure, columns 1..nx-2 and rows 1..nz-2.
  {
    double* pn = p.Level(newLevel);
    const double* pc = p.Level(current);
    const double* x = ux.Level(current);
    const double* z = uz.Level(current);
    ParallelFor(nx - 2, StaggeredGrain(nz), [&](int begin, int end) {
      for (int i = begin + 1; i < end + 1; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * S;
        const bool innerColumn = i >= 3 && i <= nx - 3;
        for (int j = 1; j <= nz - 2; ++j) {
          const std::size_t k = at + j;
          double dx, dz;
          if (innerColumn && j >= 3 && j <= nz - 3) {
            dx = kC1 * (x[k] - x[k - S]) - kC2 * (x[k + S] - x[k - 2 * S]);
            dz = kC1 * (z[k] - z[k - 1]) - kC2 * (z[k + 1] - z[k - 2]);
          } else {
            dx = x[k] - x[k - S];
            dz = z[k] - z[k - 1];
          }
          const double vel = v[static_cast<std::size_t>(i) * vS + j];
          pn[k] = pc[k] + r * rho[static_cast<std::size_t>(i) * dS + j] * vel * vel * (dx + dz);
        }
      }
    });
  }
  // 2. Edges of the pressure.
  if (freeSurface == 1) {
    for (int i = 0; i <= nx; ++i) p.At(newLevel, i, 0) = 0.0;
  } else {
    ApplyAbsorbingEdge(p, 1, velocity, 1, nx, nz, newLevel, current, old, dtOverH);
  }
  for (int side = 2; side <= 4; ++side) ApplyAbsorbingEdge(p, side, velocity, 1, nx, nz, newLevel, current, old, dtOverH);

  // 3. and 4. Particle velocities from the new pressure.
  {
    const double* pn = p.Level(newLevel);
    double* xn = ux.Level(newLevel);
    const double* xc = ux.Level(current);
    double* zn = uz.Level(newLevel);
    const double* zc = uz.Level(current);
    ParallelFor(nx - 1, StaggeredGrain(nz), [&](int begin, int end) {
      for (int i = begin; i < end; ++i) {  // columns 0..nx-2
        const std::size_t at = static_cast<std::size_t>(i) * S;
        const float* rc = rho + static_cast<std::size_t>(i) * dS;
        const bool xInner = i >= 2 && i <= nx - 4;
        for (int j = 1; j <= nz - 2; ++j) {
          const std::size_t k = at + j;
          const double d = xInner && j >= 3 && j <= nz - 3 ? kC1 * (pn[k + S] - pn[k]) - kC2 * (pn[k + 2 * S] - pn[k - S])
                                                            : pn[k + S] - pn[k];
          xn[k] = xc[k] + r / rc[j] * d;
        }
        if (i < 1) continue;  // the vertical component: columns 1..nx-2
        const bool zInner = i >= 3 && i <= nx - 3;
        for (int j = 0; j <= nz - 2; ++j) {
          const std::size_t k = at + j;
          const double d = zInner && j >= 3 && j <= nz - 4 ? kC1 * (pn[k + 1] - pn[k]) - kC2 * (pn[k + 2] - pn[k - 1])
                                                            : pn[k + 1] - pn[k];
          zn[k] = zc[k] + r / rc[j] * d;
        }
      }
    });
  }
  // 5. Edges of the particle velocities.
  ApplyAbsorbingEdge(ux, 1, velocity, 1, nx, nz, newLevel, current, old, dtOverH);
  ApplyAbsorbingEdge(uz, 1, velocity, 1, nx, nz, newLevel, current, old, dtOverH);
  ApplyAbsorbingEdge(ux, 2, velocity, 1, nx, nz, newLevel, current, old, dtOverH);
  ApplyAbsorbingEdge(uz, 2, velocity, 1, nx, nz, newLevel, current, old, dtOverH);
  ApplyAbsorbingEdge(ux, 3, velocity, 1, nx, nz, newLevel, current, old, dtOverH);
  ApplyAbsorbingEdge(uz, 3, velocity, 2, nx, nz, newLevel, current, old, dtOverH);
  ApplyAbsorbingEdge(ux, 4, velocity, 2, nx, nz, newLevel, current, old, dtOverH);
  ApplyAbsorbingEdge(uz, 4, velocity, 1, nx, nz, newLevel, current, old, dtOverH);
}
