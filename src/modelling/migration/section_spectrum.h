#pragma once
// The frequency-wavenumber spectrum of a section as the spectral migrations
// keep it: split doubles, one row per wavenumber (M rows, the traces padded
// with zero traces), one column per non-negative frequency of a time
// transform of L points (columns 0..L/2).
#include <complex>
#include <cstddef>

#include "core/parallel/parallel_for.h"
#include "processing/fft/fft_engine.h"

struct CSectionSpectrum {
  int rows = 0, cols = 0;
  fft_engine::Buffer<double> re, im;
  CSectionSpectrum(int r, int c) : rows(r), cols(c), re(r * c), im(r * c) {}
  double* Re(int r) { return re.data() + static_cast<std::size_t>(r) * cols; }
  double* Im(int r) { return im.data() + static_cast<std::size_t>(r) * cols; }
};

// Row k < traces: the unscaled real-to-complex transform of L points of
// the first `samples` values of rows[k] followed by zeros (columns
// 0..cols-1 of it); the other rows 0. Spread over `threads` threads.
void TransformTracesInTime(CSectionSpectrum& s, const float* const* rows, int traces, int samples, int L,
                           int threads = kEveryCore);

// The same spectrum in single precision, interleaved: Rows() rows
// (wavenumbers) of Cols() = L/2 + 1 complex values (the non-negative
// frequencies of a time transform of L points) one after the other. The
// traces are transformed in time a few at a time through a small padded
// block, across the rows a block of columns at a time (each column's values
// copied into a contiguous sequence, see fft_engine::ComplexRows), on
// `threads` threads (every core by default); the result does not depend on
// the number of threads. The spectrum's
// memory comes from the heap of the calling thread and goes back to it, so
// a later migration of a size finds it already in memory.
class CSectionSpectrumF {
 public:
  CSectionSpectrumF() = default;
  explicit CSectionSpectrumF(int threads) : m_nThreads(threads) {}
  // The spectrum (kernel e^{-i} on both axes) of the first `samples` values
  // of rows[0..traces-1] followed by zeros (L points), padded with zero
  // traces to M rows, scaled by 1/(L M) (each transform takes its own 1/n)
  // and by the power of two that brings the section's largest magnitude to
  // [1, 2): a section near the float's largest and one of denormal values
  // have the spectrum of an ordinary one, and Restore() gives them back.
  void Forward(const float* const* rows, int traces, int samples, int L, int M);
  // The inverse (e^{+i} on both axes) times Restore(): of the first
  // `traces` rows, the first `count` samples (count <= L) of the real time
  // series, into out[0..traces-1]. The spectrum is used up.
  void Inverse(int traces, int count, float* const* out);
  // The scale an inverse transform of the spectrum takes to give the
  // section at its own magnitude (the inverse of the power of two Forward
  // brought it by).
  float Restore() const { return m_restore; }
  std::complex<float>* Row(int r) { return m_data.data() + static_cast<std::size_t>(r) * m_cols; }
  int Rows() const { return m_rows; }
  int Cols() const { return m_cols; }
  int Length() const { return m_L; }

 private:
  int m_nThreads = kEveryCore;
  // Values of a thread's block of columns across the rows.
  std::size_t BlockValues() const;
  int m_rows = 0, m_cols = 0, m_L = 0;
  float m_restore = 1.0f;
  fft_engine::Buffer<std::complex<float>> m_data;
};
