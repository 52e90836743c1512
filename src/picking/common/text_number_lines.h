#pragma once
// The small text files of geometry and time shifts: one record per line,
// fields separated by blanks or tabs. A reader splits the lines and checks
// every field, so that a bad file is refused with a message that names the
// line before anything in memory changes.
#include <string>
#include <vector>

#include "core/reader_text.h"

// One non-blank line of such a file: its number in the file (from 1) and
// its fields.
struct CTextNumberLine {
  int number = 0;
  std::vector<std::string> fields;
};

// Reads the non-blank lines of the file (at most maxLines lines are read,
// counting blank ones). False with the reason in *error when the file
// cannot be opened, holds something that is not text or holds no value at
// all (empty, or blank lines only).
bool ReadTextNumberLines(const std::string& path, int maxLines, std::vector<CTextNumberLine>& lines,
                         std::string* error);
// A whole number in decimal digits with an optional sign and nothing else.
bool ParseWholeNumber(const std::string& field, long long& value);
// A finite real number ("12", "-0.5", "1e3") and nothing else.
bool ParseRealNumber(const std::string& field, double& value);
