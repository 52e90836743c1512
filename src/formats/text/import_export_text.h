#pragma once
// Whitespace-separated numbers and words of the text formats that the
// import commands and the radar reader read (numbers and words in a row,
// as many as the file holds). The stream is read in large blocks; each
// number is a whole token read by the one number reader
// (platform/number_reader.h), so that files of millions of numbers read
// quickly and a token that is not a number of its field is refused with
// its line. A token is at most 4096 characters; a longer one is cut there
// (and is then no number).
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/number_reader.h"

class CTextTokens {
 public:
  // `path` names the file in a refusal.
  explicit CTextTokens(std::FILE* fp, std::string path = std::string());

  // The next token; false at the end of the file. Valid until the next call.
  bool Next(std::string_view& token);
  // The next token as a number of T's form within [lowest, highest]. False
  // at the end of the file (AtEnd()) or when the token is refused
  // (Refused(), with Refusal() naming the line and the text; the token is
  // taken, and every later read of a number is refused too).
  template <typename T>
  bool Number(T& value, T lowest = std::numeric_limits<T>::lowest(), T highest = std::numeric_limits<T>::max()) {
    std::string_view token;
    if (m_refused || !Next(token)) return false;
    if (platform::ReadNumber(token, value, lowest, highest)) return true;
    m_refused = true;
    m_refusal = platform::CNumberRefusal{{m_path, m_tokenLine, {}}, std::string(token),
                                         platform::NumberForm<T>(lowest, highest)};
    return false;
  }
  bool NextLong(long& value) { return Number(value); }
  bool NextDouble(double& value) { return Number(value); }
  bool AtEnd() const { return m_atEnd; }
  bool Refused() const { return m_refused; }
  const platform::CNumberRefusal& Refusal() const { return m_refusal; }
  // The line of the last token (from 1).
  int LineNumber() const { return m_tokenLine; }

 private:
  bool Fill();
  std::FILE* m_fp;
  std::string m_path;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  bool m_eof = false;
  bool m_atEnd = false;
  std::string m_token;
  int m_line = 1;
  int m_tokenLine = 1;
  bool m_refused = false;
  platform::CNumberRefusal m_refusal;
};
