#pragma once
// Automatic gain control. The "QEL AGC" smooths the rectified trace with a
// band-pass filter, derives a gain curve limited by a critical gain,
// smooths the gain curve the same way and applies it; the instantaneous AGC
// takes the gain from the median of the rectified trace in a sliding
// window. `CAgc` is the "AGC" dialog and carries the routines.
#include "platform/dialog.h"

class CAgc : public platform::CDialog {
 public:
  enum { IDD = 177, IDC_GAIN = 1132, IDC_HIGH_CUT = 1008, IDC_SLOPE = 1009, IDC_NORMALIZE = 1133,
         IDC_LOW_PASS_FILTER_GROUP = 1134 };
  CAgc();
  float m_fCriticalGain = 0.0f;  // dB
  float m_fHighCut = 0.0f;       // Hz
  float m_fSlope = 0.0f;         // dB/octave
  int m_iNormalize = 0;

  // Longest median window of the instantaneous AGC.
  static constexpr int kMaxWindow = 201;

  // values <- the gain curve of the envelope values: a / v[j] where that is
  // below 10^(dB/20) (a the largest value), else 1 (1e6 for v[j] <= 0).
  static void GainCurve(double* values, float criticalGainDb, int n);
  // samples multiplied by the instantaneous gain: the peak of |x| over the
  // median of |x| in the window around each sample (at most 201 samples),
  // 1 where that reaches the critical gain, smoothed by (1 2 1)/4. The two
  // end samples keep their unsmoothed gain.
  static void ApplyInstantaneousAgc(float* samples, int windowSamples, int n, float criticalGainDb);
};

// "Instantaneous AGC" (IDD 198).
class CDlgInstantaneousAgc : public platform::CDialog {
 public:
  enum { IDD = 198, IDC_WINDOW = 1120, IDC_NORMALIZE = 1133, IDC_GAIN = 1132 };
  CDlgInstantaneousAgc();
  float m_fWindow = 10.0f;  // ms
  int m_iNormalize = 0;
  float m_fCriticalGain = 10.0f;  // dB
};

// "Setup dimension size" (IDD 337) of the batch commands.
class CDlgSetupDimensionSize : public platform::CDialog {
 public:
  enum { IDD = 337, IDC_SAMPLES = 1159, IDC_TRACES = 1121 };
  CDlgSetupDimensionSize();
  int m_nSamples = 0;
  int m_nTraces = 0;
};
