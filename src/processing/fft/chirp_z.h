#pragma once
// The chirp-z form of the discrete Fourier transform (Bluestein's): a
// transform of any length n as a circular convolution of length M >= 2n - 1,
// computed by FFTW's transforms of length M (ConvolutionLength: 64 times a
// number of factors 2, 3, 5 and 7). The transform engine runs it for the
// lengths whose largest prime factor is above its bound
// (fft_engine::RunsChirpZ).
//
// With w_k = e^{-i pi k^2 / n}, since 2jk = j^2 + k^2 - (j - k)^2:
//   X_j = sum_k x_k e^{-i 2 pi jk/n} = w_j sum_k (x_k w_k) conj(w_{j-k}),
// a convolution of x_k w_k with conj(w); the kernel of sign +1 is the
// conjugate of all three. The chirp angles are taken from k^2 mod 2n in
// integers, and the chirp and the kernel's transform are evaluated in
// double precision and rounded to the values' precision, in which the
// convolution runs.
#include <complex>
#include <cstddef>
#include <vector>

#include "processing/fft/fft_engine.h"

namespace chirp_z {

// The smallest multiple of 64 at least 2n - 1 whose other factors are 2, 3,
// 5 and 7: FFTW runs such lengths through its 64-point straight-line code
// and a few passes of small factors (the smallest length of factors up to
// 7 alone may be a product of odd factors, such as 54,675 = 3^7 x 5^2 for
// n = 27,329, whose transform took twice as long as one of 55,296; for
// 2n - 1 = 7,297, 13,451, 34,657 and 65,541, FFTW's measured float plans
// of 7,680, 13,824, 35,840 and 65,856 points took 0.012, 0.026, 0.077 and
// 0.21 ms, those of the smallest lengths of factors up to 7, 7,350,
// 13,500, 34,992 and 65,610, 0.027, 0.027, 0.096 and 0.34).
int ConvolutionLength(int n);

// The chirp-z transform of one length and precision, both signs. Made once
// per length and precision and kept (Of); running it is safe from any
// thread.
template <typename T>
class CChirpZ {
 public:
  explicit CChirpZ(int n);
  CChirpZ(const CChirpZ&) = delete;
  CChirpZ& operator=(const CChirpZ&) = delete;

  int Length() const { return m_n; }
  // In place: count sequences of n interleaved complex values, sequence j
  // at data + j * distance, with the kernel of sign (unscaled).
  void Run(std::complex<T>* data, std::size_t distance, int count, int sign) const;
  // In place: one sequence as split arrays re[0..n-1], im[0..n-1].
  void RunSplit(T* re, T* im, int sign) const;
  // e^{-i pi k / n} for k < n: the twiddles of a real row of 2n points
  // transformed as the complex row of its even and odd values.
  const std::complex<T>* HalfTwiddles() const { return m_half.data(); }

 private:
  // The convolution of the calling thread's work (n values filled, the
  // rest zeroed here) with the kernel of sign.
  void Convolve(std::complex<T>* work, int sign) const;

  int m_n;
  int m_length;                          // M
  std::vector<std::complex<T>> m_chirp;  // w_k, k < n
  std::vector<std::complex<T>> m_half;   // HalfTwiddles
  fft_engine::Buffer<std::complex<T>> m_kernel;  // transform of conj(w) over M points, times 1/M
};

// The kept chirp-z transform of n points.
template <typename T>
const CChirpZ<T>& Of(int n);

}  // namespace chirp_z
