#include "processing/deconvolution/wiener_filter.h"

#include "core/arrays.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

CConjugateGradient::CConjugateGradient() : CDialog(IDD, "Conjugate gradient") {}

double DotProduct(const double* a, const double* b, int count) {
  long double sum = 0.0L;
  for (int i = 0; i < count; ++i) sum += static_cast<long double>(a[i]) * b[i];
  return static_cast<double>(sum);
}

int CConjugateGradient::Solve(double** A, double* b, const double* x0, double* norms, int count, int maxIterations) {
  count = std::clamp(count, 0, kMaxWienerCoefficients);
  std::vector<double> x(x0, x0 + count), r(static_cast<std::size_t>(count)), d(r.size(), 0.0), q(r.size());
  for (int i = 0; i < count; ++i) r[i] = b[i] - DotProduct(A[i], x.data(), count);
  double rhoPrevious = 1.0;
  int result = 0;
  for (int k = 0;;) {
    const double rho = DotProduct(r.data(), r.data(), count);
    norms[k] = std::sqrt(rho);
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
  if (!(std::fabs(r[0]) > 0.0)) return kWienerSingular;
  std::vector<double> g(static_cast<std::size_t>(count)), next(g.size());
  x[0] = y[0] / r[0];
  if (count >= 2) g[0] = r[1] / r[0];
  for (int m = 1; m < count; ++m) {
    // Prediction error of order m: r0 - sum r[m-k] g[m-1-k].
    long double numerator = y[m], error = r[0];
    for (int k = 0; k < m; ++k) {
      numerator -= static_cast<long double>(r[m - k]) * x[k];
      error -= static_cast<long double>(r[m - k]) * g[m - 1 - k];
    }
    if (!(std::fabs(static_cast<double>(error)) > 0.0)) return kWienerSingular;
    x[m] = static_cast<double>(numerator / error);
    for (int k = 0; k < m; ++k) x[k] -= x[m] * g[m - 1 - k];
    if (m == count - 1) break;
    // The forward predictor of order m + 1 from r[m+1].
    long double gNumerator = r[m + 1];
    for (int k = 0; k < m; ++k) gNumerator -= static_cast<long double>(r[m - k]) * g[k];
    const double gm = static_cast<double>(gNumerator / error);
    for (int k = 0; k < m; ++k) next[k] = g[k] - gm * g[m - 1 - k];
    std::copy(next.begin(), next.begin() + m, g.begin());
    g[m] = gm;
  }
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(x[i])) return kWienerSingular;
  return 0;
}

