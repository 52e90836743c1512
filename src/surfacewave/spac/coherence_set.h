#pragma once
// The bookkeeping of a set of coherence traces in memory (one trace per
// spacing or offset, over frequency): the frequency step in the headers,
// the per-trace and overall maxima, scales, and the description of the set
// in `parameter` (data kind 2, complex data with the real part shown).

class CMarlock95View;

struct CCoherenceSet {
  int count = 0;             // traces of the set
  int samples = 0;           // frequency bins per trace
  float df = 0.0f;           // frequency step (Hz)
  bool imaginaryMaxima = false;  // also the maxima of the imaginary rows
  bool setSampleCount = false;   // every header's sample count becomes `samples`
};

// Frequency step of an FFT of n points of data sampled every samplingUs
// microseconds: 1000 / (n * ms).
float CoherenceFrequencyStep(int n, float samplingUs);

// Headers, maxima and scales of the traces, then `parameter`: frequency
// step, shown samples (a quarter), shown traces, the frequency extent of
// the first header's samples, data domain 2, data kind 2; the DFT flag of
// the store is cleared; the set is installed as a record the view made
// (nothing of the traces before stays with its traces). Distance extents
// are left to the caller.
void PublishCoherenceSet(const CCoherenceSet& set, CMarlock95View* view);
