#pragma once
// Real transforms run as complex transforms of the same length in the
// chirp-z form, for the lengths whose real transforms FFTW runs slowly
// (transform_routes.h). Two
// real rows x and y make one complex row z = x + i y; its transform Z gives
// both half spectra,
//   X_k = (Z_k + conj Z_{n-k}) / 2,   Y_k = (Z_k - conj Z_{n-k}) / (2i),
// and the inverse of Z_k = X_k + i Y_k (each extended by its conjugate
// symmetry) gives x and y as the real and imaginary parts. A row without a
// partner goes alone through the half chirp-z form (chirp_z::CHalfChirpZ:
// only its half spectrum, over three quarters of the length), or, at an
// even length, as one complex row of half the length (CHalfLength), or in
// the real mixed-radix form (mixed_radix::CRealMixedRadix), or, when short, as
// the direct sums of its definition (direct_real::CDirectReal). Each row of a pair is
// scaled by a power of two of its own size first (undone exactly after), so
// that its rounding is relative to its own size. As in FFTW's real inverse,
// the imaginary parts of the bins 0 and n/2 of a half spectrum are taken as
// zero. Nothing is scaled.
#include <complex>
#include <vector>

namespace real_through_complex {

// A real row of an even length n as one complex row of half its length:
// z_j = x_{2j} + i x_{2j+1} (j < h = n/2) transformed over h points (in the
// way the transform engine takes for h: FFTW, the mixed-radix or the
// chirp-z form), then split into the transforms of the even and the odd
// values,
//   E_k = (Z_k + conj Z_{h-k}) / 2,   O_k = (Z_k - conj Z_{h-k}) / (2i),
// and X_k = E_k + e^{-i 2 pi k/n} O_k for k = 0 .. h. Back, Z_k = (X_k +
// conj X_{h-k}) + i e^{+i 2 pi k/n} (X_k - conj X_{h-k}), transformed with
// the kernel e^{+i} over h points, gives x_{2j} and x_{2j+1} as its real and
// imaginary parts. The twiddles are evaluated in double precision and
// rounded to the values' precision.
template <typename T>
class CHalfLength {
 public:
  explicit CHalfLength(int n);
  CHalfLength(const CHalfLength&) = delete;
  CHalfLength& operator=(const CHalfLength&) = delete;

  int Length() const { return m_n; }
  // in[0..n-1] -> bins[0..n/2] (kernel e^{-i}, unscaled); `in` and `bins`
  // must not overlap.
  void Forward(const T* in, std::complex<T>* bins) const;
  // bins[0..n/2] of a Hermitian spectrum (the imaginary parts of bins 0 and
  // n/2 taken as zero, as FFTW's real inverse takes them) -> out[0..n-1]
  // (kernel e^{+i}, unscaled).
  void Inverse(const std::complex<T>* bins, T* out) const;

 private:
  int m_n;
  // e^{-i 2 pi k/n} = m_cos[k] + i m_sin[k], k <= n/2.
  std::vector<T> m_cos, m_sin;
};

// The kept half-length form of an even n.
template <typename T>
const CHalfLength<T>& HalfLengthOf(int n);

// in[0..n-1] -> re[0..n/2], im[0..n/2]; `in` must not overlap re or im.
template <typename T>
void Forward(const T* in, T* re, T* im, int n);
// re/im[0..n/2] (a Hermitian half spectrum) -> out[0..n-1].
template <typename T>
void Inverse(const T* re, const T* im, T* out, int n);
// `rows` rows of n values one after another -> rows of n/2 + 1 complex
// values, and back.
template <typename T>
void RowsForward(const T* in, std::complex<T>* out, int rows, int n);
template <typename T>
void RowsInverse(const std::complex<T>* in, T* out, int rows, int n);

}  // namespace real_through_complex
