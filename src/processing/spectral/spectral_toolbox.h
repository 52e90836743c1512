#pragma once
// The spectral toolbox: stateless operations on which nearly every
// frequency-domain command rests. Complex sequences are split arrays (real
// parts, imaginary parts) with zero-based indices: element k of an n-point
// spectrum is the frequency k*df for k <= n/2 and (k - n)*df above, with
// df = 1/(n*dt). Every transform is computed by FFTW (fft_engine.h).
#include <complex>

class CHeader;

// In-place FFT of re[0..n-1] + i im[0..n-1] with n = 2^log2n (log2n <= 0:
// derived from n). dir 0: forward, kernel e^{-i}, scaled by 1/n; dir 1:
// inverse, kernel e^{+i}, unscaled; any other dir: kernel e^{+i} scaled by
// 1/n. Nothing happens when n < 2 or n is not 2^log2n.
void Fft(double* re, double* im, int n, int log2n, int dir);
// The same on float arrays.
void FftFloat(float* re, float* im, int n, int log2n, int dir);

// k times the smallest power of two P in 8, 16, ..., 2^28 with n <= P;
// 2^29 * k above 2^28.
int NextPowerOfTwo(int n, int k);

// re[j] = traces[index][j], im[j] = 0 for j < count; zeros from count to n-1.
// At most n values are read.
void TraceToComplex(int index, int count, int n, float** traces, double* re, double* im);
// The same from a plain float array.
void SamplesToComplex(int count, int n, const float* samples, double* re, double* im);
// TraceToComplex, then re[0..n-1] divided by the largest sample value of the
// trace (signed maximum); left unscaled when that maximum is 0.
void TraceToComplexScaled(int index, int count, int n, float** traces, double* re, double* im);
// out[j] = (float)re[j] for j < count.
void ComplexRealToSamples(int count, float* out, const double* re);
// traces[index][j] = src[j] for j < count.
void SamplesToTrace(int index, int count, float** traces, const float* src);

// In place on 0..n-1: re <- sqrt(re^2 + im^2), im <- atan2(im, re).
void RectToPolar(int n, double* re, double* im);
// In place on 1..n (arrays of n + 1): amp <- amp cos(phase), phase <- amp sin(phase).
void PolarToRectOneBased(int n, double* amp, double* phase);

// 1000 / (n * dtMs) Hz.
float FrequencyStepMs(int n, float dtMs);
// 1 / (n * dt) Hz, dt in seconds.
float FrequencyStep(int n, float dt);

// Amplitudes of the forward FFT (scaled by 1/nfft) of samples[0..count-1]
// zero-padded to nfft = NextPowerOfTwo(count, 1): out[i] = |X_i| for
// i < min(nfft, outLen), zeros up to outLen. *nfftOut = nfft. Returns the
// frequency step 1/(nfft*dt), dt in seconds.
float AmplitudeSpectrum(float* out, int outLen, const float* samples, int count, float dt, int* nfftOut);

// out[k] = |bins[k]| * scale for k < count (out may not overlap bins), in one
// vectorised pass in single precision; a spectrum whose squared amplitudes
// single precision cannot hold (amplitudes above 1e18 or a peak below
// 1e-15) is measured again in double precision. Returns the largest
// amplitude: not finite when a bin is not (a transform that overflowed).
float ScaledMagnitudes(const std::complex<float>* bins, int count, float scale, float* out);

// The forward transform (kernel e^{-i}, scaled by 1/n) of
// samples[0..count-1] zero-padded to n points (any n >= 1; at most n samples
// are read), into re[0..n-1] and im[0..n-1].
void SamplesSpectrum(const float* samples, int count, int n, float* re, float* im);

// Band-pass response over bins 0..bins-1 (DC to Nyquist) of a sampling
// interval dtMs, with slopes in dB per octave below the low cut and above
// the high cut. Never writes outside out[0..bins-1].
void MakeBandPassResponse(int bins, float dtMs, float lowCut, float highCut, float lowSlopeDb, float highSlopeDb,
                          double* out);

// Multiplies element i (0 <= i < n) by e^{i phi_i}, phi_i = shiftMs * 2 pi i df / 1000:
// with the forward kernel e^{-i}, a positive shift moves the signal earlier.
void ShiftSpectrumPhase(int n, double* re, double* im, float df, float shiftMs);
// The same on float arrays (the spectra the trace store holds).
void ShiftSpectrumPhase(int n, float* re, float* im, float df, float shiftMs);

// Band-pass of one trace in place (the header's sample count and sampling
// interval; transform length NextPowerOfTwo(count, 1)); the two floats
// after the header are not read. Returns 1; 0 (samples untouched) when the
// header holds no samples or no positive sampling interval. The filter runs
// in single precision, as the band-pass command's; the filters of the last
// few settings are kept (per thread), so the traces of a run share one
// response.
int BandPassTrace(float* samples, CHeader header, float, float, float lowSlopeDb, float highSlopeDb, float lowCut,
                  float highCut);
