// Number and line scanning of the text readers.
#include "formats/text_formats_scan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Range errors: the value the C library gives (0 or infinity with the sign).
template <typename T>
T OutOfRange(const char* first, const char* last) {
  // strtod needs a terminating NUL, which the middle of a text does not have, so the token is
  // copied. As a float, "1e50" becomes infinity and "1e-60" becomes 0.
  std::string token(first, last);
  const double v = std::strtod(token.c_str(), nullptr);
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
    return std::signbit(v) ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  return static_cast<T>(v);
}

template <typename T>
bool ParseReal(const char*& p, const char* end, T& value) {
  const char* start = p;
  // from_chars does not accept a leading plus, so it is stepped over by hand. The position and the
  // value change only on success.
  if (start < end && *start == '+') ++start;
  // "+-1" is not a number for scanf either.
  if (start != p && start < end && *start == '-') return false;
  T v{};
  auto [ptr, ec] = std::from_chars(start, end, v, std::chars_format::general);
  if (ptr == start) return false;
  if (ec == std::errc::result_out_of_range) v = OutOfRange<T>(start, ptr);
  value = v;
  p = ptr;
  return true;
}

}  // namespace

bool CTextNumberScanner::SkipSpace() {
  while (m_p < m_end && (IsSpace(*m_p) || (m_commas && *m_p == ','))) ++m_p;
  // Runs of separators count as one: with commas on, "1,,2" gives 1 and 2, with no empty field
  // between.
  return m_p < m_end;
}

bool CTextNumberScanner::AtEnd() { return !SkipSpace(); }

bool CTextNumberScanner::NextFloat(float& value) {
  // Reaching the end returns false without setting m_failed, so Failed() tells a bad token from
  // the end of the text.
  if (m_failed || !SkipSpace()) return false;
  if (!ParseReal(m_p, m_end, value)) m_failed = true;
  return !m_failed;
}

bool CTextNumberScanner::NextDouble(double& value) {
  if (m_failed || !SkipSpace()) return false;
  if (!ParseReal(m_p, m_end, value)) m_failed = true;
  return !m_failed;
}

// Stops at the first character that is no digit: "12.5" gives 12, and the next call fails on ".5".
bool CTextNumberScanner::NextInt(int& value) {
  if (m_failed || !SkipSpace()) return false;
  const char* start = m_p;
  if (*start == '+') ++start;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(start, m_end, v, 10);
  if (ptr == start || (start != m_p && *start == '-')) {
    m_failed = true;
    return false;
  }
  // Out of the int range: the value is held at the nearest limit.
  if (ec == std::errc::result_out_of_range || v > std::numeric_limits<int>::max())
    v = (*start == '-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  // A value such as -3000000000 fits a long long, so from_chars reports no error and it is raised
  // to the int minimum here.
  if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
  value = static_cast<int>(v);
  m_p = ptr;
  return true;
}

// Blank lines come back empty, but a line end at the very end of the text adds no further line.
// The line is a view into the text, which must outlive it.
bool CTextLineReader::Next(std::string_view& line) {
  if (m_pos >= m_text.size()) return false;
  std::size_t eol = m_text.find('\n', m_pos);
  std::size_t next = eol == std::string_view::npos ? m_text.size() : eol + 1;
  std::size_t stop = eol == std::string_view::npos ? m_text.size() : eol;
  if (stop > m_pos && m_text[stop - 1] == '\r') --stop;
  line = m_text.substr(m_pos, stop - m_pos);
  m_pos = next;
  return true;
}

std::string_view WordOf(std::string_view line, int k) {
  std::size_t i = 0;
  for (int w = 0;; ++w) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    // Running out of words ends the loop, so a k that is too large or negative gives an empty
    // view.
    if (i >= line.size()) return {};
    std::size_t j = i;
    while (j < line.size() && !IsSpace(line[j])) ++j;
    if (w == k) return line.substr(i, j - i);
    i = j;
  }
}
