#pragma once
// The mixed-radix form of the discrete Fourier transform for lengths with
// prime factors from 17 to a few hundred: n = p x m splits into p-point
// transforms of the m groups x[a m + b] (a < p) of each b, times the
// twiddles e^{-i 2 pi k b / n}, then m-point transforms of the p rows:
//   X[k + p K] = sum_b e^{-i 2 pi b K / m} [e^{-i 2 pi b k / n}
//                sum_a x[a m + b] e^{-i 2 pi a k / p}].
// FFTW runs such primes by a pass of its own that works on one group at a
// time; here the p-point transforms run on whole rows of the m groups at
// once (a vector of values of contiguous b), each prime of the length in
// a step of its own, and the rest, of small prime factors, by one FFTW
// plan (guru interface) over every row, which also puts each bin in its
// place; a rest of one odd prime up to 13 runs as a last step of this
// form's own, vectorised across the rows, that puts the bins in place. A p-point transform is summed directly, the values at a and p - a
// taken together (cosines and sines of the p-th roots): p multiply-adds
// per value and step. The roots and twiddles are evaluated in double
// precision and rounded to the values' precision, in which the sums run.
// The transform engine chooses this form by its cost rule
// (transform_routes.h).
#include <complex>
#include <cstddef>
#include <memory>
#include <vector>

namespace mixed_radix {

// The smallest and the largest prime a step of this form takes.
inline constexpr int kSmallestStepPrime = 17;
inline constexpr int kLargestStepPrime = 400;

// True when the processor runs the steps' vectorised code (AVX2 and FMA);
// on other processors the form is correct but not faster, and the engine
// leaves it.
bool Vectorised();
// True when the processor also runs AVX-512 (x86-64-v4): the steps then
// take twice as many groups at once.
bool Wide();

// The primes of n that run as steps of this form (each as often as it
// divides n, the larger first); empty when there are none.
std::vector<int> StepPrimes(int n);

// True when the real form (CRealMixedRadix) transforms its `rows` rows of
// m values together, in one mixed-radix transform: for an m with primes
// for steps, up to kRowsTogether values (beyond, the rows leave the cache
// and a row at a time runs faster).
inline constexpr long kRowsTogether = 16384;
bool RowsTogether(int m, int rows);

// The mixed-radix transform of one length and precision, both signs, of a
// length StepPrimes gives primes for. Made once per length and precision
// and kept (Of); running it is safe from any thread.
template <typename T>
class CMixedRadix {
 public:
  // `count` sequences of n values one after another, transformed together
  // by RunSplit (Run takes one of them at a time).
  explicit CMixedRadix(int n, int count = 1);
  ~CMixedRadix();
  CMixedRadix(const CMixedRadix&) = delete;
  CMixedRadix& operator=(const CMixedRadix&) = delete;

  int Length() const { return m_n; }
  // In place: the count sequences as split arrays re[0..count n - 1],
  // im[0..count n - 1], with the kernel of sign (unscaled).
  void RunSplit(T* re, T* im, int sign) const;
  // In place: count sequences of n interleaved complex values, sequence j
  // at data + j * distance (by a transform made for one sequence).
  void Run(std::complex<T>* data, std::size_t distance, int count, int sign) const;

  struct CStep;

 private:
  // The steps from re and im through the calling thread's work blocks, and
  // the rows' transforms into block 1 - m_last.
  void Finish(T* work, T* re, T* im, int sign) const;

  int m_n;
  int m_count;
  int m_last = 0;  // the work block the last step writes (0 or 1)
  int m_rest;  // the length of the rows FFTW transforms (small factors)
  std::vector<std::unique_ptr<CStep>> m_steps;
  // FFTW's plans of the rows, from block m_last into the other, of the
  // kernels e^{-i} and e^{+i}.
  void* m_plans[2] = {nullptr, nullptr};
  // A rest of one odd prime up to 13 runs instead as a last step of this
  // form's (null otherwise), its groups' first values at m_restFrom.
  std::unique_ptr<CStep> m_restStep;
  std::vector<int> m_restFrom;
};

// The kept mixed-radix transform of n points.
template <typename T>
const CMixedRadix<T>& Of(int n);

// A real row of n points in the mixed-radix form, between its values and
// its half spectrum. n = p x m for a prime p of its steps (the one of the
// least cost, transform_routes::RealMixedRadixPrime): of
// each p-point transform of real values only the bins k <= h = (p - 1)/2
// are summed (bin p - k is the conjugate of bin k), from the sums and the
// differences of x[a m + b] and x[(p - a) m + b]: half the multiply-adds of
// a complex step. Only the rows k <= h then take their m-point transforms
// (row p - k would give the conjugates of row k's bins, X_{n-j} = conj
// X_j), all in one mixed-radix transform of h + 1 sequences, whose steps
// run across the rows (or, for an m of the chirp-z form, each row in the
// engine's way). Back, the rows k <= h are gathered from the
// half spectrum, transformed with the kernel e^{+i}, and a real step gives
// x[a m + b] and x[(p - a) m + b] together from the same sums. The roots
// and twiddles are evaluated in double precision and rounded.
template <typename T>
class CRealMixedRadix {
 public:
  explicit CRealMixedRadix(int n);
  CRealMixedRadix(const CRealMixedRadix&) = delete;
  CRealMixedRadix& operator=(const CRealMixedRadix&) = delete;

  int Length() const { return m_n; }
  // The length of the rows' transforms.
  int RowLength() const { return m_m; }
  // in[0..n-1] -> bins[0..n/2] (kernel e^{-i}, unscaled).
  void Forward(const T* in, std::complex<T>* bins) const;
  // bins[0..n/2] of a Hermitian spectrum (the imaginary parts of bins 0 and
  // n/2 taken as zero, as FFTW's real inverse takes them) -> out[0..n-1]
  // (kernel e^{+i}, unscaled).
  void Inverse(const std::complex<T>* bins, T* out) const;

 private:
  int m_n;
  int m_p;  // the prime of the real step
  int m_m;  // n / p
  std::vector<T> m_cosines, m_sines;  // cos and sin of 2 pi j / p, j < p
  // cos and sin of 2 pi k b / n at k PartLength(m) + b (k <= h, b < m; 0
  // after m).
  std::vector<T> m_twiddleCos, m_twiddleSin;
  // The rows' transforms, all at once (null: each row in the engine's way).
  std::unique_ptr<CMixedRadix<T>> m_rows;
  // The m-point transforms of the rows k <= h (re and im of row k at k m).
  void TransformRows(T* re, T* im, int sign) const;
};

// The kept real mixed-radix form of n points (n must have a prime for a
// step), its step's prime as the cost rule takes it.
template <typename T>
const CRealMixedRadix<T>& RealOf(int n);

}  // namespace mixed_radix
