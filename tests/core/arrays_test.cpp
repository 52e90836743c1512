#include "core/arrays.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct MatrixCase {
  int r0, r1, c0, c1;
};

class FloatMatrixRanges : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(FloatMatrixRanges, ZeroFilledContiguousRowsOverInclusiveRanges) {
  const MatrixCase c = GetParam();
  float** m = AllocFloatMatrix(c.r0, c.r1, c.c0, c.c1);
  ASSERT_NE(m, nullptr);
  const float* first = &m[c.r0][c.c0];
  long k = 0;
  for (int i = c.r0; i <= c.r1; ++i)
    for (int j = c.c0; j <= c.c1; ++j, ++k) {
      EXPECT_EQ(m[i][j], 0.0f);
      EXPECT_EQ(&m[i][j], first + k) << i << "," << j;  // one block, row after row
      m[i][j] = static_cast<float>(k);
    }
  EXPECT_EQ(m[c.r1][c.c1], static_cast<float>(k - 1));
  FreeFloatMatrix(m, c.r0, c.r1, c.c0, c.c1);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FloatMatrixRanges,
                         ::testing::Values(MatrixCase{0, 0, 0, 0}, MatrixCase{1, 3, -2, 2}, MatrixCase{-5, -1, 3, 7},
                                           MatrixCase{-1, 1, 1, 4}, MatrixCase{0, 99, 0, 16383}));

TEST(FloatMatrix, NextRowFollowsLastElement) {
  float** m = AllocFloatMatrix(1, 3, -2, 2);
  EXPECT_EQ(&m[2][-2], &m[1][2] + 1);
  FreeFloatMatrix(m, 1, 3, -2, 2);
}

TEST(Arrays3D, LayoutIsContiguousWithKFastest) {
  int error = -1;
  float*** t = AllocFloat3DArray(1, 2, -1, 1, 0, 3, error);
  EXPECT_EQ(error, 0);
  const float* first = &t[1][-1][0];
  long k = 0;
  for (int i = 1; i <= 2; ++i)
    for (int j = -1; j <= 1; ++j)
      for (int d = 0; d <= 3; ++d, ++k) {
        EXPECT_EQ(&t[i][j][d], first + k);
        t[i][j][d] = 1.0f;
      }
  FreeFloat3DArray(t, 1, 2, -1, 1, 0, 3);

  error = -1;
  float*** u = AllocFloat3DArray(0, 1, 0, 1, -2, -1, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(&u[1][0][-2], &u[0][1][-1] + 1);
  FreeFloat3DArray(u, 0, 1, 0, 1, -2, -1);
}

TEST(Arrays, EmptyRangesYieldNothing) {
  EXPECT_EQ(AllocFloatMatrix(3, 2, 0, 1), nullptr);
  FreeFloatMatrix(nullptr, 3, 2, 0, 1);
  int error = 1;
  EXPECT_EQ(AllocFloat3DArray(0, 1, 0, 1, 5, 4, error), nullptr);
}

TEST(FloatMatrix, LargeAndSmallBlocksAreZeroAndGoBack) {
  // 2 MB (a block of its own) and 4 KB (from the heap), several times over.
  for (int round = 0; round < 3; ++round) {
    for (int columns : {1024, 8}) {
      float** m = AllocFloatMatrix(0, 511, 0, columns - 1);
      for (int i : {0, 255, 511})
        for (int j : {0, columns - 1}) ASSERT_EQ(m[i][j], 0.0f);
      m[511][columns - 1] = 1.0f;
      FreeFloatMatrix(m, 0, 511, 0, columns - 1);
    }
  }
  float** none = TryAllocFloatMatrix(0, INT_MAX - 1, 0, INT_MAX - 1);
  EXPECT_EQ(none, nullptr);
}

TEST(Arrays, PeakAbsoluteIsTheLargestMagnitudeAndPassesOverNaN) {
  std::vector<float> v(103);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = std::sin(0.37f * static_cast<float>(k)) * static_cast<float>(k % 7);
  for (int count : {0, 1, 3, 4, 15, 16, 17, 64, 103}) {
    float expected = 0.0f;
    for (int k = 0; k < count; ++k) expected = std::max(expected, std::fabs(v[k]));
    EXPECT_EQ(PeakAbsolute(v.data(), count), expected) << count;
  }
  v[40] = -250.0f;
  v[41] = std::nanf("");
  v[101] = std::nanf("");
  EXPECT_EQ(PeakAbsolute(v.data(), 103), 250.0f);
  v[2] = -std::numeric_limits<float>::infinity();
  EXPECT_EQ(PeakAbsolute(v.data(), 103), std::numeric_limits<float>::infinity());
  const float negativeZero[5] = {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f};
  EXPECT_FALSE(std::signbit(PeakAbsolute(negativeZero, 5)));
  EXPECT_EQ(PeakAbsolute(static_cast<const float*>(nullptr), 4), 0.0f);
}

// The whole-vector and the double forms give what the float form gives.
TEST(Arrays, PeakAbsoluteOfAVectorAndOfDoublesAgreesWithTheFloatForm) {
  std::vector<float> v(37);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = std::sin(0.53f * static_cast<float>(k)) * static_cast<float>(k % 4);
  v[9] = -12.5f;
  v[30] = std::nanf("");
  std::vector<double> d(v.begin(), v.end());
  for (int count : {0, 1, 4, 9, 10, 31, 37}) {
    EXPECT_EQ(PeakAbsolute(d.data(), count), static_cast<double>(PeakAbsolute(v.data(), count))) << count;
    EXPECT_EQ(PeakAbsolute(std::vector<float>(v.begin(), v.begin() + count)), PeakAbsolute(v.data(), count)) << count;
  }
  EXPECT_EQ(PeakAbsolute(d.data(), 37), 12.5);
  EXPECT_EQ(PeakAbsolute(static_cast<const double*>(nullptr), 4), 0.0);
  EXPECT_EQ(PeakAbsolute(std::vector<float>{}), 0.0f);
}

TEST(Arrays, CopyWithPeakAbsoluteCopiesEveryValueAndFindsThePeak) {
  std::vector<float> v(103);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = std::cos(0.29f * static_cast<float>(k)) * static_cast<float>(k % 5);
  v[50] = -99.0f;
  v[51] = std::nanf("");
  for (int count : {0, 1, 3, 4, 15, 16, 17, 51, 52, 64, 103}) {
    std::vector<float> to(v.size() + 1, 7.0f);
    const float peak = CopyWithPeakAbsolute(to.data(), v.data(), count);
    EXPECT_EQ(peak, PeakAbsolute(v.data(), count)) << count;
    for (int k = 0; k < count; ++k)
      ASSERT_EQ(std::memcmp(&to[static_cast<std::size_t>(k)], &v[static_cast<std::size_t>(k)], sizeof(float)), 0)
          << count << " " << k;
    EXPECT_EQ(to[static_cast<std::size_t>(count)], 7.0f) << count;  // nothing written past the values
  }
  EXPECT_EQ(CopyWithPeakAbsolute(nullptr, v.data(), 4), 0.0f);
}

// Pages of [p, p + bytes) the system holds in memory.
int PagesInMemory(const void* p, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(p) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + bytes + page - 1) & ~(page - 1);
  std::vector<unsigned char> in((to - from) / page);
  if (::mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return -1;
  return static_cast<int>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }));
}

