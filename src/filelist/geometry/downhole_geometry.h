#pragma once
// What the "Set up downhole survey geometry" dialog shows and returns for a
// downhole file list: the layout of the survey, the receiver depths and the
// shot directions analysed together. CFileList::SetupDownholeGeometry
// fills it from the profile, lets the dialog edit it and takes it into the
// group's records.
#include <string>

// Settings (section "General") shared with the downhole acquisition: the
// side of the first shot, and the channels of the receiver's X, Y and Z
// components.
inline constexpr const char* kStartDirectionSetting = "Downhole_iStartDirection";
inline constexpr const char* kComponentXSetting = "Component_X";
inline constexpr const char* kComponentYSetting = "Component_Y";
inline constexpr const char* kComponentZSetting = "Component_Z";

struct CDownholeGeometryChoice {
  int nFiles = 0;                 // more than 1 offers the layouts with several files
  float fFirstDepth = 0.0f;       // depth of the first receiver (or first file), m
  float fIncrement = 1.0f;        // receiver increment between files, m (negative: decrement)
  float fSpacing = 1.0f;          // spacing of the receivers within one record, m
  std::string csUnit = "m";       // the length unit, shown beside the three lengths
  int bOppositeTogether = 0;      // analyse opposite-direction shots together
  int iStartSide = 0;             // side of the first shot: 0 left, 1 right, 2 vertical
  int iLayout = 0;                // 0 multiple receivers with single shot, 1 single receiver with multiple
                                  // shots, 2 double receiver with multiple shots, 3 and 4 suspension logger
  int bBothInOneFile = 0;         // both opposite shots of a depth are in one file
  int bPWaveTogether = 0;         // analyse the P-wave shots with the S-wave shots
  int bUseInformationInFile = 0;  // take the receiver positions from the file (single file)
};
