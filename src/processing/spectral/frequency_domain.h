#pragma once
// Frequency-domain analyses that work on arrays: octave bands, cosine
// components of a trace, coherence with a reference, convolution with a
// wavelet and of two traces. The commands (frequency_domain_commands.cpp)
// run them on the traces in memory.
#include <complex>
#include <vector>

// One band of an octave analysis: centre, lower and upper frequency (Hz).
struct COctaveBand {
  float centre, lower, upper;
};
// Octaves (7 bands, centres f0 2^i) or one-third octaves (30 bands,
// centres 2^(h/3), h = i + 3 log2 f0, edges at h -+ 0.5) from f0 Hz.
std::vector<COctaveBand> OctaveBands(float f0, int oneThird);

// The cosine components of samples[0..n-1] (sampling interval dtMs): with
// N = NextPowerOfTwo(n, 1) and X the forward transform scaled by 1/N,
// component k (k < count, at most N/2) is A_k cos(2 pi k j / N + phi_k) over
// j < n, phi_k the angle of X_k and A_k = |X_0| for k = 0 and 2 |X_k| above,
// so that the components add up to the samples (but for the Nyquist
// frequency). out[k] receives n values.
void FourierComponents(const float* samples, int n, int count, float* const* out);

// Coherence of x with the reference r, both zero-padded to N: bin i of
// R conj(X) / (|R| |X|), and 1 + 1i where |R| |X| is 0.
void CoherenceWithReference(const std::vector<std::complex<double>>& reference, const float* x, int count, int N,
                            float* re, float* im);
// The forward transform of samples[0..count-1] zero-padded to N, scaled by
// 1/N, as the two-sided spectrum of N bins.
std::vector<std::complex<double>> TwoSidedSpectrum(const float* samples, int count, int N);

// Circular convolution through spectra scaled by 1/N each: out[t] =
// (1/N) sum_m a[m] b[(t - m) mod N] for t < outCount, a and b zero-padded
// to N (aCount, bCount values).
void ConvolveByFft(const float* a, int aCount, const float* b, int bCount, int N, float* out, int outCount);