TEST(FloatMatrix, RowsAboutToBeFilledComeIntoMemoryOnlyWhereValuesGo) {
  // Eight rows of 1 MB in a block of their own, none of it in memory yet.
  constexpr int kRows = 8, kColumns = 262144;
  float** m = AllocFloatMatrix(0, kRows - 1, 0, kColumns - 1);
  const std::size_t rowBytes = kColumns * sizeof(float);
  const std::vector<int> filled = {kColumns, kColumns, kColumns, kColumns, 0, 1000, 0, 0};
  const int pagesPerRow = static_cast<int>(rowBytes / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
  ASSERT_EQ(PagesInMemory(m[7], rowBytes), 0);
  EXPECT_TRUE(PrepareRowsForFilling(m, 0, kRows, kColumns, filled.data()));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PagesInMemory(m[i], rowBytes), pagesPerRow) << i;
  EXPECT_EQ(PagesInMemory(m[5], 1000 * sizeof(float)), 1);
  EXPECT_EQ(PagesInMemory(m[7], rowBytes), 0);  // no value goes there: not in memory
  // The values are still zero; a second request finds the rows in memory.
  for (int i : {0, 3, 5}) EXPECT_EQ(*std::max_element(m[i], m[i] + kColumns), 0.0f) << i;
  EXPECT_FALSE(PrepareRowsForFilling(m, 0, kRows, kColumns, filled.data()));
  // Rows of the heap, and nothing to fill.
  std::vector<float> heap(64, 1.0f);
  float* heapRows[1] = {heap.data()};
  const int all[1] = {64}, none[1] = {0};
  EXPECT_FALSE(PrepareRowsForFilling(heapRows, 0, 1, 64, all));
  EXPECT_FALSE(PrepareRowsForFilling(heapRows, 0, 1, 64, none));
  EXPECT_EQ(heap[63], 1.0f);
  FreeFloatMatrix(m, 0, kRows - 1, 0, kColumns - 1);
}

