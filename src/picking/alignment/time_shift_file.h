#pragma once
// The time-shift file: text, one pair per line: receiver position (m) and
// time shift (ms).
#include <string>
#include <vector>

struct CTimeShiftEntry {
  float position = 0.0f;  // m
  float shiftMs = 0.0f;
  int lineNumber = 0;
};

// Reads at most maxEntries pairs. A line that does not hold exactly two
// numbers, or more pairs than maxEntries, refuses the file: false with a
// message naming the line in *error ("error in opening file" when it
// cannot be opened). Blank lines are skipped.
bool ReadTimeShiftFile(const std::string& path, int maxEntries, std::vector<CTimeShiftEntry>& entries,
                       std::string* error);
