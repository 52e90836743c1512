// Number and line scanning of the text readers.
#include "formats/text/text_formats_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "formats/text/fast_numbers.h"
#include "platform/file.h"

namespace {


// Range errors: the value the C library gives (0 or infinity with the sign).
template <typename T>
T OutOfRange(const char* first, const char* last) {
  std::string token(first, last);
  const double v = std::strtod(token.c_str(), nullptr);
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
    return std::signbit(v) ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  return static_cast<T>(v);
}

template <typename T>
bool ParseReal(const char*& p, const char* end, T& value) {
  const char* start = p;
  if (start < end && *start == '+') ++start;
  // "+-1" is not a number for scanf either.
  if (start != p && start < end && *start == '-') return false;
  const char* fast = start;
  bool quick;
  if constexpr (std::is_same_v<T, float>)
    quick = fastnum::ParseFloat(fast, end, value);
  else
    quick = fastnum::ParseDouble(fast, end, value);
  if (quick) {
    p = fast;
    return true;
  }
  T v{};
  auto [ptr, ec] = std::from_chars(start, end, v, std::chars_format::general);
  if (ptr == start) return false;
  if (ec == std::errc::result_out_of_range) v = OutOfRange<T>(start, ptr);
  value = v;
  p = ptr;
  return true;
}

}  // namespace

bool ScanFloatAt(const char*& p, const char* end, float& value) { return ParseReal(p, end, value); }
bool ScanDoubleAt(const char*& p, const char* end, double& value) { return ParseReal(p, end, value); }

bool CTextNumberScanner::SkipSpace() {
  while (m_p < m_end && (IsTextSpace(*m_p) || (m_commas && *m_p == ','))) ++m_p;
  return m_p < m_end;
}

bool CTextNumberScanner::AtEnd() { return !SkipSpace(); }

bool CTextNumberScanner::NextFloat(float& value) {
  if (m_failed || !SkipSpace()) return false;
  if (!ParseReal(m_p, m_end, value)) m_failed = true;
  return !m_failed;
}

bool CTextNumberScanner::NextDouble(double& value) {
  if (m_failed || !SkipSpace()) return false;
  if (!ParseReal(m_p, m_end, value)) m_failed = true;
  return !m_failed;
}

namespace {

bool ParseInt(const char*& p, const char* end, int& value) {
  const char* start = p;
  if (start < end && *start == '+') ++start;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(start, end, v, 10);
  if (ptr == start || (start != p && start < end && *start == '-')) return false;
  // Out of the int range: the value is held at the nearest limit.
  if (ec == std::errc::result_out_of_range || v > std::numeric_limits<int>::max())
    v = (*start == '-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
  value = static_cast<int>(v);
  p = ptr;
  return true;
}

}  // namespace

bool CTextNumberScanner::NextInt(int& value) {
  if (m_failed || !SkipSpace()) return false;
  if (!ParseInt(m_p, m_end, value)) m_failed = true;
  return !m_failed;
}

CTextFileScanner::CTextFileScanner(platform::CFile& file, std::size_t chunk)
    : m_file(file), m_buffer(std::max<std::size_t>(chunk, 256)) {}

bool CTextFileScanner::Refill() {
  if (m_eof) return false;
  // Keep what is not consumed; grow only when a token fills the buffer.
  if (m_pos > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
    m_end -= m_pos;
    m_pos = 0;
  }
  if (m_end == m_buffer.size()) return false;
  const std::size_t n = m_file.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
  if (n == 0) m_eof = true;
  m_end += n;
  return n > 0;
}

bool CTextFileScanner::Ready() {
  for (;;) {
    const char* data = m_buffer.data();
    while (m_pos < m_end && (IsTextSpace(data[m_pos]) || (m_commas && data[m_pos] == ','))) ++m_pos;
    if (m_pos < m_end) break;
    if (!Refill()) return false;
  }
  // Numbers are parsed where they stand; a short rest is topped up first.
  if (m_end - m_pos < kLookahead) Refill();
  return true;
}

template <typename F>
bool CTextFileScanner::Parse(F parse) {
  if (m_failed || !Ready()) return false;
  for (;;) {
    const char* begin = m_buffer.data() + m_pos;
    const char* end = m_buffer.data() + m_end;
    const char* p = begin;
    const bool ok = parse(p, end);
    // A number that runs to the end of the buffer may go on in the file.
    if (ok && p == end && !m_eof) {
      if (m_end - m_pos == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
      Refill();
      continue;
    }
    if (!ok) {
      m_failed = true;
      return false;
    }
    m_pos += static_cast<std::size_t>(p - begin);
    return true;
  }
}

bool CTextFileScanner::NextFloat(float& value) {
  return Parse([&](const char*& p, const char* end) { return ParseReal(p, end, value); });
}

bool CTextFileScanner::NextDouble(double& value) {
  return Parse([&](const char*& p, const char* end) { return ParseReal(p, end, value); });
}

bool CTextFileScanner::NextInt(int& value) {
  return Parse([&](const char*& p, const char* end) { return ParseInt(p, end, value); });
}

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
    while (i < line.size() && IsTextSpace(line[i])) ++i;
    if (i >= line.size()) return {};
    std::size_t j = i;
    while (j < line.size() && !IsTextSpace(line[j])) ++j;
    if (w == k) return line.substr(i, j - i);
    i = j;
  }
}
