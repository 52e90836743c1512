// The migration commands: what the phase-shift and 15-degree migrations
// keep of a flat reflector, the settings reverse-time migration refuses,
// its grid and output, diffraction stacking's image limits and routines,
// Cancel, and the same image on one core and on all.
#include <cfloat>

#include "imaging_test_env.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/migration/diffraction.h"
#include "modelling/migration/phase_shift_migration.h"

namespace {

using testsupport::CancellingUi;
using testsupport::StoreState;
using imagingtest::ImagingTest;

class MigrationCommandTest : public ImagingTest {
 public:
  using ImagingTest::Load;

 protected:
  std::pair<int, int> Capacity() const override { return {160, 1024}; }
  void AnswerVelocity(double v) { Answer(192, {{1120, v}}); }
  void AnswerReverseTime(std::map<int, float> texts, std::map<int, int> values = {}, int button = platform::IDOK) {
    Answer(CReverseTimeMigration::IDD, std::move(texts), std::move(values), button);
  }
};

// Every trace the same: a flat reflector at t0 (ms).
void LoadFlatReflector(MigrationCommandTest& t, int traces, int samples, float dtMs, double t0, double f) {
  t.Load(traces, samples, dtMs, 2.0f,
         [=](int, int j) { return static_cast<float>(imagingtest::Ricker(j * dtMs - t0, f)); });
}

double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
    ab += a[k] * b[k];
    aa += a[k] * a[k];
    bb += b[k] * b[k];
  }
  return ab / std::sqrt(aa * bb);
}

// Under a flat reflector the continuation of every frequency is an exact
// time shift: the image trace is the input trace read as depth, over the
// whole band (a 45 Hz wavelet at 4 ms has much of its energy above a
// quarter of the sampling rate) and over the whole record (a second
// reflector at 900 ms of the 1,024 ms record).
TEST_F(MigrationCommandTest, PhaseShiftKeepsTheWaveletOfAFlatReflectorOverTheWholeBandAndRecord) {
  // Wide enough that the smiles of the reflector's ends stay away from the
  // middle trace.
  Load(128, 256, 4.0f, 2.0f, [](int, int j) {
    return static_cast<float>(imagingtest::Ricker(j * 4.0 - 100.0, 45.0) + 0.5 * imagingtest::Ricker(j * 4.0 - 900.0, 45.0));
  });
  const std::vector<float> input = Row(64);
  AnswerVelocity(2.0);
  ASSERT_TRUE(Run(ID_PHASE_SHIFT_MIGRATION));
  ASSERT_EQ(H(64).i_samples, 256);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 4.0f) << "dz = v dt / 2";
  EXPECT_EQ(parameter.i_vertical_axis, -1);
  const std::vector<float> image = Row(64);
  EXPECT_GT(Correlation(image, input), 0.98);
  EXPECT_EQ(Peak().second, 25) << "100 ms, 100 m deep";
  // The second reflector, 900 m deep, at about half the first one's
  // amplitude (the smiles of the reflector's ends reach the middle there).
  const auto deep = std::max_element(image.begin() + 200, image.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  EXPECT_EQ(deep - image.begin(), 225);
  EXPECT_NEAR(*deep / image[25], 0.5, 0.1);
}

// Sections at the ends of the float's range, one near the float's largest
// and one of denormal values, migrate (Stolt, phase shift) to the image of
// the same section at ordinary scale, scaled: within the float's rounding
// of the image's peak, or the spacing of denormal values.
TEST_F(MigrationCommandTest, SectionsAtTheEndsOfTheFloatsRangeMigrateAsAtOrdinaryScale) {
  const auto section = [](int k, int j) { return static_cast<float>(imagingtest::Ricker(j * 4.0 - 100.0 - 3.0 * k, 45.0)); };
  for (const int command : {ID_STOLT_MIGRATION, ID_PHASE_SHIFT_MIGRATION}) {
    Load(24, 200, 4.0f, 2.0f, section);
    AnswerVelocity(2.0);
    ASSERT_TRUE(Run(command));
    const int samples = H(0).i_samples;
    std::vector<std::vector<float>> image;
    double peak = 0.0;
    for (int k = 0; k < 24; ++k) {
      image.push_back(Row(k));
      for (const float v : image.back()) peak = std::max(peak, std::fabs(static_cast<double>(v)));
    }
    ASSERT_GT(peak, 0.01);
    ASSERT_LT(peak, 2.0);
    for (const float factor : {FLT_MAX / 2.0f, 0x1p-132f}) {
      SCOPED_TRACE(testing::Message() << command << " " << factor);
      Load(24, 200, 4.0f, 2.0f, [&](int k, int j) { return section(k, j) * factor; });
      AnswerVelocity(2.0);
      ASSERT_TRUE(Run(command));
      const double tolerance = 1e-5 * peak * factor + 4.0 * FLT_TRUE_MIN;
      for (int k = 0; k < 24; ++k)
        for (int j = 0; j < samples; ++j) ASSERT_NEAR(S(k, j), image[k][j] * static_cast<double>(factor), tolerance) << k << " " << j;
    }
  }
}

