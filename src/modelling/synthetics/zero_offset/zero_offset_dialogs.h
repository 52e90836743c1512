#pragma once
// The dialogs of the zero-offset sections: two point diffractors, and a
// single impulse.
#include "platform/dialog.h"

class CDlg0OffsetDiffraction : public platform::CDialog {
 public:
  enum {
    IDD = 190,
    IDC_SAMPLING_TIME = 1160,
    IDC_DATA_LENGTH = 1161,
    IDC_TRACES = 1162,
    IDC_FREQUENCY = 1163,
    IDC_VELOCITY = 1124,
    IDC_INTERVAL = 1125,
    IDC_DISTANCE1 = 1127,
    IDC_DEPTH1 = 1128,
    IDC_DISTANCE2 = 1129,
    IDC_DEPTH2 = 1130,
    IDC_DIFFRACTOR1_GROUP = 9001,
    IDC_DIFFRACTOR2_GROUP = 9002,
  };
  CDlg0OffsetDiffraction();
  float m_fSamplingTime = 0.1f;  // ms
  int m_nSamples = 1024;
  int m_nTraces = 201;
  float m_fFrequency = 100.0f;  // Hz
  float m_fVelocity = 3.0f;     // km/s
  float m_fInterval = 1.0f;     // m
  float m_fDistance1 = 80.0f, m_fDepth1 = 20.0f;  // m
  float m_fDistance2 = 120.0f, m_fDepth2 = 40.0f;  // m
};

class CDlgImpulse : public platform::CDialog {
 public:
  enum { IDD = 193, IDC_SAMPLING_TIME = 1160, IDC_DATA_LENGTH = 1161, IDC_TRACES = 1162, IDC_FREQUENCY = 1163,
         IDC_INTERVAL = 1125 };
  CDlgImpulse();
  float m_fSamplingTime = 0.1f;  // ms
  int m_nSamples = 1024;
  int m_nTraces = 201;
  float m_fFrequency = 100.0f;  // Hz
  float m_fInterval = 1.0f;     // m (the section keeps a 1 m spacing)
};
