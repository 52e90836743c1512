/*
 * Fits reflection travel times by repeated linearised least squares. Each fit checks its
 * arguments, copies the start values into a local double array and hands RunGaussNewton a callback
 * that returns the modelled time and its derivatives. RunGaussNewton stores those derivatives with
 * one row per parameter and one column per sample, forms the normal equations with the two product
 * methods and solves them through SolveLinearSystem, SolveAugmentedMatrix and EliminateAugmented.
 * The caller's values are replaced only after the whole fit has succeeded.
 */
#include "picking/fitting/lsm.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

// C must not share storage with A, because rows of A are still read after the first entries of C
// are written.
void CLsm::MultiplyByTranspose(double** A, double** C, int n, int m) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double sum = 0.0;
      for (int k = 0; k < m; ++k) sum += A[i][k] * A[j][k];
      C[i][j] = sum;
    }
}

void CLsm::MultiplyMatrixVector(double** A, const double* x, double* y, int n, int m) {
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int k = 0; k < m; ++k) sum += A[i][k] * x[k];
    y[i] = sum;
  }
}

int CLsm::EliminateAugmented(double* a, int stride, int nRows, int nCols, double tolerance) {
  const int n = nRows, c = nCols, s = stride;
  // Writing the tolerance test as a negated comparison also rejects NaN. At least one right-hand
  // column is required, hence n >= c is invalid.
  if (!a || s < c || n < 2 || n >= c || !(tolerance >= 0.0)) return kInvalid;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  auto at = [&](int r, int k) -> double& { return a[static_cast<std::size_t>(r) * s + k]; };
  for (int i = 0; i < n; ++i) {
    // The largest remaining entry of the column is the pivot.
    int p = i;
    for (int r = i + 1; r < n; ++r)
      if (std::fabs(at(r, i)) > std::fabs(at(p, i))) p = r;
    // The pivot is copied by value, so neither the row exchange nor the division of its own entry
    // below disturbs the divisor.
    const double pivot = at(p, i);
    // A zero (or not finite) pivot is singular whatever the tolerance.
    if (std::fabs(pivot) < tolerance || pivot == 0.0 || !std::isfinite(pivot)) return kSingular;
    if (p != i) {
      // Whole rows are exchanged, right-hand columns included, so each equation stays intact and
      // the unknowns keep their column order.
      for (int k = 0; k < c; ++k) std::swap(at(i, k), at(p, k));
      std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(p)]);
    }
    for (int k = i; k < c; ++k) at(i, k) /= pivot;
    for (int r = i + 1; r < n; ++r) {
      const double t = at(r, i);
      if (t == 0.0) continue;
      // Starts right of the pivot column: the entry below the pivot is not cleared, as back
      // substitution reads only above the diagonal. The matrix therefore does not end as a clean
      // triangle.
      for (int k = i + 1; k < c; ++k) at(r, k) -= t * at(i, k);
    }
  }
  // Back substitution, one right-hand column at a time. The diagonal is already 1, so the last row
  // holds its solution and the loop starts at row n - 2. Going upwards matters, since row i needs
  // the finished values of all rows below it.
  for (int k = n; k < c; ++k)
    for (int i = n - 2; i >= 0; --i) {
      double sum = 0.0;
      for (int j = i + 1; j < n; ++j) sum += at(i, j) * at(j, k);
      at(i, k) -= sum;
    }
  return kSolved;
}

