// Lines out of a serial byte stream, the line history and field splitting.
#include "acquisition/serial/serial_line_buffer.h"

#include <algorithm>
#include <cstring>

CSerialLineBuffer::CSerialLineBuffer() : m_buffer(static_cast<std::size_t>(kBufferBytes)) {}

int CSerialLineBuffer::Split(int n, const char* bytes) {
  if (n > 0 && bytes) {
    const int take = std::min(n, kBufferBytes - m_nFill);
    if (take > 0) std::memcpy(m_buffer.data() + m_nFill, bytes, static_cast<std::size_t>(take));
    m_nFill += std::max(take, 0);
  }
  m_nLines = 0;
  std::string current;
  int keepFrom = m_nFill;      // where the bytes that wait begin
  int currentStart = -1;       // first byte of the line being collected
  for (int i = 0; i < m_nFill && m_nLines < kLineSlots; ++i) {
    const char c = m_buffer[static_cast<std::size_t>(i)];
    if (c == '\r' || c == '\n') {
      if (current.empty()) continue;
      m_lines[static_cast<std::size_t>(m_nLines++)] = current;
      current.clear();
      currentStart = -1;
      keepFrom = i;
      continue;
    }
    if (static_cast<int>(current.size()) >= kLineChars - 1) {
      m_lines[static_cast<std::size_t>(m_nLines++)] = current;
      current.clear();
      currentStart = -1;
      keepFrom = i + 1;
      continue;
    }
    if (current.empty()) currentStart = i;
    current += c;
  }
  // With no complete line only the skipped line ends go, so that a stream
  // of nothing but line ends cannot fill the buffer for good.
  if (m_nLines == 0) keepFrom = currentStart >= 0 ? currentStart : m_nFill;
  if (keepFrom > 0) {
    const int rest = m_nFill - keepFrom;
    if (rest > 0) std::memmove(m_buffer.data(), m_buffer.data() + keepFrom, static_cast<std::size_t>(rest));
    m_nFill = std::max(rest, 0);
  }
  return m_nLines;
}

int CTextLineList::AddLine(const std::string& text) {
  m_lines.push_back(text);
  while (static_cast<int>(m_lines.size()) > m_nMaximum && !m_lines.empty()) m_lines.pop_front();
  ++m_nTotal;
  return GetCount();
}

int SplitFields(char separator, const std::string& text, std::vector<std::string>& fields, int maxFields,
                int fieldBytes) {
  fields.clear();
  if (maxFields < 1) return 0;
  const std::size_t cut = static_cast<std::size_t>(std::max(fieldBytes - 1, 0));
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    const std::size_t end = at == std::string::npos ? text.size() : at;
    fields.push_back(text.substr(from, std::min(end - from, cut)));
    if (at == std::string::npos || static_cast<int>(fields.size()) >= maxFields) break;
    from = at + 1;
  }
  return static_cast<int>(fields.size());
}
