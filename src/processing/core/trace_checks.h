#pragma once
// Checks made before a command changes the traces in memory. Each shows
// one clear message and returns false when the command must not run, so
// bad input changes nothing.

class CHeader;

// At least one trace; every trace with minSamples to nMaxSamples samples, a
// positive finite sampling interval and only finite samples.
bool CheckTracesForProcessing(int minSamples = 2);
// Cut frequencies and slopes of a band-pass for data sampled every dtMs:
// finite, the low cut not negative and below both the high cut and the
// Nyquist frequency, slopes above 0 when they are used. A high cut above
// the Nyquist frequency is allowed: it means no high cut.
bool CheckBandPassParameters(float lowCut, float highCut, float lowSlope, float highSlope, float dtMs,
                             bool slopesUsed);
// At least two traces whose receivers span a distance: the spread taken as
// evenly spaced from the first receiver to the last, *dx receives that mean
// interval in metres (signed; the first step when every step is equal).
// Shows a message and returns false otherwise.
bool CheckReceiverInterval(const CHeader* headers, int count, float* dx);
// The smallest sampling interval (ms) of the first count current headers.
float SmallestSamplingMs(int count);
