#pragma once
// Filtering of real traces by a one-sided response, as the band-pass
// routines apply it: the zero-padded trace is transformed, frequency bin k
// and its negative frequency nfft-k are both multiplied by
// (float)response[k] (k = 0..nfft/2, DC to Nyquist), and the inverse
// transform scaled by 1/nfft gives the filtered trace. The gain at every
// bin is the response there, and a zero-phase response stays zero-phase.
// The filter runs a real transform (half the work of a complex one) in
// work buffers of its own, so a trace row is never written past its
// samples.
#include <memory>
#include <vector>

#include "processing/fft/fft_engine.h"

class CResponseFilter {
 public:
  // response[0..nfft/2] (DC to Nyquist) as CBpf::ApplyResponse reads it;
  // nfft even >= 2.
  void SetResponse(const double* response, int nfft);
  int Length() const { return m_nfft; }
  // Filters samples[0..count-1] in place (at most nfft of them are used).
  void Filter(float* samples, int count) { Filter(samples, count, count); }
  // Filters the first inCount samples (zero-padded to nfft) and writes the
  // first outCount values of the result (outCount <= nfft) back.
  void Filter(float* samples, int inCount, int outCount);
  void Filter(double* samples, int count);
  // Filters in[0..count-1] (zero-padded to nfft) into out[0..count-1] (at
  // most nfft values) through single-precision transforms, in about 0.6 of
  // the time the double ones take. A mean larger than the samples' spread
  // goes round them: its share (a zero-padded boxcar, filtered in double
  // precision once per length) is added back after, so that a large offset
  // of the trace costs the filtered rest no precision.
  void FilterSingle(const float* in, int count, double* out);
  // The same in place: the first inCount samples filtered, outCount written.
  void FilterSingle(float* samples, int inCount, int outCount);

 private:
  void Run();
  // The single-precision filter of samples[0..count-1] less their mean into
  // the single work buffer; returns the mean (0 when it is below the
  // spread and stays in).
  float RunSingle(const float* samples, int count);
  // The filter of count ones (zero-padded), nfft values.
  const double* FilteredBox(int count);
  int m_nfft = 0;
  std::vector<double> m_gain;  // nfft/2 + 1 gains, 1/nfft included
  std::vector<float> m_gainSingle;  // the response alone (the transform takes the 1/nfft)
  std::unique_ptr<fft_engine::RealBuffer<double>> m_work;
  std::unique_ptr<fft_engine::RealBuffer<float>> m_workSingle;  // made on first use
  std::vector<double> m_box;
  int m_boxLength = -1;
};
