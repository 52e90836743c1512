#pragma once
// Numbers out of a text held in memory, the way the C library's scanf
// conversions take them ("%d", "%f", "%e"): white space is skipped, the
// longest number at the position is taken, and a position that does not
// start a number stops the scan for good. The conversion is
// std::from_chars, so it does not depend on the locale.
#include <cstddef>
#include <string_view>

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
