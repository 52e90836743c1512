// The second- and fourth-order steps of the acoustic wave equation.
#include <algorithm>
#include <cstddef>

#include "core/parallel/parallel_team.h"
#include "display/plots/model_grids.h"
#include "modelling/finite_difference/column_bands.h"
#include "modelling/finite_difference/wave_field.h"

namespace acoustic_stencils_detail {

// Two rows at once (the release build does not vectorise these loops by
// itself): the same operations in the same order as one row at a time, so
// the same values bit for bit.
typedef double CRowPair __attribute__((vector_size(16)));
// The same two rows where they lie: aligned as a double, and allowed to
// alias the doubles of the field.
typedef double CRowPairAt __attribute__((vector_size(16), aligned(8), may_alias));

// The helpers of the inner loops are inlined in every build: a call per
// pair of rows would cost the unoptimised builds more than the arithmetic.
[[gnu::always_inline]] inline CRowPair LoadRows(const double* p) { return *reinterpret_cast<const CRowPairAt*>(p); }

[[gnu::always_inline]] inline void StoreRows(double* p, CRowPair r) { *reinterpret_cast<CRowPairAt*>(p) = r; }

// (v k)^2 of rows j and j + 1.
[[gnu::always_inline]] inline CRowPair CourantSquared(const float* v, double k, int j) {
  CRowPair cc = {static_cast<double>(v[j]), static_cast<double>(v[j + 1])};
  cc = cc * k;
  return cc * cc;
}

// The second-order update of rows [j0, j1) of one column.
inline void SecondOrderColumn(double* __restrict out, const double* __restrict c, const double* __restrict w,
                              const double* __restrict e, const double* __restrict o, const float* __restrict v,
                              double k, int j0, int j1) {
  int j = j0;
  for (; j + 1 < j1; j += 2) {
    const CRowPair cc = CourantSquared(v, k, j);
    StoreRows(out + j, cc * (LoadRows(e + j) + LoadRows(w + j) + LoadRows(c + j + 1) + LoadRows(c + j - 1)) +
                           2.0 * (1.0 - 2.0 * cc) * LoadRows(c + j) - LoadRows(o + j));
  }
  for (; j < j1; ++j) {
    double cc = v[j] * k;
    cc *= cc;
    out[j] = cc * (e[j] + w[j] + c[j + 1] + c[j - 1]) + 2.0 * (1.0 - 2.0 * cc) * c[j] - o[j];
  }
}

// The fourth-order update of rows [j0, j1) of one column (two columns of
// the current level on each side: ww, w, e, ee).
inline void FourthOrderColumn(double* __restrict out, const double* __restrict c, const double* __restrict ww,
                              const double* __restrict w, const double* __restrict e, const double* __restrict ee,
                              const double* __restrict o, const float* __restrict v, double k, int j0, int j1) {
  constexpr double a1 = 4.0 / 3.0, a2 = 1.0 / 12.0;
  int j = j0;
  for (; j + 1 < j1; j += 2) {
    const CRowPair cc = CourantSquared(v, k, j);
    const CRowPair s1 = LoadRows(e + j) + LoadRows(w + j) + LoadRows(c + j + 1) + LoadRows(c + j - 1);
    const CRowPair s2 = LoadRows(ee + j) + LoadRows(ww + j) + LoadRows(c + j + 2) + LoadRows(c + j - 2);
    StoreRows(out + j, cc * (a1 * s1 - a2 * s2) + 2.0 * (1.0 - 2.5 * cc) * LoadRows(c + j) - LoadRows(o + j));
  }
  for (; j < j1; ++j) {
    double cc = v[j] * k;
    cc *= cc;
    const double s1 = e[j] + w[j] + c[j + 1] + c[j - 1];
    const double s2 = ee[j] + ww[j] + c[j + 2] + c[j - 2];
    out[j] = cc * (a1 * s1 - a2 * s2) + 2.0 * (1.0 - 2.5 * cc) * c[j] - o[j];
  }
}

// One interior column i of a step: the new, current and old levels from
// its row 0, its velocities, and k = dt / h.
struct CColumn {
  int i;
  double* out;
  const double* cur;
  const double* old;
  const float* v;
  double k;
};

// Runs column(CColumn&) for the interior columns (1..nx-1) of each band
// of the team, then the band's share of the edges.
template <typename Column>
void StepAcousticBands(CParallelTeam& team, CWaveField& p, const CModelGrid& velocity, int nx, int nz, int newLevel,
                       int current, int old, float h, float dt, int freeSurface, Column column) {
  const int S = p.Stride();
  const double k = static_cast<double>(dt) / h;
  double* out = p.Level(newLevel);
  const double* cur = p.Level(current);
  const double* prev = p.Level(old);
  team.ForEachPiece(nx + 1, StencilBandColumns(nz), [&](int begin, int end) {
    for (int i = std::max(begin, 1); i < std::min(end, nx); ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * S;
      CColumn c{i, out + at, cur + at, prev + at, velocity.values.data() + static_cast<std::size_t>(i) * velocity.nz,
                k};
      column(c);
    }
    AbsorbingEdgesOfBand(p, velocity, nx, nz, newLevel, current, old, dt / h, freeSurface, 1, 1, begin, end);
  });
}

bool FitsGrid(const CWaveField& p, const CModelGrid& velocity, int nx, int nz) {
  return nx >= 2 && nz >= 2 && p.nx >= nx && p.nz == nz && velocity.nx >= nx && velocity.nz >= nz &&
         !velocity.Empty() && p.Nodes() >= static_cast<std::size_t>(nx + 1) * (nz + 1);
}

}  // namespace acoustic_stencils_detail