namespace wiener_filter_detail {

// Two values of a column at once (the release build does not vectorise
// these loops by itself), where they lie.
typedef double CPair __attribute__((vector_size(16)));
typedef double CPairAt __attribute__((vector_size(16), aligned(8), may_alias));

[[gnu::always_inline]] inline CPair AbsPair(CPair v) { return v < 0.0 ? -v : v; }

// column[r] -= lower[r] u for rows [from, n); the largest |column[r]| of
// those rows.
double UpdateColumn(double* __restrict column, const double* __restrict lower, double u, int from, int n) {
  CPair m = {0.0, 0.0};
  int r = from;
  for (; r + 2 <= n; r += 2) {
    CPairAt* at = reinterpret_cast<CPairAt*>(column + r);
    const CPair v = *at - *reinterpret_cast<const CPairAt*>(lower + r) * u;
    *at = v;
    const CPair a = AbsPair(v);
    m = a > m ? a : m;
  }
  double peak = std::max(m[0], m[1]);
  for (; r < n; ++r) {
    column[r] -= lower[r] * u;
    peak = std::max(peak, std::fabs(column[r]));
  }
  return peak;
}

// Gauss elimination with full pivoting of the n x n matrix a (held column
// after column; overwritten by its factors) for the right side b
// (overwritten by the solution). At every step the largest value left in
// the lower right corner (the first in column order) becomes the pivot.
// False when the matrix is singular: a pivot of zero, or one not above n
// epsilon times the largest pivot. Plain loops down the columns, each
// column's largest value taken while it is in the cache: an operator of a
// few hundred coefficients is factored in milliseconds in every build.
bool SolveFullPivot(double* a, double* b, int n) {
  const auto at = [&](int row, int column) -> double& { return a[static_cast<std::size_t>(column) * n + row]; };
  std::vector<int> rowSwap(static_cast<std::size_t>(n)), columnSwap(static_cast<std::size_t>(n));
  // The largest |value| of each column's rows k..n-1.
  std::vector<double> peaks(static_cast<std::size_t>(n), 0.0);
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) peaks[c] = std::max(peaks[c], std::fabs(at(r, c)));
  double largestPivot = 0.0;
  for (int k = 0; k < n; ++k) {
    int pivotColumn = k;
    for (int c = k + 1; c < n; ++c)
      if (peaks[c] > peaks[pivotColumn]) pivotColumn = c;
    const double biggest = peaks[pivotColumn];
    if (!(biggest > 0.0)) return false;
    int pivotRow = k;
    while (pivotRow + 1 < n && !(std::fabs(at(pivotRow, pivotColumn)) == biggest)) ++pivotRow;
    largestPivot = std::max(largestPivot, biggest);
    rowSwap[k] = pivotRow;
    columnSwap[k] = pivotColumn;
    if (pivotRow != k)
      for (int c = 0; c < n; ++c) std::swap(at(k, c), at(pivotRow, c));
    if (pivotColumn != k) {
      std::swap_ranges(&at(0, k), &at(0, k) + n, &at(0, pivotColumn));
      std::swap(peaks[k], peaks[pivotColumn]);
    }
    double* lower = &at(0, k);
    const double pivot = lower[k];
    for (int r = k + 1; r < n; ++r) lower[r] /= pivot;
    for (int c = k + 1; c < n; ++c) {
      double* column = &at(0, c);
      peaks[c] = UpdateColumn(column, lower, column[k], k + 1, n);
    }
  }
  const double threshold = largestPivot * std::numeric_limits<double>::epsilon() * n;
  for (int k = 0; k < n; ++k)
    if (!(std::fabs(at(k, k)) > threshold)) return false;
  for (int k = 0; k < n; ++k) std::swap(b[k], b[rowSwap[k]]);
  for (int k = 0; k < n; ++k) {
    const double* lower = &at(0, k);
    for (int r = k + 1; r < n; ++r) b[r] -= lower[r] * b[k];
  }
  for (int k = n - 1; k >= 0; --k) {
    const double* upper = &at(0, k);
    b[k] /= upper[k];
    for (int r = 0; r < k; ++r) b[r] -= upper[r] * b[k];
  }
  for (int k = n - 1; k >= 0; --k) std::swap(b[k], b[columnSwap[k]]);
  return true;
}

}  // namespace wiener_filter_detail

int DesignWienerFilter(double* lags, int count, int method, float prewhiteningPercent) {
  count = std::min(count, kMaxWienerCoefficients);
  if (count < 1) return kWienerSingular;
  const double largest = PeakAbsolute(lags, count);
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
        if (!wiener_filter_detail::SolveFullPivot(a.data(), solution.data(), count)) return kWienerSingular;
        for (double v : solution)
          if (!std::isfinite(v)) return kWienerSingular;
      }
    } else {
      std::vector<double*> rows(static_cast<std::size_t>(count));
      Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> rowMajor = a;
      for (int j = 0; j < count; ++j) rows[j] = rowMajor.data() + static_cast<std::ptrdiff_t>(j) * count;
      std::vector<double> norms(51);
      CConjugateGradient solver;
      result = solver.Solve(rows.data(), solution.data(), lags, norms.data(), count, 50);
      if (result == kWienerSingular) return kWienerSingular;
      for (double v : solution)
        if (!std::isfinite(v)) return kWienerSingular;
    }
  } else {
    std::vector<double> r(lags, lags + count), y(static_cast<std::size_t>(count), 0.0);
    r[0] += epsilon;
    y[0] = 1.0;
    if (SolveToeplitzLevinson(r.data(), y.data(), solution.data(), count) != 0) return kWienerSingular;
    result = 0;
  }
  std::copy(solution.begin(), solution.end(), lags);
  return result;
}
