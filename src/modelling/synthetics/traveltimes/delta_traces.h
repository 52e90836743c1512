#pragma once
// Spike traces from a traveltime file: a text of records, each a receiver
// position (m) and a count followed by that many arrival times (ms), all
// separated by white space. Every record becomes a trace with a spike of
// -1.0 at each of its times.
#include <string>
#include <vector>

#include "platform/dialog.h"

struct CTraveltimeRecord {
  float position = 0.0f;  // m
  std::vector<float> times;  // ms
};

struct CTraveltimeFile {
  // False when the file could not be read (the reason in `problem`: a
  // folder, a FIFO or a read error).
  bool opened = false;
  std::string problem;
  // A token that is not a number of its field (a position within 2e7 m, a
  // count of 0 or more, a time a float holds): named with its line and
  // text; nothing of the file is used then.
  std::string refusal;
  // The last record cut short by the end of the file: named (its times
  // read are kept).
  std::string cutShort;
  std::vector<CTraveltimeRecord> records;
};

// Reads at most maxRecords records (one more is read to tell that there are
// more): per record a position, a count and that many times, each a whole
// token of its form. Reading stops at the end of the file, or at a token
// that is not its number (refusal).
CTraveltimeFile ReadTraveltimeFile(const std::string& path, int maxRecords);

class CDlgGetSamplingAndDataLength : public platform::CDialog {
 public:
  enum { IDD = 209, IDC_SAMPLING_TIME = 1160, IDC_SAMPLES = 1161 };
  CDlgGetSamplingAndDataLength();
  float m_fSamplingTime = 0.0f;  // ms
  int m_nSamples = 0;
};
