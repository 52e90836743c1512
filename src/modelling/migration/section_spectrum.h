#pragma once
// The frequency-wavenumber spectrum of a section as the spectral migrations
// keep it: split doubles, one row per wavenumber (M rows, the traces padded
// with zero traces), one column per non-negative frequency of a time
// transform of L points (columns 0..L/2).
#include "processing/spectral/fft_engine.h"

struct CSectionSpectrum {
  int rows = 0, cols = 0;
  fft_engine::Buffer<double> re, im;
  CSectionSpectrum(int r, int c) : rows(r), cols(c), re(r * c), im(r * c) {}
  double* Re(int r) { return re.data() + static_cast<std::size_t>(r) * cols; }
  double* Im(int r) { return im.data() + static_cast<std::size_t>(r) * cols; }
};

// Row k < traces: the unscaled real-to-complex transform of L points of
// the first `samples` values of rows[k] followed by zeros (columns
// 0..cols-1 of it); the other rows 0. Spread over the cores.
void TransformTracesInTime(CSectionSpectrum& s, const float* const* rows, int traces, int samples, int L);
// Unscaled transforms of columns [0, columns) across the rows (sign -1 the
// kernel e^{-i}, +1 e^{+i}). Spread over the cores.
void TransformColumns(CSectionSpectrum& s, int columns, int sign);
