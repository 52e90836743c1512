#pragma once
// Dispersion curves from the phase of cross spectra of neighbouring traces:
// the phase difference averaged over the neighbouring pairs of a record (or
// the phase of their stacked normalised cross-correlations), divided into
// 2 pi x frequency x spacing.
#include <vector>

class CHeader;

struct CPairCurveSettings {
  float minFrequency = 4.0f;   // Hz
  float maxFrequency = 40.0f;  // Hz
  float minOffset = 1.5f;      // m: both offsets must be larger
};

struct CPairCurve {
  // One entry per bin k = 1 .. K - 1: the bin's frequency and its velocity
  // (0 outside the frequency limits or where the phase is 0), and the
  // averaged phase difference.
  std::vector<float> frequency, velocity, phase;
  int pairs = 0;
};

// The phase-difference average of the n traces (rows, headers; sample count
// of the first header). K = N / 8 bins of N = NextPowerOfTwo(samples, 1).
CPairCurve CurveFromPhaseDifference(float** rows, const CHeader* headers, int n, const CPairCurveSettings& settings);
// The phase of the stacked normalised cross-correlations; velocities made
// absolute, bins 1 .. min(K, 256) - 1 (all of them, without the frequency
// limits, as the correlation stack gives them).
CPairCurve CurveFromCrossCorrelation(float** rows, const CHeader* headers, int n, const CPairCurveSettings& settings);
