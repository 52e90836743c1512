// Stolt migration against numpy: the mapping of a small spectrum and the
// migration of a small section (references made by
// oracle/make_stolt_references.py), the transform sizes, the command.
#include "imaging_test_env.h"
#include "modelling/migration/stolt_mapping.h"
#include "modelling/migration/phase_shift_migration.h"
#include "modelling/migration/stolt_migration.h"
#include "stolt_references.inc"
#include "support/same_plans.h"

namespace {

using testsupport::StoreState;
using imagingtest::ImagingTest;

// The section of the reference script: 12 traces x 40 samples.
float StoltSectionSample(int k, int j) {
  return static_cast<float>(std::sin(0.37 * j + 0.11 * k * k) * std::exp(-std::pow((j - 18 - 0.9 * k) / 6.0, 2)) +
                            0.05 * std::cos(0.5 * j * k));
}

// Maps the half spectrum rows[nk][nyquist + 1] pair by pair, as the
// migration does.
void MapStoltRows(std::vector<std::vector<std::complex<float>>>& rows, float a) {
  const int nk = static_cast<int>(rows.size()), nyquist = static_cast<int>(rows[0].size()) - 1;
  for (int m = 0; m <= nk / 2; ++m)
    MapStoltPair(rows[m].data(), rows[(nk - m) % nk].data(), m < nk / 2 ? m : m - nk, a, nyquist);
}

TEST(StoltMapping, MapsASpectrumAsNumpyDoes) {
  constexpr int nk = 8, bins = 9;
  std::vector<std::vector<std::complex<float>>> rows(nk, std::vector<std::complex<float>>(bins));
  for (int k = 0; k < nk; ++k)
    for (int t = 0; t < bins; ++t)
      rows[k][t] = {static_cast<float>(stolt_references::kMappingInRe[k * bins + t]),
                    static_cast<float>(stolt_references::kMappingInIm[k * bins + t])};
  MapStoltRows(rows, 0.9f * 12.5f / 31.25f);
  int zeros = 0;
  for (int k = 0; k < nk; ++k)
    for (int t = 0; t < bins; ++t) {
      EXPECT_NEAR(rows[k][t].real(), stolt_references::kMappingOutRe[k * bins + t], 2e-5) << k << "," << t;
      EXPECT_NEAR(rows[k][t].imag(), stolt_references::kMappingOutIm[k * bins + t], 2e-5) << k << "," << t;
      zeros += rows[k][t] == std::complex<float>();
    }
  EXPECT_GT(zeros, 4) << "bins mapped beyond the spectrum become 0";
}

struct StoltReferenceCase {
  float velocity;
  const double* expected;
};

class StoltAgainstNumpy : public ::testing::TestWithParam<StoltReferenceCase> {
 protected:
  void TearDown() override { SetParallelThreads(0); }
};

// The half-spectrum migration in single precision equals the real part of
// numpy's full complex transforms in double precision (to single
// precision's rounding of the transforms), on one core and on all.
TEST_P(StoltAgainstNumpy, MigratesASectionAsNumpyDoes) {
  constexpr int traces = 12, samples = 40, N = 64;
  std::vector<std::vector<float>> in(traces, std::vector<float>(samples)), out(traces, std::vector<float>(N));
  for (int k = 0; k < traces; ++k)
    for (int j = 0; j < samples; ++j) in[k][j] = StoltSectionSample(k, j);
  std::vector<const float*> inRows;
  std::vector<float*> outRows;
  for (int k = 0; k < traces; ++k) {
    inRows.push_back(in[k].data());
    outRows.push_back(out[k].data());
  }
  double largest = 0.0;
  for (int k = 0; k < traces * N; ++k) largest = std::max(largest, std::fabs(GetParam().expected[k]));
  ASSERT_GT(largest, 0.1);
  for (int threads : {1, 0}) {
    SetParallelThreads(threads);
    ASSERT_TRUE(StoltMigrate(inRows.data(), traces, samples, 2.0f, 1.0f, GetParam().velocity, outRows.data(), N));
    for (int k = 0; k < traces; ++k)
      for (int i = 0; i < N; ++i) ASSERT_NEAR(out[k][i], GetParam().expected[k * N + i], 1e-5 * largest) << k << "," << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Velocities, StoltAgainstNumpy,
                         ::testing::Values(StoltReferenceCase{2.4f, stolt_references::kMigrated},
                                           StoltReferenceCase{1.5f, stolt_references::kMigratedSlow}));

TEST(StoltMigration, TransformSizesFollowTheSection) {
  struct SizeCase {
    int traces, samples, N, L, M;
  };
  for (const SizeCase c : {SizeCase{200, 1000, 1024, 2048, 256}, SizeCase{257, 10, 16, 32, 512},
                           SizeCase{513, 8, 8, 16, 1024}, SizeCase{256, 3, 8, 16, 256},
                           SizeCase{1500, 100, 128, 256, 2048}}) {
    const CStoltSizes z = StoltSizesOf(c.traces, c.samples);
    EXPECT_EQ(z.N, c.N) << c.traces << " x " << c.samples;
    EXPECT_EQ(z.L, c.L);
    EXPECT_EQ(z.M, c.M);
  }
}

TEST_F(ImagingTest, StoltCommandLeavesADepthSectionOfPowerOfTwoSamples) {
  Load(12, 40, 1.0f, 2.0f, StoltSectionSample);
  view->MIGRATION_VELOCITY = 3.0f;
  Answer(192, {{1120, 2.4}});
  Run(ID_STOLT_MIGRATION);
  EXPECT_EQ(view->MIGRATION_VELOCITY, 2.4f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_EQ(parameter.i_max_samples, 64);
  // Sample i lies at a depth of i v dt / 2 metres.
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.2f);
  EXPECT_EQ(parameter.i_vertical_axis, -1);
  EXPECT_EQ(parameter.hscale, 25.0f);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(H(k).i_samples, 64);
    EXPECT_FLOAT_EQ(H(k).f_sampling, 1200.0f);
    for (int i = 0; i < 64; i += 9) EXPECT_NEAR(S(k, i), stolt_references::kMigrated[k * 64 + i], 2e-5) << k << "," << i;
  }
}

TEST_F(ImagingTest, StoltCommandRefusesWhatItCannotMigrate) {
  // Cancel, a spectrum instead of waveforms, one trace: nothing changes.
  Load(12, 40, 1.0f, 2.0f, StoltSectionSample);
  const StoreState before = StoreState::Take();
  Answer(192, {{1120, 2.4}}, {}, platform::IDCANCEL);
  Run(ID_STOLT_MIGRATION);
  EXPECT_TRUE(StoreState::Take() == before);
  EXPECT_EQ(view->MIGRATION_VELOCITY, 3.0f);
  parameter.i_data_domain = kDomainFk;
  const StoreState spectrum = StoreState::Take();
  Run(ID_STOLT_MIGRATION);
  EXPECT_TRUE(MessageShown("時間領域の波形ではありません"));
  EXPECT_TRUE(StoreState::Take() == spectrum);
  Load(1, 40, 1.0f, 2.0f, StoltSectionSample);
  const StoreState single = StoreState::Take();
  Run(ID_STOLT_MIGRATION);
  EXPECT_TRUE(MessageShown("at least two traces"));
  EXPECT_TRUE(StoreState::Take() == single);
}

}  // namespace

