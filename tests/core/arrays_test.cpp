#include "core/arrays.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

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
                                           MatrixCase{0, 99, 0, 16383}));

TEST(FloatMatrix, NextRowFollowsLastElement) {
  float** m = AllocFloatMatrix(1, 3, -2, 2);
  EXPECT_EQ(&m[2][-2], &m[1][2] + 1);
  FreeFloatMatrix(m, 1, 3, -2, 2);
}

TEST(DoubleMatrix, ZeroFilledWithOffsets) {
  double** m = AllocDoubleMatrix(-1, 1, 1, 4);
  for (int i = -1; i <= 1; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(m[i][j], 0.0);
  EXPECT_EQ(&m[0][1], &m[-1][4] + 1);
  FreeDoubleMatrix(m, -1, 1, 1, 4);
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

  int* errorPtr = &error;
  error = -1;
  double*** u = AllocDouble3DArray(0, 1, 0, 1, -2, -1, errorPtr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(&u[1][0][-2], &u[0][1][-1] + 1);
  FreeDouble3DArray(u, 0, 1, 0, 1, -2, -1);
}

TEST(Arrays, EmptyRangesYieldNothing) {
  EXPECT_EQ(AllocFloatMatrix(3, 2, 0, 1), nullptr);
  FreeFloatMatrix(nullptr, 3, 2, 0, 1);
  int error = 1;
  EXPECT_EQ(AllocDouble3DArray(0, 1, 0, 1, 5, 4, error), nullptr);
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
  EXPECT_EQ(PeakAbsolute(nullptr, 4), 0.0f);
}

TEST(ArraysDeathTest, ImpossibleAllocationEndsWithExitCode10) {
  EXPECT_EXIT(AllocFloatMatrix(0, INT_MAX - 1, 0, INT_MAX - 1), ::testing::ExitedWithCode(10), "out of memory");
  EXPECT_EXIT(
      {
        int e = 0;
        AllocDouble3DArray(0, INT_MAX - 1, 0, INT_MAX - 1, 0, INT_MAX - 1, e);
      },
      ::testing::ExitedWithCode(10), "out of memory");
}

}  // namespace
