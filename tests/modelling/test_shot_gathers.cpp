// Synthetic shot gathers: the arrival of every event against the
// straight-ray traveltime of the model, computed here in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modelling/synthetics/traveltimes/shot_gather_dialogs.h"
#include "modelling_test_env.h"
#include "modelling/synthetics/traveltimes/traveltime_dialogs.h"
#include "picking/picking_command_ids.h"
#include "picking/theoretical_traveltime_services.h"
#include "picking/traveltime/theoretical_traveltime.h"

using modellingtest::ModellingTest;
using modellingtest::StoreState;

namespace {

using D = CDlgSyntheticShot;

// The sample at which an event of time t (ms) peaks: its onset sample plus
// the Ricker wavelet's centre, shift / dt samples after its first sample.
int PeakSample(double tMs, double dtMs, double frequency) {
  return static_cast<int>(std::floor(tMs / dtMs)) + static_cast<int>(std::lround(1000.0 / frequency / dtMs));
}

// Distance from (r, 0) to the mirror image of (s, 0) in the line through
// (px, pz) with direction angle a (degrees, from the x axis towards +z).
double MirrorDistance(double s, double r, double px, double pz, double a) {
  const double ux = std::cos(a * std::numbers::pi / 180.0), uz = std::sin(a * std::numbers::pi / 180.0);
  const double along = (s - px) * ux + (0.0 - pz) * uz;
  const double fx = px + along * ux, fz = pz + along * uz;  // foot of the perpendicular
  const double mx = 2.0 * fx - s, mz = 2.0 * fz;
  return std::hypot(r - mx, mz);
}

class ShotGatherTest : public ModellingTest {
 protected:
  // Checks that trace i peaks at the event time with amplitude -scale/path
  // within the window [from, to).
  void ExpectEvent(int i, double tMs, double path, int from, int to, double dt, double f, float scale = 1.0f) {
    const int expected = PeakSample(tMs, dt, f);
    const int peak = ArgMin(i, from, to);
    EXPECT_NEAR(peak, expected, 1) << "trace " << i << " t " << tMs;
    EXPECT_NEAR(S(i, peak), -scale / path, 1e-4 * scale / path) << "trace " << i;
  }
};

}  // namespace

TEST_F(ShotGatherTest, DiffractionArrivesAtTheStraightRayTimes) {
  constexpr double dt = 0.1, f = 100.0, v = 1.0, s = 3.0, xd = 10.0, zd = 15.0;
  Answer(CDlgDiffraction::IDD,
         {{D::IDC_SAMPLING_TIME, dt}, {D::IDC_DATA_LENGTH, 2048}, {D::IDC_TRACES, 12}, {D::IDC_FREQUENCY, f},
          {D::IDC_VELOCITY, v}, {D::IDC_INTERVAL, 2.0f}, {D::IDC_SOURCE, s}, {D::IDC_DISTANCE, xd},
          {D::IDC_DEPTH, zd}},
         {{D::IDC_INCLUDE_DIRECT, 1}});
  ASSERT_TRUE(Run(ID_SYNTHETIC_DIFFRACTION));
  ASSERT_EQ(Count(), 12);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 1.0f);
  for (int i = 0; i < 12; ++i) {
    const double x = 2.0 * (i + 1);
    EXPECT_EQ(H(i).i_channel, i + 1);
    EXPECT_EQ(H(i).i_receiver, 200 * (i + 1));
    EXPECT_EQ(H(i).i_source, 300);
    EXPECT_FLOAT_EQ(H(i).f_sampling, 100.0f);
    EXPECT_EQ(H(i).i_samples, 2048);
    const double direct = std::fabs(s - x);
    const double diffracted = std::hypot(zd, x - xd) + std::hypot(s - xd, zd);
    const int split = (PeakSample(direct, dt, f) + PeakSample(diffracted, dt, f)) / 2;
    // The direct wave has the wavelet's opposite sign and falls off as 1/path.
    ExpectEvent(i, direct, std::max(direct, 0.0001), 0, split, dt, f);
    ExpectEvent(i, diffracted, diffracted, split, 2048, dt, f);
  }
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.1f);
  EXPECT_EQ(parameter.i_max_samples, 2048);
  EXPECT_FLOAT_EQ(parameter.f_time_end, 204.8f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 22.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 50.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 25.0f);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
}

