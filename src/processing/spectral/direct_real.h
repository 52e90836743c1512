#pragma once
// The real transform of a short row alone as the direct sums of its
// definition, for short lengths with a prime factor FFTW has no
// straight-line code for (119 = 7 x 17: FFTW runs the 17-point pieces by
// its generic quadratic code, one value at a time, and its real plan of an
// odd length mallocs a buffer in every run). The sums of the n/2 pairs of
// values x_j + x_{n-j} and x_j - x_{n-j} against tables of cos and sin
// (evaluated in double precision, rounded to the values' precision) run
// vectorised across the n/2 + 1 frequencies, the tables in the first-level
// cache for the lengths the transform engine takes them for
// (transform_routes.h):
//   X_k = x_0 + sum_{j=1}^{n/2} a_j cos(2 pi jk/n) - i sum_{j=1}^{n/2} b_j sin(2 pi jk/n),
// a_j = x_j + x_{n-j}, b_j = x_j - x_{n-j} (x_{n/2} alone and b = 0 at
// j = n/2 of an even n); back, the same sums of the bins' real and
// imaginary parts give the even and odd parts of the row. As FFTW's real
// inverse, the imaginary parts of the bins 0 and n/2 are taken as zero.
// Nothing is scaled.
#include <complex>
#include <vector>

namespace direct_real {

// The longest row the form is made for (its tables hold (n/2) (n/2 + 1)
// pairs of values).
inline constexpr int kLongest = 256;

template <typename T>
class CDirectReal {
 public:
  explicit CDirectReal(int n);  // 1 <= n <= kLongest
  CDirectReal(const CDirectReal&) = delete;
  CDirectReal& operator=(const CDirectReal&) = delete;

  int Length() const { return m_n; }
  // in[0..n-1] -> re[0..n/2], im[0..n/2] (kernel e^{-i}); or into
  // bins[0..n/2]. `in` must not overlap the outputs.
  void Forward(const T* in, T* re, T* im) const;
  void Forward(const T* in, std::complex<T>* bins) const;
  // re/im[0..n/2] (a Hermitian half spectrum) -> out[0..n-1] (kernel
  // e^{+i}); or from bins[0..n/2]. The inputs are left as they are.
  void Inverse(const T* re, const T* im, T* out) const;
  void Inverse(const std::complex<T>* bins, T* out) const;

 private:
  template <typename In, typename Out>
  void RunForward(const In& in, const Out& out) const;
  template <typename In, typename Out>
  void RunInverse(const In& in, const Out& out) const;
  // A[c] = a0 + sum_r a[r] cos_r(c), B[c] = sum_r b[r] sin_r(c) for c < m_width.
  void Sums(const T* a, const T* b, T a0, T* A, T* B) const;

  int m_n;
  int m_pairs;  // n/2: the rows of the tables
  int m_width;  // n/2 + 1 rounded up to whole vectors: each row's values
  std::vector<T> m_table;  // m_pairs rows of m_width cos values, then as many of sin
  T* m_cos = nullptr;  // 64-byte aligned, within m_table
  T* m_sin = nullptr;
};

// The kept form of n (1 <= n <= kLongest).
template <typename T>
const CDirectReal<T>& Of(int n);

}  // namespace direct_real
