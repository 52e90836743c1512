#pragma once
// The peaks the painter, the scales and the normalisations read:
// pf_max_amplitude[i] is the largest magnitude of trace i's samples and
// f_max_amplitude the largest of them (pf_max_amplitude_im and
// f_max_amplitude_im the same for the imaginary rows of a spectrum). Every
// command that changes samples measures them here, and nowhere else.

class CHeader;

// The largest of values[0 .. count - 1] (0 for none).
float LargestOf(const float* values, int count);

// maxima[i] = the largest magnitude of rows[i][0 .. samples - 1] for every
// i < count (maxima may be null); returns the largest of them (0 for none).
float MaxAbsAmplitudes(int count, float* maxima, const float* const* rows, int samples);
// The same with each row over its own header's sample count (at most the
// store's row length).
float MaxAbsAmplitudes(int count, float* maxima, const float* const* rows, const CHeader* headers);

// The first `count` traces of the store: pf_max_amplitude from their rows,
// each over its header's sample count, and f_max_amplitude the largest.
void RefreshMaxAmplitudes(int count);
// The same over `samples` samples of every trace.
void RefreshMaxAmplitudes(int count, int samples);
// pf_max_amplitude_im and f_max_amplitude_im from the first `count`
// imaginary rows over `samples` samples each (0 without imaginary rows).
void RefreshImaginaryMaxAmplitudes(int count, int samples);
// f_max_amplitude = the largest of pf_max_amplitude[0 .. count - 1], for
// commands that measured their traces one by one.
void JoinMaxAmplitudes(int count);
// pf_trace_scale[0 .. count - 1] = 1: the traces drawn at their own peaks.
void ResetTraceScales(int count);
