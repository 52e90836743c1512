#include "picking/fitting/lsm.h"

#include <cmath>
#include <utility>
#include <vector>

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

void MultiplyTransposedMatrixVector(int n, const double* x, double** A, double* y) {
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += A[j][i] * x[j];
    y[i] = sum;
  }
}

int CLsm::EliminateAugmented(double* a, int stride, int nRows, int nCols, double tolerance) {
  const int n = nRows, c = nCols, s = stride;
  if (!a || s < c || n < 2 || n >= c || !(tolerance >= 0.0)) return kInvalid;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  auto at = [&](int r, int k) -> double& { return a[static_cast<std::size_t>(r) * s + k]; };
  for (int i = 0; i < n; ++i) {
    // The largest remaining entry of the column is the pivot.
    int p = i;
    for (int r = i + 1; r < n; ++r)
      if (std::fabs(at(r, i)) > std::fabs(at(p, i))) p = r;
    const double pivot = at(p, i);
    // A zero (or not finite) pivot is singular whatever the tolerance.
    if (std::fabs(pivot) < tolerance || pivot == 0.0 || !std::isfinite(pivot)) return kSingular;
    if (p != i) {
      for (int k = 0; k < c; ++k) std::swap(at(i, k), at(p, k));
      std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(p)]);
    }
    for (int k = i; k < c; ++k) at(i, k) /= pivot;
    for (int r = i + 1; r < n; ++r) {
      const double t = at(r, i);
      if (t == 0.0) continue;
      for (int k = i + 1; k < c; ++k) at(r, k) -= t * at(i, k);
    }
  }
  for (int k = n; k < c; ++k)
    for (int i = n - 2; i >= 0; --i) {
      double sum = 0.0;
      for (int j = i + 1; j < n; ++j) sum += at(i, j) * at(j, k);
      at(i, k) -= sum;
    }
  return kSolved;
}

int CLsm::SolveAugmentedMatrix(double** rows, int stride, int nRows, int nCols, double tolerance) {
  if (!rows || nRows < 2 || nCols <= nRows || stride < nCols ||
      static_cast<long long>(nRows) * nCols > kMaxAugmentedValues)
    return kInvalid;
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
  for (int j = 0; j < n; ++j) A[j][n] = b[j];
  const int code = SolveAugmentedMatrix(A, n + 1, n, n + 1, tolerance);
  if (code == kSolved)
    for (int j = 0; j < n; ++j) b[j] = A[j][n];
  return code;
}

int CLsm::FitHorizontalReflector(const double* offsets, const double* times, int count, float* V, float* D,
                                 int iterations, float* rms) {
  if (!offsets || !times || !V || !D || !rms || count < 1 || count > 256 || iterations < 1 || *V == 0.0f) {
    if (rms) *rms = -999.0f;
    return 0;
  }
  double u = 1.0 / *V, depth = *D;
  std::vector<double> d0(static_cast<std::size_t>(count) + 1), d1(d0), residual(d0);
  double* J[2] = {d0.data(), d1.data()};
  std::vector<double> g0(3), g1(3);
  double* G[2] = {g0.data(), g1.data()};
  double lastRms = 0.0;
  for (int it = 0; it < iterations; ++it) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
      const double root = std::sqrt(offsets[i] * offsets[i] + 4.0 * depth * depth);
      const double model = u * root;
      residual[static_cast<std::size_t>(i)] = times[i] - model;
      sum += residual[static_cast<std::size_t>(i)] * residual[static_cast<std::size_t>(i)];
      d0[static_cast<std::size_t>(i)] = root;
      d1[static_cast<std::size_t>(i)] = root > 0.0 ? 4.0 * u * depth / root : 0.0;
    }
    lastRms = std::sqrt(sum / count);
    if (it == iterations - 1) break;  // the last increment is not applied
    MultiplyByTranspose(J, G, 2, count);
    double step[2];
    MultiplyMatrixVector(J, residual.data(), step, 2, count);
    if (SolveLinearSystem(G, step, 2, 1e-6) != kSolved) {
      *rms = -999.0f;
      return 0;
    }
    u += 0.5 * step[0];
    depth += 0.5 * step[1];
  }
  if (u == 0.0 || !std::isfinite(u) || !std::isfinite(depth)) {
    *rms = -999.0f;
    return 0;
  }
  *V = static_cast<float>(1.0 / u);
  *D = static_cast<float>(depth);
  *rms = static_cast<float>(lastRms);
  return 1;
}
