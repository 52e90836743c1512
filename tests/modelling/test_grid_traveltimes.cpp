// First-arrival traveltimes over a velocity grid: the constant model against
// t = r / v, the head wave of a two-layer model, the ring sides, the
// Raytracing command.
#include <numeric>

#include "imaging_test_env.h"
#include "modelling/grid/raytracing.h"

namespace {

using imagingtest::ImagingTest;

// Times (ms) of a grid of nx x nz cells of h m from the source (ixs, izs).
std::vector<float> GridTimes(const std::vector<float>& velocity, int nx, int nz, float h, int ixs, int izs,
                             int threads = kEveryCore) {
  std::vector<float> t(velocity.size(), -1.0f);
  CRaytracing rays;
  rays.ComputeTraveltimes(t.data(), velocity.data(), nz, nx, h, ixs, izs, threads);
  return t;
}

struct ConstantCase {
  int dx, dz;        // cells from the source
  double tolerance;  // relative
};

class ConstantModelTimes : public ::testing::TestWithParam<ConstantCase> {};

TEST_P(ConstantModelTimes, FollowTheStraightRayTime) {
  const ConstantCase c = GetParam();
  constexpr int n = 201;
  const std::vector<float> v(n * n, 3000.0f);
  static const std::vector<float> t = GridTimes(v, n, n, 1.0f, 100, 100);
  const double r = std::hypot(c.dx, c.dz);
  const float got = t[static_cast<std::size_t>(100 + c.dx) * n + 100 + c.dz];
  EXPECT_NEAR(got, r / 3.0, r / 3.0 * c.tolerance) << c.dx << "," << c.dz;
}

INSTANTIATE_TEST_SUITE_P(Cells, ConstantModelTimes,
                         ::testing::Values(ConstantCase{1, 0, 1e-6}, ConstantCase{0, -1, 1e-6},
                                           ConstantCase{0, 100, 1e-5}, ConstantCase{-100, 0, 1e-5},
                                           ConstantCase{30, 30, 0.01}, ConstantCase{-70, 70, 0.01},
                                           ConstantCase{60, 20, 0.02}, ConstantCase{-25, -90, 0.02},
                                           ConstantCase{100, -3, 0.02}));

TEST(GridTraveltimes, TheSourceKeepsZeroAndASourceInTheCornerFillsTheGrid) {
  constexpr int nx = 40, nz = 30;
  const std::vector<float> v(nx * nz, 2000.0f);
  const std::vector<float> t = GridTimes(v, nx, nz, 2.0f, 1, 1);
  EXPECT_EQ(t[1 * nz + 1], 0.0f);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      if (i == 1 && j == 1) continue;
      const float expected = static_cast<float>(std::hypot(i - 1, j - 1) * 2.0 / 2.0);
      ASSERT_GT(t[static_cast<std::size_t>(i) * nz + j], 0.0f) << i << "," << j;
      ASSERT_NEAR(t[static_cast<std::size_t>(i) * nz + j], expected, 0.03 * expected + 0.05) << i << "," << j;
    }
}

// A top layer of 1000 m/s, 20 cells thick, over 3000 m/s: beyond the
// crossover the first arrival at the surface is the head wave, with the
// slope of the lower velocity and the intercept of the layer.
TEST(GridTraveltimes, TheHeadWaveOfATwoLayerModel) {
  constexpr int nx = 401, nz = 101;
  std::vector<float> v(nx * nz);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) v[static_cast<std::size_t>(i) * nz + j] = j < 20 ? 1000.0f : 3000.0f;
  const std::vector<float> t = GridTimes(v, nx, nz, 1.0f, 10, 1);
  auto surface = [&](int x) { return t[static_cast<std::size_t>(10 + x) * nz + 1]; };
  // Near the source the direct wave (1 m/ms).
  EXPECT_NEAR(surface(20), 20.0, 0.5);
  // Far away the head wave: x / 3 + 2 h cos(ic) / v1 with h = 18.5 m.
  const double intercept = 2.0 * 18.5 * std::sqrt(1.0 - 1.0 / 9.0);
  for (int x : {200, 300, 380}) EXPECT_NEAR(surface(x), x / 3.0 + intercept, 0.03 * (x / 3.0 + intercept)) << x;
  EXPECT_NEAR((surface(380) - surface(200)) / 180.0, 1.0 / 3.0, 0.005);
  EXPECT_LT(surface(300), 300.0 / 1.0 * 0.5) << "faster than the direct wave";
}

