// Stolt migration against numpy: the mapping of a small spectrum and the
// migration of a small section (references made by
// oracle/make_stolt_references.py), the transform sizes, the command.
#include "imaging_test_env.h"
#include "modelling/migration/stolt_mapping.h"
#include "modelling/migration/stolt_migration.h"
#include "stolt_references.inc"

namespace {

using testsupport::StoreState;
using imagingtest::ImagingTest;

// The section of the reference script: 12 traces x 40 samples.
float StoltSectionSample(int k, int j) {
  return static_cast<float>(std::sin(0.37 * j + 0.11 * k * k) * std::exp(-std::pow((j - 18 - 0.9 * k) / 6.0, 2)) +
                            0.05 * std::cos(0.5 * j * k));
}

TEST(StoltMapping, MapsASpectrumAsNumpyDoes) {
  constexpr int nk = 8, nf = 16;
  std::vector<float> re(stolt_references::kMappingInRe, stolt_references::kMappingInRe + nk * nf);
  std::vector<float> im(stolt_references::kMappingInIm, stolt_references::kMappingInIm + nk * nf);
  std::vector<float*> reRows, imRows;
  for (int i = 0; i < nk; ++i) {
    reRows.push_back(re.data() + i * nf);
    imRows.push_back(im.data() + i * nf);
  }
  ApplyStoltMapping(reRows.data(), imRows.data(), nk, nf, 12.5f, 31.25f, 0.9f);
  int zeros = 0;
  for (int k = 0; k < nk * nf; ++k) {
    EXPECT_NEAR(re[k], stolt_references::kMappingOutRe[k], 1e-6) << k;
    EXPECT_NEAR(im[k], stolt_references::kMappingOutIm[k], 1e-6) << k;
    zeros += re[k] == 0.0f;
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

// The half-spectrum migration equals the real part of numpy's full complex
// transforms, on one core and on all.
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
      for (int i = 0; i < N; ++i) ASSERT_NEAR(out[k][i], GetParam().expected[k * N + i], 2e-6 * largest) << k << "," << i;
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
  // Sample i lies at a depth of 2 i dt metres.
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 2.0f);
  EXPECT_EQ(parameter.i_vertical_axis, -1);
  EXPECT_EQ(parameter.hscale, 25.0f);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(H(k).i_samples, 64);
    EXPECT_FLOAT_EQ(H(k).f_sampling, 2000.0f);
    for (int i = 0; i < 64; i += 9) EXPECT_NEAR(S(k, i), stolt_references::kMigrated[k * 64 + i], 1e-5) << k << "," << i;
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
  parameter.i_data_domain = 2;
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

TEST(StoltMapping, TheZeroWavenumberKeepsItsFrequenciesAtUnitVelocityFactor) {
  // Row 0 (kx = 0): the source column of t is t itself and the scale 1 for
  // t < nf/2; at and beyond nf/2 on the positive side the cells become 0.
  const int nk = 4, nf = 8;
  std::vector<std::vector<float>> re(nk, std::vector<float>(nf)), im = re;
  std::vector<float*> r, i;
  for (int k = 0; k < nk; ++k) {
    for (int t = 0; t < nf; ++t) {
      re[k][t] = static_cast<float>(10 * k + t + 1);
      im[k][t] = -re[k][t];
    }
    r.push_back(re[k].data());
    i.push_back(im[k].data());
  }
  ApplyStoltMapping(r.data(), i.data(), nk, nf, 1.0f, 1.0f, 1.0f);
  for (int t = 0; t < nf / 2; ++t) {
    EXPECT_FLOAT_EQ(re[0][t], static_cast<float>(t + 1)) << t;
    EXPECT_FLOAT_EQ(im[0][t], -static_cast<float>(t + 1)) << t;
  }
  EXPECT_EQ(re[0][nf / 2], 0.0f);
  // The mirrored columns take the mirrored source: t = 7 stands for -1.
  EXPECT_FLOAT_EQ(re[0][7], 8.0f);
  // Row 1 (kx = pi b): column 2 comes from trunc(sqrt(1 + 4)) = 2 scaled by 2 / sqrt(5).
  EXPECT_NEAR(re[1][2], 13.0f * 2.0f / std::sqrt(5.0f), 1e-4);
  // Column 0 of row 1 has kz = 0: its source is column 1, scaled by 0.
  EXPECT_EQ(re[1][0], 0.0f);
}
