#include "core/reader_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::FILE* StreamWith(const std::string& text) {
  std::FILE* fp = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), fp);
  std::rewind(fp);
  return fp;
}

TEST(ReadFixedText, ReadsLengthCharactersAndDropsTheLast) {
  std::FILE* fp = StreamWith("ABCDEFG");
  char buffer[5];
  EXPECT_EQ(ReadFixedText(buffer, 5, fp), 1);
  EXPECT_STREQ(buffer, "ABCD");
  EXPECT_EQ(std::fgetc(fp), 'F');
  char rest[4] = {0, 0, 0, 0};
  EXPECT_EQ(ReadFixedText(rest, 4, fp), 0);  // only G is left
  EXPECT_EQ(rest[0], 'G');
  std::fclose(fp);
}

TEST(SplitFieldsFixed, Cases) {
  struct Case {
    char separator;
    std::string text;
    std::vector<std::string> fields;
  };
  for (const Case& c : {Case{',', "a,b,,c", {"a", "b", "", "c"}}, Case{',', "whole text", {"whole text"}},
                        Case{',', "", {""}}, Case{' ', "1 2 ", {"1", "2", ""}}, Case{'\t', "x\ty", {"x", "y"}}}) {
    static FieldSlots slots;
    const int n = SplitFieldsFixed(c.separator, c.text.c_str(), slots);
    ASSERT_EQ(n, static_cast<int>(c.fields.size())) << c.text;
    for (int i = 0; i < n; ++i) EXPECT_EQ(std::string(slots[i]), c.fields[i]);
  }
}

TEST(SplitFieldsFixed, LimitsAndLongFields) {
  static FieldSlots slots;
  std::string many;
  for (int i = 0; i < 100; ++i) many += std::to_string(i) + ",";
  EXPECT_EQ(SplitFieldsFixed(',', many.c_str(), slots), 101);  // 100 fields and more text
  EXPECT_STREQ(slots[99], "99");
  many += "tail,more";
  EXPECT_EQ(SplitFieldsFixed(',', many.c_str(), slots), 101);

  std::string text(99, ',');
  text += "last";
  EXPECT_EQ(SplitFieldsFixed(',', text.c_str(), slots), 100);  // 99 empty fields and the last
  EXPECT_STREQ(slots[99], "last");

  // Over-long fields are cut to fit their slot.
  const std::string longField(500, 'x');
  EXPECT_EQ(SplitFieldsFixed(',', (longField + "," + longField).c_str(), slots), 2);
  EXPECT_EQ(std::strlen(slots[0]), static_cast<std::size_t>(kFieldSlotSize - 1));
  EXPECT_EQ(std::strlen(slots[1]), 100u);
}

TEST(GetExtension, Cases) {
  for (auto [text, ext] : {std::pair{"data.sg2", "sg2"}, std::pair{"a.b.dat", "dat"}, std::pair{"noext", "noext"},
                           std::pair{"trailing.", ""}})
    EXPECT_EQ(GetExtension(text), ext) << text;
}

TEST(SwapBytes32, ReversesTheBytes) {
  const unsigned char bigEndian1000[4] = {0x00, 0x00, 0x03, 0xE8};
  std::uint32_t word;
  std::memcpy(&word, bigEndian1000, 4);
  EXPECT_EQ(SwapBytes32(word), 1000u);
  EXPECT_EQ(SwapBytes32(std::uint32_t{0x11223344u}), 0x44332211u);
  EXPECT_EQ(SwapBytes32(std::int32_t{-2}), static_cast<std::int32_t>(0xFEFFFFFFu));
  EXPECT_EQ(SwapBytes32(SwapBytes32(1.5f)), 1.5f);
}

TEST(MonthFromName, Cases) {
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
  for (const Case& c : {Case{{1.0f, 1.005f, 3.0f, -2.0f, 2.0f}, 2.0f}, Case{{1.0f, 3.0f}, 2.0f},
                        Case{{nan, 5.0f, nan}, 5.0f}, Case{{-1.0f, nan}, -9.0f}, Case{{}, -9.0f},
                        Case{{4.0f, 0.0f, 4.0f, 8.0f, 2.0f}, 3.0f}})
    EXPECT_EQ(MedianOfDistinctValues(static_cast<int>(c.values.size()), c.values.data(), -9.0f), c.expected);
  EXPECT_EQ(MedianOfDistinctValues(-3, nullptr, 7.0f), 7.0f);
}

}  // namespace
