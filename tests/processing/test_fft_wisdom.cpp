// The wisdom of the transform plans in the user's cache folder: problems it
// knows get their measured plan at once, others an estimated one until the
// run's own measurement replaces it, writers at the same time neither corrupt the
// file nor lose each other's lines, and unusable files are passed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "processing/spectral/fft_engine.h"
#include "processing/spectral/fft_wisdom.h"
#include "processing/spectral/fftw_traits.h"
#include "platform/paths.h"
#include "support/temp_home.h"

namespace fft_wisdom_test {

using fftw_traits::PlanKey;
using fftw_traits::PlanKind;
using F = fftw_traits::Fftw<float>;

// FFTW's measured wisdom of a problem (without a time limit, so that a
// busy machine cannot make it run out of time), taken out of this run's
// wisdom again.
std::string MeasuredWisdom(const PlanKey& key) {
  std::lock_guard<std::mutex> lock(fftw_traits::PlannerMutex());
  const std::string before = F::ExportWisdom();
  fftw_traits::ProblemArrays<float> arrays(key);
  auto plan = arrays.MakePlan(FFTW_MEASURE);
  const std::string wisdom = F::ExportWisdom();
  if (plan) F::Destroy(plan);
  F::ForgetWisdom();
  F::ImportWisdom(before);
  return wisdom;
}

// The real forward transform of n float points of a cosine at bin 5,
// through the engine's work buffer: its spectrum.
std::vector<float> CosineSpectrum(int n) {
  fft_engine::RealBuffer<float> work(n);
  for (int j = 0; j < n; ++j) work.in()[j] = static_cast<float>(std::cos(2 * 3.141592653589793 * 5 * j / n));
  work.Forward();
  std::vector<float> out(work.re(), work.re() + n / 2 + 1);
  out.insert(out.end(), work.im(), work.im() + n / 2 + 1);
  return out;
}

void ExpectCosineSpectrum(const std::vector<float>& s, int n) {
  const int half = n / 2 + 1;
  for (int k = 0; k < half; ++k) {
    ASSERT_NEAR(s[k], k == 5 ? n / 2.0 : 0.0, 2e-3) << k;
    ASSERT_NEAR(s[half + k], 0.0, 2e-3) << k;
  }
}

class FftWisdomTest : public testsupport::TempHomeTest {
 protected:
  std::string Path() const { return fft_wisdom::WisdomPath("float"); }
};

TEST_F(FftWisdomTest, AProblemTheStoredWisdomKnowsGetsItsMeasuredPlanAtOnce) {
  const int n = 3000;  // a length no other test plans
  EXPECT_EQ(Path(), home.Home() + "/.cache/Korvane Applications/Marlock/fftw-float.wisdom");
  const std::string wisdom = MeasuredWisdom({PlanKind::kRealForward, n, -1, false});
  ASSERT_TRUE(fft_wisdom::StoreWisdom(Path(), [&](const std::string& stored) {
    EXPECT_EQ(stored, "") << "no file yet";
    return wisdom;
  }));
  EXPECT_EQ(testsupport::ReadFileBytes(Path()), wisdom);
  const int made = fft_engine::PlanCount(), fromWisdom = fft_engine::PlansFromWisdomCount();
  ExpectCosineSpectrum(CosineSpectrum(n), n);
  EXPECT_EQ(fft_engine::PlanCount(), made + 1);
  EXPECT_EQ(fft_engine::PlansFromWisdomCount(), fromWisdom + 1);
}

TEST_F(FftWisdomTest, AnUnknownProblemIsEstimatedUntilItsOwnMeasurementReplacesThePlan) {
  const int n = 3240;  // FFTW plans it (small factors); no other test does
  // Problems earlier tests of this run left waiting are measured first: the
  // measuring thread adopts no plan of theirs while this one is counted.
  fft_wisdom::MeasureWaitingProblems();
  const int made = fft_engine::PlanCount(), fromWisdom = fft_engine::PlansFromWisdomCount();
  const int adopted = fft_engine::PlansAdoptedCount(), measured = fft_wisdom::MeasuredProblemsCount();
  const std::vector<float> first = CosineSpectrum(n);
  ExpectCosineSpectrum(first, n);
  EXPECT_EQ(fft_engine::PlanCount(), made + 1);
  EXPECT_EQ(fft_engine::PlansFromWisdomCount(), fromWisdom) << "estimated, not measured";
  // Wisdom for it that another program stores meanwhile serves the next
  // run: this run keeps its plan and its results bit for bit.
  const std::string wisdom = MeasuredWisdom({PlanKind::kRealForward, n, -1, false});
  ASSERT_TRUE(fft_wisdom::StoreWisdom(Path(), [&](const std::string&) { return wisdom; }));
  EXPECT_EQ(CosineSpectrum(n), first);
  EXPECT_EQ(fft_engine::PlanCount(), made + 1);
  EXPECT_EQ(fft_engine::PlansFromWisdomCount(), fromWisdom);
  EXPECT_EQ(fft_engine::PlansAdoptedCount(), adopted);
  // The run's own measurement of waiting problems (here, or on the
  // measuring thread once the program has been quiet for a while) leaves a
  // file FFTW takes and, when the measured plan runs at least as fast, puts
  // it in the estimated plan's place for this run.
  fft_wisdom::MeasureWaitingProblems();
  EXPECT_GE(fft_wisdom::MeasuredProblemsCount() - measured, 1);
  {
    std::lock_guard<std::mutex> lock(fftw_traits::PlannerMutex());
    const std::string before = F::ExportWisdom();
    EXPECT_TRUE(F::ImportWisdom(fft_wisdom::ReadStoredWisdom(Path())));
    F::ForgetWisdom();
    F::ImportWisdom(before);
  }
  const bool replaced = fft_engine::PlansAdoptedCount() > adopted;
  std::printf("measured plan %s\n", replaced ? "adopted" : "not faster: the estimated one stays");
  ExpectCosineSpectrum(CosineSpectrum(n), n);
  EXPECT_EQ(fft_engine::PlanCount(), made + 1) << "the problem is not planned again";
}

TEST_F(FftWisdomTest, WritersAtTheSameTimeNeitherCorruptNorLoseEachOthersWisdom) {
  // Eight writers (each with its own lock on the file, as eight programs
  // would have), twenty lines each, every write a merge of what is stored.
  std::vector<std::thread> writers;
  for (int w = 0; w < 8; ++w)
    writers.emplace_back([this, w] {
      for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(fft_wisdom::StoreWisdom(Path(), [&](const std::string& stored) {
          return stored + std::to_string(w) + " " + std::to_string(i) + "\n";
        }));
    });
  for (auto& t : writers) t.join();
  std::istringstream lines(testsupport::ReadFileBytes(Path()));
  std::set<std::string> seen;
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(seen.insert(line).second) << line;
  EXPECT_EQ(seen.size(), 160u);
  // Nothing but the file is left in its folder (no temporary files).
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(Path()).parent_path())) {
    ++entries;
    EXPECT_EQ(e.path().string(), Path());
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(FftWisdomTest, UnusableFilesArePassedOver) {
  const int fromWisdom = fft_engine::PlansFromWisdomCount();
  // (As at the program's start: the planner set up off this thread.)
  fft_wisdom::PrepareInBackground();
  // Text that is not wisdom: the transforms go on with estimated plans.
  testsupport::WriteFileBytes(Path(), "(fftw-3.3.10 fftwf_wisdom #x12 garbage");
  ExpectCosineSpectrum(CosineSpectrum(3200), 3200);
  EXPECT_EQ(fft_engine::PlansFromWisdomCount(), fromWisdom);
  // A file larger than wisdom ever is, and a FIFO (which would block a
  // reader), read as nothing.
  testsupport::WriteFileBytes(Path(), std::string((1 << 20) + 1, '('));
  EXPECT_EQ(fft_wisdom::ReadStoredWisdom(Path()), "");
  std::filesystem::remove(Path());
  ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
  EXPECT_EQ(fft_wisdom::ReadStoredWisdom(Path()), "");
  ExpectCosineSpectrum(CosineSpectrum(3300), 3300);
  // A home that is gone gets no cache folder.
  setenv("XDG_CACHE_HOME", (home.Root() + "/gone/.cache").c_str(), 1);
  platform::TakeFoldersFromEnvironment();
  EXPECT_FALSE(fft_wisdom::StoreWisdom(fft_wisdom::WisdomPath("float"), [](const std::string&) { return "x"; }));
  EXPECT_FALSE(std::filesystem::exists(home.Root() + "/gone"));
}

// At the program's start the plans of the usual lengths are made off the
// interface thread: the first transform of such a length makes none, and
// only the problems a command used are measured for the next run.
class FftPlansAheadTest : public testsupport::TempHomeTest {};

TEST_F(FftPlansAheadTest, TheUsualLengthsFindTheirPlansMadeAndOnlyUsedOnesAreMeasured) {
  int lengths = 0;
  for (int n = fft_engine::kFirstPlannedLength; n <= fft_engine::kLastPlannedLength; n *= 2) ++lengths;
  // Problems earlier tests of this run left waiting are measured first.
  fft_wisdom::MeasureWaitingProblems();
  const int before = fft_engine::PlanCount();
  std::promise<void> prepared;
  fft_engine::PrepareInBackground([&prepared] { prepared.set_value(); });
  prepared.get_future().wait();
  // Three plans a length, less those earlier tests of this run made.
  ASSERT_LE(fft_engine::PlanCount() - before, 3 * lengths);
  EXPECT_EQ(fft_wisdom::MeasureWaitingProblems(), 0);

  const int made = fft_engine::PlanCount(), measured = fft_wisdom::MeasuredProblemsCount();
  ExpectCosineSpectrum(CosineSpectrum(4096), 4096);
  std::vector<double> re(2048, 0.0), im(2048, 0.0);
  re[3] = 1.0;
  fft_engine::ComplexSplit(re.data(), im.data(), 2048, -1);
  EXPECT_NEAR(re[1], std::cos(2 * 3.141592653589793 * 3 / 2048), 1e-12);
  EXPECT_NEAR(im[1], -std::sin(2 * 3.141592653589793 * 3 / 2048), 1e-12);
  EXPECT_EQ(fft_engine::PlanCount(), made);
  // The two used problems are measured: by the measuring thread once the
  // program has been quiet for a while, or here (either may have been
  // measured already, when earlier tests of this run used it).
  fft_wisdom::MeasureWaitingProblems();
  EXPECT_LE(fft_wisdom::MeasuredProblemsCount() - measured, 2);
}

}  // namespace fft_wisdom_test
