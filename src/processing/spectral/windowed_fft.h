#pragma once
// Short-time amplitude spectra (Option > Processing > WFFT): the "WFFT"
// dialog and the two routines that cut a trace into overlapping windows.
#include "platform/dialog.h"

class CDlgWfft : public platform::CDialog {
 public:
  enum { IDD = 216, IDC_WINDOW_SAMPLES = 1180, IDC_RANGE_ALL = 1181 };
  CDlgWfft();
  unsigned m_nWindowSamples = 16;  // 4..512, a power of two
  int m_iRange = -1;              // 0 "ALL", 1 "1/2", 2 "1/4", 3 "1/8"

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// The number of values start, start + step, ... that are <= length (at most 100000).
int CountWindows(int length, int step, int start);
// For window w = 0..windows-1: samples [w*step, w*step + L) of re and im,
// forward FFT of L points (L a power of two, at most 512), amplitudes of
// bins 0..L/2-1 into out[w][0..L/2-1].
void FillWindowedBlocks(int count, int L, int windows, int step, const double* re, const double* im, float** out);