// The traces at the edges of the section are continued like the others:
// under a flat reflector they stay equal to the middle ones.
TEST_F(MigrationCommandTest, FifteenDegreeMigrationContinuesTheEdgeTraces) {
  for (int samples : {101, 100}) {
    LoadFlatReflector(*this, 16, samples, 0.5f, 20.0, 60.0);
    AnswerVelocity(2.0);
    ASSERT_TRUE(Run(ID_FINITE_DIFFERENCE_MIGRATION_15));
    const std::vector<float> middle = Row(8);
    const float peak = *std::max_element(middle.begin(), middle.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    ASSERT_GT(std::fabs(peak), 0.1f);
    for (int edge : {0, 15})
      for (int j = 0; j < samples; ++j) ASSERT_NEAR(S(edge, j), middle[j], 1e-4f * std::fabs(peak)) << samples << "," << edge << "," << j;
    EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
  }
}

// Settings that would make the migration unstable, read outside the traces
// or overflow the trace memory are refused, naming the limit.
TEST_F(MigrationCommandTest, ReverseTimeMigrationRefusesSettingsBeyondItsLimits) {
  using R = CReverseTimeMigration;
  struct RefusedCase {
    std::map<int, float> texts;
    const char* message;
  };
  LoadFlatReflector(*this, 48, 512, 0.5f, 20.0, 60.0);
  const StoreState before = StoreState::Take();
  const RefusedCase cases[] = {
      {{{R::IDC_VELOCITY, 8.0}}, "0.612"},  // 4000 m/s x 0.5 ms / 2 m = 1.0
      {{{R::IDC_VELOCITY, 2.0}, {R::IDC_DX, 0.5}}, "0.612"},  // 1000 m/s x 0.5 ms / 0.5 m
      {{{R::IDC_NX, 49}}, "between 1 and 48"},
      {{{R::IDC_START_SAMPLING, 513}}, "between 1 and 512"},
      {{{R::IDC_START_SAMPLING, 0}}, "between 1 and 512"},
      {{{R::IDC_NY, 2000}}, "at most 1024"},
      {{{R::IDC_NY, 1000}, {R::IDC_SPACE_FACTOR, 20}}, "at most 16777216 points"},
      {{{R::IDC_STOP_TIME, 300.0}}, "before the start sample"},
      {{{R::IDC_DX, 0.0}}, "must be positive"},
  };
  // The staggered grid is offered by the dialog but has no surface source.
  ui().messages.clear();
  AnswerReverseTime({{R::IDC_VELOCITY, 2.0}}, {{R::IDC_METHOD + 3, 1}});
  Run(ID_REVERSE_TIME_MIGRATION_POST_STACK);
  EXPECT_TRUE(MessageShown("2nd order, 4th order or Pseudo spectral"));
  EXPECT_TRUE(StoreState::Take() == before);
  for (const RefusedCase& c : cases) {
    ui().messages.clear();
    std::map<int, float> texts = {{R::IDC_VELOCITY, 2.0f}};
    for (const auto& [id, v] : c.texts) texts[id] = v;
    AnswerReverseTime(texts);
    Run(ID_REVERSE_TIME_MIGRATION_POST_STACK);
    EXPECT_TRUE(MessageShown(c.message)) << c.message;
    EXPECT_TRUE(StoreState::Take() == before) << c.message;
    EXPECT_EQ(view->MIGRATION_VELOCITY, 3.0f) << c.message;
  }
}

TEST_F(MigrationCommandTest, ReverseTimeMigrationGridAndOutput) {
  using R = CReverseTimeMigration;
  LoadFlatReflector(*this, 48, 1000, 0.5f, 20.0, 60.0);
  // The presets: NY 0.7 x 48 = 33, DX from the first two receivers.
  AnswerReverseTime({{R::IDC_VELOCITY, 2.0}});
  ASSERT_TRUE(Run(ID_REVERSE_TIME_MIGRATION_POST_STACK));
  EXPECT_EQ(Count(), 48);
  EXPECT_EQ(H(0).i_samples, 33);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 2.0f) << "the depth step in place of the time step";
  EXPECT_EQ(H(5).i_receiver, 1000);
  EXPECT_EQ(view->MIGRATION_VELOCITY, 2.0f);
  // Twice the columns: one output trace per input trace, or every column
  // with the implicit interpolation; the factors are kept for the next run.
  // The pseudo-spectral method, stable at half the time step.
  struct OutputCase {
    int implicit, method, timeFactor, traces, spacingCm;
  };
  for (const OutputCase c : {OutputCase{0, R::kFourthOrder, 1, 30, 200}, OutputCase{1, R::kSecondOrder, 1, 60, 100},
                             OutputCase{0, R::kPseudoSpectral, 2, 30, 200}}) {
    LoadFlatReflector(*this, 30, 400, 0.5f, 20.0, 60.0);
    AnswerReverseTime({{R::IDC_VELOCITY, 2.0}, {R::IDC_SPACE_FACTOR, 2}, {R::IDC_STOP_TIME, 0.0},
                       {R::IDC_TIME_FACTOR, c.timeFactor}},
                      {{R::IDC_IMPLICIT_INTERPOLATION, c.implicit}, {R::IDC_METHOD + c.method, 1}});
    ASSERT_TRUE(Run(ID_REVERSE_TIME_MIGRATION_POST_STACK));
    EXPECT_EQ(Count(), c.traces) << c.method;
    EXPECT_EQ(H(0).i_samples, 42);
    EXPECT_EQ(H(1).i_receiver - H(0).i_receiver, c.spacingCm);
    EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
    EXPECT_EQ(view->m_ReverseTimeMigrationDefaults.nSpaceFactor, 2);
    // The flat reflector at 20 ms, 1000 m/s: 20 m deep in every column.
    const auto [i, j] = Peak();
    EXPECT_NEAR(j * 1.0, 20.0, 2.0) << c.method;
  }
}

