/*
 * Splits a stream into whitespace-separated tokens with one block in memory at a time. Next skips
 * blanks, counting line ends as it goes, and calls Fill when the block is used up. The token is a
 * view into the block, or into m_token when it touches the block's end.
 */
#include "formats/text/import_export_text.h"

#include <cstring>
#include <utility>

#include "formats/text/text_formats_scan.h"

namespace {

constexpr std::size_t kTextBlock = 1 << 16;
constexpr std::size_t kMaxToken = 4096;

}  // namespace

CTextTokens::CTextTokens(std::FILE* fp, std::string path) : m_fp(fp), m_path(std::move(path)), m_buffer(kTextBlock) {}

bool CTextTokens::Fill() {
  if (m_eof || !m_fp) return false;
  m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_fp);
  m_pos = 0;
  // A short read does not end the stream; only a read of zero bytes does.
  if (m_end == 0) m_eof = true;
  return m_end > 0;
}

bool CTextTokens::Next(std::string_view& token) {
  // Skip blanks.
  for (;;) {
    while (m_pos < m_end && IsTextSpace(m_buffer[m_pos])) {
      if (m_buffer[m_pos] == '\n') ++m_line;
      ++m_pos;
    }
    if (m_pos < m_end) break;
    if (!Fill()) {
      m_atEnd = true;
      return false;
    }
  }
  m_tokenLine = m_line;
  // A token that lies wholly in the block is returned in place.
  std::size_t stop = m_pos;
  while (stop < m_end && !IsTextSpace(m_buffer[stop])) ++stop;
  if (stop < m_end || m_eof) {
    token = std::string_view(m_buffer.data() + m_pos, std::min(stop - m_pos, kMaxToken));
    m_pos = stop;
    return true;
  }
  // Otherwise it continues in the next block.
  m_token.assign(m_buffer.data() + m_pos, std::min(stop - m_pos, kMaxToken));
  m_pos = stop;
  for (;;) {
    // Fill overwrites the block, hence the copy above; at the end of the file the copy is the last
    // token.
    if (!Fill()) break;
    std::size_t k = 0;
    while (k < m_end && !IsTextSpace(m_buffer[k])) ++k;
    if (m_token.size() < kMaxToken) m_token.append(m_buffer.data(), std::min(k, kMaxToken - m_token.size()));
    // Passes over characters beyond kMaxToken too, so the next call does not start inside this
    // token.
    m_pos = k;
    if (k < m_end) break;
  }
  token = m_token;
  return true;
}
