/*
 * Holds the settings of three noise dialogs as plain members, whose initial values are the
 * defaults and which the commands read back once the dialog is accepted.
 */
#pragma once
// The dialogs of the random-noise commands.
#include "platform/dialog.h"

class CDlgNoiseTimeDomain : public platform::CDialog {
 public:
  enum { IDD = 167, IDC_LEVEL = 1120 };
  CDlgNoiseTimeDomain();
  float m_fLevel = 10.0f;  // %, 1 to 500
};

class CDlgNoiseFreqDomain : public platform::CDialog {
 public:
  enum { IDD = 168, IDC_LEVEL = 1120, IDC_BAND_LOW = 1121, IDC_BAND_HIGH = 1122 };
  CDlgNoiseFreqDomain();
  float m_fLevel = 5.0f;        // %, 0.00001 to 100
  // Bins strictly between the two band limits get noise; one exactly on a limit does not.
  float m_fBandLow = 1.0f;      // Hz
  float m_fBandHigh = 5000.0f;  // Hz
};

class CDlgCorrelation : public platform::CDialog {
 public:
  enum {
    IDD = 171,
    IDC_USE = 1157,
    IDC_LENGTH = 1160,
    IDC_DEVIATION = 1161,
    IDC_FIRST_FUNCTION = 1100,
    IDC_NORMALIZE = 1158,
    IDC_FUNCTION_GROUP = 9001,
    IDC_FUNCTION_GROUP_END = 9002,
  };
  // The order matches the radio buttons, whose index is stored in m_iFunction.
  enum Function { kGaussian, kExponential, kGrowing };
  CDlgCorrelation();
  int m_bUse = 1;
  float m_fLength = 10.0f;    // correlation length, ms
  float m_fDeviation = 1.0f;  // standard deviation
  int m_iFunction = kGaussian;
  int m_bNormalize = 1;

  bool OnInitDialog() override;
};
