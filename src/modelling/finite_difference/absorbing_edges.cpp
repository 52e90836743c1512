// The edges of the finite-difference grids: the one-way absorbing condition
// and the damping sponge.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "display/plots/model_grids.h"
#include "modelling/finite_difference/column_bands.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/wave_field.h"

namespace absorbing_edges_detail {

constexpr double kA1 = 0.5;
constexpr double kA2 = 0.8660508;
// Lines of the sponge and its strength.
constexpr int kSpongeWidth = 20;
constexpr double kSpongeFactor = 0.015;
// The diagnostic of a growing edge is printed this many times at most, so
// that a long run cannot flood the output.
constexpr int kMaxEdgeReports = 100;
// How far past the values it is made of an edge node may come before it is
// reported as growing.
constexpr double kEdgeGrowth = 4.0;
std::atomic<int> g_edgeReports{0};

// The new value of a boundary node from the two nodes inward of it at the
// new level and the three at the current and old levels: the solution of
// F1 F2 p = 0 with Fk = ak (1 + K)(1 - Z^-1) + q (1 - K)(1 + Z^-1).
inline double AbsorbedValue(double q, double n1, double n2, double c0, double c1, double c2, double o0, double o1,
                            double o2) {
  const double al1 = kA1 + q, al2 = kA2 + q, be1 = kA1 - q, be2 = kA2 - q;
  const double A = al1 * al2, s = al1 * be2 + be1 * al2, P = be1 * be2;
  return -(s * n1 + P * n2 - s * c0 - 2.0 * (A + P) * c1 - s * c2 + P * o0 + s * o1 + A * o2) / A;
}

void ReportEdge(int side, int position) {
  if (g_edgeReports.fetch_add(1) >= kMaxEdgeReports) return;
  std::printf(side == 1 || side == 3 ? "wrong on boundary %d, m=%d\n" : "wrong on boundary %d, n=%d\n", side, position);
}

// The nodes [first, end) along one side (1 top, 2 left, 3 bottom, 4 right):
// the top line is row 0, the left line column 0, the bottom line row nz - k
// and the right line column nx - k.
void AbsorbEdgeSpan(CWaveField& field, int side, const CModelGrid& velocity, int k, int nx, int nz, int newLevel,
                    int current, int old, float dtOverH, int first, int end) {
  if (nx < 3 || nz < 3 || k < 1 || field.nz != nz || field.nx < nx || velocity.nx < nx || velocity.nz < nz) return;
  const bool horizontal = side == 1 || side == 3;
  // The boundary line and the step one node inward.
  int line = 0, inward = 1;
  switch (side) {
    case 1: line = 0; inward = 1; break;
    case 2: line = 0; inward = 1; break;
    case 3: line = nz - k; inward = -1; break;
    case 4: line = nx - k; inward = -1; break;
    default: return;
  }
  if (line < 0 || line + 2 * inward < 0 || line + 2 * inward >= (horizontal ? nz : nx) || line >= (horizontal ? nz : nx))
    return;
  const int count = horizontal ? nx : nz;
  const double* n = field.Level(newLevel);
  const double* c = field.Level(current);
  const double* o = field.Level(old);
  double* out = field.Level(newLevel);
  const int S = field.Stride();
  for (int m = std::max(first, 0); m < std::min(end, count); ++m) {
    const int i = horizontal ? m : line, j = horizontal ? line : m;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) * S + j;
    const std::ptrdiff_t step = horizontal ? inward : static_cast<std::ptrdiff_t>(inward) * S;
    const double q = velocity.values[static_cast<std::size_t>(i) * velocity.nz + j] * static_cast<double>(dtOverH) / 2.0;
    const double value = AbsorbedValue(q, n[at + step], n[at + 2 * step], c[at], c[at + step], c[at + 2 * step], o[at],
                                       o[at + step], o[at + 2 * step]);
    out[at] = value;
    // A growing edge: the new value far beyond every value it was made of
    // (a single outgoing spike gives at most twice it), whatever the
    // field's amplitude. The corners, where a wave running along the other
    // edge (or the section entering at the surface) drives the node, are
    // not judged.
    if (m == 0 || m == count - 1) continue;
    const double around = std::max({std::fabs(n[at + step]), std::fabs(n[at + 2 * step]), std::fabs(c[at]),
                                    std::fabs(c[at + step]), std::fabs(c[at + 2 * step]), std::fabs(o[at]),
                                    std::fabs(o[at + step]), std::fabs(o[at + 2 * step])});
    if (!(std::fabs(value) <= kEdgeGrowth * around)) ReportEdge(side, m);
  }
}

}  // namespace absorbing_edges_detail

// The top and bottom nodes of a column read only that column; the left edge
// reads columns 1 and 2 (after their top nodes and before their bottom
// ones, as in one band) and the right edge reads the two or three columns
// inward of it (after their top and bottom nodes): all in the band that
// writes them, since bands are six columns wide or more.
void AbsorbingEdgesOfBand(CWaveField& field, const CModelGrid& velocity, int nx, int nz, int newLevel, int current,
                          int old, float dtOverH, int freeSurface, int bottomK, int rightK, int begin, int end) {
  using absorbing_edges_detail::AbsorbEdgeSpan;
  if (freeSurface == 1) {
    for (int i = std::max(begin, 0); i < std::min(end, nx + 1); ++i) field.At(newLevel, i, 0) = 0.0;
  } else {
    AbsorbEdgeSpan(field, 1, velocity, 1, nx, nz, newLevel, current, old, dtOverH, begin, end);
  }
  if (begin <= 0) AbsorbEdgeSpan(field, 2, velocity, 1, nx, nz, newLevel, current, old, dtOverH, 0, nz);
  AbsorbEdgeSpan(field, 3, velocity, bottomK, nx, nz, newLevel, current, old, dtOverH, begin, end);
  if (end > nx) AbsorbEdgeSpan(field, 4, velocity, rightK, nx, nz, newLevel, current, old, dtOverH, 0, nz);
}

void CReverseTimeMigration::ApplySpongeEdge(CWaveField& field, int side, int one, int nx, int nz, int levelA,
                                            int levelB) {
  using namespace absorbing_edges_detail;
  (void)one;
  if (nx < 1 || nz < 1 || field.nz != nz || field.nx < nx || side < 1 || side > 4) return;
  const bool horizontal = side == 1 || side == 3;
  const int lines = std::min(kSpongeWidth, horizontal ? nz : nx);
  const int S = field.Stride();
  for (int d = 0; d < lines; ++d) {
    const double a = kSpongeFactor * (kSpongeWidth - d);
    const double factor = std::exp(-a * a);
    const int line = side == 1 || side == 2 ? d : (horizontal ? nz : nx) - 1 - d;
    for (int level : {levelA, levelB}) {
      double* f = field.Level(level);
      if (horizontal) {
        for (int i = 0; i < nx; ++i) f[static_cast<std::size_t>(i) * S + line] *= factor;
      } else {
        double* col = f + static_cast<std::size_t>(line) * S;
        for (int j = 0; j < nz; ++j) col[j] *= factor;
      }
    }
  }
}
