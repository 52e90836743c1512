#pragma once
// The small numerical kernels of spatial autocorrelation (SPAC), shared by
// the 1-D and 2-D SPAC, the coherence view, CCA, the file-list coherence
// and the phase-velocity transformation by the SPAC method:
//  - the complex division of spectra (the normalised cross spectrum is the
//    correlation routines' NormalizeCrossSpectrum, included here);
//  - the real coherence of two traces;
//  - the 1-D SPAC of traces along a line;
//  - the theoretical coherence J0(2 pi f r / c) (Bessel function of the
//    first kind, order 0, from the standard library), the fit of measured
//    coherences to it and the best-fitting phase velocity;
//  - the inverse of J0 on its first descending branch (the J0 root finder).
// Spectra are split double arrays of an FFT of NextPowerOfTwo length.
#include "processing/correlation/correlation_routines.h"  // NormalizeCrossSpectrum

class CHeader;

// The real part of z1 / z2 (a transfer function's), 1.0 where |z2| is 0.
inline double QuotientRealPart(double re1, double im1, double re2, double im2) {
  const double m = re2 * re2 + im2 * im2;
  return m > 0.0 ? (re1 * re2 + im1 * im2) / m : 1.0;
}

// The cosine of the phase difference of the spectra of a and b (count
// samples zero-padded to N = NextPowerOfTwo(count, 1)) into out[0..count-1],
// in single precision; 1.0 in a bin where either spectrum is 0. Returns N.
int CrossCoherence(int count, const float* a, const float* b, float* out);

// 1-D SPAC by index offset of nTraces traces of nSamples samples: row m of
// traces (real part) and imaginary (imaginary part) becomes the mean
// normalised cross spectrum of the pairs (i, i + m) whose traces both have
// a positive sample; headers[m] gets the receiver offset of trace m from
// trace 0. The input rows are overwritten (bins 0..nSamples-1). Returns
// the FFT length N = NextPowerOfTwo(nSamples, fftFactor).
int CalculateSpac1D(int nTraces, int nSamples, float** traces, float** imaginary, CHeader* headers, int fftFactor);

// How well rows[j][bin] (j < n, distance = receiver position / 100 m) fit
// the model at the frequency and phase velocity: model 1 is cos x, any
// other J0(x), x = 2 pi r f / v, over the traces with x < 2.5 * limit.
// 2 * (0.5 - mean squared misfit), clamped to [0, 1].
float CoherenceFitQuality(int n, int bin, float frequency, float** rows, const CHeader* headers, float velocity,
                          int model, float limit);
// The phase velocity (vMin, vMin + 1, ... below vMax, m/s) whose J0 curve
// fits coherence[j] at distances[j] (m) best; 0 when none is tried.
float BestFitPhaseVelocity(int n, const float* coherence, const float* distances, float vMin, float vMax,
                           float frequency);

// The first positive zero of J0 (2.404826) and the first minimum of J0
// (at the first zero of J1, 3.831706), with J0 there (-0.402759).
inline constexpr double kJ0FirstZero = 2.404825557695773;
inline constexpr double kJ0FirstMinimum = 3.831705970207512;
inline constexpr double kJ0Minimum = -0.4027593957025531;

// x on the first descending branch of J0 (0 < x < 3.8317) with J0(x) =
// value: bracketed by steps of 0.1 from 0 up to the first minimum, then
// refined by Brent's method to double precision. There is such an x only
// for kJ0Minimum < value < 1; for any other value the result is 0 (no
// root: J0(0) = 1 is the largest value, and J0 never goes below its first
// minimum), and callers must not divide by it. *iterations receives the
// refinement steps taken (0 when there was no root).
double J0FirstBranchRoot(double value, int* iterations);
