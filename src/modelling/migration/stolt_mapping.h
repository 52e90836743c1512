#pragma once
// The Stolt mapping of a frequency-wavenumber spectrum onto the depth axis
// of the migrated section, whose depth step is half the velocity times the
// time step (as the phase-shift migration's): output bin (wavenumber kx,
// frequency index t) takes the input of the same wavenumber at the
// frequency index q = sqrt((d kx / df)^2 + t^2) (d half the velocity, df the
// frequency step), scaled by the obliquity t / q; at kx = 0 every bin keeps
// its own value. Bins mapped beyond the Nyquist frequency become 0. Rows
// are wavenumbers (row i >= nk/2 stands for i - nk), columns frequencies
// (column t > nf/2 stands for t - nf), both as a transform lays them out.
//
// q falls between bins: the value there is interpolated from the six bins
// around it with windowed-sinc weights (sinc(x) sinc(x/3)). The spectra the
// migration maps belong to traces that fill at most the first half of the
// transform's time window, and the interpolation takes them as centred on
// the middle of that half (their phase turned by a quarter of a period per
// bin, and back at q): a time series within a quarter of the window of its
// centre is interpolated to about 1 % by six bins.
#include <complex>

// How output bin (signed wavenumber index k, signed frequency index t)
// comes from its row: the sum of c[i] times the row's bin first + i (i =
// 0..5, bins counted with their sign: -1 is the last column); inside false
// when the bin becomes 0. a = d dk / df (half the velocity times the
// wavenumber step over the frequency step, so that a k is in frequency
// bins); nyquist the largest frequency index (nf/2). Single precision.
struct CStoltTaps {
  bool inside = false;
  int first = 0;
  std::complex<float> c[6];
};
CStoltTaps StoltTapsOf(int k, int t, float a, int nyquist);

// Maps the spectrum re[i][t] + i im[i][t] (nk rows, nf columns) in place.
// dk: wavenumber step (cycles/km), df: frequency step (Hz), halfVelocity:
// half the migration velocity (km/s).
void ApplyStoltMapping(float** re, float** im, int nk, int nf, float dk, float df, float halfVelocity);
