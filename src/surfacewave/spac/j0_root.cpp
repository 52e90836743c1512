// The inverse of J0 on its first descending branch.
#include <cmath>
#include <limits>

#include "surfacewave/spac/spac_kernels.h"

namespace j0_root_detail {

double J0(double x) { return std::cyl_bessel_j(0.0, x); }

// Brent's method on [a, b] where f(a) and f(b) have opposite signs (or one
// is 0): the root to within xtol + 4 eps |x|.
template <typename F>
double BrentRoot(F f, double a, double b, double fa, double fb, double xtol, int maxIterations, int* iterations) {
  const double eps = std::numeric_limits<double>::epsilon();
  double c = a, fc = fa, d = b - a, e = d;
  *iterations = 0;
  for (int k = 0; k < maxIterations; ++k) {
    if (fb * fc > 0.0) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol = 2.0 * eps * std::fabs(b) + 0.5 * xtol;
    const double m = 0.5 * (c - b);
    if (std::fabs(m) <= tol || fb == 0.0) return b;
    ++*iterations;
    if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant when only two points differ.
      double p, q;
      const double s = fb / fa;
      if (a == c) {
        p = 2.0 * m * s;
        q = 1.0 - s;
      } else {
        const double qa = fa / fc, r = fb / fc;
        p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0)
        q = -q;
      else
        p = -p;
      if (2.0 * p < std::fmin(3.0 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = m;
      }
    } else {
      d = m;
      e = m;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol ? d : (m > 0.0 ? tol : -tol);
    fb = f(b);
  }
  return b;
}

}  // namespace j0_root_detail

double J0FirstBranchRoot(double value, int* iterations) {
  using namespace j0_root_detail;
  int steps = 0;
  if (iterations) *iterations = 0;
  if (!(value < 1.0 && value > kJ0Minimum)) return 0.0;
  auto residual = [value](double x) { return value - J0(x); };
  // The residual grows along the branch from value - 1 < 0 at x = 0 to
  // value - kJ0Minimum > 0 at the first minimum: step until it turns.
  double a = 0.0, fa = residual(0.0);
  for (int i = 1;; ++i) {
    const double b = std::fmin(0.1 * i, kJ0FirstMinimum);
    const double fb = residual(b);
    if (fb == 0.0) return b;
    if (fb > 0.0) {
      const double x = BrentRoot(residual, a, b, fa, fb, 1e-15, 200, &steps);
      if (iterations) *iterations = steps;
      return x;
    }
    if (b >= kJ0FirstMinimum) return 0.0;  // a value a rounding above the minimum
    a = b;
    fa = fb;
  }
}