// The growing-edge diagnostic is judged against the section's own peak: a
// stable migration of a section of amplitude 100 reports nothing, and its
// image is 100 times that of amplitude 1.
TEST_F(MigrationCommandTest, ReverseTimeMigrationReportsNoGrowingEdgeForLargeAmplitudes) {
  using R = CReverseTimeMigration;
  std::vector<float> images[2];
  for (int n = 0; n < 2; ++n) {
    const double scale = n == 0 ? 1.0 : 100.0;
    Load(30, 200, 0.5f, 2.0f, [=](int, int j) { return static_cast<float>(scale * imagingtest::Ricker(j * 0.5 - 20.0, 60.0)); });
    AnswerReverseTime({{R::IDC_VELOCITY, 2.0}});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Run(ID_REVERSE_TIME_MIGRATION_POST_STACK));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("wrong on boundary"), std::string::npos) << scale;
    images[n] = Row(15);
  }
  for (std::size_t j = 0; j < images[0].size(); ++j) ASSERT_NEAR(images[1][j], 100.0f * images[0][j], 1e-3f * 100.0f) << j;
}

// Kirchhoff migration leaves a time section shown normalised all together.
TEST_F(MigrationCommandTest, KirchhoffMigrationNormalisesAllTracesTogether) {
  LoadFlatReflector(*this, 8, 100, 0.5f, 20.0, 60.0);
  parameter.i_normalize = 0;
  AnswerVelocity(2.0);
  ASSERT_TRUE(Run(ID_KIRCHHOFF_MIGRATION));
  EXPECT_EQ(parameter.i_normalize, 1);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f) << "the image stays a time section";
}

