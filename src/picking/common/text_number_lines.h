#pragma once
// The small text files of geometry and time shifts: one record per line,
// fields separated by blanks or tabs. A reader splits the lines and checks
// every field, so that a bad file is refused with a message that names the
// line before anything in memory changes.
#include <limits>
#include <string>
#include <vector>

#include "core/reader_text.h"

// One non-blank line of such a file: its number in the file (from 1) and
// its fields.
struct CTextNumberLine {
  int number = 0;
  std::vector<std::string> fields;
};
// "Line 3 of a.txt: column 2 is missing !" (k counts from 0).
std::string MissingColumnMessage(const std::string& path, const CTextNumberLine& line, std::size_t k);

// Reads the non-blank lines of the file (at most maxLines lines are read,
// counting blank ones). False with the reason in *error when the file
// cannot be opened, holds something that is not text or holds no value at
// all (empty, or blank lines only).
bool ReadTextNumberLines(const std::string& path, int maxLines, std::vector<CTextNumberLine>& lines,
                         std::string* error);
// The non-blank lines of a text held in memory (named `name` in messages),
// as ReadTextNumberLines reads a file's.
bool SplitTextNumberLines(const std::string& name, const std::string& text, std::vector<CTextNumberLine>& lines,
                          std::string* error);
// Field k of a line of the file at `path` as a number of T's form within
// [lowest, highest] (platform/number_reader.h). False with the refusal in
// *error when the field is missing or holds no such number: the message
// names the file, the line and the field's text.
template <typename T>
bool ReadLineField(const std::string& path, const CTextNumberLine& line, std::size_t k, T& value, std::string* error,
                   T lowest = std::numeric_limits<T>::lowest(), T highest = std::numeric_limits<T>::max()) {
  if (k >= line.fields.size()) {
    if (error) *error = MissingColumnMessage(path, line, k);
    return false;
  }
  platform::CNumberRefusal refusal;
  if (platform::ReadNumberAt(line.fields[k], value, {path, line.number, {}}, &refusal, lowest, highest)) return true;
  if (error) *error = RefusalMessage(refusal);
  return false;
}

