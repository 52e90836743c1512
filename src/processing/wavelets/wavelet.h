#pragma once
// The source wavelets of every synthetic record and of the wavelet and
// source convolutions: eleven wavelet types chosen by a selector, the
// three-point smoothing they use, the stored recorded wavelet, and the
// amplitude spectra of the source convolution. The program-wide current
// wavelet (type and frequency) lives here too.

// Wavelet types (selectors of GenerateWavelet).
enum : int {
  kWaveletGabor = 0,
  kWaveletGaborDerivative = 1,
  kWaveletKelly = 2,
  kWaveletTsangRader = 3,
  kWaveletChanTsan = 4,
  kWaveletRicker = 5,
  kWaveletHanningRicker = 6,
  kWaveletStored = 7,
  kWaveletDelta = 8,
  kWaveletWindowed = 9,
  kWaveletSine = 10,
  kWaveletTypes = 11,
};

// Samples of the stored wavelet (type 7).
inline constexpr int kStoredWaveletLength = 1024;

// The current wavelet of the generators that take it: type 0..10 (5, the
// Ricker wavelet, at start) and frequency in Hz (the view's constructor
// sets 20.0). Neither is stored in the settings.
extern int g_iWavelet;
extern float g_fWaveletFrequency;
// The wavelet last chosen for the source convolution: frequency (0.0 at
// start) and type (5 at start).
extern float g_sourceWaveletFrequency;
extern int g_sourceWaveletType;

// Writes a wavelet of type `selector` into out and returns the shift used
// (seconds: the time of the first sample before the wavelet's centre).
// f: frequency (Hz; the speed factor of type 7), phase: radians (types 0,
// 1), gamma: width factor of the Gabor types, shift: read only when
// keepShift is not 0 (else types 0, 1, 2, 5 and 6 use their own default
// and return it), dt: sampling interval (s). First out[0..n-1] = 0; types
// 0 to 6 then write out[1..n] (out holds n + 1 values, out[0] stays 0),
// types 7 to 10 write out[0..n-1]; type 8 always writes out[0] and out[1].
// Type 9 works in a transform of NextPowerOfTwo(n, 1) points. A type whose
// formula divides by the frequency gives a zero wavelet for a frequency
// that is not positive; an unknown selector prints a line on the standard
// output and gives a zero wavelet.
float GenerateWavelet(int selector, int keepShift, int n, float* out, float f, float phase, float gamma, float shift,
                      float dt);

// values[j] = 0.25 values[j-1] + 0.5 values[j] + 0.25 values[j+1] for
// j = 1..n-2, from an unchanged copy; the end samples stay.
void SmoothThreePoint(float* values, int n);

// Amplitude spectrum of a source wavelet at the frequencies i df (Hz) for
// i = 0..n/2-1 into out[i], zeros in out[n/2..n-1]. Known types: 5 (the
// Ricker spectrum of peak frequency f0; zeros when f0 is not positive) and
// 8 (exp(-0.02 f)); any other type leaves out unchanged. The keep-shift
// flag, phase, gamma and shift are not read.
void MakeSourceSpectrum(int type, int keepShift, int n, float* out, float f0, float phase, float gamma, float shift,
                        float df);