TEST_F(MigrationCommandTest, CancelLeavesEverythingAsItWas) {
  LoadFlatReflector(*this, 24, 300, 0.5f, 20.0, 60.0);
  const StoreState before = StoreState::Take();
  const float velocity = view->MIGRATION_VELOCITY;
  // Cancel in each dialog.
  AnswerReverseTime({}, {}, platform::IDCANCEL);
  Run(ID_REVERSE_TIME_MIGRATION_POST_STACK);
  Answer(192, {}, {}, platform::IDCANCEL);
  Run(ID_PHASE_SHIFT_MIGRATION);
  Answer(192, {}, {}, platform::IDCANCEL);
  Run(ID_KIRCHHOFF_MIGRATION);
  Answer(CDiffraction::IDD, {}, {}, platform::IDCANCEL);
  Run(ID_DIFFRACTION_STACKING);
  Run(ID_REVERSE_TIME_MIGRATION_PRE_STACK);
  EXPECT_TRUE(StoreState::Take() == before);
  // Cancel in the progress window: the traces stay, the velocity accepted
  // in the dialog is kept.
  CancellingUi cancelling;
  platform::Ui* previous = platform::SetUi(&cancelling);
  for (int command : {ID_REVERSE_TIME_MIGRATION_POST_STACK, ID_PHASE_SHIFT_MIGRATION, ID_FINITE_DIFFERENCE_MIGRATION_15,
                      ID_STOLT_MIGRATION, ID_KIRCHHOFF_MIGRATION, ID_DIFFRACTION_STACKING}) {
    platform::DialogResponse r;
    r.texts = {{CReverseTimeMigration::IDC_VELOCITY, "2"}, {1120, "2"}, {CDiffraction::IDC_VELOCITY, "2"}};
    r.values = {{CDiffraction::IDC_CREATE_VELOCITY_MODEL, 1}};
    cancelling.QueueDialog(r);
    view->m_commands.Execute(command);
    EXPECT_TRUE(StoreState::Take() == before) << command;
    EXPECT_EQ(view->MIGRATION_VELOCITY, 2.0f) << command;
    view->MIGRATION_VELOCITY = velocity;
  }
  platform::SetUi(previous);
}

TEST_F(MigrationCommandTest, DiffractionStackingRefusesAnImageBeyondItsLimitBeforeAnythingChanges) {
  using D = CDiffraction;
  LoadFlatReflector(*this, 24, 300, 0.5f, 20.0, 60.0);
  const StoreState before = StoreState::Take();
  struct AreaCase {
    double xTo, yTo;
    const char* message;
  };
  for (const AreaCase c : {AreaCase{309.0, 309.0, "Imaging area is too large ! "},
                           AreaCase{308.0, 310.0, "Imaging area is too large ! "},
                           AreaCase{160.0, 10.0, "does not fit the trace memory of 160 x 1024"}}) {
    ui().messages.clear();
    Answer(D::IDD,
           {{D::IDC_VELOCITY, 2.0}, {D::IDC_X_FROM, 0.0}, {D::IDC_X_TO, c.xTo}, {D::IDC_X_INTERVAL, 1.0},
            {D::IDC_Y_FROM, 0.0}, {D::IDC_Y_TO, c.yTo}, {D::IDC_Y_INTERVAL, 1.0}},
           {{D::IDC_CREATE_VELOCITY_MODEL, 1}});
    Run(ID_DIFFRACTION_STACKING);
    EXPECT_TRUE(MessageShown(c.message)) << c.xTo;
    EXPECT_TRUE(StoreState::Take() == before) << c.xTo;
  }
}

TEST(DiffractionStacking, SemblanceOfEqualSamplesAndPointsNoTraceReaches) {
  // Four traces of 20 samples of 2.0 at 1 ms, receivers 0..3 m, 1 km/s:
  // points deeper than the records reach give 0 in every method.
  const std::vector<float> row(20, 2.0f);
  const float* rows[4] = {row.data(), row.data(), row.data(), row.data()};
  const float receivers[4] = {0.0f, 1.0f, 2.0f, 3.0f};
  struct MethodCase {
    int method;
    float value;
  };
  for (const MethodCase c : {MethodCase{CDiffraction::kNormal, 8.0f}, MethodCase{CDiffraction::kSemblance, -1.0f},
                             MethodCase{CDiffraction::kSemblanceWeighted, 8.0f}}) {
    std::vector<float> image(2 * 30, 99.0f);
    ASSERT_TRUE(CDiffraction::StackStraightRay(rows, image.data(), 1.0f, 1.0f, 0.0f, 1.0f, 2, 30, 1.0f, 1.5f, 0.0f,
                                               receivers, 4, 20, 1.0f, c.method, 0));
    EXPECT_FLOAT_EQ(image[1], c.value) << c.method;
    EXPECT_FLOAT_EQ(image[29], 0.0f) << c.method;
  }
  // Traveltime weighting multiplies each sample by its time (ms).
  std::vector<float> image(1, 0.0f);
  CDiffraction::StackStraightRay(rows, image.data(), 0.0f, 1.0f, 3.0f, 1.0f, 1, 1, 1.0f, 0.0f, 0.0f, receivers, 1, 20,
                                 1.0f, CDiffraction::kNormal, 1);
  EXPECT_FLOAT_EQ(image[0], 2.0f * 6.0f);
}

