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
  // A position that is not a usable number of metres stopped the reading.
  bool badPosition = false;
  std::vector<CTraveltimeRecord> records;
};

// Reads at most maxRecords records (one more is read to tell that there are
// more). Reading stops at the end of the file or at the first item that is
// not a number; a record cut short keeps the times read, a record whose
// position and count were not both read is not counted.
CTraveltimeFile ReadTraveltimeFile(const std::string& path, int maxRecords);

class CDlgGetSamplingAndDataLength : public platform::CDialog {
 public:
  enum { IDD = 209, IDC_SAMPLING_TIME = 1160, IDC_SAMPLES = 1161 };
  CDlgGetSamplingAndDataLength();
  float m_fSamplingTime = 0.0f;  // ms
  int m_nSamples = 0;
};
