// The acoustic finite-difference kernels: arrival times of a point source,
// stability over long runs, the edges, the pseudo-spectral set-up, and the
// same fields on one core and on all.
#include <numbers>

#include "imaging_test_env.h"
#include "modelling/finite_difference/acoustic_modelling.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/stability.h"
#include "modelling/finite_difference/wave_propagator.h"
#include "processing/wavelets/wavelet.h"
#include "processing/wavelets/wavelet.h"

namespace {

using Scheme = int;
const Scheme kSchemes[] = {CReverseTimeMigration::kSecondOrder, CReverseTimeMigration::kFourthOrder,
                           CReverseTimeMigration::kPseudoSpectral, CReverseTimeMigration::kStaggeredGrid};

CModelGrid UniformGrid(int nx, int nz, float value) {
  CModelGrid g;
  g.Resize(nx, nz, 1.0f);
  std::fill(g.values.begin(), g.values.end(), value);
  return g;
}

// A point source of a Ricker wavelet (f Hz) in cell (sx, sz) of a uniform
// model, stepped `steps` times; the pressure at the receivers after each
// step, and the energy of the field.
struct CPointSourceRun {
  std::vector<std::vector<double>> traces;
  std::vector<double> energy;
};

CPointSourceRun RunPointSource(Scheme scheme, int nx, int nz, float v, float dt, float f, int sx, int sz, int steps,
                               const std::vector<std::pair<int, int>>& receivers) {
  const CModelGrid velocity = UniformGrid(nx, nz, v);
  const CModelGrid density = UniformGrid(nx, nz, 2000.0f);
  CWavePropagator w;
  w.Start(scheme, velocity, &density, nx, nz, 1.0f, dt);
  std::vector<float> wavelet(static_cast<std::size_t>(steps) + 2);
  GenerateWavelet(kWaveletRicker, 0, steps + 1, wavelet.data(), f, 0.0f, 1.0f, 0.0f, dt);
  CPointSourceRun run;
  run.traces.resize(receivers.size());
  for (int s = 1; s <= steps; ++s) {
    w.p.At(CWavePropagator::CurrentLevel(s), sx, sz) += wavelet[s];
    w.Run(s, 1, {}, {});
    const int level = CWavePropagator::NewLevel(s);
    for (std::size_t r = 0; r < receivers.size(); ++r)
      run.traces[r].push_back(w.p.At(level, receivers[r].first, receivers[r].second));
    double e = 0.0;
    const double* p = w.p.Level(level);
    for (std::size_t k = 0; k < w.p.Nodes(); ++k) e += p[k] * p[k];
    run.energy.push_back(e);
  }
  return run;
}

int PeakIndex(const std::vector<double>& t) {
  return static_cast<int>(std::max_element(t.begin(), t.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }) -
                          t.begin());
}

class SchemeTest : public ::testing::TestWithParam<Scheme> {};

// A point source in a 2000 m/s model: the wave takes (45 - 15) m / 2000 m/s
// = 15 ms from the receiver 15 m away to the one 45 m away, along the x
// axis and along the z axis alike.
TEST_P(SchemeTest, APointSourceArrivesAtDistanceOverVelocity) {
  const float dt = 0.0002f;
  const CPointSourceRun run =
      RunPointSource(GetParam(), 141, 141, 2000.0f, dt, 100.0f, 70, 70, 180, {{85, 70}, {115, 70}, {70, 25}});
  const int near = PeakIndex(run.traces[0]), far = PeakIndex(run.traces[1]), up = PeakIndex(run.traces[2]);
  EXPECT_NEAR((far - near) * dt * 1000.0, 15.0, 0.4);
  EXPECT_NEAR(up, far, 1) << "the same speed upwards";
  // The peak of the near receiver: 10 ms of wavelet delay and 7.5 ms of
  // travel, give or take the shape of a line source's pulse.
  EXPECT_GT(near * dt * 1000.0, 15.5);
  EXPECT_LT(near * dt * 1000.0, 20.5);
}

// Long after the source has stopped, the field of a stable step does not
// grow: the edges let it out.
TEST_P(SchemeTest, EnergyStaysBoundedOverALongRun) {
  const CPointSourceRun run = RunPointSource(GetParam(), 61, 61, 2000.0f, 0.0002f, 150.0f, 30, 30, 1500, {{30, 30}});
  const double peak = *std::max_element(run.energy.begin(), run.energy.begin() + 100);
  ASSERT_GT(peak, 0.0);
  for (std::size_t s = 100; s < run.energy.size(); ++s) {
    ASSERT_TRUE(std::isfinite(run.energy[s])) << s;
    ASSERT_LT(run.energy[s], 2.0 * peak) << "step " << s;
  }
  EXPECT_LT(run.energy.back(), 0.2 * peak);
}