int StencilBandColumns(int nz) { return std::max(8, 4096 / std::max(nz, 1)); }

int StencilTeamSize(int nx, int nz) { return std::max(1, (nx + 1) / StencilBandColumns(nz)); }

void SecondOrderTeamStep(CParallelTeam& team, CWaveField& p, const CModelGrid& velocity, int nx, int nz, int newLevel,
                         int current, int old, float h, float dt) {
  using namespace acoustic_stencils_detail;
  if (!FitsGrid(p, velocity, nx, nz)) return;
  const int S = p.Stride();
  StepAcousticBands(team, p, velocity, nx, nz, newLevel, current, old, h, dt, 0, [&](CColumn& c) {
    SecondOrderColumn(c.out, c.cur, c.cur - S, c.cur + S, c.old, c.v, c.k, 1, nz);
  });
}

void FourthOrderTeamStep(CParallelTeam& team, CWaveField& p, const CModelGrid& velocity, int nx, int nz, int newLevel,
                         int current, int old, float h, float dt, int freeSurface) {
  using namespace acoustic_stencils_detail;
  if (!FitsGrid(p, velocity, nx, nz)) return;
  const int S = p.Stride();
  StepAcousticBands(team, p, velocity, nx, nz, newLevel, current, old, h, dt, freeSurface, [&](CColumn& c) {
    if (c.i < 2 || c.i > nx - 3 || nz < 5) {
      SecondOrderColumn(c.out, c.cur, c.cur - S, c.cur + S, c.old, c.v, c.k, 1, nz);
      return;
    }
    // Rows 1 and nz-2, nz-1 of an inner column by the second-order rule.
    SecondOrderColumn(c.out, c.cur, c.cur - S, c.cur + S, c.old, c.v, c.k, 1, 2);
    FourthOrderColumn(c.out, c.cur, c.cur - 2 * S, c.cur - S, c.cur + S, c.cur + 2 * S, c.old, c.v, c.k, 2, nz - 2);
    SecondOrderColumn(c.out, c.cur, c.cur - S, c.cur + S, c.old, c.v, c.k, nz - 2, nz);
  });
}
