#pragma once
// Bookkeeping shared by the commands that turn traces into spectra and
// back: the maxima refresh of real (current rows) and imaginary (stacking
// accumulator rows) parts, and the header and display values of a result.

// Per-trace maxima over n values, per-trace scale 1.0 and the overall
// maximum of the current rows (and, with imaginary, of the accumulator
// rows into the imaginary maxima); traces shown = count, start time 0.
void RefreshSpectralMaxima(int count, int n, bool imaginary);
// The same from the peaks of the rows found as they were written (real
// parts, and imaginary parts when peaksIm is not null).
void SetSpectralMaxima(int count, const float* peaks, const float* peaksIm);
// Every current header of the count traces: sample count and interval (us).
void SetResultHeaders(int count, int samples, float intervalUs);
// The displayed sample count lowered to n when it was larger.
void LowerShownSamples(int n);
// Row capacity check for a result of n values per trace; shows a message
// and returns false when the rows cannot hold it.
bool ResultFitsRows(int n);
// The number of traces that the inverse transform from the F-K domain
// gives back; 0 when the data in memory were not made in the F-K domain.
extern int g_nTracesBeforeFk;
