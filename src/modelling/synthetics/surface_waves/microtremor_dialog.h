#pragma once
// The "Micro tremor array" dialog of the synthetic array records: the
// directions of the plane waves, the number of files, the waveform and the
// spectral noise.
#include "platform/dialog.h"

class CDlgMicrotremorArray : public platform::CDialog {
 public:
  enum {
    IDD = 281,
    IDC_DIRECTIONS = 1160,
    IDC_FILES = 1161,
    IDC_START_ANGLE = 1162,
    IDC_ANGLE_INTERVAL = 1163,
    IDC_FIRST_WAVEFORM = 1100,
    IDC_NOISE = 1164,
    IDC_WAVEFORM_GROUP = 9001,
    IDC_WAVEFORM_GROUP_END = 9002,
  };
  enum Waveform { kDeltaFunction, kWaveformFile };
  CDlgMicrotremorArray();
  int m_nDirections = 1;
  int m_nFiles = 1;
  float m_fStartAngle = 0.0f;      // degrees
  float m_fAngleInterval = 10.0f;  // degrees
  int m_iWaveform = kDeltaFunction;
  float m_fNoise = 0.0f;  // %
};
