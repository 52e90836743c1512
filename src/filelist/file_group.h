#pragma once
// The file group: the one file list of the current survey. This holds what
// the start-up, the frame and the display read of it; the list formats,
// importers and batch commands build on it.
#include <string>

class CFileGroup {
 public:
  CFileGroup();
  ~CFileGroup();
  CFileGroup(const CFileGroup&) = delete;
  CFileGroup& operator=(const CFileGroup&) = delete;

  // Reads the settings the group keeps between runs (after the profile key is set).
  void LoadSettings();
  // Writes them (at exit).
  void SaveSettings();
  // In Japanese mode the monitor channels left, right and P-wave become 3, 3 and 4.
  void SetJapaneseMonitorDefaults();

  int Group_bRemoveDC = 0;
  int Group_bRemoveTrend = 0;
  int nFiles = 0;
  int iCurrentFile = 1;
  int nMaxWorkGroupFiles = 2000;
  int processing_mode = 0;
  int bTracesLoaded = 0;
  int nMonitorChannelLeft = 0;
  int nMonitorChannelRight = 0;
  int nMonitorChannelP = 0;
  std::string csTitle;
};

extern CFileGroup g_FileGroup;
