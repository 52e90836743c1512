#pragma once
// Whitespace-separated numbers and words of the text formats that the
// import commands and the radar reader read ("%d", "%f" and "%s" in a row,
// as many as the file holds). The stream is read in large blocks and the
// numbers are converted with std::from_chars in the C locale, so that files
// of millions of numbers read quickly. A token is at most 4096 characters;
// a longer one is cut there.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class CTextTokens {
 public:
  explicit CTextTokens(std::FILE* fp);

  // The next token; false at the end of the file. Valid until the next call.
  bool Next(std::string_view& token);
  // The next token as "%d" or "%f" read it (a number at its start, the
  // rest ignored). False at the end of the file or when the token does not
  // start with a number; `atEnd` tells the two apart.
  bool NextLong(long& value);
  bool NextDouble(double& value);
  bool AtEnd() const { return m_atEnd; }

 private:
  bool Fill();
  std::FILE* m_fp;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  bool m_eof = false;
  bool m_atEnd = false;
  std::string m_token;
};
