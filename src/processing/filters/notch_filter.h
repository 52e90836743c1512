#pragma once
// Hum removal: the frequency-domain notch (spectral bins at the hum
// frequency and its harmonics set to zero), the least-squares notch (a
// fitted sinusoid or harmonic sum subtracted) and the dominant-frequency
// cut. The dialogs and the numerical pieces the commands share.
#include <vector>

#include "platform/dialog.h"
#include "processing/fft/fft_engine.h"

// "Notch filter" of the least-squares notch (IDD 194).
class CDlgNotchFilter : public platform::CDialog {
 public:
  enum {
    IDD = 194,
    IDC_MODE = 1119,  // first of four radios: Automatic, 50Hz, 60Hz, Optional
    IDC_MODE_50 = 1154,
    IDC_MODE_60 = 1155,
    IDC_MODE_OPTIONAL = 1156,
    IDC_HARMONICS = 1145,
    IDC_COARSE = 1146,
    IDC_ITERATION = 1147,
    IDC_ALPHA = 1148,
    IDC_BETA = 1149,
    IDC_FREQUENCY = 1150,
    IDC_COMMON_FREQUENCY = 1151,
    IDC_USE_FIRST_ARRIVAL = 1152,
    IDC_FIXED_FREQUENCY = 1153,
    IDC_PHASES = 1157,
    IDC_VARIABLE_FREQUENCY_GROUP = 1160,
    IDC_NON_LINEAR_LSM_GROUP = 1161,
    IDC_FIXED_FREQUENCY_GROUP = 1163,
  };
  CDlgNotchFilter();
  int m_iNotch = 0;
  int m_nHarmonics = 1;
  int m_iCoarse = 0;
  double m_dAlpha = 0.0, m_dBeta = 0.0;
  int m_nIteration = 0;
  int m_iCommonFrequency = 0;
  float m_fFrequency = 0.0f;
  int m_iUseFirstArrival = 0;
  float m_fFixedFrequency = 0.0f;
  int m_nPhase = 0;
};

// "Notch filter" of the frequency-domain notch (IDD 214).
class CDlgNotchFilter2 : public platform::CDialog {
 public:
  enum { IDD = 214, IDC_CHOICE = 1177, IDC_CHOICE_60 = 1179, IDC_CHOICE_OTHER = 1180, IDC_FREQUENCY = 1162,
         IDC_HARMONICS = 1178 };
  CDlgNotchFilter2();
  int m_iChoice = 0;  // 0 50 Hz, 1 60 Hz, 2 the other frequency
  float m_fFrequency = 0.0f;
  int m_iHarmonics = 0;
};

// The bins of an nfft-point spectrum that the frequency-domain notch clears
// for the frequency f (Hz) at the frequency step df: k = floor(f/df) and
// k+1 with their mirrors nfft-k and nfft-k-1, and with harmonics the same
// for m = floor(j f/df), j = 2, 3, ... while m <= nfft/2 and j < 100. Each
// bin is given once, as its non-negative frequency 0..nfft/2. Empty when k
// is 0 or k+1 lies above nfft/2 (the frequency is not inside the band).
std::vector<int> NotchBins(float f, float df, int nfft, bool harmonics);

// Removes the bins from samples[0..n-1], zero-padded to the length of the
// work buffer (n at most that length).
void NotchTrace(float* samples, int n, fft_engine::RealBuffer<double>& work, const std::vector<int>& bins);