int CLsm::SolveAugmentedMatrix(double** rows, int stride, int nRows, int nCols, double tolerance) {
  // The product is taken in long long so that large sizes cannot overflow int before the
  // comparison. With one right-hand column, 255 rows pass (255 * 256 = 65280) and 256 do not (256
  // * 257 = 65792).
  if (!rows || nRows < 2 || nCols <= nRows || stride < nCols ||
      static_cast<long long>(nRows) * nCols > kMaxAugmentedValues)
    return kInvalid;
  // Elimination runs on a packed copy, so a singular system leaves the caller's rows as they were
  // instead of half eliminated.
  std::vector<double> work(static_cast<std::size_t>(nRows) * nCols);
  for (int r = 0; r < nRows; ++r)
    for (int k = 0; k < nCols; ++k) work[static_cast<std::size_t>(r) * nCols + k] = rows[r][k];
  const int code = EliminateAugmented(work.data(), nCols, nRows, nCols, tolerance);
  if (code != kSolved) return code;
  for (int r = 0; r < nRows; ++r)
    for (int k = 0; k < nCols; ++k) rows[r][k] = work[static_cast<std::size_t>(r) * nCols + k];
  return code;
}

int CLsm::SolveLinearSystem(double** A, double* b, int n, double tolerance) {
  if (!A || !b || n < 2) return kInvalid;
  // Every row of A needs room for n + 1 values. Column n is overwritten even if the solve then
  // fails, while b changes only on success.
  for (int j = 0; j < n; ++j) A[j][n] = b[j];
  const int code = SolveAugmentedMatrix(A, n + 1, n, n + 1, tolerance);
  if (code == kSolved)
    for (int j = 0; j < n; ++j) b[j] = A[j][n];
  return code;
}

namespace lsm_fit_detail {

// Damped Gauss-Newton over count samples: evaluate(i, p, derivatives)
// returns the model at sample i for the parameters p and fills their
// derivatives; the step factor of iteration j is step(j). The last
// increment is not applied. False when the normal equations are singular
// or the parameters stop being finite.
bool RunGaussNewton(int nParams, int count, double* p, const double* observed, int iterations,
                    const std::function<double(int, const double*, double*)>& evaluate,
                    const std::function<double(int)>& step, double* rms) {
  std::vector<std::vector<double>> jacobian(static_cast<std::size_t>(nParams),
                                            std::vector<double>(static_cast<std::size_t>(count) + 1));
  std::vector<double*> J(static_cast<std::size_t>(nParams));
  for (int k = 0; k < nParams; ++k) J[k] = jacobian[k].data();
  // One column wider than the parameter count, because SolveLinearSystem puts the right-hand side
  // there.
  std::vector<std::vector<double>> normal(static_cast<std::size_t>(nParams),
                                          std::vector<double>(static_cast<std::size_t>(nParams) + 1));
  std::vector<double*> G(static_cast<std::size_t>(nParams));
  for (int k = 0; k < nParams; ++k) G[k] = normal[k].data();
  std::vector<double> residual(static_cast<std::size_t>(count)), derivatives(static_cast<std::size_t>(nParams));
  std::vector<double> delta(static_cast<std::size_t>(nParams));
  for (int it = 0; it < iterations; ++it) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
      const double model = evaluate(i, p, derivatives.data());
      // Observed minus modelled: with this sign the solved increment is added to p, not
      // subtracted.
      residual[i] = observed[i] - model;
      sum += residual[i] * residual[i];
      for (int k = 0; k < nParams; ++k) J[k][i] = derivatives[k];
    }
    *rms = std::sqrt(sum / count);
    // Leaving before the solve keeps *rms in step with the p that is returned. So n iterations
    // apply n - 1 increments, and a single iteration only measures the start values.
    if (it == iterations - 1) break;
    // The matrix has to be rebuilt on every pass, since a successful solve leaves elimination
    // remains in it. delta goes in as the right-hand side and comes out as the increment.
    CLsm::MultiplyByTranspose(J.data(), G.data(), nParams, count);
    CLsm::MultiplyMatrixVector(J.data(), residual.data(), delta.data(), nParams, count);
    if (CLsm::SolveLinearSystem(G.data(), delta.data(), nParams, 1e-6) != CLsm::kSolved) return false;
    const double s = step(it);
    for (int k = 0; k < nParams; ++k) p[k] += s * delta[k];
  }
  for (int k = 0; k < nParams; ++k)
    if (!std::isfinite(p[k])) return false;
  return std::isfinite(*rms);
}

