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

// The smallest multiple of 64 at least `least` (2n - 1 for a transform of
// n points) whose other factors are 2, 3, 5 and 7: FFTW runs such lengths
// through its 64-point straight-line code and a few passes of small
// factors (the smallest length of factors up to 7 alone may be a product of
// odd factors, such as 54,675 = 3^7 x 5^2 for n = 27,329, whose transform
// took twice as long as one of 55,296; for 2n - 1 = 7,297, 13,451, 34,657
// and 65,541, FFTW's measured float plans of 7,680, 13,824, 35,840 and
// 65,856 points took 0.012, 0.026, 0.077 and 0.21 ms, those of the
// smallest lengths of factors up to 7, 7,350, 13,500, 34,992 and 65,610,
// 0.027, 0.027, 0.096 and 0.34).
int ConvolutionLength(int least);

// The transform of a kernel conj(w_m), m from -before to after, over a
// convolution of `length` points (m < 0 at length + m), times 1/length; a
// sequence convolved with it comes back from FFTW's transforms unscaled.
template <typename T>
struct CKernel {
  CKernel(const std::vector<std::complex<double>>& w, int before, int after);
  // work[0..length-1] (the calling thread's: values where they are wanted,
  // zeros elsewhere) convolved with the kernel, or with its conjugate
  // (conjugate; only for a kernel as long before as after).
  void Convolve(std::complex<T>* work, bool conjugate) const;

  int length;
  fft_engine::Buffer<std::complex<T>> spectrum;
};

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
  explicit CChirpZ(const std::vector<std::complex<double>>& w);

  int m_n;
  std::vector<std::complex<T>> m_chirp;  // w_k, k < n
  std::vector<std::complex<T>> m_half;   // HalfTwiddles
  CKernel<T> m_kernel;                   // conj(w_m) for |m| < n
};

// The chirp-z transform of a real row of odd length n and its inverse. Only
// the non-negative frequencies k <= h = (n - 1) / 2 are wanted going
// forward, and only h + 1 bins are given coming back, so the kernel spans
// n + h values rather than 2n - 1: a convolution of about 1.5 n points
// where the complex row of n takes 2n.
template <typename T>
class CRealChirpZ {
 public:
  explicit CRealChirpZ(int n);
  CRealChirpZ(const CRealChirpZ&) = delete;
  CRealChirpZ& operator=(const CRealChirpZ&) = delete;

  int Length() const { return m_n; }
  // in[0..n-1], each value times factor (1: as it is; a power of two
  // otherwise, the product taken in double precision) -> out[0..h], kernel
  // e^{-i 2 pi jk/n}.
  void Forward(const T* in, double factor, std::complex<T>* out) const;
  // The Hermitian spectrum whose bin k is re[k * step] + i im[k * step]
  // (k <= h; bin 0's imaginary part taken as zero) -> out[0..n-1], kernel
  // e^{+i 2 pi jk/n}, unscaled.
  void Inverse(const T* re, const T* im, int step, T* out) const;

 private:
  explicit CRealChirpZ(const std::vector<std::complex<double>>& w);

  int m_n;
  std::vector<std::complex<T>> m_chirp;  // w_k, k < n
  CKernel<T> m_kernel;                   // conj(w_m) for -n < m <= h
};

// The kept chirp-z transform of n points, and of a real row of n points (n
// odd).
template <typename T>
const CChirpZ<T>& Of(int n);
template <typename T>
const CRealChirpZ<T>& RealOf(int n);

}  // namespace chirp_z
