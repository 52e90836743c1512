#pragma once
// Numbers one after another in a text held in memory (a table of values, a
// header of counts), each a whole token read by the one number reader
// (platform/number_reader.h). Tokens are separated by blanks, tabs and line
// ends (and by commas where a table separates with them); the scanner
// counts the lines it passes, so that a token it refuses is named with its
// line and its text. A refused token is not consumed, and every later read
// of a number is refused too: a reader either reads what it expects or
// says where the file stopped holding it.
#include <string>
#include <string_view>
#include <utility>

#include "platform/number_reader.h"

namespace platform {

class CNumberScanner {
 public:
  CNumberScanner() = default;
  // `source` names the text in a refusal (a path: shown by its name);
  // `firstLine` is the number of the text's first line.
  explicit CNumberScanner(std::string_view text, std::string source = std::string(), int firstLine = 1)
      : m_text(text), m_source(std::move(source)), m_line(firstLine) {}

  // Commas count as separators too (the comma-separated tables).
  void SetCommaSeparators(bool on) { m_commas = on; }

  // The next token as a number of T's form within [lowest, highest]: true
  // with value set; false at the end of the text (value untouched,
  // Refused() false) or when the token is refused (Refused() true and
  // Refusal() says where; the token stays where it is).
  template <typename T>
  bool Number(T& value, T lowest = std::numeric_limits<T>::lowest(), T highest = std::numeric_limits<T>::max()) {
    std::string_view token;
    if (m_refused || !Peek(token)) return false;
    if (!ReadNumber(token, value, lowest, highest)) {
      Refuse(token, NumberForm<T>(lowest, highest));
      return false;
    }
    m_pos = static_cast<std::size_t>(token.data() + token.size() - m_text.data());
    return true;
  }
  bool Int(int& value) { return Number(value); }
  bool Int(long long& value) { return Number(value); }
  bool Double(double& value) { return Number(value); }
  bool Float(float& value) { return Number(value); }

  // The next token, whatever it holds; false when nothing is left.
  bool Word(std::string_view& word);
  // The rest of the current line without its line end ("\n" or "\r\n");
  // false when nothing is left.
  bool Line(std::string_view& line);
  // True when only separators are left.
  bool AtEnd();

  // A token was refused (and reads stopped there).
  bool Refused() const { return m_refused; }
  const CNumberRefusal& Refusal() const { return m_refusal; }
  // Refuses the next token for the caller (a count beyond what a field
  // allows that only the caller knows): Refused() then says so. Nothing
  // left: the refusal names the end of the text.
  void RefuseNext(const CNumberForm& form);
  // The line of the next token (or of the end of the text).
  int LineNumber();
  std::size_t Position() const { return m_pos; }

 private:
  // Skips separators (counting lines) and gives the next token without
  // taking it; false at the end of the text.
  bool Peek(std::string_view& token);
  void SkipSeparators();
  bool IsSeparator(char c) const;
  void Refuse(std::string_view token, const CNumberForm& form);

  std::string_view m_text;
  std::string m_source;
  std::size_t m_pos = 0;
  int m_line = 1;
  bool m_commas = false;
  bool m_refused = false;
  CNumberRefusal m_refusal;
};

}  // namespace platform
