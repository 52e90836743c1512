// The wisdom of the transform plans in the user's cache folder: problems it
// knows get their measured plan at once, others an estimated one until the
// run's own measurement replaces it, writers at the same time neither corrupt the
// file nor lose each other's lines, and unusable files are passed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "processing/fft/fft_engine.h"
#include "processing/fft/fft_wisdom.h"
#include "processing/fft/fftw_traits.h"
#include "platform/paths.h"
#include "support/temp_home.h"

namespace fft_wisdom_test {

using fftw_traits::PlanKey;
using fftw_traits::PlanKind;
using F = fftw_traits::Fftw<float>;

// FFTW's measured wisdom of a problem (without a time limit, so that a
// busy machine cannot make it run out of time), taken out of this run's
// wisdom again.
template <typename T = float>
std::string MeasuredWisdom(const PlanKey& key) {
  using P = fftw_traits::Fftw<T>;
  std::lock_guard<std::mutex> lock(fftw_traits::PlannerMutex());
  const std::string before = P::ExportWisdom();
  fftw_traits::ProblemArrays<T> arrays(key);
  auto plan = arrays.MakePlan(FFTW_MEASURE);
  const std::string wisdom = P::ExportWisdom();
  if (plan) P::Destroy(plan);
  P::ForgetWisdom();
  P::ImportWisdom(before);
  return wisdom;
}

// FFTW's print of a plan of double precision (the caller holds the
// planner's lock), "" for none.
std::string PlanPrint(fftw_plan plan) {
  if (!plan) return "";
  char* text = fftw_sprint_plan(plan);
  std::string s = text ? text : "";
  std::free(text);
  fftw_destroy_plan(plan);
  return s;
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
  EXPECT_EQ(Path(), home.Home() + "/.cache/Korvane Applications/Marlock/fftw-float-by-problem.wisdom");
  const PlanKey key{PlanKind::kRealForward, n, -1, false};
  const std::string wisdom = MeasuredWisdom(key);
  ASSERT_TRUE(fft_wisdom::StoreWisdom(Path(), [&](const std::string& stored) {
    EXPECT_EQ(stored, "") << "no file yet";
    return fft_wisdom::KeptWisdomText({{key, wisdom}});
  }));
  EXPECT_EQ(fft_wisdom::ParseKeptWisdom(testsupport::ReadFileBytes(Path())), fft_wisdom::CKeptWisdom({{key, wisdom}}));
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
  const PlanKey key{PlanKind::kRealForward, n, -1, false};
  const std::string wisdom = MeasuredWisdom(key);
  ASSERT_TRUE(fft_wisdom::StoreWisdom(Path(), [&](const std::string&) {
    return fft_wisdom::KeptWisdomText({{key, wisdom}});
  }));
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
    const fft_wisdom::CKeptWisdom kept = fft_wisdom::ParseKeptWisdom(fft_wisdom::ReadStoredWisdom(Path()));
    ASSERT_EQ(kept.count(key), 1u);
    EXPECT_TRUE(F::ImportWisdom(kept.at(key)));
    F::ForgetWisdom();
    F::ImportWisdom(before);
  }
  const bool replaced = fft_engine::PlansAdoptedCount() > adopted;
  std::printf("measured plan %s\n", replaced ? "adopted" : "not faster: the estimated one stays");
  ExpectCosineSpectrum(CosineSpectrum(n), n);
  EXPECT_EQ(fft_engine::PlanCount(), made + 1) << "the problem is not planned again";
}

