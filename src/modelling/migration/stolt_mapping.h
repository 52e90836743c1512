#pragma once
// The Stolt mapping of a frequency-wavenumber spectrum: every output bin is
// taken from the input bin of the same wavenumber at the migrated frequency
// and scaled by the obliquity factor; bins mapped beyond the spectrum
// become 0. Rows are wavenumbers (row i >= nk/2 stands for i - nk), columns
// frequencies (column t > nf/2 stands for t - nf), both as a transform lays
// them out.

// Where output bin (signed wavenumber index k, frequency magnitude index t)
// takes its value from: the input frequency index and the factor; inside
// false when the bin becomes 0. bPi = pi x the wavenumber step (cycles/km),
// cPi = pi x the frequency step (Hz), d = half the velocity (km/s), nf the
// number of frequency columns. Single precision, as the mapping computes it.
struct CStoltSource {
  bool inside = false;
  int column = 0;
  float scale = 0.0f;
};
CStoltSource StoltSourceOf(int k, int t, float bPi, float cPi, float d, int nf);

// Maps the spectrum re[i][t] + i im[i][t] (nk rows, nf columns) in place.
// dk: wavenumber step (cycles/km), df: frequency step (Hz), halfVelocity:
// half the migration velocity (km/s).
void ApplyStoltMapping(float** re, float** im, int nk, int nf, float dk, float df, float halfVelocity);
