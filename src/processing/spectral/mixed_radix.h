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
// place. A p-point transform is summed directly, the values at a and p - a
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

// The primes of n that run as steps of this form (each as often as it
// divides n, the larger first); empty when there are none.
std::vector<int> StepPrimes(int n);

// The mixed-radix transform of one length and precision, both signs, of a
// length StepPrimes gives primes for. Made once per length and precision
// and kept (Of); running it is safe from any thread.
template <typename T>
class CMixedRadix {
 public:
  explicit CMixedRadix(int n);
  ~CMixedRadix();
  CMixedRadix(const CMixedRadix&) = delete;
  CMixedRadix& operator=(const CMixedRadix&) = delete;

  int Length() const { return m_n; }
  // In place: one sequence as split arrays re[0..n-1], im[0..n-1], with the
  // kernel of sign (unscaled).
  void RunSplit(T* re, T* im, int sign) const;
  // In place: count sequences of n interleaved complex values, sequence j
  // at data + j * distance.
  void Run(std::complex<T>* data, std::size_t distance, int count, int sign) const;

  struct CStep;

 private:
  // The steps from re and im through the calling thread's work blocks, and
  // the rows' transforms into block 1 - m_last.
  void Finish(T* work, T* re, T* im, int sign) const;

  int m_n;
  int m_last = 0;  // the work block the last step writes (0 or 1)
  int m_rest;  // the length of the rows FFTW transforms (small factors)
  std::vector<std::unique_ptr<CStep>> m_steps;
  // FFTW's plans of the rows, from block m_last into the other, of the
  // kernels e^{-i} and e^{+i}.
  void* m_plans[2] = {nullptr, nullptr};
};

// The kept mixed-radix transform of n points.
template <typename T>
const CMixedRadix<T>& Of(int n);

}  // namespace mixed_radix
