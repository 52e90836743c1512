// The least-squares toolkit: the elimination solver and the reflector fit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picking/fitting/lsm.h"

namespace {

// Checks CLsm from its elimination up to the reflector fit. A table of small augmented systems
// drives EliminateAugmented through three results: 0 for solved, 1 for a pivot that is too small,
// 999 for arguments it refuses. The second test forms normal equations with the two multiply
// helpers, solves them and compares the line with a closed-form regression. The last one fits
// velocity and depth to computed times.
struct SolverCase {
  const char* name;
  int n, stride, cols;
  double tolerance;
  std::vector<double> augmented;  // row-major, stride values a row
  int code;
  std::vector<double> solution;   // column n when solved
};

TEST(LsmSolver, SolvesOrRefusesEachSystem) {
  // cols - n is the number of right-hand sides; with none the call is refused. A pivot equal to
  // the tolerance passes (1 / 0.5 = 2), but an exact zero fails even with tolerance 0. In the last
  // case the -9 values lie past the five columns in use and just fill the stride.
  const std::vector<SolverCase> cases = {
      {"row exchange", 2, 3, 3, 1e-6, {0, 2, 4, 3, 1, 5}, 0, {1, 2}},
      {"pivot below the tolerance", 2, 3, 3, 1e-6, {1e-7, 0, 1, 0, 1e-7, 1}, 1, {}},
      {"pivot equal to the tolerance", 2, 3, 3, 0.5, {0.5, 0, 1, 0, 0.5, 1}, 0, {2, 2}},
      {"zero column with tolerance 0", 3, 4, 4, 0.0, {1, 0, 2, 1, 2, 0, 1, 2, 3, 0, 5, 3}, 1, {}},
      {"negative tolerance", 2, 3, 3, -1.0, {1, 0, 1, 0, 1, 1}, 999, {}},
      {"one equation", 1, 2, 2, 0.0, {2, 4}, 999, {}},
      {"as many columns as rows", 2, 2, 2, 0.0, {1, 0, 0, 1}, 999, {}},
      {"wider stride, two right-hand sides", 3, 6, 5, 1e-9,
       {4, 1, 0, 6, 5, -9, 1, 3, 1, 10, 5, -9, 0, 1, 2, 8, 3, -9}, 0, {1, 2, 3}},
  };
  for (const SolverCase& c : cases) {
    // The elimination works in place, so it gets a copy, and before keeps the input to show that
    // refused arguments change nothing.
    std::vector<double> a = c.augmented;
    const std::vector<double> before = a;
    EXPECT_EQ(CLsm::EliminateAugmented(a.data(), c.stride, c.n, c.cols, c.tolerance), c.code) << c.name;
    if (c.code == 999) { EXPECT_EQ(a, before) << c.name; }
    for (std::size_t i = 0; i < c.solution.size(); ++i)
      EXPECT_NEAR(a[i * static_cast<std::size_t>(c.stride) + static_cast<std::size_t>(c.n)], c.solution[i], 1e-12)
          << c.name;
  }
}

TEST(LsmSolver, NormalEquationsGiveTheLeastSquaresLine) {
  // y = 2 + 0.5 x with alternating errors: the normal equations of the
  // straight line must give the same line as the closed-form regression.
  const int m = 9;
  std::vector<double> ones(m, 1.0), xs(m), ys(m);
  for (int k = 0; k < m; ++k) {
    xs[k] = k;
    // The errors sum to -0.1, and to -0.4 when weighted by x. The slope therefore stays 270 / 540
    // = 0.5, while the intercept moves to 17.9 / 9, about 1.989.
    ys[k] = 2.0 + 0.5 * k + (k % 2 ? 0.1 : -0.1);
  }
  // One row per unknown, so b[0] ends up as the intercept and b[1] as the slope; the solution
  // replaces the right-hand side in b.
  double* J[2] = {ones.data(), xs.data()};
  std::vector<double> r0(3), r1(3);
  double* G[2] = {r0.data(), r1.data()};
  CLsm::MultiplyByTranspose(J, G, 2, m);
  double b[2];
  CLsm::MultiplyMatrixVector(J, ys.data(), b, 2, m);
  ASSERT_EQ(CLsm::SolveLinearSystem(G, b, 2, 1e-6), 0);
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int k = 0; k < m; ++k) {
    sx += xs[k];
    sy += ys[k];
    sxx += xs[k] * xs[k];
    sxy += xs[k] * ys[k];
  }
  const double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx);
  EXPECT_NEAR(b[1], slope, 1e-12);
  EXPECT_NEAR(b[0], (sy - slope * sx) / m, 1e-12);
}

TEST(LsmFit, HorizontalReflectorIsRecoveredFromExactTimes) {
  std::vector<double> x, t;
  for (int k = 0; k < 24; ++k) {
    x.push_back(2.0 * k);
    // The path down to a flat reflector at depth 12 and back, at velocity 1.8: at offset 0 that is
    // 24 / 1.8 = 13.33.
    t.push_back(std::sqrt(x.back() * x.back() + 4.0 * 12.0 * 12.0) / 1.8);
  }
  // v and d carry the start values in and the fitted values out.
  float v = 1.0f, d = 5.0f, rms = 0.0f;
  ASSERT_EQ(CLsm::FitHorizontalReflector(x.data(), t.data(), 24, &v, &d, 60, &rms), 1);
  EXPECT_NEAR(v, 1.8f, 1e-4);
  EXPECT_NEAR(d, 12.0f, 1e-3);
  EXPECT_LT(rms, 1e-3f);
  // One iteration reports the start values and the RMS of the start model.
  float v1 = 2.0f, d1 = 12.0f, rms1 = 0.0f;
  ASSERT_EQ(CLsm::FitHorizontalReflector(x.data(), t.data(), 24, &v1, &d1, 1, &rms1), 1);
  EXPECT_EQ(v1, 2.0f);
  EXPECT_EQ(d1, 12.0f);
  double sum = 0.0;
  for (int k = 0; k < 24; ++k) sum += std::pow(t[k] - std::sqrt(x[k] * x[k] + 576.0) / 2.0, 2);
  EXPECT_NEAR(rms1, std::sqrt(sum / 24), 1e-4);
  // All offsets and the depth zero: the depth column is all zero.
  std::vector<double> zero(5, 0.0), times(5, 1.0);
  float v2 = 1.0f, d2 = 0.0f, rms2 = 0.0f;
  // Failure is a return of 0 with the RMS set to -999, and the velocity keeps its start value.
  EXPECT_EQ(CLsm::FitHorizontalReflector(zero.data(), times.data(), 5, &v2, &d2, 5, &rms2), 0);
  EXPECT_EQ(rms2, -999.0f);
  EXPECT_EQ(v2, 1.0f);
}

}  // namespace
