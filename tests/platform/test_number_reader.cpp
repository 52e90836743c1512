// The one number reader: every form of number text a file, a dialog or a
// peer may hold, for each kind of field (whole numbers of 16 and 32 bits,
// floats, doubles, each with a range), read or refused as the field's form
// says; the scanner names the line of the token it refuses and leaves it
// where it stood.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/number_reader.h"
#include "platform/number_scanner.h"

namespace {

using platform::ReadNumber;

// What a form reads as in each kind of field: the value, or refused.
struct Form {
  const char* text;
  std::optional<int> asInt;        // int, whole range
  std::optional<float> asFloat;    // float, whole range
  std::optional<double> asDouble;  // double, whole range
};

const std::vector<Form>& Forms() {
  static const std::vector<Form> forms = {
      {"12", 12, 12.0f, 12.0},
      {"  -7\t", -7, -7.0f, -7.0},
      {"+3", 3, 3.0f, 3.0},
      {"007", 7, 7.0f, 7.0},
      {"-0", 0, 0.0f, 0.0},
      {"-0.0", std::nullopt, 0.0f, 0.0},
      {"1.5", std::nullopt, 1.5f, 1.5},
      {".5", std::nullopt, 0.5f, 0.5},
      {"5.", std::nullopt, 5.0f, 5.0},
      {"2e-3", std::nullopt, 2e-3f, 2e-3},
      {"1E+04", std::nullopt, 1e4f, 1e4},
      // Not numbers of any field.
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt, std::nullopt},
      {"0X1A", std::nullopt, std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"1.0.0", std::nullopt, std::nullopt, std::nullopt},
      {"1..5", std::nullopt, std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt, std::nullopt},
      {"e5", std::nullopt, std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt, std::nullopt},
      {"1e+", std::nullopt, std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt, std::nullopt},
      {"-nan", std::nullopt, std::nullopt, std::nullopt},
      {"NaN", std::nullopt, std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt, std::nullopt},
      {"-Infinity", std::nullopt, std::nullopt, std::nullopt},
      {"1.5\x01", std::nullopt, std::nullopt, std::nullopt},
      {"１２", std::nullopt, std::nullopt, std::nullopt},
      // Beyond a type: 1e39 is no float, 1e308 is a double, 1e309 is none.
      {"1e39", std::nullopt, std::nullopt, 1e39},
      {"-1e39", std::nullopt, std::nullopt, -1e39},
      {"1e308", std::nullopt, std::nullopt, 1e308},
      {"1e309", std::nullopt, std::nullopt, std::nullopt},
      {"1e99999", std::nullopt, std::nullopt, std::nullopt},
      {"1e-99999", std::nullopt, 0.0f, 0.0},
      {"3.4028235e38", std::nullopt, FLT_MAX, 3.4028235e38},
      {"3.4028236e38", std::nullopt, std::nullopt, 3.4028236e38},
      {"3.5e38", std::nullopt, std::nullopt, 3.5e38},
      {"2147483647", INT_MAX, 2147483647.0f, 2147483647.0},
      {"-2147483648", INT_MIN, -2147483648.0f, -2147483648.0},
      {"2147483648", std::nullopt, 2147483648.0f, 2147483648.0},
      {"99999999999999999999999", std::nullopt, 1e23f, 1e23},
      // Too small for the normal range of the type: 0 (a denormal too).
      {"1e-40", std::nullopt, 0.0f, 1e-40},
      {"-1e-45", std::nullopt, 0.0f, -1e-45},
      {"1e-310", std::nullopt, 0.0f, 0.0},
      {"4.9e-324", std::nullopt, 0.0f, 0.0},
      {"1.17549435e-38", std::nullopt, FLT_MIN, 1.17549435e-38},
  };
  return forms;
}

TEST(NumberReader, EveryFormReadsOrIsRefusedByTheFieldsType) {
  for (const Form& f : Forms()) {
    int i = -99;
    EXPECT_EQ(ReadNumber(f.text, i), f.asInt.has_value()) << "int \"" << f.text << "\"";
    if (f.asInt) {
      EXPECT_EQ(i, *f.asInt) << f.text;
    } else {
      EXPECT_EQ(i, -99) << f.text << ": a refusal leaves the value";
    }
    float x = -99.0f;
    EXPECT_EQ(ReadNumber(f.text, x), f.asFloat.has_value()) << "float \"" << f.text << "\"";
    if (f.asFloat) {
      EXPECT_EQ(x, *f.asFloat) << f.text;
      EXPECT_FALSE(std::signbit(x) && x == 0.0f) << f.text << ": -0 reads as 0";
    }
    double d = -99.0;
    EXPECT_EQ(ReadNumber(f.text, d), f.asDouble.has_value()) << "double \"" << f.text << "\"";
    if (f.asDouble) {
      EXPECT_EQ(d, *f.asDouble) << f.text;
    }
    std::int16_t s = -99;
    const bool shortFits = f.asInt && *f.asInt >= INT16_MIN && *f.asInt <= INT16_MAX;
    EXPECT_EQ(ReadNumber(f.text, s), shortFits) << "int16 \"" << f.text << "\"";
  }
}

