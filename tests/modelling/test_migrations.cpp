// Every post-stack migration collapses a diffraction hyperbola to its apex
// and puts a dipping reflector at its true dip; the pre-stack diffraction
// stacking images a diffractor and a dipping reflector of a shot record.
#include "imaging_test_env.h"

#include <algorithm>
#include <map>
#include <string>

#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/migration/diffraction.h"
#include "modelling/synthetics/zero_offset/zero_offset_dialogs.h"

namespace {

using imagingtest::ImagingTest;

// The section of these tests: 48 traces 2 m apart, 512 samples of 0.5 ms,
// 2 km/s, a 60 Hz Ricker wavelet.
constexpr int kTraces = 48, kSamples = 512;
constexpr float kDt = 0.5f, kDx = 2.0f;
constexpr double kVelocity = 2.0, kFrequency = 60.0;

struct MigrationCase {
  const char* name;
  int command;
  double apexTolerance;  // m
  double dipTolerance;   // degrees
};

class PostStackMigration : public ImagingTest, public ::testing::WithParamInterface<MigrationCase> {
 protected:
  std::pair<int, int> Capacity() const override { return {64, 1024}; }
  // Runs the command of the case with the velocity of the section.
  void Migrate() {
    view->MIGRATION_VELOCITY = static_cast<float>(kVelocity);
    if (GetParam().command == ID_REVERSE_TIME_MIGRATION_POST_STACK) {
      Answer(CReverseTimeMigration::IDD, {{CReverseTimeMigration::IDC_STOP_TIME, 0.0}});
    } else {
      Answer(192, {{1120, kVelocity}});
    }
    ASSERT_TRUE(Run(GetParam().command));
    ASSERT_FALSE(ui().PendingDialogs());
    ASSERT_GT(Count(), 0);
  }
  // Position (m) of trace i and depth (m) of sample j of the image.
  float X(int i) const { return H(i).i_receiver / 100.0f; }
  float Z(int j) const { return j * parameter.f_sampling_ms; }
  // The largest |sample| of the traces and depths within the box.
  float LargestIn(float x0, float x1, float z0, float z1) const {
    float largest = 0.0f;
    for (int i = 0; i < Count(); ++i)
      for (int j = 0; j < H(i).i_samples; ++j)
        if (X(i) >= x0 && X(i) <= x1 && Z(j) >= z0 && Z(j) <= z1) largest = std::max(largest, std::fabs(S(i, j)));
    return largest;
  }
};

TEST_P(PostStackMigration, CollapsesADiffractionHyperbolaToItsApex) {
  LoadDiffraction(kTraces, kSamples, kDt, kDx, 48.0, 40.0, kVelocity, kFrequency);
  Migrate();
  const auto [i, j] = Peak();
  EXPECT_NEAR(X(i), 48.0f, GetParam().apexTolerance) << GetParam().name;
  EXPECT_NEAR(Z(j), 40.0f, GetParam().apexTolerance) << GetParam().name;
  // Where the hyperbola's flank was (80 m, 51 m deep) little is left.
  const float peak = std::fabs(S(i, j));
  EXPECT_LT(LargestIn(76.0f, 84.0f, 47.0f, 55.0f), 0.3f * peak) << GetParam().name;
}

TEST_P(PostStackMigration, PutsADippingReflectorAtItsTrueDip) {
  constexpr double dip = 35.0;
  LoadDippingReflector(kTraces, kSamples, kDt, kDx, 5.0, dip, kVelocity, kFrequency);
  Migrate();
  // The depth of the reflector under each trace from 16 m to 52 m, and the
  // least-squares slope of those depths.
  double sx = 0, sz = 0, sxx = 0, sxz = 0;
  int n = 0;
  for (int i = 0; i < Count(); ++i) {
    if (X(i) < 16.0f || X(i) > 52.0f) continue;
    int best = 0;
    for (int j = 0; j < H(i).i_samples; ++j)
      if (std::fabs(S(i, j)) > std::fabs(S(i, best))) best = j;
    const double x = X(i), z = Z(best);
    sx += x;
    sz += z;
    sxx += x * x;
    sxz += x * z;
    ++n;
  }
  ASSERT_GT(n, 10);
  const double slope = (n * sxz - sx * sz) / (n * sxx - sx * sx);
  EXPECT_NEAR(std::atan(slope) * 180.0 / imagingtest::kPi, dip, GetParam().dipTolerance) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, PostStackMigration,
    ::testing::Values(MigrationCase{"Stolt", ID_STOLT_MIGRATION, 2.0, 1.5},
                      MigrationCase{"phase shift", ID_PHASE_SHIFT_MIGRATION, 2.0, 1.5},
                      // A paraxial method: the apex comes out a little deeper.
                      MigrationCase{"15 degrees", ID_FINITE_DIFFERENCE_MIGRATION_15, 4.5, 3.0},
                      MigrationCase{"reverse time", ID_REVERSE_TIME_MIGRATION_POST_STACK, 2.5, 2.0},
                      // Kirchhoff migration keeps the time axis: at 2 km/s a
                      // millisecond of two-way time is a metre of depth.
                      MigrationCase{"Kirchhoff", ID_KIRCHHOFF_MIGRATION, 2.0, 1.5}),
    [](const ::testing::TestParamInfo<MigrationCase>& info) { return std::to_string(info.index); });

// Every post-stack migration against the physics of the exploding
// reflector, in one table: zero-offset sections of 64 traces 2 m apart at
// 0.2 ms with 100 Hz zero-phase Ricker wavelets centred on the two-way
// times, at 3 and 8 km/s and with 256 and 512 samples. Each holds a point
// diffractor at (64 m, 40 m) under the middle of the spread (which limits
// its aperture in every record alike) and two flat reflectors of amplitude 1: one at
// 23 m and one near the bottom of the record (0.85 of the depth z = t v / 2
// the record reaches). The reflectors image at their depths with amplitude
// 1, the diffractor at its place, with one amplitude whatever the record's
// length. A 2-D migration turns the phase of a point's image and Kirchhoff
// migration's sums turn the phase of everything (its weights are its own:
// its amplitudes are not compared): their peaks may move by an eighth of a
// wavelength. The reflectors are read 40 m from the diffractor and 24 m
// from the end of the spread; the deep one, where the smiles of the
// reflector's ends and of the diffraction cut by the record's end reach,
// by its depth alone. The reverse-time migration's grid reaches 0.7 x 64 x
// 2 = 89.6 m with its presets, and it images what lies there; its grid of
// 2 m samples the 15 m wavelength at 3 km/s too coarsely for an amplitude
// closer than 10 %.
class MigrationPhysics : public ImagingTest {
 protected:
  std::pair<int, int> Capacity() const override { return {64, 1024}; }
  static constexpr int kPhysicsTraces = 64;
  static constexpr float kPhysicsDx = 2.0f, kPhysicsDt = 0.2f;
  static constexpr double kPhysicsFrequency = 100.0;

