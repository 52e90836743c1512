#pragma once
// The engine under the spatial autocorrelations: normalised cross spectra
// of many trace pairs, summed into classes (spacings or index offsets) and
// averaged, computed on every core.
//
// Traces are real, so a spectrum of N points is known from its bins 0..N/2:
// bin N-b is the conjugate of bin b, and so is the normalised cross
// spectrum of two traces. Each trace's spectrum is reduced once to unit
// magnitude (z / |z|); the normalised cross spectrum of two traces is then
// u1 * conj(u2), which equals z1 conj(z2) / (|z1| |z2|). A bin where either
// spectrum is exactly zero has the coherence 1 + 1i, in both halves.
//
// Work is split by frequency bins; every bin sums its pairs in one fixed
// order, so one core and many give the same numbers.
#include <vector>

#include "core/parallel/parallel_for.h"

class CUnitSpectra {
 public:
  // The spectra of rows[i] (nSamples samples zero-padded to N points) for
  // every row that is not null, bins 0..N/2, computed on `threads` threads
  // (every core by default).
  CUnitSpectra(const std::vector<const float*>& rows, int nSamples, int N, int threads = kEveryCore);

  int Length() const { return m_N; }
  int Half() const { return m_N / 2; }
  const double* Re(int i) const { return m_re.data() + static_cast<std::size_t>(i) * m_stride; }
  const double* Im(int i) const { return m_im.data() + static_cast<std::size_t>(i) * m_stride; }
  // Bins where the spectrum of row i is exactly zero.
  const std::vector<int>& ZeroBins(int i) const { return m_zeroBins[static_cast<std::size_t>(i)]; }

 private:
  int m_N;
  std::size_t m_stride;
  std::vector<double> m_re, m_im;
  std::vector<std::vector<int>> m_zeroBins;
};

struct CSpacPair {
  int first = 0;    // spectrum indices of the two traces
  int second = 0;
  int cls = -1;     // class that receives the pair (-1: none)
  int index = -1;   // row of the per-pair output (-1: none)
};

struct CPairCoherenceJob {
  std::vector<CSpacPair> pairs;  // in the order they are summed
  int nClasses = 0;
  int nBins = 0;                 // bins 0..nBins-1 are written (nBins <= N)
  bool smooth = false;           // three-point running mean over frequency
  // Class c: the mean of its pairs (zeros when it has none) into
  // classRe[c][0..nBins-1] and classIm[c][...].
  float** classRe = nullptr;
  float** classIm = nullptr;
  // Per-pair output (may be null): pairRe[index][b] += Re C, pairIm += Im C.
  float** pairRe = nullptr;
  float** pairIm = nullptr;
  int threads = kEveryCore;      // threads the pairs are summed on
};

// Runs the job; returns the number of pairs of each class.
std::vector<int> SumPairCoherences(const CUnitSpectra& spectra, const CPairCoherenceJob& job);
