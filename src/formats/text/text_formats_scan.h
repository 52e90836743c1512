#pragma once
// Numbers out of a text held in memory, the way the C library's scanf
// conversions take them ("%d", "%f", "%e"): white space is skipped, the
// longest number at the position is taken, and a position that does not
// start a number stops the scan for good. The conversion is
// std::from_chars, so it does not depend on the locale.
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {
class CFile;
}

// The white space the scanners skip (commas too where they separate).
// Asked of every character: inlined in every build.
[[gnu::always_inline]] inline bool IsTextSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One number at p exactly as the scanners take it (p at its first
// character, an optional '+' allowed): p moves past it; false, with p and
// value unchanged, when no number starts there.
bool ScanFloatAt(const char*& p, const char* end, float& value);
bool ScanDoubleAt(const char*& p, const char* end, double& value);

class CTextNumberScanner {
 public:
  CTextNumberScanner(const char* text, std::size_t size) : m_p(text), m_end(text + size) {}
  explicit CTextNumberScanner(std::string_view text) : CTextNumberScanner(text.data(), text.size()) {}

  // Commas count as white space too (the comma-separated tables).
  void SetCommaSeparators(bool on) { m_commas = on; }

  // False at the end of the text or when no number starts at the position
  // (value then unchanged; every later call is false too).
  bool NextFloat(float& value);
  bool NextDouble(double& value);
  bool NextInt(int& value);

  bool Failed() const { return m_failed; }
  // True when only white space is left.
  bool AtEnd();
  const char* Position() const { return m_p; }

 private:
  bool SkipSpace();
  const char* m_p;
  const char* m_end;
  bool m_commas = false;
  bool m_failed = false;
};

// The same scanning of an open file, read through a buffer of its own
// (large tables are never held in memory as a whole).
class CTextFileScanner {
 public:
  explicit CTextFileScanner(platform::CFile& file, std::size_t chunk = std::size_t(1) << 20);
  void SetCommaSeparators(bool on) { m_commas = on; }
  bool NextFloat(float& value);
  bool NextDouble(double& value);
  bool NextInt(int& value);
  bool Failed() const { return m_failed; }

  // The bytes read ahead of the scan and not yet scanned; a reader may
  // parse them itself and then Skip what it took.
  std::string_view Pending() const { return {m_buffer.data() + m_pos, m_end - m_pos}; }
  void Skip(std::size_t n) { m_pos += n < m_end - m_pos ? n : m_end - m_pos; }
  // Reads more of the file behind the pending bytes; false at the end of
  // the file or when the buffer is full.
  bool ReadAhead() { return Refill(); }
  std::size_t BufferSize() const { return m_buffer.size(); }

 private:
  static constexpr std::size_t kLookahead = 128;
  // Skips separators and makes sure the next number is in the buffer;
  // false at the end of the file.
  bool Ready();
  // Keeps the unread rest at the front and reads more behind it; false when
  // nothing more came (end of the file) or the buffer is full.
  bool Refill();
  template <typename F>
  bool Parse(F parse);
  platform::CFile& m_file;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0, m_end = 0;
  bool m_eof = false;
  bool m_commas = false;
  bool m_failed = false;
};

// The lines of a text one by one, without their line ends ("\n", "\r\n").
class CTextLineReader {
 public:
  explicit CTextLineReader(std::string_view text) : m_text(text) {}
  bool Next(std::string_view& line);
  // What follows the lines read so far.
  std::string_view Rest() const { return m_text.substr(m_pos); }

 private:
  std::string_view m_text;
  std::size_t m_pos = 0;
};

// The k-th (from 0) white-space separated word of a line; empty when absent.
std::string_view WordOf(std::string_view line, int k);
