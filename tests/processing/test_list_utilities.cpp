// Channel lists and the straight-line regression.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "processing/core/integer_list.h"
#include "processing/core/linear_regression.h"

namespace {

// Fills the buffer with -777 and gives it four slots beyond maxItems, then checks that everything
// after the returned count is untouched. This exposes a write past the count or just past the
// limit. Only the parsed values are returned.
std::vector<int> Parse(const std::string& text, int maxItems = 100) {
  std::vector<int> out(static_cast<std::size_t>(maxItems) + 4, -777);
  const int n = ParseIntegerList(text, maxItems, out.data());
  for (std::size_t k = static_cast<std::size_t>(n); k < out.size(); ++k) EXPECT_EQ(out[k], -777) << "written past";
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

// A malformed, empty or overflowing field is dropped without stopping the fields after it. A
// descending range such as 20-18 comes out ascending, while separate fields keep their order and
// duplicates.
TEST(IntegerList, ParsesFieldsAndRanges) {
  struct Case {
    const char* text;
    std::vector<int> expected;
  } cases[] = {
      {"1-12,15,20-18", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 18, 19, 20}},
      {"1-3, 7", {1, 2, 3, 7}},
      {"-5", {}},
      {"3-3", {3}},
      {"12abc", {}},
      {"1-", {}},
      {"3,,5", {3, 5}},
      {"abc,4", {4}},
      {"1-2-3,6", {6}},
      {"99999999999,2", {2}},
      {"2,2,1", {2, 2, 1}},
      {"", {}},
      {"123456789012345678901234567890,8", {8}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST(IntegerList, NeverStoresMoreThanMaxItems) {
  // A range is cut off in the middle once the room is used up.
  EXPECT_EQ(Parse("1-1000000000", 5), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Parse("7,8,9,10", 2), (std::vector<int>{7, 8}));
  std::string many;
  for (int k = 0; k < 150; ++k) many += std::to_string(k) + ",";
  // The limit of 100 counts fields and applies even with room for 1000 values.
  EXPECT_EQ(Parse(many, 1000).size(), 100u);  // at most 100 fields
}

// An empty string means the list is valid; otherwise the message quotes the bad field. Unlike the
// parser, the check reports the empty field in "3,,5".
TEST(IntegerList, CheckNamesTheWrongField) {
  EXPECT_EQ(CheckIntegerList("1-3,5", 24), "");
  EXPECT_NE(CheckIntegerList("1-", 24).find("\"1-\""), std::string::npos);
  EXPECT_NE(CheckIntegerList("3,,5", 24).find("\"\""), std::string::npos);
  EXPECT_NE(CheckIntegerList("99999999999", 24), "");
  EXPECT_NE(CheckIntegerList("1-30", 24), "");
}

TEST(IntegerList, FormatsRuns) {
  struct Case {
    std::vector<int> values;
    const char* expected;
  } cases[] = {{{1, 2, 3, 5, 7, 8}, "1-3,5,7-8"}, {{1, 3}, "1,3"}, {{4}, "4"}, {{}, ""}, {{1, 1, 2}, "1,1-2"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatIntegerList(static_cast<int>(c.values.size()), c.values.data()), c.expected);
  const std::vector<int> parsed = Parse("5-1,9");
  std::vector<int> sorted = parsed;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(FormatIntegerList(static_cast<int>(sorted.size()), sorted.data()), "1-5,9");
}

TEST(LinearRegression, FitsALineAndSurvivesEqualAbscissae) {
  const float x[] = {0, 1, 2}, y[] = {1, 3, 5};
  float a = 0;
  // The points lie on y = 2x + 1: the slope is returned and the intercept goes through the
  // pointer.
  EXPECT_FLOAT_EQ(LinearRegression(3, x, y, &a), 2.0f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  const float same[] = {4, 4, 4};
  // Equal abscissae leave the slope undefined, so it is 0 and the intercept is the mean of y, (1 +
  // 3 + 5) / 3 = 3. No points also give slope 0.
  EXPECT_EQ(LinearRegression(3, same, y, &a), 0.0f);
  EXPECT_FLOAT_EQ(a, 3.0f);
  EXPECT_EQ(LinearRegression(0, x, y, &a), 0.0f);
}
