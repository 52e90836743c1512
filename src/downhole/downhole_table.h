#pragma once
// The downhole traveltime table and its link to the logging program Brisca.
// This holds what the shell, the links and the display use of it; the
// per-depth tables and the hand-over blocks are filled by the downhole
// analysis.
#include <string>

#include "platform/message_bus.h"

class CHeader;
class CTraceParams;

class CDownholeTable {
 public:
  CDownholeTable();

  // 1 and the values stored for the depth (within 0.001 m), else 0.
  int FindDepth(float depth, int& iValue, float& fValue) const;
  // Stores the positive picks of the shown traces into the per-depth tables
  // of the display mode.
  void StoreDepthPicks(const CHeader* headers, int n, const float* picks, int displayMode);
  // Fills the picks from the depth tables; returns the number found.
  int GetDepthPicks(const CHeader* headers, int n, float* picks, int displayMode);
  // Stores the positive picks of the shown traces as the row of a file.
  void StoreFilePicks(const CHeader* headers, int n, const float* picks, int row);
  // Resets the picks to -0.001 and restores those stored for the file.
  int RestoreFilePicks(const CHeader* headers, int n, float* picks, int row);
  // Refreshes the logging program's shared blocks; 1 when depths were written.
  int FillBriscaSharedMemory(const CTraceParams& info, const CHeader* headers, float** rows, const std::string& title,
                             int displayMode, float preTriggerShiftMs);

  // Starts the logging program with " -Marlock95 -%s -%s -%d -%d"; on
  // failure shows its message and lets the user locate it. 1 when started.
  int LaunchBrisca(const std::string& dataKind, const std::string& layoutWord, int displayMode, int preprocessed);
  // File dialog for "Brisca.exe"; the chosen path is kept and stored.
  int LocateBrisca();
  // Sends a text to the logging program; 0 when it is not found.
  int SendToBrisca(const std::string& text);

  int m_bLaunched = 0;
  int m_bRefresh = 0;
  int m_iMode = 0;
  int m_iComponentMode = 0;
  int m_iTwoComponents = 0;
  int m_bRotateCommonAngle = 0;
  int m_bUseTimeWindow = 0;
  float m_fWindowStart = 0.0f;
  float m_fWindowEnd = 0.0f;
  std::string m_csBriscaPath;
  int m_bWindowFound = 0;
  platform::EndpointId m_hwndBrisca;

  // The downhole view state the picking and editing commands read (the
  // display mode is g_iDownholeDisplayMode): 1 while the group is a
  // downhole group, the file of the group shown, 1 while the link to the
  // logging program is active, and the shot mode (3 = vertical shots).
  int m_bGroupMode = 0;
  int m_iCurrentFile = 0;
  int m_bLinkActive = 0;
  int m_iShotMode = 0;
};

// Created by the view's constructor and kept for the run of the program.
extern CDownholeTable* g_pDownholeTable;
// The downhole display mode and the pre-processed flag of the downhole analysis.
extern int g_iDownholeDisplayMode;
extern int g_bDownholePreprocessed;
