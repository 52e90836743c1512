/*
 * Walks a text view with a position and a line counter that move together. Peek skips separators
 * and shows a token without taking it; the reading methods then move past it. Tokens point into
 * the scanned text, which must outlive them.
 */
#include "platform/number_scanner.h"

namespace platform {

bool CNumberScanner::IsSeparator(char c) const {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || (m_commas && c == ',');
}

void CNumberScanner::SkipSeparators() {
  // A run of separators is skipped as one, so with commas on "1,,2" gives two tokens.
  while (m_pos < m_text.size() && IsSeparator(m_text[m_pos])) {
    if (m_text[m_pos] == '\n') ++m_line;
    ++m_pos;
  }
}

bool CNumberScanner::Peek(std::string_view& token) {
  SkipSeparators();
  if (m_pos >= m_text.size()) return false;
  std::size_t end = m_pos;
  while (end < m_text.size() && !IsSeparator(m_text[end])) ++end;
  token = m_text.substr(m_pos, end - m_pos);
  return true;
}

void CNumberScanner::Refuse(std::string_view token, const CNumberForm& form) {
  m_refused = true;
  m_refusal = CNumberRefusal{CTextPlace{m_source, m_line, {}}, std::string(token), form};
}

void CNumberScanner::RefuseNext(const CNumberForm& form) {
  std::string_view token;
  // At the end of the text the token stays empty, and the refusal carries the last line reached.
  Peek(token);
  Refuse(token, form);
}

bool CNumberScanner::Word(std::string_view& word) {
  if (!Peek(word)) return false;
  m_pos = static_cast<std::size_t>(word.data() + word.size() - m_text.data());
  return true;
}

bool CNumberScanner::Line(std::string_view& line) {
  if (m_pos >= m_text.size()) return false;
  const std::size_t start = m_pos;
  const std::size_t end = m_text.find('\n', start);
  std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
  m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
  if (end != std::string_view::npos) ++m_line;
  // After "12" is read from "12 ab\r\n", start is 2 and stop goes from 6 to 5, which gives " ab".
  if (stop > start && m_text[stop - 1] == '\r') --stop;
  line = m_text.substr(start, stop - start);
  return true;
}

bool CNumberScanner::AtEnd() {
  // This moves the position, so a following Line starts at the next token, perhaps lines further
  // down.
  SkipSeparators();
  return m_pos >= m_text.size();
}

int CNumberScanner::LineNumber() {
  SkipSeparators();
  return m_line;
}

}  // namespace platform
