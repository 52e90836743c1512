// Numbers of the text readers: the quick decimal conversion gives the very
// float or double std::from_chars gives, and ends where it ends, for tricky
// texts and for many values printed with %e, %g and %.9g; the one number
// reader built on it takes a text only whole, with what std::from_chars
// gives.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/fast_numbers.h"
#include "platform/number_reader.h"

namespace {

const std::vector<std::string>& TrickyTexts() {
  static const std::vector<std::string> texts = {
      "0", "-0", "+0", "0.0", "-0.0", "00012", "0.000123", "1", "-1", "+3", ".5", "-.5", "5.", "5.e3", ".", "-", "+",
      "+-1", "-+1", "1e", "1e+", "1e-", "1E5", "1e-45", "-1e-45", "1.4e-45", "7e-46", "1e-46", "1e-38", "1.17549435e-38",
      "1.1754942e-38", "3.4028235e38", "3.4028236e38", "3.40282357e38", "-3.4028236e38", "1e39", "1e308", "1.8e308",
      "4.9e-324", "2.4e-324", "1e-400", "0x10", "1,5", "1_000", "12abc", "inf", "-inf", "INF", "infinity", "nan",
      "-nan", "NaN(123)", "e5", "9007199254740993", "9007199254740992", "16777217", "16777216", "33554435",
      "1234567890123456789", "12345678901234567890", "0.12345678901234567890123", "1.000000000000000000001",
      "100000000000000000000000", "0e999", "0e99999", "1e0005", "1e22", "1e23", "1e-22", "1e-23", "123456789e-10",
      "8.414710e+02", "-8.414710e+02", "9.999999e-05", "1.5e-10", "1.5e-11", "3e10", "3e11", "0.1", "0.2", "0.3",
      "2.5e-8", "1.00000017881393432617187499", "1.00000017881393432617187501", "1.000000178813934326171875",
      "0.000000000000000000000000000000000000000000001", "1.5-2.5", "1.5+2", "1.5e3e4", "1..5", "-0e5", "1.5\n2"};
  return texts;
}

// True when the quick conversion took the text.
template <typename T>
bool ExpectSameAsFromChars(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  T fast{};
  const char* p = begin;
  bool quick;
  if constexpr (std::is_same_v<T, float>)
    quick = fastnum::ParseFloat(p, end, fast);
  else
    quick = fastnum::ParseDouble(p, end, fast);
  if (!quick) {
    EXPECT_EQ(p, begin) << text;
    return false;
  }
  T slow{};
  const auto [ptr, ec] = std::from_chars(begin, end, slow, std::chars_format::general);
  EXPECT_EQ(ec, std::errc()) << "quick conversion took \"" << text << "\", which std::from_chars refuses";
  EXPECT_EQ(p, ptr) << text;
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  EXPECT_EQ(std::bit_cast<Bits>(fast), std::bit_cast<Bits>(slow)) << text << ": " << fast << " instead of " << slow;
  return true;
}

TEST(FastNumbers, TrickyTextsMatchFromChars) {
  for (const std::string& t : TrickyTexts()) {
    ExpectSameAsFromChars<float>(t);
    ExpectSameAsFromChars<double>(t);
  }
}

TEST(FastNumbers, CommonFormsAreTakenQuickly) {
  for (const char* t : {"8.414710e+02", "-1.000000e-03", "0.5", "12345", "-0", "1e5", "3.14159"}) {
    const char* p = t;
    float f;
    double d;
    EXPECT_TRUE(fastnum::ParseFloat(p, t + std::strlen(t), f)) << t;
    p = t;
    EXPECT_TRUE(fastnum::ParseDouble(p, t + std::strlen(t), d)) << t;
  }
}

TEST(FastNumbers, PrintedValuesMatchFromChars) {
  std::uint64_t x = 0x243F6A8885A308D3ull;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  const char* formats[] = {"%e", "%g", "%.9g", "%.17g", "%.3f", "%.12e"};
  char buffer[64];
  int quickFloats = 0, quickDoubles = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t r = next();
    double v;
    switch (i % 4) {
      case 0:  // any double bit pattern (NaN and infinity included)
        v = std::bit_cast<double>(r);
        break;
      case 1:  // any float
        v = std::bit_cast<float>(static_cast<std::uint32_t>(r));
        break;
      case 2:  // trace-like amplitudes
        v = std::ldexp(static_cast<double>(r >> 11) / 9007199254740992.0 - 0.5, static_cast<int>(r % 40) - 20);
        break;
      default:  // near the ends of the float range
        v = std::ldexp(1.0 + static_cast<double>(r >> 40) / 16777216.0, (r & 1) ? 127 : -127 - static_cast<int>(r % 25));
        break;
    }
    std::snprintf(buffer, sizeof buffer, formats[i % 6], v);
    quickFloats += ExpectSameAsFromChars<float>(buffer);
    quickDoubles += ExpectSameAsFromChars<double>(buffer);
    if (HasFailure()) return;
  }
  // The quick path is what is being tested: most of these go through it.
  EXPECT_GT(quickFloats, 60000);
  EXPECT_GT(quickDoubles, 60000);
}

// What the one number reader gives for a text: refused unless the whole
// text has a number's form; else std::from_chars's value, 0 for one too
// small for the type's normal range (and -0), refused when too large.
template <typename T>
std::optional<T> Expected(const std::string& text) {
  static const std::regex form(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  if (!std::regex_match(text, form)) return std::nullopt;
  const char* start = text.data() + (text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  T v{};
  const auto [ptr, ec] = std::from_chars(start, end, v, std::chars_format::general);
  EXPECT_EQ(ptr, end) << text;
  if (ec == std::errc::result_out_of_range) {
    if (std::fabs(std::strtod(start, nullptr)) >= 1.0) return std::nullopt;
    return T(0);
  }
  if (std::fabs(v) < std::numeric_limits<T>::min()) return T(0);
  return v;
}

TEST(FastNumbers, TheReaderTakesWholeNumbersOnlyAndGivesWhatFromCharsGives) {
  for (const std::string& t : TrickyTexts()) {
    float f = 123.0f;
    const std::optional<float> wantF = Expected<float>(t);
    ASSERT_EQ(platform::ReadNumber(t, f), wantF.has_value()) << t;
    if (wantF) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(*wantF)) << t;
    }
    double d = 123.0;
    const std::optional<double> wantD = Expected<double>(t);
    ASSERT_EQ(platform::ReadNumber(t, d), wantD.has_value()) << t;
    if (wantD) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(*wantD)) << t;
    }
  }
}

}  // namespace
