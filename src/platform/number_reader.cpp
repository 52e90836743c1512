// The one reader of numbers written as text (platform/number_reader.h).
// The form of the whole text is checked here, character by character; the
// value of a real number then comes from the quick exact conversion
// (platform/fast_numbers.h) or from std::from_chars, which never depend on
// the locale.
#include "platform/number_reader.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/fast_numbers.h"
#include "platform/text.h"

namespace platform {

namespace number_reader_detail {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The form of a real number, checked over the whole text: an optional
// sign, digits with at most one point (at least one digit), an optional
// exponent with digits. `magnitude` is the power of ten of the first digit
// that is not 0 (what tells a value too large from one too small when the
// conversion finds it out of range); `zero` says every digit is 0.
bool RealForm(std::string_view t, int& magnitude, bool& zero) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0, beforePoint = 0, firstNonZero = -1;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (IsDigit(c)) {
      if (c != '0' && firstNonZero < 0) firstNonZero = digits;
      ++digits;
      if (!point) ++beforePoint;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::size_t first = i;
    for (; i < t.size() && IsDigit(t[i]); ++i)
      if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
    if (i == first) return false;
    if (negative) exponent = -exponent;
  }
  if (i != t.size()) return false;
  zero = firstNonZero < 0;
  magnitude = zero ? 0 : static_cast<int>(beforePoint - 1 - firstNonZero + exponent);
  return true;
}

// The number without a leading '+' (std::from_chars and the quick
// conversion take a '-' only).
std::string_view WithoutPlus(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  return t;
}

template <typename T>
bool ReadReal(std::string_view text, T& value) {
  const std::string_view t = Trimmed(text);
  const std::string_view n = WithoutPlus(t);
  // "+-1" is no number.
  if (n.size() != t.size() && !n.empty() && (n.front() == '-' || n.front() == '+')) return false;
  const char* begin = n.data();
  const char* end = n.data() + n.size();
  // Most numbers are short decimals that the quick conversion takes whole
  // (its form is a part of the form checked below).
  const char* p = begin;
  T v{};
  bool quick;
  if constexpr (std::is_same_v<T, float>)
    quick = fastnum::ParseFloat(p, end, v);
  else
    quick = fastnum::ParseDouble(p, end, v);
  if (!quick || p != end) {
    int magnitude = 0;
    bool zero = false;
    if (!RealForm(t, magnitude, zero)) return false;
    if (zero) {
      value = T(0);
      return true;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::general);
    if (ptr != end) return false;
    if (ec == std::errc::result_out_of_range) {
      // Too small for the type: 0. Too large: no number of this field.
      if (magnitude >= 0) return false;
      v = T(0);
    } else if (ec != std::errc()) {
      return false;
    }
  }
  if (!std::isfinite(v)) return false;
  // Below the normal range (a denormal), and -0: 0.
  if (std::fabs(v) < std::numeric_limits<T>::min()) v = T(0);
  value = v;
  return true;
}

bool IsTokenEnd(char c, bool commas) { return IsBlank(c) || (commas && c == ','); }

template <typename T>
bool ReadToken(const char*& p, const char* end, T& value, bool commas) {
  if constexpr (std::is_floating_point_v<T>) {
    // A short decimal the quick conversion takes whole, up to the token's
    // end, is a number of the form (the conversion gives only normal
    // values); everything else goes the careful way below.
    const char* q = p;
    T v{};
    bool quick;
    if constexpr (std::is_same_v<T, float>)
      quick = fastnum::ParseFloat(q, end, v);
    else
      quick = fastnum::ParseDouble(q, end, v);
    if (quick && (q == end || IsTokenEnd(*q, commas))) {
      value = v == T(0) ? T(0) : v;
      p = q;
      return true;
    }
  }
  const char* stop = p;
  while (stop < end && !IsTokenEnd(*stop, commas)) ++stop;
  if (stop == p || !ReadNumber(std::string_view(p, static_cast<std::size_t>(stop - p)), value)) return false;
  p = stop;
  return true;
}

// A range end as the field's type shows it: whole numbers exactly, a
// float's with its 7 digits, a double's with 15.
std::string RangeEnd(double v, bool whole, bool single) {
  if ((whole || v == std::trunc(v)) && std::fabs(v) < 1e15) return Format("%.0f", v);
  return Format(single ? "%.7g" : "%.15g", v);
}

}  // namespace number_reader_detail