// The mirror image of the source across the reflector y = e x + g and the
// reflected path's length L with its derivatives in e and g.
double VspPathLength(double xs, double xr, double e, double g, double* dLde, double* dLdg) {
  // Source and receiver lie on y = 0. For e = 0, g = 10 and xs = 0 the image is at (0, 20), and a
  // receiver at xr = 15 gives L = sqrt(15^2 + 20^2) = 25.
  const double q = 1.0 + e * e;
  const double xm = ((1.0 - e * e) * xs - 2.0 * e * g) / q;
  const double ym = 2.0 * (e * xs + g) / q;
  // Quotient rule on xm and ym, whose denominator q itself depends on e. In g both are linear, so
  // those derivatives are plain factors.
  const double dxde = ((-2.0 * e * xs - 2.0 * g) * q - ((1.0 - e * e) * xs - 2.0 * e * g) * 2.0 * e) / (q * q);
  const double dyde = (2.0 * xs * q - 2.0 * (e * xs + g) * 2.0 * e) / (q * q);
  const double dxdg = -2.0 * e / q;
  const double dydg = 2.0 / q;
  const double L = std::sqrt((xm - xr) * (xm - xr) + ym * ym);
  // At zero length the derivatives are undefined; they are returned as 0 instead of dividing by
  // zero.
  const double inv = L > 0.0 ? 1.0 / L : 0.0;
  *dLde = ((xm - xr) * dxde + ym * dyde) * inv;
  *dLdg = ((xm - xr) * dxdg + ym * dydg) * inv;
  return L;
}

bool VspStartLine(float angle, float distance, double* e, double* g) {
  *e = 0.0;
  *g = 0.0;
  // Chooses g so that the line meets y = 0 at x = distance: 45 degrees and 10 m give e of about 1
  // and g of about -10.
  if (std::fabs(90.0f - angle) > 0.1f) {
    *e = std::tan(angle * 3.14152 / 180.0);
    *g = -*e * distance;
  }
  return true;
}

}  // namespace lsm_fit_detail

double CLsm::VspReflectionTime(double sourcePosition, double receiverPosition, double* derivatives, const double* line,
                               float V) {
  // Metres divided by km/s give milliseconds, the unit of the observed times: 25 m at 2.5 km/s is
  // 10 ms.
  double dLde = 0.0, dLdg = 0.0;
  const double L = lsm_fit_detail::VspPathLength(sourcePosition, receiverPosition, line[0], line[1], &dLde, &dLdg);
  derivatives[0] = dLde / V;
  derivatives[1] = dLdg / V;
  return L / V;
}

double CLsm::VspReflectionTimeSlowness(double sourcePosition, double receiverPosition, double* derivatives,
                                       const double* parameters) {
  double dLde = 0.0, dLdg = 0.0;
  const double u = parameters[2];
  const double L =
      lsm_fit_detail::VspPathLength(sourcePosition, receiverPosition, parameters[0], parameters[1], &dLde, &dLdg);
  derivatives[0] = dLde * u;
  derivatives[1] = dLdg * u;
  derivatives[2] = L;
  return L * u;
}

int CLsm::FitHorizontalReflector(const double* offsets, const double* times, int count, float* V, float* D,
                                 int iterations, float* rms) {
  if (!offsets || !times || !V || !D || !rms || count < 1 || count > 256 || iterations < 1 || *V == 0.0f) {
    if (rms) *rms = -999.0f;
    return 0;
  }
  // Slowness is fitted in place of V, which makes the time linear in the first parameter. A start
  // depth of 0 makes the depth derivative 0 at every sample, so the system is singular as soon as
  // an increment is needed.
  double p[2] = {1.0 / *V, *D};
  double error = 0.0;
  auto model = [&](int i, const double* q, double* d) {
    // For offset 30, depth 20 and slowness 0.5 the root is 50, the time 25 and the depth
    // derivative 4 * 0.5 * 20 / 50 = 0.8.
    const double root = std::sqrt(offsets[i] * offsets[i] + 4.0 * q[1] * q[1]);
    d[0] = root;
    d[1] = root > 0.0 ? 4.0 * q[0] * q[1] / root : 0.0;
    return q[0] * root;
  };
  if (!lsm_fit_detail::RunGaussNewton(2, count, p, times, iterations, model, [](int) { return 0.5; }, &error) ||
      p[0] == 0.0) {
    *rms = -999.0f;
    return 0;
  }
  *V = static_cast<float>(1.0 / p[0]);
  *D = static_cast<float>(p[1]);
  *rms = static_cast<float>(error);
  return 1;
}