// Image points and receivers spread over the cores give the same image.
TEST(DiffractionStacking, TheSameImageOnOneCoreAndOnAll) {
  constexpr int traces = 30, samples = 300, nx = 60, nz = 40;
  std::vector<std::vector<float>> data(traces, std::vector<float>(samples));
  std::vector<const float*> rows;
  std::vector<float> receivers;
  for (int k = 0; k < traces; ++k) {
    for (int j = 0; j < samples; ++j) data[k][j] = static_cast<float>(std::sin(0.1 * j * (k + 1)) + 0.01 * k);
    rows.push_back(data[k].data());
    receivers.push_back(2.0f * k);
  }
  std::vector<float> velocity(static_cast<std::size_t>(nx) * nz);
  for (std::size_t c = 0; c < velocity.size(); ++c) velocity[c] = 1500.0f + static_cast<float>(c % 37) * 20.0f;
  auto images = [&](int threads) {
    std::vector<float> straight(nx * nz), raytraced(nx * nz);
    CDiffraction::StackStraightRay(rows.data(), straight.data(), 0.0f, 1.0f, 0.0f, 1.0f, nx, nz, 2.0f, 30.0f, 0.0f,
                                   receivers.data(), traces, samples, 0.25f, CDiffraction::kSemblanceWeighted, 1,
                                   nullptr, threads);
    CDiffraction::StackRaytraced(rows.data(), raytraced.data(), 1.0f, nx, nz, velocity.data(), 30, 1,
                                 receivers.data(), traces, samples, 0.25f, CDiffraction::kSemblance, nullptr, threads);
    straight.insert(straight.end(), raytraced.begin(), raytraced.end());
    return straight;
  };
  const std::vector<float> one = images(1);
  const std::vector<float> all = images(0);
  EXPECT_EQ(one, all);
  EXPECT_GT(std::count_if(one.begin(), one.end(), [](float v) { return v != 0.0f; }), 1000);
}

TEST(PhaseShiftMigration, SizesFollowTheSection) {
  struct SizeCase {
    int traces, samples, N, depths, nx;
  };
  // Every sample is used: a time transform of twice NextPowerOfTwo(samples, 1),
  // one depth sample per time sample.
  for (const SizeCase c : {SizeCase{300, 1000, 1024, 1000, 512}, SizeCase{1000, 1000, 1024, 1000, 1024},
                           SizeCase{48, 2048, 2048, 2048, 256}, SizeCase{2, 3, 8, 3, 256}}) {
    const CPhaseShiftSizes z = PhaseShiftSizesOf(c.traces, c.samples);
    EXPECT_EQ(z.N, c.N);
    EXPECT_EQ(z.depths, c.depths);
    EXPECT_EQ(z.nx, c.nx);
  }
}

// Kirchhoff migration is greyed without a record and migrates one: under a
// flat reflector the image keeps the reflector near its time.
TEST_F(MigrationCommandTest, KirchhoffMigrationIsGreyedWithoutARecordAndRunsOnOne) {
  EXPECT_FALSE(Enabled(ID_KIRCHHOFF_MIGRATION));
  LoadFlatReflector(*this, 16, 200, 0.5f, 20.0, 60.0);
  const std::vector<float> input = Row(8);
  ASSERT_TRUE(Enabled(ID_KIRCHHOFF_MIGRATION));
  AnswerVelocity(2.0);
  ASSERT_TRUE(Run(ID_KIRCHHOFF_MIGRATION));
  EXPECT_TRUE(ui().dialogErrors.empty());
  const std::vector<float> image = Row(8);
  EXPECT_NE(image, input) << "the traces are the migrated image";
  const auto peak = std::max_element(image.begin(), image.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  EXPECT_NEAR(peak - image.begin(), 40, 3) << "near 20 ms at 0.5 ms (the summation's filter shifts the wavelet a little)";
}

}  // namespace
