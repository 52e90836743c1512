// Number and line scanning of the text readers.
#include "formats/text/text_formats_scan.h"

#include <algorithm>
#include <cstring>

#include "platform/files/file.h"

// The floor of 256 bytes leaves room for two lookaheads of 128 and keeps the size above zero,
// since Next grows the buffer by doubling. The file is held by reference and must outlive the
// scan.
CTextFileScanner::CTextFileScanner(platform::CFile& file, std::size_t chunk, std::string path)
    : m_file(file), m_path(std::move(path)), m_buffer(std::max<std::size_t>(chunk, 256)) {}

// False means end of file or full buffer, but only a read of zero bytes sets m_eof, so Next tests
// that flag. The move makes earlier pointers and Pending() views stale.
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
    while (m_pos < m_end && (IsTextSpace(data[m_pos]) || (m_commas && data[m_pos] == ','))) {
      if (data[m_pos] == '\n') ++m_line;
      ++m_pos;
    }
    if (m_pos < m_end) break;
    if (!Refill()) return false;
  }
  // Numbers are parsed where they stand; a short rest is topped up first.
  if (m_end - m_pos < kLookahead) Refill();
  return true;
}

template <typename T>
bool CTextFileScanner::Next(T& value) {
  if (m_failed || !Ready()) return false;
  for (;;) {
    const char* begin = m_buffer.data() + m_pos;
    const char* end = m_buffer.data() + m_end;
    // A token that runs to the end of the buffer may go on in the file.
    const char* stop = begin;
    while (stop < end && !IsTextSpace(*stop) && !(m_commas && *stop == ',')) ++stop;
    // Refill and resize leave the pointers above stale, so the loop starts over and measures the
    // token again; a token that fills 256 bytes gets a buffer of 512.
    if (stop == end && !m_eof) {
      if (m_end - m_pos == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
      Refill();
      continue;
    }
    const char* p = begin;
    if (!platform::ReadNumberToken(p, end, value, m_commas)) {
      m_failed = true;
      m_refusal = platform::CNumberRefusal{{m_path, m_line, {}}, std::string(begin, stop),
                                           platform::NumberForm<T>()};
      return false;
    }
    m_pos += static_cast<std::size_t>(p - begin);
    return true;
  }
}

// The newline is left in place, so that Ready counts the line when it later skips it. Refill is
// called only with nothing pending, hence its false means end of file here.
bool CTextFileScanner::AtLineEnd() {
  for (;;) {
    const char* data = m_buffer.data();
    while (m_pos < m_end && data[m_pos] != '\n' && (IsTextSpace(data[m_pos]) || (m_commas && data[m_pos] == ',')))
      ++m_pos;
    if (m_pos < m_end) return data[m_pos] == '\n';
    if (!Refill()) return true;
  }
}

bool CTextFileScanner::NextFloat(float& value) { return Next(value); }
bool CTextFileScanner::NextDouble(double& value) { return Next(value); }
bool CTextFileScanner::NextInt(int& value) { return Next(value); }

// "a\r\n\nb\n" gives "a", "" and "b": a blank line counts, while a final newline opens no further
// line.
bool CTextLineReader::Next(std::string_view& line) {
  if (m_pos >= m_text.size()) return false;
  std::size_t eol = m_text.find('\n', m_pos);
  std::size_t next = eol == std::string_view::npos ? m_text.size() : eol + 1;
  std::size_t stop = eol == std::string_view::npos ? m_text.size() : eol;
  if (stop > m_pos && m_text[stop - 1] == '\r') --stop;
  line = m_text.substr(m_pos, stop - m_pos);
  m_pos = next;
  ++m_count;
  return true;
}

// Words are counted afresh from the start of the line at each call; " 12  ab" with k = 1 gives
// "ab".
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