// Ranges: both ends are inside, the next representable value outside.
TEST(NumberReader, RangesIncludeTheirEndsAndNothingBeyond) {
  struct Case {
    const char* text;
    double lowest, highest;
    bool whole, read;
  };
  const std::vector<Case> cases = {
      {"1", 1, 65535, true, true},         {"65535", 1, 65535, true, true},  {"0", 1, 65535, true, false},
      {"65536", 1, 65535, true, false},    {"-1", 1, 65535, true, false},    {"0.01", 0.01, 1e4, false, true},
      {"10000", 0.01, 1e4, false, true},   {"0.00999", 0.01, 1e4, false, false}, {"10000.001", 0.01, 1e4, false, false},
      {"0", 0.01, 1e4, false, false},      {"-2", 0.01, 1e4, false, false},  {"1e30", 0.01, 1e4, false, false},
      {"1e-40", 0.01, 1e4, false, false},
  };
  for (const Case& c : cases) {
    if (c.whole) {
      int v = -5;
      EXPECT_EQ(ReadNumber(c.text, v, static_cast<int>(c.lowest), static_cast<int>(c.highest)), c.read) << c.text;
    } else {
      float f = -5.0f;
      EXPECT_EQ(ReadNumber(c.text, f, static_cast<float>(c.lowest), static_cast<float>(c.highest)), c.read) << c.text;
      double d = -5.0;
      EXPECT_EQ(ReadNumber(c.text, d, c.lowest, c.highest), c.read) << c.text;
    }
  }
}

TEST(NumberReader, ARefusalNamesTheFileTheLineTheTextAndTheFieldsForm) {
  platform::CNumberRefusal refusal;
  int v = 0;
  EXPECT_FALSE(platform::ReadNumberAt("0x10", v, {"/data/line/picks.txt", 12, {}}, &refusal, 1, 100));
  EXPECT_EQ(refusal.Message(), "Line 12 of picks.txt: \"0x10\" is not a whole number from 1 to 100.");
  EXPECT_EQ(refusal.Message(true), "12 行目 (picks.txt): \"0x10\" は1 から 100 までの整数ではありません。");
  float f = 0.0f;
  EXPECT_FALSE(platform::ReadNumberAt("1e39", f, {"shot.sg2", 0, "trace 3, SAMPLE_INTERVAL"}, &refusal));
  EXPECT_EQ(refusal.Message(), "shot.sg2, trace 3, SAMPLE_INTERVAL: \"1e39\" is not a number a float holds.");
  EXPECT_FALSE(platform::ReadNumberAt("\x01\x02zz", f, {"", 0, "Diameter"}, &refusal, 0.01f, 1e4f));
  EXPECT_EQ(refusal.Message(), "Diameter: \"??zz\" is not a number from 0.01 to 10000.");
}

TEST(NumberReader, TheScannerReadsTokenByTokenAndNamesTheLineOfTheTokenItRefuses) {
  platform::CNumberScanner scan("1 2.5\n\n  3,4\r\n5 0x10 6\n", "/tmp/table.txt");
  int a = 0;
  float b = 0.0f;
  ASSERT_TRUE(scan.Int(a));
  ASSERT_TRUE(scan.Float(b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2.5f);
  int c = 0;
  // "3,4" is one token unless commas separate.
  EXPECT_FALSE(scan.Int(c));
  ASSERT_TRUE(scan.Refused());
  EXPECT_EQ(scan.Refusal().Message(), "Line 3 of table.txt: \"3,4\" is not a whole number from -2147483648 to 2147483647.");
  platform::CNumberScanner commas("1 2.5\n\n  3,4\r\n5 0x10 6\n", "/tmp/table.txt");
  commas.SetCommaSeparators(true);
  std::vector<int> read;
  double x = 0.0;
  while (commas.Double(x)) read.push_back(static_cast<int>(x));
  EXPECT_EQ(read, std::vector<int>({1, 2, 3, 4, 5}));
  ASSERT_TRUE(commas.Refused());
  EXPECT_EQ(commas.Refusal().place.line, 4);
  EXPECT_EQ(commas.Refusal().text, "0x10");
  // The refused token stays: a reader may take it as a word.
  std::string_view word;
  ASSERT_TRUE(commas.Word(word));
  EXPECT_EQ(word, "0x10");
  // The end of the text is no refusal.
  platform::CNumberScanner end(" 7 \n");
  ASSERT_TRUE(end.Int(a));
  EXPECT_FALSE(end.Int(a));
  EXPECT_FALSE(end.Refused());
  EXPECT_TRUE(end.AtEnd());
}

}  // namespace
