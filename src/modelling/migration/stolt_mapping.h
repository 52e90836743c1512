#pragma once
// The Stolt mapping of a frequency-wavenumber spectrum onto the depth axis
// of the migrated section, whose depth step is half the velocity times the
// time step (as the phase-shift migration's): output bin (wavenumber kx,
// frequency index t) takes the input of the same wavenumber at the
// frequency index q = sqrt((d kx / df)^2 + t^2) (d half the velocity, df the
// frequency step), scaled by the obliquity t / q; at kx = 0 every bin keeps
// its own value. Bins mapped beyond the Nyquist frequency become 0.
//
// q falls between bins: the value there is interpolated from the six bins
// around it with windowed-sinc weights (sinc(x) sinc(x/3)). The spectra the
// migration maps belong to traces that fill at most the first half of the
// transform's time window, and the interpolation takes them as centred on
// the middle of that half (their phase turned by a quarter of a period per
// bin, and back at q): a time series within a quarter of the window of its
// centre is interpolated to about 1 % by six bins. The six weights of a
// position depend on its fraction of a bin only; they are interpolated
// linearly from a table of 4,096 fractions per bin (within 2e-7 of the
// weights themselves).
//
// The spectrum is that of a real section, kept for the non-negative
// frequencies: a negative frequency the interpolation reaches is the
// conjugate of the opposite wavenumber's positive one, so the rows of
// opposite wavenumbers are mapped together.
#include <complex>

// Maps in place the half spectra own (wavenumber index k) and opposite (-k),
// bins 0..nyquist each (the non-negative frequencies of a transform of 2
// nyquist points); own and opposite are the same row when k is its own
// opposite (0, or the wavenumbers' Nyquist index). a = d dk / df (half the
// velocity times the wavenumber step over the frequency step, so that a k
// is in frequency bins). Single precision.
void MapStoltPair(std::complex<float>* own, std::complex<float>* opposite, int k, float a, int nyquist);
