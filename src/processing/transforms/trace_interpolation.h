#pragma once
// Trace interpolation: twice the trace density of an evenly spaced section
// by a trace halfway between every pair of neighbours. The routines work on
// rows of N samples (any N >= 2: the whole record) in work arrays of their
// own and write into the caller's output rows; their transforms are FFTW's.

// Zero insertion on the wavenumber axis: the section (n rows, padded with
// zero traces to nk = the smallest power of two >= 2n, at least 4) is
// transformed to the F-K domain, its wavenumber axis padded with zeros to
// 2nk (the Nyquist wavenumber shared by both ends) and transformed back;
// out[i] (i < 2n) is the trace at position i / 2. Even rows return the input.
void InterpolateTracesFk(const float* const* in, int n, int N, float* const* out);

// Resampling of every frequency's spatial sequence by two: the time
// spectrum of each trace, then for every frequency the real and the
// imaginary parts over the traces (padded with zeros to L = 256, 512, 1024
// or the power of two that holds n) resampled by two, and back to time:
// out[i] (i < 2n - 1) is the trace at position i / 2.
void InterpolateTracesFkResampled(const float* const* in, int n, int N, float* const* out);

// The complex geometric mean of neighbouring spectra: for every bin, with
// A the value of trace k and B that of trace k + 1, A exp(log(B / A) / 2)
// (principal logarithm; where A or B is 0 their mean). out[k] (k < n - 1)
// is the trace between traces k and k + 1.
void InterpolateTracesFx(const float* const* in, int n, int N, float* const* out);

// Picks and pick flags of the count traces at half spacing made from the n
// traces with picks p and flags f: trace 2k takes p[k]; trace 2k + 1 the
// mean of p[k] and p[k + 1], or, for the last of an even count, p[n - 1]
// extrapolated by half a step; a trace next to one without a pick (a
// negative pick) gets none. Flags: trace i takes the flag of trace i / 2.
// n >= 2; count is 2n or 2n - 1.
void InterpolatePicks(const float* p, const int* f, int n, int count, float* outPicks, int* outFlags);
