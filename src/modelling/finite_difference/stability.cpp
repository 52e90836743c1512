/*
 * Checks a time step before a propagation is run. The largest velocity of the grid, the time step
 * and the spacing form a Courant number, which is compared with the limit of the chosen scheme; an
 * empty string means the step is accepted.
 */
#include "modelling/finite_difference/stability.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "display/plots/model_grids.h"

double StableCourantNumber(int method) {
  switch (method) {
    case 0: return 1.0 / std::sqrt(2.0);                         // 4 c^2 (2 dims) <= 4
    case 1: return std::sqrt(3.0 / 8.0);                         // 16/3 c^2 (2 dims) <= 4
    case 2: return std::sqrt(2.0) / 3.141592653589793;           // pi^2 c^2 (2 dims) <= 4
    // The magnitudes of the two difference weights add up to 7/6, so the limit is 1 / (1.414 x
    // 1.167), about 0.606.
    case 3: return 1.0 / (std::sqrt(2.0) * (9.0 / 8.0 + 1.0 / 24.0));
    default: return 0.0;
  }
}

float LargestVelocity(const CModelGrid& velocity, int nx, int nz) {
  float largest = 0.0f;
  nx = std::min(nx, velocity.nx);
  nz = std::min(nz, velocity.nz);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) largest = std::max(largest, std::fabs(velocity.Value(i, j)));
  return largest;
}

std::string UnstableStepMessage(int method, float largestVelocity, float dt, float h) {
  static const char* const kNames[] = {"2nd order", "4th order", "Pseudo spectral", "Staggered grid"};
  const double limit = StableCourantNumber(method);
  // For example, 3000 m/s x 0.001 s / 10 m gives 0.3, within every method's limit.
  const double courant = static_cast<double>(largestVelocity) * dt / h;
  // Must precede the use of kNames, which has four entries; the negated comparisons also turn away
  // NaN.
  if (method < 0 || method > 3 || !(h > 0.0f) || !(dt > 0.0f)) return "The time step and the grid spacing must be positive.";
  if (std::isfinite(courant) && courant <= limit) return {};
  char text[320];
  std::snprintf(text, sizeof text,
                "The calculation would be unstable:\n\n velocity x time step / grid spacing = %.4g m/s x %.4g ms / %.4g m "
                "= %.3f\n is above %.3f, the limit of the %s method.\n\n Use a shorter time step or a larger grid "
                "spacing.",
                largestVelocity, dt * 1000.0, h, courant, limit, kNames[method]);
  return text;
}
