#pragma once
// The filter test of Option > Processing > Filter test (mouse mode 8): the
// spectrum of one selected trace is kept; the band-pass of the current
// settings is applied to it and the filtered waveform drawn over the
// display with the power spectrum and two markers at the cut frequencies,
// which the user drags. The same cut frequencies always give the same
// waveform. The trace rows are never changed.
#include <vector>

struct CFilterTestState {
  std::vector<double> spectrumRe, spectrumIm;  // forward FFT (1/n) of the tested trace
  std::vector<float> filtered;                 // the filtered waveform (n values)
  std::vector<float> negatedPower;             // -(re^2 + im^2) per bin
  int n = 0;                                   // transform length
  int samples = 0;                             // samples of the tested trace
  int trace = -1;                              // index of the tested trace
  int dragged = -1;                            // -1 none, 0 low-cut, 1 high-cut marker
  int binsDrawn = 0;
  float maxPower = 0.0f;
  float df = 0.0f;                             // Hz
  float pixelFactor = 0.0f;                    // drawn length per Hz
  // Marker line ends of the last drawing (logical units).
  int markerX[2] = {0, 0};
  int markerTop = 0, markerBottom = 0;
};

// Recomputes the filtered waveform from the kept spectrum with the current
// band-pass settings.
void RecomputeFilterTest(CFilterTestState& state);