TEST(FloatMatrix, ALargePreparationSharedByTheLoopThreadsMissesNoPageAndFillsNoGap) {
  // 80 rows of 1 MB: pairs of full rows between pairs of empty ones (40 MB
  // to make present, in pieces the loop threads share) and a last row of a
  // thousand values.
  constexpr int kRows = 80, kColumns = 262144;
  float** m = AllocFloatMatrix(0, kRows - 1, 0, kColumns - 1);
  const std::size_t rowBytes = kColumns * sizeof(float);
  std::vector<int> filled(kRows);
  for (int i = 0; i < kRows; ++i) filled[static_cast<std::size_t>(i)] = (i / 2) % 2 == 0 ? kColumns : 0;
  filled[kRows - 1] = 1000;
  const int pagesPerRow = static_cast<int>(rowBytes / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
  const long before = RowPreparationRequests();
  EXPECT_TRUE(PrepareRowsForFilling(m, 0, kRows, kColumns, filled.data()));
  // One query and one request per pair of rows and for the last row.
  EXPECT_EQ(RowPreparationRequests() - before, 1 + kRows / 4 + 1);
  for (int i = 0; i < kRows - 1; ++i)
    EXPECT_EQ(PagesInMemory(m[i], rowBytes), filled[static_cast<std::size_t>(i)] > 0 ? pagesPerRow : 0) << i;
  EXPECT_EQ(PagesInMemory(m[kRows - 1], rowBytes), 1);
  for (int i : {0, 41, 77}) EXPECT_EQ(*std::max_element(m[i], m[i] + kColumns), 0.0f) << i;
  FreeFloatMatrix(m, 0, kRows - 1, 0, kColumns - 1);
}

TEST(FloatMatrix, RowsFilledInPartAreReadiedTogetherNotRowByRow) {
  // A short record in long rows, as the trace store holds one: 256 rows of
  // 16,384 values, 4,096 of each about to be written.
  constexpr int kRows = 256, kColumns = 16384, kFilled = 4096;
  float** m = AllocFloatMatrix(0, kRows - 1, 0, kColumns - 1);
  const std::vector<int> filled(kRows, kFilled);
  const std::size_t rowBytes = kColumns * sizeof(float), filledBytes = kFilled * sizeof(float);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Not in memory: the values' pages come in, the rest of the rows stays
  // out (a request per row, since the memory between them is not there).
  EXPECT_TRUE(PrepareRowsForFilling(m, 0, kRows, kColumns, filled.data()));
  const int pagesPerFill = static_cast<int>(filledBytes / page);
  for (int i : {0, 17, kRows - 1}) {
    EXPECT_EQ(PagesInMemory(m[i], filledBytes), pagesPerFill) << i;
    EXPECT_EQ(PagesInMemory(m[i] + kFilled, rowBytes - filledBytes), 0) << i;
  }
  // In memory now: one query for all the rows, nothing to make present.
  long before = RowPreparationRequests();
  EXPECT_FALSE(PrepareRowsForFilling(m, 0, kRows, kColumns, filled.data()));
  EXPECT_EQ(RowPreparationRequests() - before, 1);
  // Rows whose gaps hold memory (a longer record was there) and whose
  // values' pages went: one query and one request bring them all back.
  for (int i = 0; i < kRows; ++i) std::fill(m[i], m[i] + kColumns, 1.0f);
  for (int i = 0; i < kRows; ++i) ::madvise(m[i], filledBytes, MADV_DONTNEED);
  ASSERT_EQ(PagesInMemory(m[3], filledBytes), 0);
  before = RowPreparationRequests();
  EXPECT_TRUE(PrepareRowsForFilling(m, 0, kRows, kColumns, filled.data()));
  EXPECT_EQ(RowPreparationRequests() - before, 2);
  for (int i : {0, 3, kRows - 1}) EXPECT_EQ(PagesInMemory(m[i], rowBytes), static_cast<int>(rowBytes / page)) << i;
  // Rows taken out of order (a reorder moves row pointers) are the same rows.
  std::vector<float*> reordered(m, m + kRows);
  std::reverse(reordered.begin(), reordered.end());
  before = RowPreparationRequests();
  EXPECT_FALSE(PrepareRowsForFilling(reordered.data(), 0, kRows, kColumns, filled.data()));
  EXPECT_EQ(RowPreparationRequests() - before, 1);
  FreeFloatMatrix(m, 0, kRows - 1, 0, kColumns - 1);
}

TEST(ArraysDeathTest, ImpossibleAllocationEndsWithExitCode10) {
  EXPECT_EXIT(AllocFloatMatrix(0, INT_MAX - 1, 0, INT_MAX - 1), ::testing::ExitedWithCode(10), "out of memory");
  EXPECT_EXIT(
      {
        int e = 0;
        AllocFloat3DArray(0, INT_MAX - 1, 0, INT_MAX - 1, 0, INT_MAX - 1, e);
      },
      ::testing::ExitedWithCode(10), "out of memory");
}

}  // namespace