TEST(GridTraveltimes, ASideOfOnePointAddsTheMeanSlowness) {
  const float sIn = 0.5f, sNew = 0.25f, tIn = 2.0f;
  float tNew = 0.0f;
  CRaytracing::UpdateSide(1, &sIn, &sNew, &tIn, &tNew, 4.0f);
  EXPECT_FLOAT_EQ(tNew, 2.0f + 4.0f * 0.375f);
}

// Rings long enough to be solved on several cores give the same times as
// on one.
TEST(GridTraveltimes, TheSameTimesOnOneCoreAndOnAll) {
  constexpr int nx = 1300, nz = 5;
  std::vector<float> v(nx * nz);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = 1500.0f + static_cast<float>((k * 7919) % 1000);
  const std::vector<float> one = GridTimes(v, nx, nz, 1.0f, 640, 2, 1);
  const std::vector<float> all = GridTimes(v, nx, nz, 1.0f, 640, 2, kEveryCore);
  EXPECT_EQ(one, all);
}

TEST_F(ImagingTest, RaytracingWithoutAModelSaysSoAndChangesNothing) {
  Run(ID_RAYTRACING);
  EXPECT_TRUE(MessageShown("走時計算用の速度構造ﾓﾃﾞﾙがありません"));
  EXPECT_EQ(g_VelocityModel.bTraveltimesExist, 0);
  EXPECT_TRUE(g_VelocityModel.traveltime.Empty());
}

TEST_F(ImagingTest, RaytracingFillsTheTraveltimeGridFromTheSourceCell) {
  Run(ID_NEW_MODEL_HOMOGENEOUS);
  // The source 0.4 m along the surface lies in column 1 (at least 1), as
  // does the depth 0.
  Answer(CRaytracing::IDD, {{CRaytracing::IDC_SOURCE_LOCATION, 0.4}, {CRaytracing::IDC_SOURCE_DEPTH, 0.0}});
  Run(ID_RAYTRACING);
  const CVelocityModel& m = g_VelocityModel;
  EXPECT_EQ(m.traveltime.Value(1, 1), 0.0f);
  EXPECT_NEAR(m.traveltime.Value(101, 1), 100.0f / 3.0f, 1e-3);
  EXPECT_EQ(m.traveltime.vmin, 0.0f);
  EXPECT_NEAR(m.traveltime.vmax, std::hypot(199.0, 199.0) / 3.0, 1.0);
  EXPECT_EQ(m.bTraveltimesExist, 1);
  EXPECT_EQ(g_nContourSource, 2);
  EXPECT_EQ(contour.i_plot_kind, 2);
  EXPECT_EQ(contour.i_contour_lines, 1);
  EXPECT_TRUE(Enabled(ID_CONTOUR_TRAVELTIME));
  Run(ID_CONTOUR_TRAVELTIME);
  EXPECT_EQ(g_nContourSource, 2);
  // A source beyond the model is placed in its last column and row.
  Answer(CRaytracing::IDD, {{CRaytracing::IDC_SOURCE_LOCATION, 5000.0}, {CRaytracing::IDC_SOURCE_DEPTH, 300.0}});
  Run(ID_RAYTRACING);
  EXPECT_EQ(m.traveltime.Value(200, 200), 0.0f);
  // Cancel changes nothing.
  const std::vector<float> before = m.traveltime.values;
  Answer(CRaytracing::IDD, {{CRaytracing::IDC_SOURCE_LOCATION, 50.0}}, {}, platform::IDCANCEL);
  Run(ID_RAYTRACING);
  EXPECT_EQ(m.traveltime.values, before);
}

}  // namespace
