#pragma once
// Correlation and convolution of traces. Two conventions meet here:
//  - the FFT family gives out[m] = (1/N) sum_j a(j) b((j + m) mod N),
//    positive, scaled by the transform length N: its peak lies at the lag
//    m by which b is delayed against a;
//  - the time-domain routines give the unscaled circular sums; the
//    commands built on them store the negated sums in the traces.
// Spectra are split arrays (real and imaginary parts, or amplitude and
// phase in radians); zero-based routines use elements 0..n-1, one-based
// routines elements 1..n of arrays with n + 1 elements.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <vector>

#include "processing/fft/fft_engine.h"

// A result of the double-precision transforms as a trace's sample: one
// beyond the float's range (the correlation of records near the float's
// largest) is the float's largest of its sign.
inline float SampleOf(double v) { return static_cast<float>(std::clamp(v, -double{FLT_MAX}, double{FLT_MAX})); }

// out[i] = sum_{j<n} a[j] b[(i + j) mod n], accumulated in single precision.
void CorrelateCircular(const double* a, const double* b, double* out, int n);
// out[i] = sum_{j<n} a[j] b[(i - j) mod n], accumulated in single precision.
void ConvolveCircular(const double* a, const double* b, double* out, int n);

// One bin of the cross spectrum a conj(b), in double precision.
inline std::complex<double> CrossSpectrumBin(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() + a.imag() * b.imag(), a.imag() * b.real() - a.real() * b.imag()};
}

// a conj(b) / (|a| |b|), in double precision; (1, 1) where |a| |b| = 0.
inline std::complex<double> NormalizedCrossSpectrumBin(std::complex<double> a, std::complex<double> b) {
  const double m = std::sqrt((a.real() * a.real() + a.imag() * a.imag()) * (b.real() * b.real() + b.imag() * b.imag()));
  if (m == 0.0) return {1.0, 1.0};
  const std::complex<double> z = CrossSpectrumBin(a, b);
  return {z.real() / m, z.imag() / m};
}

// The circular correlation of two traces from their half spectra (bins
// 0..N/2 of unscaled forward transforms of N = work.size() points): the
// inverse transform of conj(a) b into work.in()[0..N-1], unscaled, so N
// sum_j a(j) b((j + m) mod N). Its peak lies at the lag by which b is
// delayed against a.
template <typename T>
void CorrelateHalfSpectra(const std::complex<T>* a, const std::complex<T>* b, fft_engine::RealBuffer<double>& work) {
  const int bins = work.size() / 2 + 1;
  double* re = work.re();
  double* im = work.im();
  for (int k = 0; k < bins; ++k) {
    const std::complex<double> z = CrossSpectrumBin(std::complex<double>(b[k]), std::complex<double>(a[k]));
    re[k] = z.real();
    im[k] = z.imag();
  }
  work.Inverse();
}

// z1 conj(z2) / (|z1| |z2|) per element i < n (NormalizedCrossSpectrumBin), in double precision, stored
// as float; both outputs 1.0 where |z1| |z2| = 0. Returns n.
int NormalizeCrossSpectrum(int n, const double* re1, const double* im1, const double* re2, const double* im2,
                           float* outRe, float* outIm);

// The FFT correlation of traces i and j of `in` (N = NextPowerOfTwo(n, 1)
// points, zero-padded; trace i the pilot of a CPilotCorrelator): the first n
// values into trace k of `out`.
void CrossCorrelateTraces(int n, int i, int j, int k, float** out, float** in);
// phaseOut[0..N-1] <- the phase of A conj(B) of traces i and j.
void CrossSpectrumPhase(int n, float** traces, int i, int j, double* phaseOut);

// Correlation of traces with one pilot trace through real transforms of
// N points (any N): out[m] = (1/N) sum_j pilot(j) x((j + m) mod N), delayed
// by a lag time when one is set; with kCircularSums the sums themselves
// (the values of CorrelateCircular, in double precision and n log n time).
// Reusable for any number of traces; one object per thread.
class CPilotCorrelator {
 public:
  enum Scaling { kScaledByLength, kCircularSums };
  explicit CPilotCorrelator(int nfft, Scaling scaling = kScaledByLength);
  int Length() const { return m_n; }
  // The pilot's first count samples, zero-padded to N.
  void SetPilot(const float* samples, int count);
  // Results delayed by lagMs (0: none) at the sampling interval dtMs.
  void SetLag(float lagMs, float dtMs);
  // The correlation of x (count samples, zero-padded) with the pilot into
  // out[0..N-1]; out may be the row x comes from.
  void Correlate(const float* x, int count, float* out) { Correlate(x, count, out, m_n); }
  // The same, only the first outCount values (at most N) into out.
  void Correlate(const float* x, int count, float* out, int outCount);

 private:
  int m_n;
  Scaling m_scaling;
  fft_engine::RealBuffer<double> m_work;
  std::vector<double> m_pilotRe, m_pilotIm;  // the pilot's spectrum, scaled by 1/N^2 (1/N for sums)
  std::vector<double> m_lagRe, m_lagIm;      // e^{-i 2 pi k s / N} (ShiftSpectrumPhase); empty without a lag
};

class CHeader;
class CMarlock95View;

// Every current trace <- its correlation with trace `pilot` (N =
// NextPowerOfTwo of the set's sample count; the caller checks that N
// samples fit a row): sample count N, maxima refreshed, scales 1.0. The
// view shows progress (may be null). Returns 1, or -1 after Cancel (the
// traces are then half done: the caller puts them back).
int CrossCorrelateWithPilot(CMarlock95View* view, int pilot, float** traces, CHeader* headers);