  void Migrate(int command, double v) {
    view->MIGRATION_VELOCITY = static_cast<float>(v);
    if (command == ID_REVERSE_TIME_MIGRATION_POST_STACK)
      Answer(CReverseTimeMigration::IDD, {{CReverseTimeMigration::IDC_VELOCITY, v}});
    else
      Answer(192, {{1120, v}});
    ASSERT_TRUE(Run(command));
    ASSERT_FALSE(ui().PendingDialogs());
  }
  // Depth (m) of sample j (fractional) of the image.
  double Depth(int command, double j, double v) const {
    return command == ID_KIRCHHOFF_MIGRATION ? j * parameter.f_sampling_ms * v / 2.0 : j * parameter.f_sampling_ms;
  }
  // The peak of |sample| of trace i within +-window m of depth z: its depth
  // and amplitude, refined by the parabola through it and its neighbours.
  std::pair<double, double> PeakNear(int command, int i, double z, double window, double v) const {
    int best = -1;
    for (int j = 1; j + 1 < H(i).i_samples; ++j)
      if (std::fabs(Depth(command, j, v) - z) <= window && (best < 0 || std::fabs(S(i, j)) > std::fabs(S(i, best))))
        best = j;
    if (best < 0) return {-1.0, 0.0};
    const double y0 = std::fabs(S(i, best - 1)), y1 = std::fabs(S(i, best)), y2 = std::fabs(S(i, best + 1));
    const double curvature = y0 - 2.0 * y1 + y2;
    const double offset = curvature < 0.0 ? 0.5 * (y0 - y2) / curvature : 0.0;
    return {Depth(command, best + offset, v), y1 - 0.25 * (y0 - y2) * offset};
  }
};

TEST_F(MigrationPhysics, FlatReflectorsAndADiffractorImageAtTheirPlacesWithTheirAmplitudes) {
  struct Method {
    const char* name;
    int command;
    double amplitude;  // how near 1 the shallow reflector's amplitude is at 3 km/s; 0: not compared
    bool turnsPhase;   // its peaks may move by an eighth of a wavelength
    double reach;      // depth (m) its presets image to; 0: the whole record
  };
  const Method methods[] = {{"phase shift", ID_PHASE_SHIFT_MIGRATION, 0.03, false, 0.0},
                            {"Stolt", ID_STOLT_MIGRATION, 0.03, false, 0.0},
                            {"15 degrees", ID_FINITE_DIFFERENCE_MIGRATION_15, 0.03, false, 0.0},
                            {"reverse time", ID_REVERSE_TIME_MIGRATION_POST_STACK, 0.1, false, 89.6},
                            {"Kirchhoff", ID_KIRCHHOFF_MIGRATION, 0.0, true, 0.0}};
  const int reading = 12;  // at 24 m
  const double xd = 64.0, zd = 40.0;
  std::map<std::string, double> apex;  // the diffractor's amplitude by method and record
  for (const Method& m : methods)
    for (const double v : {3.0, 8.0})
      for (const int samples : {256, 512}) {
        const std::string name = std::string(m.name) + " at " + std::to_string(static_cast<int>(v)) + " km/s, " +
                                 std::to_string(samples) + " samples";
        SCOPED_TRACE(name);
        const double reach = v / 2.0 * samples * kPhysicsDt;  // m
        const double eighth = v / 2.0 * 1000.0 / kPhysicsFrequency / 8.0;  // of a wavelength, m
        const double shallow = 23.0, deep = 0.85 * reach;
        Load(kPhysicsTraces, samples, kPhysicsDt, kPhysicsDx, [&](int i, int j) {
          const double t = j * kPhysicsDt, r = std::hypot(i * kPhysicsDx - xd, zd);
          double x = imagingtest::Ricker(t - 2.0 * r / v, kPhysicsFrequency);
          for (const double z : {shallow, deep}) x += imagingtest::Ricker(t - 2.0 * z / v, kPhysicsFrequency);
          return static_cast<float>(x);
        });
        Migrate(m.command, v);
        for (const double z : {shallow, deep}) {
          if (m.reach > 0.0 && z > m.reach - 5.0) continue;
          const auto [depth, amplitude] = PeakNear(m.command, reading, z, 8.0, v);
          std::printf("%-40s reflector %6.1f m: at %6.1f m, amplitude %.3f\n", name.c_str(), z, depth, amplitude);
          EXPECT_NEAR(depth, z, m.turnsPhase || z == deep ? std::max(1.0, eighth) : 1.0) << z;
          // The smiles of the spread's ends widen with the wavelength.
          if (m.amplitude > 0.0 && z == shallow) { EXPECT_NEAR(amplitude, 1.0, m.amplitude * (v < 5.0 ? 1.0 : 2.0)) << z; }
        }
        const auto [i, j] = Peak();
        const double x = H(i).i_receiver / 100.0, z = Depth(m.command, j, v);
        apex[name] = std::fabs(S(i, j));
        std::printf("%-40s diffractor: at (%5.1f, %5.1f) m, amplitude %.3f\n", name.c_str(), x, z, apex[name]);
        EXPECT_NEAR(x, xd, 2.0);
        EXPECT_NEAR(z, zd, std::max(2.0, eighth));
      }
  // The exact frequency-wavenumber migrations focus the diffractor alike,
  // and to the same amplitude whatever the record's length.
  for (const char* v : {"3", "8"}) {
    const std::string record = std::string(" at ") + v + " km/s, ";
    const double gazdag = apex["phase shift" + record + "256 samples"];
    EXPECT_NEAR(apex["phase shift" + record + "512 samples"] / gazdag, 1.0, 0.02) << v;
    EXPECT_NEAR(apex["Stolt" + record + "256 samples"] / gazdag, 1.0, 0.03) << v;
    EXPECT_NEAR(apex["Stolt" + record + "512 samples"] / gazdag, 1.0, 0.03) << v;
  }
}

// Diffraction stacking of a shot record (source at 48 m on the surface,
// receivers 0..94 m) with straight rays in 2 km/s.
class DiffractionStackingTest : public ImagingTest {
 protected:
  std::pair<int, int> Capacity() const override { return {256, 1024}; }
  void StackStraight(int method = CDiffraction::kNormal) {
    using D = CDiffraction;
    Answer(D::IDD,
           {{D::IDC_VELOCITY, kVelocity},
            {D::IDC_X_FROM, 0.0},
            {D::IDC_X_TO, 94.0},
            {D::IDC_X_INTERVAL, 2.0},
            {D::IDC_Y_FROM, 0.0},
            {D::IDC_Y_TO, 60.0},
            {D::IDC_Y_INTERVAL, 1.0},
            {D::IDC_SOURCE_X, 48.0},
            {D::IDC_SOURCE_Y, 0.0}},
           {{D::IDC_METHOD + method, 1}, {D::IDC_CREATE_VELOCITY_MODEL, 1}});
    ASSERT_TRUE(Run(ID_DIFFRACTION_STACKING));
    ASSERT_FALSE(ui().PendingDialogs());
  }
  // A shot record: each receiver sees the event at (|source - P| + |P -
  // receiver|) / v for the point P the formula gives per receiver.
  void LoadShot(const std::function<double(double)>& pathOfReceiver) {
    Load(kTraces, kSamples, kDt, kDx, [=](int i, int j) {
      return static_cast<float>(imagingtest::Ricker(j * kDt - pathOfReceiver(i * kDx) / kVelocity, kFrequency));
    }, 0.0f, 48.0f);
  }
};

TEST_F(DiffractionStackingTest, StraightRaysImageADiffractorAtItsPlace) {
  LoadShot([](double x) { return std::hypot(x - 30.0, 40.0) + std::hypot(18.0, 40.0); });
  StackStraight();
  ASSERT_EQ(Count(), 48);
  ASSERT_EQ(H(0).i_samples, 61);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
  EXPECT_EQ(H(0).i_source, 4800);
  EXPECT_EQ(H(47).i_receiver, 9400);
  const auto [i, j] = Peak();
  EXPECT_NEAR(H(i).i_receiver / 100.0, 30.0, 2.0);
  EXPECT_NEAR(j * 1.0, 40.0, 2.0);
}

// A reflector through 10 m depth at x = 0, dipping 20 degrees: the path
// from the source to a receiver is the distance from the source's mirror
// image across the reflector.
TEST_F(DiffractionStackingTest, StraightRaysImageADippingReflectorAtItsDip) {
  const double a = 20.0 * imagingtest::kPi / 180.0;
  // Unit normal of the plane z = 10 + x tan(a), pointing down.
  const double nx = -std::sin(a), nz = std::cos(a);
  const double d = (0.0 - 0.0) * nx + (0.0 - 10.0) * nz;  // signed distance of the plane from the origin
  const double sx = 48.0, s = sx * nx + d;                // source at (48, 0)
  const double mx = sx - 2.0 * s * nx, mz = -2.0 * s * nz;  // mirror image
  LoadShot([=](double x) { return std::hypot(x - mx, mz); });
  StackStraight();
  // The depth of the image under each column over the illuminated part.
  double sxs = 0, szs = 0, sxx = 0, sxz = 0;
  int n = 0;
  for (int i = 0; i < Count(); ++i) {
    const double x = H(i).i_receiver / 100.0;
    if (x < 20.0 || x > 44.0) continue;
    int best = 0;
    for (int j = 0; j < H(i).i_samples; ++j)
      if (std::fabs(S(i, j)) > std::fabs(S(i, best))) best = j;
    sxs += x;
    szs += best;
    sxx += x * x;
    sxz += x * best;
    ++n;
  }
  const double slope = (n * sxz - sxs * szs) / (n * sxx - sxs * sxs);
  EXPECT_NEAR(std::atan(slope) * 180.0 / imagingtest::kPi, 20.0, 2.0);
}

// Raytraced through the homogeneous model (3000 m/s, cells of 1 m): a
// diffractor 60 m under the source.
TEST_F(DiffractionStackingTest, RaytracedTimesImageADiffractorInTheModel) {
  Run(ID_NEW_MODEL_HOMOGENEOUS);
  Load(51, 200, 0.25f, 2.0f, [](int i, int j) {
    const double x = 50.0 + 2.0 * i;
    return static_cast<float>(imagingtest::Ricker(j * 0.25 - (60.0 + std::hypot(x - 100.0, 60.0)) / 3.0, 150.0));
  }, 50.0f, 100.0f);
  using D = CDiffraction;
  Answer(D::IDD, {{D::IDC_SOURCE_X, 100.0}, {D::IDC_SOURCE_Y, 0.0}}, {{D::IDC_CREATE_VELOCITY_MODEL, 0}});
  ASSERT_TRUE(Run(ID_DIFFRACTION_STACKING));
  ASSERT_EQ(Count(), 201);
  ASSERT_EQ(H(0).i_samples, 201);
  const auto [i, j] = Peak();
  EXPECT_NEAR(i, 100, 3);
  EXPECT_NEAR(j, 60, 3);
}

// The focus of one diffractor at (50 m, 15 m) in 3 km/s on the zero-offset
// section the program generates (101 traces 1 m apart from x = 1 m, 0.1 ms,
// a 500 Hz wavelet; the second diffractor far below the record): each
// migration's peak, and the full width at half maximum across the traces
// at the peak's depth. The generated wavelet starts at the arrival and
// peaks 1/f = 2 ms later, 3 m of depth at 1.5 km/s: the focus is at 18 m.
class DiffractorFocus : public ImagingTest {
 protected:
  std::pair<int, int> Capacity() const override { return {128, 2048}; }
  struct Focus {
    double x = 0, z = 0, width = 0;
  };
  void Generate(int samples) {
    using Z = CDlg0OffsetDiffraction;
    Answer(Z::IDD, {{Z::IDC_SAMPLING_TIME, 0.1f}, {Z::IDC_DATA_LENGTH, static_cast<float>(samples)},
                    {Z::IDC_TRACES, 101}, {Z::IDC_FREQUENCY, 500.0f}, {Z::IDC_VELOCITY, 3.0f},
                    {Z::IDC_INTERVAL, 1.0f}, {Z::IDC_DISTANCE1, 50.0f}, {Z::IDC_DEPTH1, 15.0f},
                    {Z::IDC_DISTANCE2, 50.0f}, {Z::IDC_DEPTH2, 5000.0f}});
    ASSERT_TRUE(Run(ID_ZERO_OFFSET_DIFFRACTORS));
    ASSERT_EQ(H(0).i_samples, samples);
  }
  Focus Migrate(int command) {
    Answer(192, {{1120, 3.0f}});
    EXPECT_TRUE(Run(command));
    EXPECT_FALSE(ui().PendingDialogs());
    // Kirchhoff migration keeps the time axis: 1.5 m of depth a millisecond.
    const double dz = command == ID_KIRCHHOFF_MIGRATION ? parameter.f_sampling_ms * 1.5 : parameter.f_sampling_ms;
    const auto [peakTrace, peakSample] = Peak();
    const int i = peakTrace, j = peakSample;
    const double half = 0.5 * std::fabs(S(i, j));
    // Where |amplitude| first falls below half the peak on either side,
    // interpolated between traces.
    auto edge = [&](int step) {
      int k = i;
      while (k + step >= 0 && k + step < Count() && std::fabs(S(k + step, j)) >= half) k += step;
      if (k + step < 0 || k + step >= Count()) return static_cast<double>(k);
      const double a = std::fabs(S(k, j)), b = std::fabs(S(k + step, j));
      return k + step * (a - half) / (a - b);
    };
    Focus f;
    f.x = H(i).i_receiver / 100.0;
    f.z = j * dz;
    f.width = edge(1) - edge(-1);  // traces are 1 m apart
    return f;
  }
};

TEST_F(DiffractorFocus, FifteenDegreeMigrationFocusesLikeTheExactMigrationsForAnyRecordLength) {
  constexpr double kFocusX = 50.0, kFocusZ = 18.0;
  // The exact migrations image the whole record alike: their focus is
  // measured once.
  double reference = 0.0;
  for (int command : {ID_KIRCHHOFF_MIGRATION, ID_STOLT_MIGRATION, ID_PHASE_SHIFT_MIGRATION}) {
    Generate(512);
    const Focus f = Migrate(command);
    EXPECT_NEAR(f.x, kFocusX, 1.5) << command;
    EXPECT_NEAR(f.z, kFocusZ, 1.5) << command;
    reference += f.width / 3.0;
  }
  for (int samples : {512, 2048}) {
    Generate(samples);
    const Focus f = Migrate(ID_FINITE_DIFFERENCE_MIGRATION_15);
    std::printf("%d samples: focus (%.2f, %.2f) m, width %.2f m; reference width %.2f m\n", samples, f.x, f.z, f.width,
                reference);
    EXPECT_NEAR(f.x, kFocusX, 1.5) << samples;
    EXPECT_NEAR(f.z, kFocusZ, 1.5) << samples;
    EXPECT_NEAR(f.width, reference, 0.3 * reference) << samples;
  }
}

}  // namespace