TEST_P(SchemeTest, AZeroFieldStaysZero) {
  const CPointSourceRun run = RunPointSource(GetParam(), 40, 30, 2500.0f, 0.0001f, 0.0f, 20, 15, 30, {{5, 5}});
  for (double e : run.energy) ASSERT_EQ(e, 0.0);
}

// A grid wide enough to be spread over the cores gives the same field as
// one core.
TEST_P(SchemeTest, TheSameFieldOnOneCoreAndOnAll) {
  auto field = [&](int threads) {
    const CModelGrid velocity = UniformGrid(700, 40, 2200.0f);
    const CModelGrid density = UniformGrid(700, 40, 1800.0f);
    CWavePropagator w(threads);
    w.Start(GetParam(), velocity, &density, 700, 40, 1.0f, 0.0002f);
    for (int s = 1; s <= 12; ++s) {
      w.p.At(CWavePropagator::CurrentLevel(s), 350 + s, 20) += 1.0;
      w.Run(s, 1, {}, {});
    }
    const double* p = w.p.Level(CWavePropagator::NewLevel(12));
    return std::vector<double>(p, p + w.p.Nodes());
  };
  const std::vector<double> one = field(1);
  const std::vector<double> all = field(0);
  EXPECT_EQ(one, all);
  EXPECT_GT(std::count_if(one.begin(), one.end(), [](double v) { return v != 0.0; }), 200);
}

// A run on a team of threads (source before each step, receivers after it)
// gives the traces and field of a single-core run step by step, on bands as
// narrow as the grid allows, and stops after the step at which the
// receivers say so.
TEST_P(SchemeTest, ARunOnATeamMatchesSingleStepsAndStopsWhereAsked) {
  constexpr int nx = 120, nz = 400, steps = 24, source = 60;
  const CModelGrid velocity = UniformGrid(nx, nz, 2100.0f);
  const CModelGrid density = UniformGrid(nx, nz, 1900.0f);
  const std::vector<std::pair<int, int>> receivers = {{5, 200}, {61, 90}, {100, 398}, {119, 2}};
  struct CRunResult {
    std::vector<double> traces, field;
  };
  auto run = [&](int threads, bool team, int stopAfter) {
    CWavePropagator w(threads);
    w.Start(GetParam(), velocity, &density, nx, nz, 1.0f, 0.0002f);
    CRunResult r;
    auto before = [&](int s) { w.p.At(CWavePropagator::CurrentLevel(s), source + s % 7, 60 + s) += 1.0 + 0.1 * s; };
    auto after = [&](int s) {
      for (const auto& [i, j] : receivers) r.traces.push_back(w.p.At(CWavePropagator::NewLevel(s), i, j));
      return s != stopAfter;
    };
    if (team) {
      EXPECT_EQ(w.Run(1, steps, before, after), stopAfter > steps);
    } else {
      for (int s = 1; s <= steps; ++s) {
        before(s);
        w.Run(s, 1, {}, {});
        if (!after(s)) break;
      }
    }
    const int last = CWavePropagator::NewLevel(std::min(stopAfter, steps));
    r.field.assign(w.p.Level(last), w.p.Level(last) + w.p.Nodes());
    return r;
  };
  const CRunResult single = run(1, false, steps + 1);
  EXPECT_GT(std::count_if(single.field.begin(), single.field.end(), [](double v) { return v != 0.0; }), 500);
  for (int threads : {1, 3, 7}) {
    const CRunResult r = run(threads, true, steps + 1);
    EXPECT_EQ(r.traces, single.traces) << threads << " threads";
    EXPECT_EQ(r.field, single.field) << threads << " threads";
  }
  const CRunResult stopped = run(5, true, 12), stoppedSingle = run(1, false, 12);
  EXPECT_EQ(stopped.traces.size(), 12 * receivers.size());
  EXPECT_EQ(stopped.traces, stoppedSingle.traces);
  EXPECT_EQ(stopped.field, stoppedSingle.field);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest, ::testing::ValuesIn(kSchemes));

