#pragma once
// The reader of the Ombrel seismometer's three-component CSV recordings.
//
// The file: 28 header lines; line 2 holds the start time at fixed
// characters (counted from 0) 13-14 year within 2000, 16-17 month, 19-20
// day, 22-23 hour, 25-26 minute, 28-29 second, 31-33 milliseconds. Each
// data line holds the time (s) and the three components, separated by
// commas, equals signs, quotes or blanks; components 1, 2 and 3 become
// traces 2, 0 and 1. The interval is the first time step rounded to whole
// milliseconds.
#include <string>
#include <vector>

class CReadReport;

struct OmbrelStartTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

struct OmbrelRecording {
  OmbrelStartTime start;
  bool hasStart = false;
  std::vector<float> traces[3];
  int intervalMs = 0;
  int count() const { return static_cast<int>(traces[0].size()); }
};

// Reads the recording; false (the reason said into `report`) when the file
// cannot be read or is no recording: a zero byte or an overlong line
// (binary data), a value that is not a finite number, or no data line at
// all. A recording longer than the reader takes is read up to there, with
// a notice.
bool ReadOmbrelRecording(const std::string& path, OmbrelRecording& rec, CReadReport& report);