// Stored wisdom of other problems (lines of a cache grown over many runs,
// under which FFTW's estimated plan of complex 8,191 took 15 times as long)
// beside the measured wisdom of one problem: the problem never measured gets
// the plan of a fresh cache, the measured one its measured plan.
TEST_F(FftWisdomTest, KeptWisdomServesItsOwnProblemAlone) {
  using D = fftw_traits::Fftw<double>;
  const std::string others =
      "(fftw-3.3.10 fftw_wisdom #x458a31c8 #x92381c4c #x4f974889 #xcd46f97e\n"
      "  (fftw_dft_bluestein_register 0 #x11bdd #x11bdd #x0 #xf9e0ea6a #x7dd7de46 #x0483bc9c #x6f332fa2)\n"
      "  (fftw_dft_r2hc_register 0 #x11bdd #x11bdd #x0 #xe1203df3 #x4d19e915 #x9e901cc0 #xda73a30f)\n"
      "  (fftw_codelet_t1fv_8_avx 0 #x11bdd #x11bdd #x0 #x737289a2 #x32e498bb #x3a49ab79 #x46e54a8e)\n"
      "  (fftw_codelet_n1fv_128_avx 0 #x10bdd #x10bdd #x0 #xfce34f4d #xaaae4f65 #x8ba59893 #xccc6d616)\n"
      "  (fftw_dft_nop_register 0 #x11bdd #x11bdd #x0 #x5502896d #xc547204e #xbcf006b7 #xd30f3778)\n"
      "  (fftw_codelet_t2fv_16_avx 0 #x10bdd #x10bdd #x0 #x7e2ca223 #x772e1e9e #xfdca460a #x314ad629)\n"
      "  (fftw_rdft_rank0_register 1 #x11bdd #x11bdd #x0 #x15e0cb5f #xbe0c0719 #x37dc3c25 #x3c941744)\n"
      "  (fftw_dft_vrank_geq1_register 0 #x10bdd #x10bdd #x0 #x1671995c #xa455d03a #xfbf8ac8f #xf4c3962e)\n"
      "  (fftw_dft_buffered_register 0 #x11bdd #x11bdd #x0 #x4ad8ef7b #xafc2124a #xce3a72b7 #xf57e76ab))\n";
  const PlanKey never{PlanKind::kComplex, 8191, -1, false};
  const PlanKey measured{PlanKind::kRealForward, 3000, -1, false};
  std::string fresh;
  {
    std::lock_guard<std::mutex> lock(fftw_traits::PlannerMutex());
    D::ForgetWisdom();
    fftw_traits::ProblemArrays<double> arrays(never);
    // A whole test program in one process may have measured it already.
    if (!PlanPrint(fft_wisdom::PlanFromKeptWisdom(arrays)).empty())
      GTEST_SKIP() << "an earlier test of this process had complex 8,191 measured";
    fresh = PlanPrint(arrays.MakePlan(FFTW_ESTIMATE));
    const bool taken = D::ImportWisdom(others);
    const std::string together = PlanPrint(arrays.MakePlan(FFTW_ESTIMATE));
    D::ForgetWisdom();
    if (!taken || together == fresh) GTEST_SKIP() << "this FFTW does not take the lines of the grown cache";
  }
  const std::string wisdom = MeasuredWisdom<double>(measured);
  const std::string path = fft_wisdom::WisdomPath("double");
  ASSERT_TRUE(fft_wisdom::StoreWisdom(path, [&](const std::string&) {
    return fft_wisdom::KeptWisdomText({{{PlanKind::kComplex, 16384, -1, false}, others}, {measured, wisdom}});
  }));
  // The stored file read: the problem never measured has no kept wisdom and
  // gets the plan of a fresh cache, the measured one its measured plan.
  // (Before any transform of it runs here: once one has, the measuring
  // thread may measure and keep it meanwhile.)
  {
    std::lock_guard<std::mutex> lock(fftw_traits::PlannerMutex());
    fft_wisdom::LoadStoredWisdom<double>();
    fftw_traits::ProblemArrays<double> neverArrays(never), measuredArrays(measured);
    EXPECT_EQ(PlanPrint(fft_wisdom::PlanFromKeptWisdom(neverArrays)), "");
    EXPECT_EQ(PlanPrint(neverArrays.MakePlan(FFTW_ESTIMATE)), fresh);
    const std::string kept = PlanPrint(fft_wisdom::PlanFromKeptWisdom(measuredArrays));
    ASSERT_TRUE(D::ImportWisdom(wisdom));
    EXPECT_EQ(kept, PlanPrint(measuredArrays.MakePlan(FFTW_MEASURE | FFTW_WISDOM_ONLY)));
    EXPECT_NE(kept, "");
    D::ForgetWisdom();
  }
  // Transforms of both problems as a command runs them: the one never
  // measured first (its plans are made with the stored file read).
  const int fromWisdom = fft_engine::PlansFromWisdomCount();
  std::vector<double> re(8191, 0.0), im(8191, 0.0);
  re[3] = 1.0;
  fft_engine::ComplexSplit(re.data(), im.data(), 8191, -1);
  EXPECT_NEAR(re[1], std::cos(2 * 3.141592653589793 * 3 / 8191), 1e-12);
  {
    std::lock_guard<std::mutex> lock(fftw_traits::PlannerMutex());
    fftw_traits::ProblemArrays<double> arrays(never);
    EXPECT_EQ(PlanPrint(arrays.MakePlan(FFTW_ESTIMATE)), fresh);
  }
  fft_engine::RealBuffer<double> work(3000);
  std::fill(work.in(), work.in() + 3000, 1.0);
  work.Forward();
  EXPECT_NEAR(work.re()[0], 3000.0, 1e-9);
  EXPECT_EQ(fft_engine::PlansFromWisdomCount(), fromWisdom + 1) << "the measured problem";
}

// A stored file of kept wisdom comes back problem by problem; one damaged
// anywhere, or of the older form (all problems' wisdom together), adds
// nothing.
TEST_F(FftWisdomTest, AStoredFileComesBackWholeOrNotAtAll) {
  const fft_wisdom::CKeptWisdom kept{{{PlanKind::kComplex, 4096, -1, false}, "(fftw-3.3.10 fftwf_wisdom a\n b)"},
                                     {{PlanKind::kRowsComplex, 64, 1, true, 12}, "(fftw-3.3.10 fftwf_wisdom c)\n"}};
  const std::string text = fft_wisdom::KeptWisdomText(kept);
  EXPECT_EQ(fft_wisdom::ParseKeptWisdom(text), kept);
  const std::string damaged[] = {
      text.substr(0, text.size() - 3),
      text.substr(0, text.size() - 1) + "x",
      text + "0 5 -1 0 0 999\n(fftw-",
      text + "9 5 -1 0 0 6\n(fftw-\n",
      text + "0 5 2 0 0 6\n(fftw-\n",
      text + "0 4096 -1 0 0 6\n(fftw-\n",
      text + "0 5 -1 0 0 6\nwisdom\n",
      "(fftw-3.3.10 fftwf_wisdom #x1 #x2 #x3 #x4\n)\n",
      "",
  };
  for (const std::string& t : damaged) EXPECT_TRUE(fft_wisdom::ParseKeptWisdom(t).empty()) << t;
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