TEST_F(ShotGatherTest, ReflectorsArriveAtTheirMirrorImageTimes) {
  constexpr double dt = 0.1, f = 100.0, v = 2.0;
  struct Case {
    int command, templateId, distanceId;
    float distance, angle;
  };
  // The VSP reflector crosses the line at 30 m at 60 degrees; the dipping
  // reflector lies 30 m deep below the origin and dips 10 degrees.
  for (const Case& c : {Case{ID_SYNTHETIC_VSP, CDlgReflection::IDD, D::IDC_DISTANCE, 30.0f, 60.0f},
                        Case{ID_SYNTHETIC_REFLECTION, CDlgReflection2::IDD, D::IDC_DEPTH, 30.0f, 10.0f}}) {
    Answer(c.templateId,
           {{D::IDC_SAMPLING_TIME, dt}, {D::IDC_DATA_LENGTH, 2048}, {D::IDC_TRACES, 20}, {D::IDC_FREQUENCY, f},
            {D::IDC_VELOCITY, v}, {D::IDC_INTERVAL, 1.0f}, {D::IDC_SOURCE, 0.0f}, {c.distanceId, c.distance},
            {D::IDC_ANGLE, c.angle}},
           {{D::IDC_INCLUDE_DIRECT, 0}});
    ASSERT_TRUE(Run(c.command));
    ASSERT_EQ(Count(), 20);
    int checked = 0;
    for (int i = 0; i < 20; ++i) {
      const double x = i + 1.0;
      const double path = c.command == ID_SYNTHETIC_VSP ? MirrorDistance(0.0, x, c.distance, 0.0, c.angle)
                                                        : MirrorDistance(0.0, x, 0.0, c.distance, c.angle);
      const double t = path / v;
      if (t <= x / v) {  // no reflection where the direct wave is later
        EXPECT_EQ(Row(i), std::vector<float>(2048, 0.0f)) << "trace " << i;
        continue;
      }
      ExpectEvent(i, t, path, 0, 2048, dt, f);
      ++checked;
    }
    EXPECT_GT(checked, 5);
  }
  EXPECT_FLOAT_EQ(view->m_fVspDistance, 30.0f);
  EXPECT_FLOAT_EQ(view->m_fVspAngle, 60.0f);
}

