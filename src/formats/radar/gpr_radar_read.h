#pragma once
// CRadarRead: the reader of the partner maker's ground-penetrating-radar
// text export. Every scan is one trace: its sample count, three reals (the
// second the sampling interval in ms), the number of gain points g (at most
// 10) and g gains in dB, a word and an integer, then the samples. The
// reader removes the gain curve: each sample is divided by the gain
// interpolated linearly between the gain points and multiplied by 10000.
// It echoes the scan headers into "radar.txt" in the current folder.
//
// The holder is a dialog class on a template that is never shown. The
// file is read whole before the rows are written; m_onBeforeStore, when
// set, runs just before that.
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"

class CReadReport;

class CRadarRead : public platform::CDialog {
 public:
  enum { IDD = 150 };
  CRadarRead();

  // File dialog and reading. 1 when read: samples = the last scan's count,
  // interval = its sampling interval x 1000 (microseconds), scans = the
  // number of scans; -1 when the file cannot be opened ("Data file could
  // not be opened") or holds no readable scan, with the reason in the
  // report. A damaged end and what did not fit in memory are told there too.
  int ReadRadarTextFile(int& samples, float& interval, int& scans, float** rows, CReadReport& report);
  // The reading alone, from a path.
  int ReadRadarTextPath(const std::string& path, int& samples, float& interval, int& scans, float** rows,
                        CReadReport& report);

  std::function<void()> m_onBeforeStore;
  std::string m_csPath;
};
