#pragma once
// Gain factors set by hand per recorder: the text file
// "TarvexMTOskaManualGain.txt" in the program's folder holds lines of a
// recorder number and a factor; lines that do not begin with a number
// (titles, notes) are passed over, a missing file gives an empty table. A
// line that begins with a whole number holds that and a factor a float
// holds, each a whole token, or the table is refused (`refusal` names the
// line and the text, and the table is empty); more than 256 entries are
// refused too, since gains left out would go unapplied without a word.
#include <string>

class CHeader;

struct CManualGainTable {
  static constexpr int kMaxEntries = 256;
  static constexpr const char* kFileName = "TarvexMTOskaManualGain.txt";
  int count = 0;
  int recorders[kMaxEntries] = {};
  float factors[kMaxEntries] = {};
  std::string refusal;
};

CManualGainTable ReadManualGainTable(const std::string& folder);

// Multiplies each of the n traces (rows[first ...], headers[first ...],
// over their own samples) by every table entry whose recorder number equals
// the trace's recorded channel number. Returns the number of (trace,
// entry) matches; with message 1 and a count above 0 shows "Gain of %d
// traces were manualy changed.".
int ApplyManualGains(const CManualGainTable& table, int n, float** rows, const CHeader* headers, int message);