namespace lsm_fit_detail {

// Angle (degrees) and crossing distance of the fitted line; false when the
// line runs parallel to the borehole (no crossing).
bool VspResult(const double* p, float* angle, float* distance) {
  // Inverts VspStartLine with the same degree factor, so both must change together. The outputs
  // may already be written when a non-finite distance makes it return false, which is why callers
  // pass temporaries.
  if (p[0] == 0.0) return false;
  *angle = static_cast<float>(std::atan(p[0]) * 180.0 / 3.14152);
  *distance = static_cast<float>(-p[1] / p[0]);
  return std::isfinite(*distance);
}

}  // namespace lsm_fit_detail

int CLsm::FitVspReflector(const double* positions, const double* times, int count, float* angle, float* distance,
                          int iterations, float* rms, float V, float sourcePosition) {
  if (!positions || !times || !angle || !distance || !rms || count < 1 || count > 256 || iterations < 1 ||
      !(V > 0.0f)) {
    if (rms) *rms = -999.0f;
    return 0;
  }
  double p[2];
  lsm_fit_detail::VspStartLine(*angle, *distance, &p[0], &p[1]);
  double error = 0.0;
  auto model = [&](int i, const double* q, double* d) {
    return VspReflectionTime(sourcePosition, positions[i], d, q, V);
  };
  // Temporaries keep the caller's angle and distance untouched if the fit or the conversion fails.
  float a = *angle, x = *distance;
  if (!lsm_fit_detail::RunGaussNewton(2, count, p, times, iterations, model, [](int) { return 0.5; }, &error) ||
      !lsm_fit_detail::VspResult(p, &a, &x)) {
    *rms = -999.0f;
    return 0;
  }
  *angle = a;
  *distance = x;
  *rms = static_cast<float>(error);
  return 1;
}

int CLsm::FitVspReflectorAndVelocity(const double* positions, const double* times, int count, float* angle,
                                     float* distance, int iterations, float* rms, float* V, float sourcePosition,
                                     double stepFactor) {
  if (!positions || !times || !angle || !distance || !rms || !V || count < 1 || count > 256 || iterations < 1 ||
      !(*V > 0.0f)) {
    if (rms) *rms = -999.0f;
    return 0;
  }
  double p[3];
  lsm_fit_detail::VspStartLine(*angle, *distance, &p[0], &p[1]);
  p[2] = 1.0 / *V;
  double error = 0.0;
  auto model = [&](int i, const double* q, double* d) {
    return VspReflectionTimeSlowness(sourcePosition, positions[i], d, q);
  };
  // Only the first increment may exceed a full step: a factor of 1.5 gives 1.5, then 1.0, whereas
  // 0.5 stays 0.5 throughout.
  auto step = [stepFactor](int j) { return j == 0 ? stepFactor : std::min(stepFactor, 1.0); };
  float a = *angle, x = *distance;
  if (!lsm_fit_detail::RunGaussNewton(3, count, p, times, iterations, model, step, &error) || p[2] == 0.0 ||
      !lsm_fit_detail::VspResult(p, &a, &x)) {
    *rms = -999.0f;
    return 0;
  }
  *angle = a;
  *distance = x;
  *V = static_cast<float>(1.0 / p[2]);
  *rms = static_cast<float>(error);
  return 1;
}
