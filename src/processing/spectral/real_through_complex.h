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
// only its half spectrum, over three quarters of the length). Each row of a pair is
// scaled by a power of two of its own size first (undone exactly after), so
// that its rounding is relative to its own size. As in FFTW's real inverse,
// the imaginary parts of the bins 0 and n/2 of a half spectrum are taken as
// zero. Nothing is scaled.
#include <complex>

namespace real_through_complex {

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
