#pragma once
// The one reader of numbers written as text. Every number the program takes
// from a file, a dialog or a peer passes it, so that no value enters one
// loose conversion away from the checks.
//
// A field's text is a number only when the whole of it (blanks, tabs and
// line ends around it aside) is a decimal number of the field's form:
//  - a whole number (the integer types): an optional sign and digits;
//  - a real number (float, double): an optional sign, digits with at most
//    one point (".5" and "5." are numbers) and an optional exponent ("e-3",
//    "E+04").
// No hexadecimal ("0x10"), no "nan" or "inf", nothing after the number
// ("12abc", "1.0.0"), no thousands separator. The value is finite, held by
// the field's type (1e39 is no float) and within the field's range, both
// ends included. A real number too small for its type's normal range reads
// as 0, and -0 as 0.
//
// A refusal is a value (CNumberRefusal): where the text stood (the file and
// its line, or the record and keyword, or the dialog's field), the text, and
// what the field takes; its message names all three.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// The whole-text checks and conversions the templates below use.
bool ReadWholeText(std::string_view text, long long& value);
bool ReadRealText(std::string_view text, double& value);
bool ReadFloatText(std::string_view text, float& value);

// The number a field's text holds: true with `value` set when the text is a
// number of T's form within [lowest, highest]; false, value untouched,
// otherwise.
template <typename T>
bool ReadNumber(std::string_view text, T& value, T lowest = std::numeric_limits<T>::lowest(),
                T highest = std::numeric_limits<T>::max()) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if constexpr (std::is_integral_v<T>) {
    static_assert(sizeof(T) <= sizeof(long long) && !(std::is_unsigned_v<T> && sizeof(T) == sizeof(long long)));
    long long v = 0;
    if (!ReadWholeText(text, v) || v < static_cast<long long>(lowest) || v > static_cast<long long>(highest))
      return false;
    value = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    float v = 0.0f;
    if (!ReadFloatText(text, v) || !(v >= lowest && v <= highest)) return false;
    value = v;
  } else {
    double v = 0.0;
    if (!ReadRealText(text, v) || !(v >= static_cast<double>(lowest) && v <= static_cast<double>(highest)))
      return false;
    value = static_cast<T>(v);
  }
  return true;
}

// The number whose token starts at p in a text ending at `end`: the token
// runs to the next blank, tab or line end (and comma, with `commas`) or to
// `end`, and is read whole as ReadNumber reads a field of the type's whole
// range. True with p moved past the token; false, p and value untouched,
// when the token is empty or not such a number.
bool ReadNumberToken(const char*& p, const char* end, float& value, bool commas);
bool ReadNumberToken(const char*& p, const char* end, double& value, bool commas);
bool ReadNumberToken(const char*& p, const char* end, int& value, bool commas);

// A hexadecimal field ("7FFFFF"): exactly `digits` hexadecimal digits, no
// sign, no "0x". False, value untouched, when the text is not.
bool ReadHexText(std::string_view text, int digits, std::uint32_t& value);

// True when the text (blanks around it aside) writes a value that is not
// finite: "nan", "inf" or "infinity" with an optional sign, in any case. A
// reader that treats such a value apart from other text that is no number
// asks this; the value itself is never read.
bool IsNonFiniteText(std::string_view text);

// The same as an optional.
template <typename T>
std::optional<T> NumberOf(std::string_view text, T lowest = std::numeric_limits<T>::lowest(),
                          T highest = std::numeric_limits<T>::max()) {
  T v{};
  if (!ReadNumber(text, v, lowest, highest)) return std::nullopt;
  return v;
}

// What a field takes: its form and its range (a real number's none when it
// takes every finite value its type holds; a whole number always has the
// range of its type at least).
struct CNumberForm {
  bool whole = false;
  bool single = false;  // a float: its ends are shown with a float's digits
  bool bounded = false;
  double lowest = 0.0;
  double highest = 0.0;
  // "a whole number from 1 to 100", "a number from 0 to 1000", "a number a
  // float holds", "a finite number"; with `japanese` in Japanese.
  std::string Text(bool japanese = false) const;
};
template <typename T>
CNumberForm NumberForm(T lowest = std::numeric_limits<T>::lowest(), T highest = std::numeric_limits<T>::max()) {
  CNumberForm form;
  form.whole = std::is_integral_v<T>;
  form.single = std::is_same_v<T, float>;
  form.bounded = std::is_integral_v<T> ||
                 !(lowest == std::numeric_limits<T>::lowest() && highest == std::numeric_limits<T>::max());
  form.lowest = static_cast<double>(lowest);
  form.highest = static_cast<double>(highest);
  return form;
}

// Where a text stood: the file (a path, shown by its name) or what else
// gave it (a dialog's field, a peer), and its line (from 1; 0 when the
// text is not on a line of a text file) or another place in it ("trace 3,
// SAMPLE_INTERVAL").
struct CTextPlace {
  std::string source;
  int line = 0;
  std::string item;
};

// A text refused as a field's number.
struct CNumberRefusal {
  CTextPlace place;
  std::string text;  // the text as found
  CNumberForm form;  // what the field takes
  // "Line 12 of a.txt: "0x10" is not a whole number from 1 to 100." (the
  // file by its name, the text cut and its bytes that are not printable
  // shown as '?'); with `japanese` in Japanese.
  std::string Message(bool japanese = false) const;
};

// ReadNumber that, when the text is refused, sets *refusal (when given)
// to where it stood, the text and what the field takes.
template <typename T>
bool ReadNumberAt(std::string_view text, T& value, const CTextPlace& place, CNumberRefusal* refusal,
                  T lowest = std::numeric_limits<T>::lowest(), T highest = std::numeric_limits<T>::max()) {
  if (ReadNumber(text, value, lowest, highest)) return true;
  if (refusal) *refusal = CNumberRefusal{place, std::string(text), NumberForm<T>(lowest, highest)};
  return false;
}

// At most `limit` characters of a text a message quotes, each that is not
// printable ASCII shown as '?'.
std::string QuotedText(std::string_view text, std::size_t limit = 40);

// Where a format puts a unit or a mark right behind a number ("100Hz",
// "980(gal)"), the reader cuts it off and reads what stands before it
// whole: the text without the suffix (blanks around the text aside), or
// nullopt when it does not end with it.
std::optional<std::string_view> WithoutSuffix(std::string_view text, std::string_view suffix);

}  // namespace platform
