// The staggered-grid step: pressure from the divergence of the particle
// velocities, then the particle velocities from the gradient of the new
// pressure, fourth-order differences inside and second-order near the edges.
#include <algorithm>
#include <cstddef>

#include "core/parallel_team.h"
#include "display/plots/model_grids.h"
#include "modelling/finite_difference/column_bands.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/wave_field.h"

namespace staggered_grid_detail {

constexpr double kC1 = 9.0 / 8.0, kC2 = 1.0 / 24.0;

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
      for (int i = std::max(begin, 1); i < std::min(end, nx - 1); ++i) {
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
        const bool xInner = i >= 2 && i <= nx - 4;
        for (int j = 1; j <= nz - 2; ++j) {
          const std::size_t k = at + j;
          const double d = xInner && j >= 3 && j <= nz - 3
                               ? kC1 * (pn[k + S] - pn[k]) - kC2 * (pn[k + 2 * S] - pn[k - S])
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
      // 5. Edges of the particle velocities (the bottom of the vertical and
      // the right of the horizontal component two lines in).
      AbsorbingEdgesOfBand(ux, velocity, nx, nz, newLevel, current, old, dtOverH, 0, 1, 2, begin, end);
      AbsorbingEdgesOfBand(uz, velocity, nx, nz, newLevel, current, old, dtOverH, 0, 2, 1, begin, end);
    });
  }
}

void CReverseTimeMigration::StepStaggeredGrid(CWaveField& p, CWaveField& ux, CWaveField& uz, const CModelGrid& velocity,
                                              const CModelGrid& density, int nx, int nz, int newLevel, int current,
                                              int old, float dtOverH, int freeSurface) {
  ParallelTeam(StencilTeamSize(nx, nz), [&](CParallelTeam& team) {
    StaggeredGridTeamStep(team, p, ux, uz, velocity, density, nx, nz, newLevel, current, old, dtOverH, freeSurface);
  });
}
