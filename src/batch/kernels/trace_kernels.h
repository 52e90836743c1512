#pragma once
// Trace kernels of the batch and group operations: circular correlation
// through real transforms, and the time derivative.
#include <vector>

#include "processing/spectral/fft_engine.h"

// Correlation of traces with one reference trace through real transforms
// of N points (zero-padded): out[m] = (1/N) sum_j ref(j) x((j + m) mod N).
// A trace that repeats the reference delayed by d samples peaks at m = d.
// Reusable for any number of traces; one object per thread.
class CCircularCorrelator {
 public:
  explicit CCircularCorrelator(int nfft);
  int Length() const { return m_n; }
  // The reference's first count samples (at most N).
  void SetReference(const float* samples, int count);
  // The correlation of x (count samples, at most N used) with the
  // reference; the first outCount values (at most N) into out, which may be
  // the row x comes from.
  void Correlate(const float* x, int count, float* out, int outCount);

 private:
  int m_n;
  fft_engine::RealBuffer<double> m_work;
  std::vector<double> m_refRe, m_refIm;  // the reference's spectrum, conjugated, scaled by 1/N^2
};

// x[j] = (x[j + 1] - x[j]) / dtSeconds for j < n - 1; x[n - 1] = x[n - 2].
// A trace of one sample becomes 0; nothing changes without a positive dt.
void DifferentiateSamples(float* x, int n, float dtSeconds);

// The lag of the largest absolute sample of x[0..n-1]: its index, minus n
// when the index is above n / 2 (a circular correlation's negative lags).
int LagOfLargestSample(const float* x, int n);