TEST(FiniteDifferenceKernels, WithoutVelocityTheSecondOrderStepRepeatsTheChange) {
  const CModelGrid velocity = UniformGrid(10, 8, 0.0f);
  CWavePropagator w;
  w.Start(CReverseTimeMigration::kSecondOrder, velocity, nullptr, 10, 8, 1.0f, 0.001f);
  CWaveField& p = w.p;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 8; ++j) {
      p.At(0, i, j) = 0.1 * i - 0.2 * j;  // old
      p.At(1, i, j) = 0.3 * i + 0.05 * j * j;  // current
    }
  w.Run(0, 1, {}, {});  // step 0: old level 0, current 1, new 2
  for (int i = 1; i < 9; ++i)
    for (int j = 1; j < 7; ++j) EXPECT_DOUBLE_EQ(p.At(2, i, j), 2.0 * p.At(1, i, j) - p.At(0, i, j)) << i << "," << j;
}

TEST(FiniteDifferenceKernels, TheSpongeDampsTheTwentyLinesNextToAnEdge) {
  CWaveField f;
  f.Resize(30, 40);
  for (int k : {0, 1})
    for (int i = 0; i <= 30; ++i)
      for (int j = 0; j <= 40; ++j) f.At(k, i, j) = 1.0;
  CReverseTimeMigration::ApplySpongeEdge(f, 1, 1, 30, 40, 0, 1);
  for (int k : {0, 1}) {
    EXPECT_NEAR(f.At(k, 7, 0), std::exp(-0.09), 1e-12);
    EXPECT_NEAR(f.At(k, 7, 19), std::exp(-0.000225), 1e-12);
    EXPECT_EQ(f.At(k, 7, 20), 1.0);
  }
  CReverseTimeMigration::ApplySpongeEdge(f, 4, 1, 30, 40, 0, 1);
  EXPECT_NEAR(f.At(0, 29, 30), std::exp(-0.09), 1e-12);
  EXPECT_EQ(f.At(0, 9, 30), 1.0);
}

TEST(FiniteDifferenceKernels, SpectralGridSizesAndWavenumberSteps) {
  struct SizeCase {
    int cells;
    float h;
    int length, log2;
  };
  for (const SizeCase c : {SizeCase{201, 1.0f, 256, 8}, SizeCase{20, 1.0f, 32, 5}, SizeCase{300, 2.0f, 512, 9},
                           SizeCase{2049, 0.5f, 4096, 12}}) {
    CSpectralGrid g;
    CReverseTimeMigration::PrepareSpectralGrid(c.cells, c.cells, g, c.h);
    EXPECT_EQ(g.nNz, c.length);
    EXPECT_EQ(g.nNx, c.length);
    EXPECT_EQ(g.log2Nx, c.log2);
    EXPECT_DOUBLE_EQ(g.dkx, 2.0 * std::numbers::pi / (c.h * c.length));
  }
}

TEST(FiniteDifferenceKernels, StabilityLimitsOfTheSchemes) {
  EXPECT_NEAR(StableCourantNumber(0), 0.7071, 1e-4);
  EXPECT_NEAR(StableCourantNumber(1), 0.6124, 1e-4);
  EXPECT_NEAR(StableCourantNumber(2), 0.4502, 1e-4);
  EXPECT_NEAR(StableCourantNumber(3), 0.6061, 1e-4);
  EXPECT_TRUE(UnstableStepMessage(1, 4000.0f, 0.0001f, 1.0f).empty());
  const std::string m = UnstableStepMessage(2, 4000.0f, 0.0002f, 1.0f);
  EXPECT_NE(m.find("0.800"), std::string::npos) << m;
  EXPECT_NE(m.find("0.450"), std::string::npos) << m;
}

// Above the limit the field grows without bound: the limit is the real one.
TEST(FiniteDifferenceKernels, AStepAboveTheLimitBlowsUp) {
  for (Scheme scheme : {CReverseTimeMigration::kSecondOrder, CReverseTimeMigration::kFourthOrder}) {
    const float dt = static_cast<float>(StableCourantNumber(scheme) * 1.1 / 1000.0);
    const CPointSourceRun run = RunPointSource(scheme, 41, 41, 1000.0f, dt, 50.0f, 20, 20, 400, {{20, 20}});
    EXPECT_GT(run.energy.back(), 1e6 * *std::max_element(run.energy.begin(), run.energy.begin() + 50)) << scheme;
  }
}

}  // namespace
