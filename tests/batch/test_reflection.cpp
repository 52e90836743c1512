// Reflection gathers and the CDP stack of the file group, and the Kirchhoff
// migration of a zero-offset section.
#include <cmath>
#include <vector>

#include "batch/reflection/reflection_gathers.h"
#include "batch_fixture.h"
#include "filelist/group/file_list.h"
#include "core/parallel/parallel_for.h"
#include "modelling/migration/kirchhoff_migration.h"

using batchtest::BatchTest;

namespace {

// A shot file: the source and the receivers in cm, the samples from f(trace, sample).
void WriteShot(const std::string& path, int source, const std::vector<int>& receivers, int samples, float dtUs,
               const std::function<float(int, int)>& f) {
  batchtest::Record r = batchtest::MakeRecord(static_cast<int>(receivers.size()), samples, dtUs, f, 0, source);
  for (std::size_t t = 0; t < receivers.size(); ++t) {
    r.headers[t].i_receiver = receivers[t];
    r.headers[t].f_receiver = static_cast<float>(receivers[t]);
  }
  ASSERT_TRUE(batchtest::WriteRecord(path, r));
}

class ReflectionTest : public BatchTest {
 protected:
  // Lists the files of the folder (positions from the files).
  void List(const std::vector<std::string>& names, const std::string& folder) {
    filelist_test::ListLine(g_FileList, names, folder);
  }
  void LoadTable() {
    ASSERT_GE(g_FileList.BuildGeometry(nullptr, 0), 1);
    g_FileList.LoadGatherTraces(nullptr, 0);
    ASSERT_EQ(g_FileList.bTracesLoaded, 1);
  }
  filelist_test::Buffers out{64, 4097};
};

int PeakIndex(const float* row, int n) {
  int best = 0;
  for (int j = 1; j < n; ++j)
    if (std::fabs(row[j]) > std::fabs(row[best])) best = j;
  return best;
}

}  // namespace

TEST_F(ReflectionTest, CommonOffsetGatherFromFilesAndFromTheTable) {
  const std::string d = File("o");
  auto ramp = [](int t, int j) { return static_cast<float>(t * 100 + j); };
  // Target 10 m: the source at 0 with receivers at -10 m and +10 m.
  WriteShot(d + "/s1.sg2", 0, {-1000, 1000}, 16, 1000.0f, ramp);
  // Its best receiver (10 m, deviation 0.5) is the one of the trace before.
  WriteShot(d + "/s2.sg2", 50, {1000, 1200}, 16, 1000.0f, ramp);
  // Every receiver at or before the source.
  WriteShot(d + "/s3.sg2", 2000, {500, 1200}, 16, 1000.0f, ramp);
  List({"s1.sg2", "s2.sg2", "s3.sg2"}, d);
  g_FileList.fTargetOffset = 10.0f;
  ASSERT_EQ(MakeCommonOffsetGatherFromFiles(g_FileList, out.rows.data(), out.headers.data(), -1, nullptr), 3);
  EXPECT_EQ(out.headers[0].i_receiver, -1000) << "the first of two equal deviations";
  EXPECT_EQ(out.headers[1].i_receiver, 1000);
  EXPECT_EQ(out.headers[2].i_receiver, 1200);
  EXPECT_EQ(out.data[2][3], 103.0f);
  LoadTable();
  ASSERT_EQ(MakeCommonOffsetGather(g_FileList, out.rows.data(), out.headers.data(), nullptr), 1);
  EXPECT_EQ(out.headers[0].i_receiver, 1000) << "only receivers beyond the source count";
  EXPECT_EQ(out.headers[0].i_source, 0);
}

TEST_F(ReflectionTest, CdpStackOfAFlatReflectorIsFlatAtItsZeroOffsetTime) {
  // Shots every 2 m, 24 receivers 1 m apart after each; a reflector at
  // 100 ms two-way time under a 1.5 km/s medium.
  const std::string d = File("flat");
  const double v = 1500.0, t0 = 0.100, sigma = 0.003, dt = 0.001;
  std::vector<std::string> names;
  for (int k = 0; k < 10; ++k) {
    std::vector<int> receivers;
    for (int j = 0; j < 24; ++j) receivers.push_back(filelist_test::ReceiverCm(k, j));
    const int source = filelist_test::SourceCm(k);
    WriteShot(d + platform::Format("/shot%03d.sg2", k), source, receivers, 256, 1000.0f, [&](int t, int j) {
      const double x = (receivers[static_cast<std::size_t>(t)] - source) / 100.0;
      const double tx = std::sqrt(t0 * t0 + x * x / (v * v));
      const double s = (j + 1) * dt - tx;
      return static_cast<float>(std::exp(-s * s / (2 * sigma * sigma)));
    });
    names.push_back(platform::Format("shot%03d.sg2", k));
  }
  List(names, d);
  LoadTable();
  const int cdps = StackCdpConstantVelocity(g_FileList, out.rows.data(), out.headers.data(), nullptr, 1.5f, 1);
  ASSERT_EQ(cdps, g_FileList.nCdp);
  ASSERT_GT(cdps, 10);
  for (int c = 0; c < cdps; ++c) {
    ASSERT_EQ(out.headers[c].i_samples, 256);
    EXPECT_NEAR(PeakIndex(out.rows[c], 256), 99, 1) << "CDP " << c;
    EXPECT_EQ(out.headers[c].i_receiver, g_FileList.cdpPositions[static_cast<std::size_t>(c)]) << "at the midpoint";
  }
  // A wrong velocity leaves the far traces late: the stack is no longer flat.
  const int wrong = StackCdpConstantVelocity(g_FileList, out.rows.data(), out.headers.data(), nullptr, 0.7f, 1);
  int spread = 0;
  for (int c = 0; c < wrong; ++c) spread = std::max(spread, std::abs(PeakIndex(out.rows[c], 256) - 99));
  EXPECT_GT(spread, 3);
}

