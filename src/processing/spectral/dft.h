#pragma once
// The discrete Fourier transform pair of any length, for commands that must
// not round the data length up to a power of two. Arrays are one-based:
// elements 1..n of arrays with n + 1 elements (element 0 is not touched).
// Both are computed by FFTW in double precision.
#include "platform/dialog.h"

// "Data length" dialog (IDD 166); the DFT commands build it only as the
// holder of the two routines and never show it.
class CDft : public platform::CDialog {
 public:
  enum { IDD = 166, IDC_DATA_LENGTH = 1120 };
  CDft();
  int m_nDataLength = 0;

  // Forward transform of the real x[1..n] scaled by 1/n:
  // re[k+1] + i im[k+1] = (1/n) sum_j x[j+1] e^{-i 2 pi jk/n}.
  static void Dft(const double* x, double* re, double* im, int n);
  // Real part of the unscaled inverse of re[1..n] + i im[1..n]:
  // out[j+1] = Re sum_k (re[k+1] + i im[k+1]) e^{+i 2 pi jk/n}.
  static void InverseDftReal(double* out, const double* re, const double* im, int n);
};
