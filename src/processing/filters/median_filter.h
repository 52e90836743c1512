#pragma once
// Median filters across neighbouring traces: the plain median over M traces
// at equal time (events without moveout) and the median along the locally
// best apparent velocity (a semblance scan over slownesses). `CMedian` is
// the "Median filter" dialog (M) and carries the routines;
// `CDlgMedianFilter` is the dialog of the velocity filter.
#include "core/parallel/parallel_for.h"
#include "platform/dialog.h"


class CMedian : public platform::CDialog {
 public:
  enum { IDD = 182, IDC_TRACES = 1137 };
  CMedian();
  int m_nTraces = 0;

  // The value of rank (count - 1)/2 in descending order (the upper median
  // for an even count); values of -100000 or less are never taken
  // (-100000 when too few values are left).
  static float Median(const float* values, int count);
  // output[c][s] = the median of the samples s of the traces
  // c - (M-1)/2 .. c - (M-1)/2 + M - 1 that exist; the output traces on
  // `threads` threads (parallel_for.h), the same result on any number.
  static void MedianAcrossTraces(int traces, int m, float** input, float** output, int samples,
                                 int threads = kEveryCore);
  // The median along the slowness (between 1/maximum and 1/minimum
  // velocity, km/s, in `steers` steps) whose window has the largest
  // semblance; times that semblance when weighting is 1. Positions in m,
  // interval in ms.
  static void MedianVelocityFilter(int traces, int m, float** input, float** output, int samples, float interval,
                                   const float* positions, float minVelocity, float maxVelocity, int steers,
                                   int weighting);
};

class CDlgMedianFilter : public platform::CDialog {
 public:
  enum {
    IDD = 183,
    IDC_MIN_VELOCITY = 1135,
    IDC_MAX_VELOCITY = 1121,
    IDC_TRACES = 1137,
    IDC_STEERS = 1138,
    IDC_WEIGHTING = 1136,
  };
  CDlgMedianFilter();
  float m_fMinVelocity = 0.0f, m_fMaxVelocity = 0.0f;
  int m_nTraces = 0, m_nSteers = 0, m_iWeighting = 0;
};
