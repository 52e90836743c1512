#pragma once
// Gain factors set by hand per recorder: the text file
// "TarvexMTOskaManualGain.txt" in the program's folder holds lines of a
// recorder number and a factor ("%d%f"); other lines are passed over, a
// missing file gives an empty table, and at most 256 entries are kept (the
// lines after them are not read).
#include <string>

class CHeader;

struct CManualGainTable {
  static constexpr int kMaxEntries = 256;
  static constexpr const char* kFileName = "TarvexMTOskaManualGain.txt";
  int count = 0;
  int recorders[kMaxEntries] = {};
  float factors[kMaxEntries] = {};
};

CManualGainTable ReadManualGainTable(const std::string& folder);

// Multiplies each of the n traces (rows[first ...], headers[first ...],
// over their own samples) by every table entry whose recorder number equals
// the trace's recorded channel number. Returns the number of (trace,
// entry) matches; with message 1 and a count above 0 shows "Gain of %d
// traces were manualy changed.".
int ApplyManualGains(const CManualGainTable& table, int n, float** rows, const CHeader* headers, int message);
