// Exact fast conversion of short decimal numbers.
//
// A number with at most 19 significant digits is an integer m times 10^e.
// When m and 10^|e| are both exact in the target type (m <= 2^24 and
// |e| <= 10 for float, m <= 2^53 and |e| <= 22 for double) one IEEE
// multiplication or division rounds the exact value once, to nearest even,
// as std::from_chars does. A float whose m or e is larger is computed in
// double first (exact operands up to 2^53 and 10^22); rounding that double
// to float gives the correctly rounded float unless the double lies
// exactly halfway between two floats, which is left to std::from_chars, as
// are results that are not normal floats.
#include "platform/fast_numbers.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace fastnum {

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

constexpr std::uint64_t kMaxExactFloat = std::uint64_t{1} << 24;
constexpr std::uint64_t kMaxExactDouble = std::uint64_t{1} << 53;

// Asked of every character: inlined in every build, as is Split.
[[gnu::always_inline]] inline bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10u; }

// The parts of a decimal number: negative, m, e; next is where it ends.
struct Decimal {
  bool negative = false;
  std::uint64_t mantissa = 0;
  int exponent = 0;
  const char* next = nullptr;
};

// False when the text is not a plain decimal of at most 19 significant
// digits and an exponent of at most four digits.
[[gnu::always_inline]] inline bool Split(const char* p, const char* end, Decimal& d) {
  if (p < end && *p == '-') {
    d.negative = true;
    ++p;
  }
  bool anyDigit = false;
  while (p < end && *p == '0') {
    ++p;
    anyDigit = true;
  }
  std::uint64_t m = 0;
  int digits = 0;
  const char* start = p;
  while (p < end && IsDigit(*p)) m = m * 10 + static_cast<unsigned>(*p++ - '0');
  digits = static_cast<int>(p - start);
  anyDigit = anyDigit || digits > 0;
  int exponent = 0;
  if (p < end && *p == '.') {
    ++p;
    if (digits == 0)
      while (p < end && *p == '0') {
        ++p;
        --exponent;
        anyDigit = true;
      }
    const char* fraction = p;
    while (p < end && IsDigit(*p) && digits < 20) {
      m = m * 10 + static_cast<unsigned>(*p++ - '0');
      ++digits;
    }
    if (p < end && IsDigit(*p)) return false;  // more than 19 digits: not here
    exponent -= static_cast<int>(p - fraction);
    anyDigit = anyDigit || p > fraction;
  }
  if (!anyDigit || digits > 19) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (q < end && (*q == '+' || *q == '-')) negativeExponent = *q++ == '-';
    // An 'e' without digits is not part of the number.
    if (q < end && IsDigit(*q)) {
      int x = 0;
      const char* first = q;
      while (q < end && IsDigit(*q)) {
        if (q - first >= 4) return false;
        x = x * 10 + (*q++ - '0');
      }
      exponent += negativeExponent ? -x : x;
      p = q;
    }
  }
  d.mantissa = m;
  d.exponent = exponent;
  d.next = p;
  return true;
}

// m x 10^e in double, exact operands and one rounding; false when they
// are not exact.
inline bool ExactDouble(std::uint64_t m, int e, double& v) {
  if (m > kMaxExactDouble || e < -22 || e > 22) return false;
  const double x = static_cast<double>(m);
  v = e < 0 ? x / kPow10[-e] : x * kPow10[e];
  return true;
}

}  // namespace

bool ParseFloat(const char*& p, const char* end, float& value) {
  Decimal d;
  if (!Split(p, end, d)) return false;
  float v;
  if (d.mantissa == 0) {
    v = 0.0f;
  } else if (d.mantissa <= kMaxExactFloat && d.exponent >= -10 && d.exponent <= 10) {
    const float x = static_cast<float>(d.mantissa);
    v = d.exponent < 0 ? x / kPow10f[-d.exponent] : x * kPow10f[d.exponent];
  } else {
    double x;
    if (!ExactDouble(d.mantissa, d.exponent, x)) return false;
    if (x < static_cast<double>(std::numeric_limits<float>::min()) ||
        x > static_cast<double>(std::numeric_limits<float>::max()))
      return false;
    // Halfway between two floats: the double may have been rounded onto
    // the midpoint, so its rounding to float is not to be trusted.
    if ((std::bit_cast<std::uint64_t>(x) & 0x1FFFFFFFu) == 0x10000000u) return false;
    v = static_cast<float>(x);
  }
  value = d.negative ? -v : v;
  p = d.next;
  return true;
}

bool ParseDouble(const char*& p, const char* end, double& value) {
  Decimal d;
  if (!Split(p, end, d)) return false;
  double v = 0.0;
  if (d.mantissa != 0 && !ExactDouble(d.mantissa, d.exponent, v)) return false;
  value = d.negative ? -v : v;
  p = d.next;
  return true;
}

}  // namespace fastnum
