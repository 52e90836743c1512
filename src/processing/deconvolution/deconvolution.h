#pragma once
// Spiking deconvolution of the traces in memory by a Wiener filter designed
// from the autocorrelation of one chosen wavelet trace (known wavelet) or of
// each trace itself (unknown wavelet), and the display of the operators.
// Correlations and the application of the operator run through FFTs of the
// padded length N (a power of two, at least 8), so the operator is applied
// as a circular convolution; the output carries the factor 1/N.
#include <vector>

#include "platform/dialog.h"
#include "processing/fft/fft_engine.h"

class CHeader;
class CMarlock95View;

// The correlations and the operator of one padded length.
class CWienerWork {
 public:
  explicit CWienerWork(int nfft);
  int Length() const { return m_nfft; }
  // lags[m] = (1/N) sum_j x[j] x[(j+m) mod N] for m < count, x = the first
  // `samples` values of the row and zeros up to N.
  void Autocorrelation(const float* row, int samples, double* lags, int count);
  // The operator: coefficients[0..count-1] rounded to float, zeros up to N.
  void SetOperator(const double* coefficients, int count);
  // row[m] = (1/N) sum_j t[j] f[(m-j) mod N] for m < N, t = the first
  // `samples` values of the row and zeros up to N.
  void Apply(float* row, int samples);

 private:
  int m_nfft;
  fft_engine::RealBuffer<double> m_buffer;
  std::vector<double> m_operatorRe, m_operatorIm;
};

class CDeconvolution : public platform::CDialog {
 public:
  enum { IDD = 196, IDC_GAUSS = 1119, IDC_CONJUGATE = 1120, IDC_LEVINSON = 1121, IDC_PREWHITENING = 1143,
         IDC_LENGTH = 1144 };
  CDeconvolution();
  int m_iMethod = -1;
  float m_fPrewhitening = 0.0f;
  float m_fOperatorLength = 0.0f;

  // Each returns 1 when the traces were changed, 0 after Cancel or a
  // refusal (message shown, nothing changed).
  int KnownWavelet(CMarlock95View* view, float** rows, CHeader* headers);
  int UnknownWavelet(CMarlock95View* view, float** rows, CHeader* headers);
  int ComputeWienerOperators(CMarlock95View* view, float** rows, CHeader* headers);

  // The operator length in samples for the method at the interval dtMs,
  // limited to `padded`; 0 after a refusal (message shown).
  int OperatorSamples(float dtMs, int padded) const;

 private:
  // The dialog preset from the values the view remembers; true on OK (the
  // values are remembered then).
  bool Ask(CMarlock95View* view, bool knownWavelet);
};
