/*
 * Turns autocorrelation lags into spiking operator coefficients in the caller's own array.
 * DesignWienerFilter scales the pre-whitening by the peak lag, sets up a unit spike as right-hand
 * side and passes the system to Eigen's LU, to CConjugateGradient::Solve or to
 * SolveToeplitzLevinson. Each path solves into a separate vector, and the lags are overwritten
 * only after a usable solution, so a singular result leaves them as they were.
 */
#include "processing/deconvolution/wiener_filter.h"

#include "core/arrays.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

CConjugateGradient::CConjugateGradient() : CDialog(IDD, "Conjugate gradient") {}

double DotProduct(const double* a, const double* b, int count) {
  long double sum = 0.0L;
  for (int i = 0; i < count; ++i) sum += static_cast<long double>(a[i]) * b[i];
  return static_cast<double>(sum);
}

// A breakdown returns before b is written. One norm is stored before the iteration limit is first
// tested, so norms needs room for at least one value even when count is 0.
int CConjugateGradient::Solve(double** A, double* b, const double* x0, double* norms, int count, int maxIterations) {
  count = std::clamp(count, 0, kMaxWienerCoefficients);
  std::vector<double> x(x0, x0 + count), r(static_cast<std::size_t>(count)), d(r.size(), 0.0), q(r.size());
  for (int i = 0; i < count; ++i) r[i] = b[i] - DotProduct(A[i], x.data(), count);
  // d starts at zero, so the first beta has no effect and the first direction is the residual
  // itself.
  double rhoPrevious = 1.0;
  int result = 0;
  for (int k = 0;;) {
    const double rho = DotProduct(r.data(), r.data(), count);
    norms[k] = std::sqrt(rho);
    // The limit on rho is absolute and equals a residual norm of about 0.0032. Growth stops the
    // loop only when a norm more than doubles, such as from 0.1 to 0.21.
    if ((k >= 4 && norms[k] > 2.0 * norms[k - 1]) || rho < 1e-5) {
      result = k;
      break;
    }
    const double beta = rho / rhoPrevious;
    for (int i = 0; i < count; ++i) d[i] = beta * d[i] + r[i];
    // A d (A is symmetric, so A^T d).
    for (int i = 0; i < count; ++i) {
      long double s = 0.0L;
      for (int j = 0; j < count; ++j) s += static_cast<long double>(A[j][i]) * d[j];
      q[i] = static_cast<double>(s);
    }
    const double dq = DotProduct(d.data(), q.data(), count);
    if (!(std::fabs(dq) > 0.0) || !std::isfinite(dq)) return kWienerSingular;
    const double alpha = rho / dq;
    for (int i = 0; i < count; ++i) {
      x[i] += alpha * d[i];
      r[i] -= alpha * q[i];
    }
    rhoPrevious = rho;
    if (++k >= maxIterations) {
      result = 0;
      break;
    }
  }
  std::copy(x.begin(), x.end(), b);
  return result;
}

int SolveToeplitzLevinson(const double* r, const double* y, double* x, int count) {
  if (count < 1) return 0;
  // The negated comparison rejects NaN as well as zero.
  if (!(std::fabs(r[0]) > 0.0)) return kWienerSingular;
  std::vector<double> g(static_cast<std::size_t>(count)), next(g.size());
  x[0] = y[0] / r[0];
  if (count >= 2) g[0] = r[1] / r[0];
  for (int m = 1; m < count; ++m) {
    // Prediction error of order m: r0 - sum r[m-k] g[m-1-k].
    long double numerator = y[m], error = r[0];
    // On entry x solves the first m equations and g is the predictor of order m. With r = (2, 1)
    // and y = (1, 0), x[0] and g[0] are 0.5, the numerator is -0.5 and the error 1.5, so x[1] =
    // -1/3 and x[0] becomes 2/3.
    for (int k = 0; k < m; ++k) {
      numerator -= static_cast<long double>(r[m - k]) * x[k];
      error -= static_cast<long double>(r[m - k]) * g[m - 1 - k];
    }
    if (!(std::fabs(static_cast<double>(error)) > 0.0)) return kWienerSingular;
    x[m] = static_cast<double>(numerator / error);
    for (int k = 0; k < m; ++k) x[k] -= x[m] * g[m - 1 - k];
    // The last order needs no further predictor, and r[m + 1] would lie past the end.
    if (m == count - 1) break;
    // The forward predictor of order m + 1 from r[m+1].
    long double gNumerator = r[m + 1];
    for (int k = 0; k < m; ++k) gNumerator -= static_cast<long double>(r[m - k]) * g[k];
    const double gm = static_cast<double>(gNumerator / error);
    // Built aside because g is read from both ends, so writing in place would destroy values still
    // needed.
    for (int k = 0; k < m; ++k) next[k] = g[k] - gm * g[m - 1 - k];
    std::copy(next.begin(), next.begin() + m, g.begin());
    g[m] = gm;
  }
  // A tiny but nonzero error passes the tests above and can still overflow the quotients.
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(x[i])) return kWienerSingular;
  return 0;
}

int DesignWienerFilter(double* lags, int count, int method, float prewhiteningPercent) {
  count = std::min(count, kMaxWienerCoefficients);
  if (count < 1) return kWienerSingular;
  const double largest = PeakAbsolute(lags, count);
  // With 1 percent and a peak of 200, epsilon is 2.
  const double epsilon = prewhiteningPercent / 100.0 * largest;
  std::vector<double> solution(static_cast<std::size_t>(count), 0.0);
  solution[0] = 1.0;  // the spike
  int result = 0;
  if (method == 0 || method == 1) {
    Eigen::MatrixXd a(count, count);
    for (int j = 0; j < count; ++j)
      for (int k = 0; k < count; ++k) a(j, k) = lags[std::abs(j - k)] + (j == k ? epsilon : 0.0);
    if (method == 0) {
      if (count < 2) {
        result = 999;  // the spike stays as the one-coefficient operator
      } else {
        Eigen::FullPivLU<Eigen::MatrixXd> lu(a);
        if (!lu.isInvertible()) return kWienerSingular;
        const Eigen::VectorXd x = lu.solve(Eigen::Map<Eigen::VectorXd>(solution.data(), count));
        if (!x.allFinite()) return kWienerSingular;
        std::copy(x.data(), x.data() + count, solution.begin());
      }
    } else {
      std::vector<double*> rows(static_cast<std::size_t>(count));
      // Eigen stores matrices by column unless told otherwise; this copy makes each row contiguous
      // for the row pointers.
      Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> rowMajor = a;
      for (int j = 0; j < count; ++j) rows[j] = rowMajor.data() + static_cast<std::ptrdiff_t>(j) * count;
      std::vector<double> norms(51);
      CConjugateGradient solver;
      // The lags are the start vector. A positive result is the stopping iteration, not an error.
      result = solver.Solve(rows.data(), solution.data(), lags, norms.data(), count, 50);
      if (result == kWienerSingular) return kWienerSingular;
      for (double v : solution)
        if (!std::isfinite(v)) return kWienerSingular;
    }
  } else {
    std::vector<double> r(lags, lags + count), y(static_cast<std::size_t>(count), 0.0);
    // Lag 0 fills the whole diagonal, so one addition pre-whitens every equation.
    r[0] += epsilon;
    y[0] = 1.0;
    if (SolveToeplitzLevinson(r.data(), y.data(), solution.data(), count) != 0) return kWienerSingular;
    result = 0;
  }
  std::copy(solution.begin(), solution.end(), lags);
  return result;
}