TEST_F(ReflectionTest, AGroupWithoutCdpsStacksNothing) {
  g_FileList.nCdp = 0;
  EXPECT_EQ(StackCdpConstantVelocity(g_FileList, out.rows.data(), out.headers.data(), nullptr, 1.0f, 1), 0);
}

namespace {

// A zero-offset section of 41 traces 5 m apart over a point diffractor at
// x = 100 m, z = 50 m in a 1.5 km/s medium, 1 ms sampling.
struct Section {
  static constexpr int kTraces = 41, kSamples = 200;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<float> x;
  Section() : data(kTraces, std::vector<float>(kSamples)) {
    const double v = 1500.0, dt = 0.001, sigma = 0.002;
    for (int i = 0; i < kTraces; ++i) {
      x.push_back(5.0f * i);
      const double t = 2.0 * std::hypot(x.back() - 100.0, 50.0) / v;
      for (int j = 0; j < kSamples; ++j) {
        const double s = j * dt - t;
        data[i][j] = static_cast<float>(std::exp(-s * s / (2 * sigma * sigma)));
      }
      rows.push_back(data[i].data());
    }
  }
};

}  // namespace

TEST(KirchhoffMigration, CollapsesADiffractionHyperbolaToItsApex) {
  Section s;
  CKirchhoff k;
  ASSERT_TRUE(k.Migrate(s.rows.data(), 1500.0f, 0.001f, s.x.data(), Section::kTraces, Section::kSamples));
  int bestTrace = 0, bestSample = 0;
  for (int i = 0; i < Section::kTraces; ++i)
    for (int j = 0; j < Section::kSamples; ++j)
      if (std::fabs(s.data[i][j]) > std::fabs(s.data[bestTrace][bestSample])) {
        bestTrace = i;
        bestSample = j;
      }
  EXPECT_EQ(bestTrace, 20);
  EXPECT_NEAR(bestSample, 67, 2);  // 2 x 50 m / 1.5 km/s
  // Focused: far from the apex the image is much weaker.
  const float apex = std::fabs(s.data[20][bestSample]);
  EXPECT_GT(apex, 3.0f * std::fabs(s.data[8][PeakIndex(s.rows[8], Section::kSamples)]));
}

TEST(KirchhoffMigration, TheSameOnOneCoreAndOnMany) {
  Section one, many;
  CKirchhoff k;
  ASSERT_TRUE(k.Migrate(one.rows.data(), 1500.0f, 0.001f, one.x.data(), Section::kTraces, Section::kSamples, nullptr, 1));
  ASSERT_TRUE(k.Migrate(many.rows.data(), 1500.0f, 0.001f, many.x.data(), Section::kTraces, Section::kSamples, nullptr, 7));
  EXPECT_EQ(one.data, many.data);
  // Irregular positions (no kept hyperbolas) give the same as well.
  Section a, b;
  for (int i = 0; i < Section::kTraces; ++i) a.x[i] = b.x[i] = 5.0f * i + 0.37f * ((i * 7) % 5);
  ASSERT_TRUE(k.Migrate(a.rows.data(), 1500.0f, 0.001f, a.x.data(), Section::kTraces, Section::kSamples, nullptr, 1));
  ASSERT_TRUE(k.Migrate(b.rows.data(), 1500.0f, 0.001f, b.x.data(), Section::kTraces, Section::kSamples, nullptr, 5));
  EXPECT_EQ(a.data, b.data);
}

TEST(KirchhoffMigration, ASingleTraceIsItselfWeightedBySpreading) {
  std::vector<float> trace(10, 1.0f);
  float* rows[1] = {trace.data()};
  const float x[1] = {0.0f};
  ASSERT_TRUE(CKirchhoff().Migrate(rows, 1000.0f, 0.001f, x, 1, 10));
  EXPECT_FLOAT_EQ(trace[0], 1.0f);
  for (int j = 1; j < 10; ++j) EXPECT_NEAR(trace[j], 1.0f / std::sqrt(static_cast<float>(j)), 1e-6f) << j;
}

TEST(KirchhoffMigration, CancelAndUnusableArgumentsLeaveTheTraces) {
  Section s;
  const auto before = s.data;
  CKirchhoff k;
  EXPECT_FALSE(k.Migrate(s.rows.data(), 1500.0f, 0.001f, s.x.data(), Section::kTraces, Section::kSamples,
                         [](int done, int) { return done < 3; }));
  EXPECT_FALSE(k.Migrate(s.rows.data(), 0.0f, 0.001f, s.x.data(), Section::kTraces, Section::kSamples));
  EXPECT_FALSE(k.Migrate(s.rows.data(), 1500.0f, -1.0f, s.x.data(), Section::kTraces, Section::kSamples));
  EXPECT_EQ(s.data, before);
}