bool ReadWholeText(std::string_view text, long long& value) {
  namespace d = number_reader_detail;
  std::string_view t = d::WithoutPlus(d::Trimmed(text));
  // "+-1" is no number.
  if (t.size() != d::Trimmed(text).size() && !t.empty() && t.front() == '-') return false;
  const std::size_t digitsFrom = !t.empty() && t.front() == '-' ? 1 : 0;
  if (t.size() == digitsFrom) return false;
  for (std::size_t i = digitsFrom; i < t.size(); ++i)
    if (!d::IsDigit(t[i])) return false;
  long long v = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 10);
  if (ec != std::errc() || ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

bool ReadRealText(std::string_view text, double& value) { return number_reader_detail::ReadReal(text, value); }
bool ReadFloatText(std::string_view text, float& value) { return number_reader_detail::ReadReal(text, value); }

bool ReadNumberToken(const char*& p, const char* end, float& value, bool commas) {
  return number_reader_detail::ReadToken(p, end, value, commas);
}
bool ReadNumberToken(const char*& p, const char* end, double& value, bool commas) {
  return number_reader_detail::ReadToken(p, end, value, commas);
}
bool ReadNumberToken(const char*& p, const char* end, int& value, bool commas) {
  return number_reader_detail::ReadToken(p, end, value, commas);
}

bool ReadHexText(std::string_view text, int digits, std::uint32_t& value) {
  if (digits < 1 || digits > 8 || text.size() != static_cast<std::size_t>(digits)) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  std::uint32_t v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

bool IsNonFiniteText(std::string_view text) {
  std::string_view t = number_reader_detail::Trimmed(text);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  return EqualsNoCase(t, "nan") || EqualsNoCase(t, "inf") || EqualsNoCase(t, "infinity");
}

std::string CNumberForm::Text(bool japanese) const {
  using number_reader_detail::RangeEnd;
  if (!bounded) {
    if (single) return japanese ? "単精度で表せる数値" : "a number a float holds";
    return japanese ? "有限の数値" : "a finite number";
  }
  const std::string lo = RangeEnd(lowest, whole, single), hi = RangeEnd(highest, whole, single);
  if (japanese) return Format(whole ? "%s から %s までの整数" : "%s から %s までの数値", lo.c_str(), hi.c_str());
  return Format(whole ? "a whole number from %s to %s" : "a number from %s to %s", lo.c_str(), hi.c_str());
}

std::string QuotedText(std::string_view text, std::size_t limit) {
  std::string shown;
  for (char c : text.substr(0, limit)) shown += c >= ' ' && c <= '~' ? c : '?';
  if (text.size() > limit) shown += "...";
  return shown;
}

std::string CNumberRefusal::Message(bool japanese) const {
  std::string name = place.source;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::string where;
  if (place.line > 0)
    where = japanese ? Format("%d 行目 (%s)", place.line, name.c_str()) : Format("Line %d of %s", place.line, name.c_str());
  else
    where = place.item.empty() ? name : name.empty() ? place.item : name + ", " + place.item;
  const std::string quoted = QuotedText(text);
  if (japanese)
    return Format("%s: \"%s\" は%sではありません。", where.c_str(), quoted.c_str(), form.Text(true).c_str());
  return Format("%s: \"%s\" is not %s.", where.c_str(), quoted.c_str(), form.Text(false).c_str());
}

std::optional<std::string_view> WithoutSuffix(std::string_view text, std::string_view suffix) {
  const std::string_view t = number_reader_detail::Trimmed(text);
  if (t.size() < suffix.size() || t.substr(t.size() - suffix.size()) != suffix) return std::nullopt;
  return t.substr(0, t.size() - suffix.size());
}

}  // namespace platform
