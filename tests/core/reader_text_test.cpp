/*
 * Checks three helpers for text and numbers against small tables in which nearly every row is an
 * edge case.
 */
#include "core/reader_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(GetExtension, Cases) {
  for (auto [text, ext] : {std::pair{"data.sg2", "sg2"}, std::pair{"a.b.dat", "dat"}, std::pair{"noext", "noext"},
                           std::pair{"trailing.", ""}})
    EXPECT_EQ(GetExtension(text), ext) << text;
}

TEST(MonthFromName, Cases) {
  // Calendar order beats text order, so "jun jan" gives 1. Lower, upper and capitalized names
  // match, but mixed case such as "mAy" gives 0.
  for (auto [text, month] : {std::pair{"12-Mar-2010", 3}, std::pair{"December", 12}, std::pair{"jun jan", 1},
                             std::pair{"2010/SEP/01", 9}, std::pair{"nothing", 0}, std::pair{"", 0},
                             std::pair{"mAy", 0}})
    EXPECT_EQ(MonthFromName(text), month) << text;
}

TEST(MedianOfDistinctValues, Cases) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> values;
    float expected;
  };
  // NaN and negatives are dropped, zero counts, and near-equal values merge: 1, 1.005, 3, -2, 2
  // leaves 1, 2, 3. An even count averages the middle pair: 0, 2, 4, 8 gives 3.
  for (const Case& c : {Case{{1.0f, 1.005f, 3.0f, -2.0f, 2.0f}, 2.0f}, Case{{1.0f, 3.0f}, 2.0f},
                        Case{{nan, 5.0f, nan}, 5.0f}, Case{{-1.0f, nan}, -9.0f}, Case{{}, -9.0f},
                        Case{{4.0f, 0.0f, 4.0f, 8.0f, 2.0f}, 3.0f}})
    EXPECT_EQ(MedianOfDistinctValues(static_cast<int>(c.values.size()), c.values.data(), -9.0f), c.expected);
  EXPECT_EQ(MedianOfDistinctValues(-3, nullptr, 7.0f), 7.0f);
}

}  // namespace
