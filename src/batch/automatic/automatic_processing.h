#pragma once
// The state of the view's automatic processing of a watched folder: the
// mode (0 show the last file, 1 CDP stacking, 2 refraction analysis), the
// folder with its tracker of newly written files, the seconds and tick
// counters and the time stamp of the last file processed. The view's timer
// ticks once a second; a tick reads the folder only when the tracker saw
// files completed (no listing of the whole folder every second).
#include <cstdint>
#include <string>

#include "batch/automatic/new_file_tracker.h"

class CAutomaticProcessing {
 public:
  // CDP stacking runs on every fifth tick.
  static constexpr int kStackEveryTicks = 5;
  // The tick's timer: owned by this object, killed when it goes.
  static constexpr int kTimerId = 1;
  static constexpr int kTickMs = 1000;

  CAutomaticProcessing() = default;
  ~CAutomaticProcessing();
  CAutomaticProcessing(const CAutomaticProcessing&) = delete;
  CAutomaticProcessing& operator=(const CAutomaticProcessing&) = delete;

  int iMode = 0;
  std::string csFolder;
  CNewFileTracker tracker;
  int nSeconds = 0;
  int nTicks = 0;
  std::int64_t tLastFile = 0;  // ns since 1970
  std::string csLastFile;
  // CDP stacking: 1 until the folder was stacked once, and again when new
  // files were completed since the last stack.
  int bStackDue = 1;
};
