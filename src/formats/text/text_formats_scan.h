#pragma once
// Numbers out of a text file too large to be held in memory whole, read
// through a buffer of the reader's own; each number is a whole token read
// by the one number reader (platform/number_reader.h; a text held in memory
// is read by platform::CNumberScanner the same way). White space (and
// commas where they separate) is skipped and counted in lines, so that a
// token that is no number of its field is refused with its line and its
// text; a refusal stops the scan for good.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/number_reader.h"

namespace platform {
class CFile;
}

// The white space the scanners skip (commas too where they separate).
// Asked of every character: inlined in every build.
[[gnu::always_inline]] inline bool IsTextSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class CTextFileScanner {
 public:
  // `path` names the file in a refusal.
  explicit CTextFileScanner(platform::CFile& file, std::size_t chunk = std::size_t(1) << 20,
                            std::string path = std::string());
  void SetCommaSeparators(bool on) { m_commas = on; }
  // False at the end of the file or when the next token is no number of
  // the type (Failed() and Refusal() then say so; every later call is
  // false too).
  bool NextFloat(float& value);
  bool NextDouble(double& value);
  bool NextInt(int& value);
  bool Failed() const { return m_failed; }
  const platform::CNumberRefusal& Refusal() const { return m_refusal; }
  // True when nothing but blanks (and commas where they separate) stands
  // before the next line end or the end of the file.
  bool AtLineEnd();

  // The bytes read ahead of the scan and not yet scanned; a reader may
  // parse them itself and then Skip what it took, saying how many lines
  // it passed.
  std::string_view Pending() const { return {m_buffer.data() + m_pos, m_end - m_pos}; }
  void Skip(std::size_t n, int lines) {
    m_pos += n < m_end - m_pos ? n : m_end - m_pos;
    m_line += lines;
  }
  // Reads more of the file behind the pending bytes; false at the end of
  // the file or when the buffer is full.
  bool ReadAhead() { return Refill(); }
  std::size_t BufferSize() const { return m_buffer.size(); }
  // The line the scan stands on (from 1).
  int LineNumber() const { return m_line; }

 private:
  static constexpr std::size_t kLookahead = 128;
  // Skips separators and makes sure the next number is in the buffer;
  // false at the end of the file.
  bool Ready();
  // Keeps the unread rest at the front and reads more behind it; false when
  // nothing more came (end of the file) or the buffer is full.
  bool Refill();
  template <typename T>
  bool Next(T& value);
  platform::CFile& m_file;
  std::string m_path;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0, m_end = 0;
  bool m_eof = false;
  bool m_commas = false;
  bool m_failed = false;
  int m_line = 1;
  platform::CNumberRefusal m_refusal;
};

// The lines of a text one by one, without their line ends ("\n", "\r\n").
class CTextLineReader {
 public:
  explicit CTextLineReader(std::string_view text) : m_text(text) {}
  bool Next(std::string_view& line);
  // What follows the lines read so far.
  std::string_view Rest() const { return m_text.substr(m_pos); }
  // Lines read so far.
  int Count() const { return m_count; }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_count = 0;
};

// The k-th (from 0) white-space separated word of a line; empty when absent.
std::string_view WordOf(std::string_view line, int k);
