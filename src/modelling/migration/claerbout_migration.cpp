#include "modelling/migration/claerbout_migration.h"

#include <algorithm>
#include <vector>

bool ClaerboutMigrate(float* const* rows, int nx, int nt, double alpha, const std::function<bool()>& proceed) {
  if (!rows || nx < 1 || nt < 2) return true;
  // Two depth levels of nx columns by nt samples.
  const std::size_t columns = static_cast<std::size_t>(nx), length = static_cast<std::size_t>(nt);
  std::vector<double> level[2];
  level[0].resize(columns * length);
  level[1].assign(columns * length, 0.0);
  for (int x = 0; x < nx; ++x) std::copy_n(rows[x], nt, level[0].data() + x * length);
  for (int n = 1; n <= nt; ++n) {
    double* pn = level[n % 2].data();
    const double* po = level[(n - 1) % 2].data();
    for (int t = nt - 1; t >= 1; --t) {
      for (int x = 0; x < nx; ++x) {
        // Neighbour columns, mirrored at the edges of the section.
        const std::size_t c = x * length;
        const std::size_t l = (x > 0 ? x - 1 : std::min(1, nx - 1)) * length;
        const std::size_t r = (x + 1 < nx ? x + 1 : std::max(nx - 2, 0)) * length;
        pn[c + t - 1] = alpha * (pn[l + t] - 2.0 * pn[c + t] + pn[r + t] + po[l + t - 1] - 2.0 * po[c + t - 1] +
                                 po[r + t - 1]) +
                        pn[c + t] + po[c + t - 1] - po[c + t];
      }
    }
    if (proceed && !proceed()) return false;
  }
  const double* image = level[nt % 2].data();
  for (int x = 0; x < nx; ++x)
    for (int t = 0; t + 1 < nt; ++t) rows[x][t] = static_cast<float>(image[x * length + t]);
  return true;
}
