#pragma once
// A reader run as a command runs it: the user answers its questions (in
// the order it asks them, after what it said before each) and sees what it
// said once the read is over, when the temporary ends:
//   ASSERT_EQ(reader.OpenSegyFile(path, rows, headers, 0, 0, 0, UserReport()), 3);
#include "core/read_report.h"

struct UserReport {
  CReadReport report = CReadReport::ForUser();
  ~UserReport() { report.Show(); }
  operator CReadReport&() { return report; }
};
