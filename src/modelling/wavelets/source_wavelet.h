#pragma once
// The synthetic source wavelets that other subsystems use: the "Wavelet"
// dialog, the amplitude spectrum of a source wavelet, and the frequency and
// type last chosen (shared by Source convolution and the wavelet commands).
#include "platform/dialog.h"

// The frequency (Hz) and type last chosen in the wavelet dialog.
extern float g_sourceWaveletFrequency;
extern int g_sourceWaveletType;

// "Wavelet": frequency (Hz) and one of eleven wavelet types (0 to 10; 5 is
// "5:Ricker wavelet", 8 "8:Delta function").
class CDlgWavelet : public platform::CDialog {
 public:
  enum { IDD = 169, IDC_FREQUENCY = 1120, IDC_TYPE_FIRST = 1100, kTypes = 11 };
  CDlgWavelet();
  float m_fFrequency = 0.0f;
  int m_iType = -1;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// Amplitude spectrum of a source wavelet: for i < n/2 and f = i df, type 5
// (Ricker) out[i] = (2/sqrt(pi)) (f^2/f0^3) exp(-f^2/f0^2), type 8 (delta)
// out[i] = exp(-0.02 f); out[n/2..n-1] = 0. Other types leave out as it is.
// The second argument and the three after f0 are not read.
void MakeSourceSpectrum(int type, int, int n, float* out, float f0, float, float, float, float df);
