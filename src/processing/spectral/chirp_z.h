#pragma once
// The chirp-z form of the discrete Fourier transform (Bluestein's): a
// transform of any length n as a circular convolution of length M >= 2n - 1,
// computed by FFTW's transforms of length M, a length of small prime
// factors only. FFTW's own plans of a length with a large prime factor
// (26,769 = 3 x 8,923) run several times slower than its plans of nearby
// lengths of small factors; the chirp-z form runs in about the time of two
// transforms of length M whatever n's factors are. The transform engine
// chooses it by its cost rule (transform_routes.h).
//
// With w_k = e^{-i pi k^2 / n}, since 2jk = j^2 + k^2 - (j - k)^2:
//   X_j = sum_k x_k e^{-i 2 pi jk/n} = w_j sum_k (x_k w_k) conj(w_{j-k}),
// a convolution of x_k w_k with conj(w); the kernel of sign +1 is the
// conjugate of all three. The chirp angles are taken from k^2 mod 2n in
// integers, and the chirp and the kernel's transform are evaluated in
// double precision and rounded to the values' precision, in which the
// convolution runs: a round trip of 65,521 single-precision points comes
// back within 7e-7 of the peak, as through FFTW's own plans of the length.
#include <complex>
#include <cstddef>
#include <vector>

#include "processing/spectral/fft_engine.h"

namespace chirp_z {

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

 private:
  // The convolution of the calling thread's work (n values filled, the
  // rest zeroed here) with the kernel of sign.
  void Convolve(std::complex<T>* work, int sign) const;

  int m_n;
  int m_length;                          // M (transform_routes::ChirpZLength)
  std::vector<std::complex<T>> m_chirp;  // w_k, k < n
  fft_engine::Buffer<std::complex<T>> m_kernel;  // transform of conj(w) over M points, times 1/M
};

// The kept chirp-z transform of n points.
template <typename T>
const CChirpZ<T>& Of(int n);

// The chirp-z form between n real values and their half spectrum (bins 0
// .. n/2) of one row: going forward only the half spectrum's bins are
// computed, going back only they are given (x_k = Re sum_{j <= n/2} Y_j
// e^{i 2 pi jk/n} with Y_j = 2 X_j between bin 0 and bin n/2), so the
// convolution's outputs (or inputs) span n/2 + 1 points instead of n, and
// a length M >= n + n/2 (transform_routes::HalfChirpZLength) holds it
// without wrapping: three quarters of the full form's length.
template <typename T>
class CHalfChirpZ {
 public:
  explicit CHalfChirpZ(int n);
  CHalfChirpZ(const CHalfChirpZ&) = delete;
  CHalfChirpZ& operator=(const CHalfChirpZ&) = delete;

  int Length() const { return m_n; }
  // in[0..n-1] -> bins[0..n/2] (sign -1, unscaled); `in` and `bins` must
  // not overlap.
  void Forward(const T* in, std::complex<T>* bins) const;
  // bins[0..n/2] of a Hermitian spectrum (the imaginary parts of bins 0 and
  // n/2 taken as zero, as FFTW's real inverse takes them) -> out[0..n-1]
  // (sign +1, unscaled).
  void Inverse(const std::complex<T>* bins, T* out) const;

 private:
  // The calling thread's work (its first values filled, the rest zeroed
  // here) convolved with kernel.
  void Convolve(std::complex<T>* work, int filled, const std::complex<T>* kernel) const;

  int m_n;
  int m_length;                          // M (transform_routes::HalfChirpZLength)
  std::vector<std::complex<T>> m_chirp;  // w_k, k < n
  // The transforms over M points, times 1/M, of the kernels of the two
  // ways: conj(w_m) for m from -(n-1) to n/2 going forward, 2 w_m for m
  // from -n/2 to n-1 going back (the bins between the edges count twice).
  fft_engine::Buffer<std::complex<T>> m_forward, m_inverse;
};

// The kept half chirp-z transform of n points.
template <typename T>
const CHalfChirpZ<T>& HalfOf(int n);

}  // namespace chirp_z
