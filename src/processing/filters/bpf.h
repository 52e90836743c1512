#pragma once
// The "Band-pass filter" dialog and the carrier of the older spectral
// routines that many processing commands reach through it. The routines
// hold no state: they are static members, callable with or without an
// object. The conversions, FFT-length rule and trace copies every command
// shares are the spectral toolbox's (spectral_toolbox.h), and a band-pass by
// a response is CResponseFilter's (response_filter.h): one copy each. Zero-based routines use elements 0..n-1; one-based routines use
// elements 1..n of arrays with n + 1 elements and never touch element 0.
// Every transform is computed by FFTW with the true value of pi.
#include "platform/dialog.h"

// 1 after the band-pass dialog was closed with OK, 0 after Cancel.
extern int g_bpfDialogResult;

class CBpf : public platform::CDialog {
 public:
  enum {
    IDD = 151,
    IDC_LOW_CUT = 1006,
    IDC_LOW_SLOPE = 1007,
    IDC_HIGH_CUT = 1008,
    IDC_HIGH_SLOPE = 1009,
  };
  CBpf();

  float m_fHighCut = 5000.0f;   // Hz
  float m_fLowCut = 1.0f;       // Hz
  float m_fHighSlope = 20.0f;   // dB/octave
  float m_fLowSlope = 20.0f;    // dB/octave

  void OnOK() override;
  void OnCancel() override;
  // The result of the last band-pass dialog (g_bpfDialogResult).
  static int DialogResult();

  // For k = 0..half: frequency bin k (element k) and its negative frequency
  // n-k (element n-k, once for k = 0 and k = n/2) of re and im times
  // (float)response[k]; response holds half + 1 values. Real gains on both
  // halves keep a real signal real and a zero-phase response zero-phase.
  static void ApplyResponse(const double* response, double* re, double* im, int n, int half);
  // The same on one-based arrays: bin k is element k+1, its negative
  // frequency element n-k+1, the gain response[k+1] (response[1..half+1]).
  static void ApplyResponseOneBased(const double* response, double* re, double* im, int n, int half);
  // Zero-based FFT with the conventions of Fft of the spectral toolbox.
  static void Fft(double* re, double* im, int n, int log2n, int dir);
  // Cosine-taper band-pass over bins 0..bins-1: tapers from 0.6 to 1.4 times
  // each cut. Returns 0 without writing when 0.6 highCut < 1.4 lowCut.
  static int MakeCosineTaperResponse(int bins, float dtMs, float lowCut, float highCut, double* out);
  // Doubles the sampling rate of values[0..n/2-1] into values[0..n-1] (n
  // even): twice the interleaving of the samples and their midpoints, without
  // the Nyquist component.
  static void UpsampleByTwo(int n, double* values);
  // One-based FFT of n = 2^log2n points: sign -1 forward unscaled, +1
  // inverse scaled by 1/n. Only the first 2^log2data inputs may be non-zero;
  // the table of MakeCosTable is not needed by this implementation.
  static void FftCosTable(double* re, double* im, const double* table, int log2n, int log2data, int sign);
  // Smallest 2^e >= n for e = 1..11; above 2048: power 2048, exponent 12.
  static void FindPowerOfTwo(int n, int* power, int* exponent);
  // table[i] = cos((i-1) 2 pi / n) for i = 1..n/4+1, n = 2^log2n.
  static void MakeCosTable(int log2n, double* table);
  // MakeBandPassResponse written to out[1..bins] (bin j at out[j+1]).
  static void MakeBandPassResponseOneBased(int bins, float dtMs, float lowCut, float highCut, float lowSlopeDb,
                                           float highSlopeDb, double* out);
  // Old-FFT band-pass of samples[1..n] with the power spectrum before
  // filtering in power[1..n]; response[1..bins+1] over bins 0..bins (bins = n/2).
  static void FilterWithPowerOneBased(double* samples, const double* response, const double* table, double* power,
                                      int n, int bins, int log2n);

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
