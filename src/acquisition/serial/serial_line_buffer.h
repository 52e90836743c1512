#pragma once
// Text lines out of a serial byte stream: the line buffer of one port
// (received bytes collected until their lines are complete), the bounded
// history of received lines, and splitting a sentence into its fields.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CSerialLineBuffer {
 public:
  static constexpr int kBufferBytes = 16384;
  static constexpr int kLineSlots = 100;
  static constexpr int kLineChars = 1024;  // a slot holds 1023 characters and its end

  CSerialLineBuffer();
  // Appends n bytes (those beyond the buffer's 16384 are dropped) and
  // splits the buffer into lines: a carriage return or line feed ends a
  // line (line ends at the start of a line are skipped, so CR LF gives one
  // line), a line of 1023 characters ends at the next character, which is
  // dropped; at most 100 lines per call. The bytes after the last complete
  // line wait for the next call. Returns the number of complete lines now
  // in the slots (Line(0) .. Line(count - 1)). n may be 0 to split what
  // waits.
  int Split(int n, const char* bytes);
  int LineCount() const { return m_nLines; }
  const std::string& Line(int i) const { return m_lines[static_cast<std::size_t>(i)]; }
  // Bytes waiting for the end of their line.
  int Fill() const { return m_nFill; }

 private:
  std::vector<char> m_buffer;
  int m_nFill = 0;
  std::array<std::string, kLineSlots> m_lines;
  int m_nLines = 0;
};

// The last lines received, oldest first, with a count of every line ever
// added.
class CTextLineList {
 public:
  explicit CTextLineList(int maximum = 20) : m_nMaximum(maximum) {}
  // Appends a copy; drops the oldest when the list then holds more than its
  // maximum. Returns the number of lines held.
  int AddLine(const std::string& text);
  int GetCount() const { return static_cast<int>(m_lines.size()); }
  const std::string& GetLine(int i) const { return m_lines[static_cast<std::size_t>(i)]; }
  std::int64_t Total() const { return m_nTotal; }

 private:
  std::deque<std::string> m_lines;
  int m_nMaximum;
  std::int64_t m_nTotal = 0;
};

// Splits text at the separator into fields: the text before each separator
// and the text after the last one. At most maxFields fields are kept (the
// rest is ignored) and each is cut to fieldBytes - 1 characters, as fixed
// field buffers of fieldBytes bytes would hold them. Returns the number of
// fields.
int SplitFields(char separator, const std::string& text, std::vector<std::string>& fields, int maxFields,
                int fieldBytes);
