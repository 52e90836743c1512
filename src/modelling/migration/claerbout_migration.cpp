#include "modelling/migration/claerbout_migration.h"

#include <algorithm>
#include <vector>

namespace claerbout_migration_detail {

// One time row of the recursion: out[x] for x = 0..nx-1 from the rows
// a = P[new][.][t], b = P[old][.][t-1], c = P[old][.][t]; the edge columns
// take their mirrored neighbours.
void ClaerboutRow(double* out, const double* a, const double* b, const double* c, int nx, double alpha) {
  auto cell = [&](int x, int l, int r) {
    return alpha * (a[l] - 2.0 * a[x] + a[r] + b[l] - 2.0 * b[x] + b[r]) + a[x] + b[x] - c[x];
  };
  if (nx == 1) {
    out[0] = cell(0, 0, 0);
    return;
  }
  out[0] = cell(0, 1, 1);
  for (int x = 1; x + 1 < nx; ++x) out[x] = cell(x, x - 1, x + 1);
  out[nx - 1] = cell(nx - 1, nx - 2, nx - 2);
}

}  // namespace claerbout_migration_detail

bool ClaerboutMigrate(float* const* rows, int nx, int nt, double alpha, const std::function<bool()>& proceed) {
  if (!rows || nx < 1 || nt < 2) return true;
  // Two depth levels of nt time rows by nx traces.
  const std::size_t width = static_cast<std::size_t>(nx);
  std::vector<double> level[2];
  level[0].resize(width * nt);
  level[1].assign(width * nt, 0.0);
  for (int x = 0; x < nx; ++x)
    for (int t = 0; t < nt; ++t) level[0][t * width + x] = rows[x][t];
  for (int n = 1; n <= nt; ++n) {
    double* pn = level[n % 2].data();
    const double* po = level[(n - 1) % 2].data();
    for (int t = nt - 1; t >= 1; --t)
      claerbout_migration_detail::ClaerboutRow(pn + (t - 1) * width, pn + t * width, po + (t - 1) * width,
                                               po + t * width, nx, alpha);
    if (proceed && !proceed()) return false;
  }
  const double* image = level[nt % 2].data();
  for (int x = 0; x < nx; ++x)
    for (int t = 0; t + 1 < nt; ++t) rows[x][t] = static_cast<float>(image[t * width + x]);
  return true;
}