TEST(StoltMapping, BinsKeepTheirValueAtZeroWavenumberAndTakeTheBinTheirPositionFalls) {
  // Row 0 (kx = 0) keeps every bin, the Nyquist one too. With a = 1 the bin
  // (k = +-3, t = 4) lies on bin 5 of its row: that value times the
  // obliquity 4/5; (k = 3, t = 0) has obliquity 0; (k = -4, t = 7) lies
  // beyond the Nyquist frequency (sqrt(65) > 8). Both become 0.
  const int nk = 8, bins = 9;
  std::vector<std::vector<std::complex<float>>> rows(nk, std::vector<std::complex<float>>(bins));
  for (int k = 0; k < nk; ++k)
    for (int t = 0; t < bins; ++t) {
      const float v = static_cast<float>(10 * k + t + 1);
      rows[k][t] = {v, -0.5f * v};
    }
  const auto before = rows;
  MapStoltRows(rows, 1.0f);
  for (int t = 0; t < bins; ++t) EXPECT_EQ(rows[0][t], before[0][t]) << t;
  EXPECT_NEAR(std::abs(rows[3][4] - before[3][5] * 0.8f), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(rows[5][4] - before[5][5] * 0.8f), 0.0f, 1e-5f) << "k = -3 from its own bin 5";
  EXPECT_EQ(rows[3][0], std::complex<float>());
  EXPECT_EQ(rows[4][7], std::complex<float>());
  EXPECT_NE(rows[3][7], std::complex<float>()) << "sqrt(58) lies inside";
}

// The spectral migrations share their rows out among the cores, each row
// on one thread: one core and every core give the same image bit for bit.
TEST(SpectralMigrations, OneCoreAndEveryCoreGiveTheSameImageBitForBit) {
  constexpr int traces = 40, samples = 300;
  std::vector<std::vector<float>> in(traces, std::vector<float>(samples));
  std::vector<const float*> inRows;
  for (int k = 0; k < traces; ++k) {
    for (int j = 0; j < samples; ++j) in[k][j] = static_cast<float>(std::sin(0.21 * j + 0.7 * k) * std::exp(-0.01 * j));
    inRows.push_back(in[k].data());
  }
  for (const bool stolt : {true, false}) {
    std::vector<std::vector<float>> images;
    testsupport::RunOnSamePlans([&] {
      images.clear();
      for (const int threads : {1, 0}) {
        SetParallelThreads(threads);
        std::vector<std::vector<float>> out(traces, std::vector<float>(512));
        std::vector<float*> outRows;
        for (auto& row : out) outRows.push_back(row.data());
        if (stolt) {
          ASSERT_TRUE(StoltMigrate(inRows.data(), traces, samples, 2.0f, 0.5f, 2.0f, outRows.data(), 512));
        } else {
          ASSERT_TRUE(PhaseShiftMigrate(inRows.data(), traces, samples, 0.002f, 0.0005f, 2.0f, outRows.data()));
        }
        std::vector<float> all;
        for (auto& row : out) all.insert(all.end(), row.begin(), row.end());
        images.push_back(all);
      }
    });
    SetParallelThreads(0);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0] == images[1]) << (stolt ? "Stolt" : "phase shift");
  }
}