TEST_F(ShotGatherTest, VspTraveltimesFollowTheReflectorLine) {
  float direct, reflection, offset, path;
  // A reflector perpendicular to the line (90 degrees) at 30 m.
  CDlgReflection::VspTraveltimes(&direct, &reflection, &offset, &path, 0.0f, 10.0f, 30.0f, 90.0f, 2.0f);
  EXPECT_FLOAT_EQ(offset, 10.0f);
  EXPECT_FLOAT_EQ(path, 10.0f + 2.0f * 20.0f);
  EXPECT_FLOAT_EQ(direct, 5.0f);
  EXPECT_FLOAT_EQ(reflection, 25.0f);
  CDlgReflection::VspTraveltimes(&direct, &reflection, &offset, &path, 0.0f, 10.0f, 30.0f, 89.95f, 2.0f);
  EXPECT_FLOAT_EQ(path, 50.0f) << "within 0.1 degree of 90 the reflector is perpendicular";
  // Receivers beyond the reflector: the direct wave comes first, no reflection.
  CDlgReflection::VspTraveltimes(&direct, &reflection, &offset, &path, 0.0f, 40.0f, 30.0f, 90.0f, 2.0f);
  EXPECT_FLOAT_EQ(reflection, 60.0f / 2.0f);
  CDlgReflection::VspTraveltimes(&direct, &reflection, &offset, &path, 0.0f, 10.0f, 30.0f, 45.0f, 1.0f);
  EXPECT_NEAR(path, MirrorDistance(0.0, 10.0, 30.0, 0.0, 45.0), 1e-3);
  // A diffractor at depth 0 below a receiver: the diffraction path is the direct path.
  const CShotTraveltimes t = CDlgDiffraction::DiffractionTraveltimes(0.0f, 10.0f, 10.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(t.eventPath, t.directPath);
}

TEST_F(ShotGatherTest, TwoLayerModelHasHeadWavesAndReflectionsAndKeepsTheModel) {
  constexpr double dt = 0.1, f = 100.0, v1 = 0.5, v2 = 2.0, depth = 5.0;
  Answer(CDlgHorizontal2Layer::IDD,
         {{D::IDC_SAMPLING_TIME, dt}, {D::IDC_DATA_LENGTH, 4096}, {D::IDC_TRACES, 40}, {D::IDC_FREQUENCY, f},
          {D::IDC_INTERVAL, 1.0f}, {D::IDC_SOURCE, 0.0f}, {CDlgHorizontal2Layer::IDC_VELOCITY1, v1},
          {CDlgHorizontal2Layer::IDC_VELOCITY2, v2}, {CDlgHorizontal2Layer::IDC_LAYER_DEPTH, depth}},
         {{D::IDC_INCLUDE_DIRECT, 0}});
  ASSERT_TRUE(Run(ID_SYNTHETIC_TWO_LAYER));
  ASSERT_EQ(Count(), 40);
  const double h = v1 / v2, c = std::sqrt(1.0 - h * h), critical = 2.0 * h * depth / c;
  int heads = 0;
  for (int i = 0; i < 40; ++i) {
    const double x = i + 1.0;
    const double reflectionPath = std::sqrt(x * x + 4.0 * depth * depth);
    const double reflection = reflectionPath / v1;
    if (x < critical) {  // the head wave's values are the reflection's: it is subtracted twice
      ExpectEvent(i, reflection, reflectionPath, 0, 4096, dt, f, 2.0f);
      continue;
    }
    const double head = x / v2 + 2.0 * depth * c / v1;
    const double headPath = 2.0 * depth / c + x - 2.0 * h * depth / c;
    if (reflection - head < 15.0) continue;  // the two events overlap
    const int split = (PeakSample(head, dt, f) + PeakSample(reflection, dt, f)) / 2;
    ExpectEvent(i, head, headPath, 0, split, dt, f);
    ExpectEvent(i, reflection, reflectionPath, split, 4096, dt, f);
    ++heads;
  }
  EXPECT_GT(heads, 20);
  const CTwoLayerModelValues model = GetTwoLayerModelValues();
  EXPECT_FLOAT_EQ(model.V1, 0.5f);
  EXPECT_FLOAT_EQ(model.V2, 2.0f);
  EXPECT_FLOAT_EQ(model.D, 5.0f);
}

// The 2-layer record takes its model from the theoretical traveltimes shown
// over the traces and gives its values back to them: the curves shown are
// the new model's, and a later drag starts from it.
TEST_F(ShotGatherTest, TwoLayerModelWritesItsValuesIntoTheShownTraveltimeModel) {
  using T = CDlgTTHorizontal2Layer;
  using L = CDlgHorizontal2Layer;
  auto generate = [&](std::map<int, float> model) {
    std::map<int, float> texts = {{D::IDC_DATA_LENGTH, 256}, {D::IDC_TRACES, 12}, {D::IDC_INTERVAL, 2.0f}};
    texts.insert(model.begin(), model.end());
    Answer(L::IDD, texts);
    ASSERT_TRUE(Run(ID_SYNTHETIC_TWO_LAYER));
  };
  generate({});
  Answer(T::IDD, {{T::IDC_VELOCITY1, 0.4f}, {T::IDC_VELOCITY2, 1.2f}, {T::IDC_DEPTH, 3.0f}});
  ASSERT_TRUE(Run(ID_TWO_LAYER_MODEL_DIALOG));
  const CTheoreticalTraveltime& shown = *view->m_pTheoreticalTraveltime;
  ASSERT_EQ(shown.computed, 1);
  generate({{L::IDC_VELOCITY1, 0.6f}, {L::IDC_VELOCITY2, 2.5f}, {L::IDC_LAYER_DEPTH, 7.0f}});
  EXPECT_FLOAT_EQ(shown.V1, 0.6f);
  EXPECT_FLOAT_EQ(shown.V2, 2.5f);
  EXPECT_FLOAT_EQ(shown.D, 7.0f);
  // The direct wave shown at 24 m is that of 0.6 km/s.
  EXPECT_FLOAT_EQ(shown.times[0][11], 24.0f / 0.6f);
  const CTwoLayerModelValues stored = GetTwoLayerModelValues();
  EXPECT_FLOAT_EQ(stored.V1, 0.6f);
  EXPECT_FLOAT_EQ(stored.D, 7.0f);
  // The next record's dialog starts from the shown model.
  generate({});
  EXPECT_FLOAT_EQ(shown.V2, 2.5f);
  EXPECT_FLOAT_EQ(GetTwoLayerModelValues().V2, 2.5f);
}

TEST_F(ShotGatherTest, HeadersTakeWholeCentimetresOfTheInterval) {
  Answer(CDlgDiffraction::IDD, {{D::IDC_TRACES, 3}, {D::IDC_INTERVAL, 0.333f}, {D::IDC_SOURCE, 1.239f}});
  ASSERT_TRUE(Run(ID_SYNTHETIC_DIFFRACTION));
  EXPECT_EQ(H(0).i_receiver, 33);
  EXPECT_EQ(H(1).i_receiver, 66);
  EXPECT_EQ(H(2).i_receiver, 99);
  EXPECT_EQ(H(0).i_source, 123);
  EXPECT_FLOAT_EQ(H(0).f_delay, 1.0f);
  EXPECT_EQ(H(0).i_gain, 1);
}

TEST_F(ShotGatherTest, UnusableValuesAreRefusedAndChangeNothing) {
  Load(4, 100, 1000.0f, [](int i, int j) { return static_cast<float>(i + j); });
  const StoreState before = StoreState::Take();
  struct Bad {
    int id;
    float value;
    const char* message;
  };
  for (const Bad& bad : {Bad{D::IDC_VELOCITY, 0.0f, "Velocity"}, Bad{D::IDC_VELOCITY, -3.0f, "Velocity"},
                         Bad{D::IDC_FREQUENCY, 0.0f, "Frequency"}, Bad{D::IDC_SAMPLING_TIME, 0.0f, "Sampling time"},
                         Bad{D::IDC_TRACES, 0.0f, "number of traces"}, Bad{D::IDC_TRACES, 129.0f, "number of traces"},
                         Bad{D::IDC_DATA_LENGTH, 8193.0f, "data length"}, Bad{D::IDC_DATA_LENGTH, -5.0f, "data length"},
                         Bad{D::IDC_INTERVAL, 1e30f, "20,000 km"}, Bad{D::IDC_SOURCE, -3e7f, "20,000 km"}}) {
    ui().messages.clear();
    Answer(CDlgDiffraction::IDD, {{bad.id, bad.value}});
    Run(ID_SYNTHETIC_DIFFRACTION);
    EXPECT_TRUE(MessageShown(bad.message)) << bad.message << " " << bad.value;
    EXPECT_TRUE(StoreState::Take() == before) << bad.message << " " << bad.value;
  }
  Answer(CDlgDiffraction::IDD, {}, {}, platform::IDCANCEL);
  Run(ID_SYNTHETIC_DIFFRACTION);
  EXPECT_TRUE(StoreState::Take() == before);
}
