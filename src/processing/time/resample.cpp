/*
 * Interpolates unevenly or evenly spaced samples with a cubic spline. Resample checks the knots,
 * has SplineSecondDerivatives solve for the curvature at each knot, then evaluates the cubic of
 * the interval around each output time.
 */
#include "processing/time/resample.h"

#include <vector>

CResample::CResample() : CDialog(IDD, "Re-sampling") {
  BindEdit(IDC_INTERVAL, "Sampling interval (msec)", m_fInterval);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

namespace resample_detail {

bool KnotsUsable(const double* x, int n) {
  if (n < 3 || n > 5000000) return false;
  // The negated comparison rejects NaN knots as well as equal or falling ones; the interval widths
  // become divisors later.
  for (int i = 1; i < n; ++i)
    if (!(x[i] > x[i - 1])) return false;
  return true;
}

}  // namespace resample_detail

bool CResample::SplineSecondDerivatives(const double* x, const double* y, int n, int nMinus1, double* h, double* m) {
  (void)nMinus1;
  if (!resample_detail::KnotsUsable(x, n)) return false;
  for (int i = 1; i < n; ++i) h[i] = x[i] - x[i - 1];
  h[0] = h[1];
  // Tridiagonal system for M[1..n-2]: M[i-1] + 2(1 + r_i) M[i] + r_i M[i+1] = d_i.
  const int k = n - 2;
  std::vector<double> diag(static_cast<std::size_t>(k)), upper(diag.size()), rhs(diag.size());
  for (int i = 1; i <= n - 2; ++i) {
    const double r = h[i + 1] / h[i];
    diag[i - 1] = 2.0 * (1.0 + r);
    upper[i - 1] = r;
    // The usual spline equation divided by h[i], which makes the sub-diagonal 1 throughout.
    rhs[i - 1] = 6.0 * ((y[i + 1] - y[i]) / (h[i] * h[i + 1]) - (y[i] - y[i - 1]) / (h[i] * h[i]));
  }
  // M[0] = M[1] and M[n-1] = M[n-2] folded into the first and last diagonal.
  diag[0] += 1.0;
  // With three knots k is 1, and both end conditions land on the same diagonal element.
  diag[k - 1] += upper[k - 1];
  // Forward elimination (sub-diagonal 1) and back substitution.
  for (int i = 1; i < k; ++i) {
    // Each diagonal outweighs its neighbours, so elimination needs no pivoting.
    const double factor = 1.0 / diag[i - 1];
    diag[i] -= factor * upper[i - 1];
    rhs[i] -= factor * rhs[i - 1];
  }
  // Unknown i of the system is M[i + 1], hence the index shift.
  m[k] = rhs[k - 1] / diag[k - 1];
  for (int i = k - 2; i >= 0; --i) m[i + 1] = (rhs[i] - upper[i] * m[i + 2]) / diag[i];
  m[0] = m[1];
  m[n - 1] = m[n - 2];
  return true;
}

bool CResample::Resample(const double* x, const double* y, int n, double* tOut, double* yOut, int count, float step) {
  if (!resample_detail::KnotsUsable(x, n)) return false;
  if (step == 0.0f) step = 0.00001f;
  std::vector<double> h(static_cast<std::size_t>(n)), m(static_cast<std::size_t>(n));
  SplineSecondDerivatives(x, y, n, n - 1, h.data(), m.data());
  // The interval index carries over between outputs, so rising times walk the knots once instead
  // of searching anew.
  int k = 1;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(x[0]) + static_cast<float>(i) * step;
    tOut[i] = t;
    if (t >= x[n - 1]) {
      yOut[i] = y[n - 1];
      continue;
    }
    if (t <= x[0]) k = 1;
    while (k < n - 1 && t > x[k]) ++k;
    while (k > 1 && t < x[k - 1]) --k;
    const double g = t - x[k - 1], hh = x[k] - t, H = x[k] - x[k - 1];
    // At the right-hand knot hh is 0 and g equals H, so the curvature terms cancel and y[k]
    // remains, up to the rounded sixth.
    yOut[i] = (g * g * g * m[k] + hh * hh * hh * m[k - 1] + hh * (6.0 * y[k - 1] - m[k - 1] * H * H) +
               g * (6.0 * y[k] - m[k] * H * H)) /
              H * 0.16666667;
  }
  return true;
}
