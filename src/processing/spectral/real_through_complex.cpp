#include "processing/spectral/real_through_complex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <type_traits>

#include "processing/spectral/chirp_z.h"
#include "processing/spectral/direct_real.h"
#include "processing/spectral/fft_engine.h"
#include "processing/spectral/kept_form.h"
#include "processing/spectral/mixed_radix.h"
#include "processing/spectral/transform_routes.h"
#include "processing/spectral/vector_clones.h"

namespace real_through_complex_detail {

// The calling thread's complex row of n values, kept.
template <typename T>
std::complex<T>* Work(int n) {
  thread_local fft_engine::Buffer<std::complex<T>> work;
  work.Resize(fft_engine::ComplexRowDistance(n));
  return work.data();
}

// The calling thread's complex row of n values as split arrays, laid out as
// the engine's complex plans want them (fft_engine::ComplexBuffer): the
// real parts, and PartLength(n) values on the imaginary parts.
template <typename T>
T* SplitWork(int n) {
  thread_local fft_engine::Buffer<T> work;
  work.Resize(2 * fft_engine::PartLength(n));
  return work.data();
}

// The Hermitian row of a half spectrum (the imaginary parts of the bins 0
// and n/2 taken as zero), as complex values.
template <typename T>
inline std::complex<T> Bin(const std::complex<T>* half, int k, int n) {
  return {half[k].real(), k == 0 || 2 * k == n ? T(0) : half[k].imag()};
}

// A power of two near the largest magnitude of values[0 .. count - 1] (1
// for none, or for values that are not finite). Two rows that share one
// complex transform are each divided by theirs first, and multiplied by it
// after (exactly, being powers of two): the rounding of the shared
// transform is then relative to each row's own size, not to the larger
// row's (a quiet trace beside a loud one keeps its precision).
//
// The largest magnitude of the values that are not NaN (a comparison with
// NaN is false, so it never enters): kept in 64 bytes of lanes, each the
// largest of its own values, so that the comparisons run in vectors, not
// one after another; the largest of the lanes is the same value.
template <typename T>
MARLOCK_INLINE_BODY T Peak(const T* values, int count) {
  constexpr int kLanes = 64 / static_cast<int>(sizeof(T));
  T lanes[kLanes] = {};
  int k = 0;
  for (; k + kLanes <= count; k += kLanes)
    for (int l = 0; l < kLanes; ++l) {
      const T v = std::fabs(values[k + l]);
      lanes[l] = lanes[l] < v ? v : lanes[l];
    }
  T peak = 0;
  for (int l = 0; l < kLanes; ++l) peak = std::max(peak, lanes[l]);
  for (; k < count; ++k) peak = std::max(peak, std::fabs(values[k]));
  return peak;
}

MARLOCK_VECTOR_CLONES
static float PeakOf(const float* values, int count) { return Peak(values, count); }
MARLOCK_VECTOR_CLONES
static double PeakOf(const double* values, int count) { return Peak(values, count); }

template <typename T>
T Magnitude(const T* values, int count) {
  const T peak = PeakOf(values, count);
  if (!(peak > 0) || !std::isfinite(peak)) return T(1);
  int exponent = 0;
  std::frexp(peak, &exponent);
  return std::ldexp(T(1), exponent);
}

// The complex transform of one row of n values in place, in the way rows
// of the length take in pairs.
template <typename T>
void Transform(std::complex<T>* row, int n, int sign) {
  if (transform_routes::PairedWay(n) == transform_routes::Way::kMixedRadix)
    mixed_radix::Of<T>(n).Run(row, 0, 1, sign);
  else
    chirp_z::Of<T>(n).Run(row, 0, 1, sign);
}

// One real row alone: in the half-length, the half chirp-z, the real
// mixed-radix or the direct form.
template <typename T>
void AloneForward(const T* in, std::complex<T>* bins, int n) {
  const transform_routes::Way way = transform_routes::RealAloneWay(n, std::is_same_v<T, double>);
  if (way == transform_routes::Way::kDirect) {
    direct_real::Of<T>(n).Forward(in, bins);
    return;
  }
  if (way == transform_routes::Way::kHalfLength) {
    real_through_complex::HalfLengthOf<T>(n).Forward(in, bins);
    return;
  }
  if (way != transform_routes::Way::kMixedRadix) {
    chirp_z::HalfOf<T>(n).Forward(in, bins);
    return;
  }
  mixed_radix::RealOf<T>(n).Forward(in, bins);
}

template <typename T>
void AloneInverse(const std::complex<T>* bins, T* out, int n) {
  const transform_routes::Way way = transform_routes::RealAloneWay(n, std::is_same_v<T, double>);
  if (way == transform_routes::Way::kDirect) {
    direct_real::Of<T>(n).Inverse(bins, out);
    return;
  }
  if (way == transform_routes::Way::kHalfLength) {
    real_through_complex::HalfLengthOf<T>(n).Inverse(bins, out);
    return;
  }
  if (way != transform_routes::Way::kMixedRadix) {
    chirp_z::HalfOf<T>(n).Inverse(bins, out);
    return;
  }
  mixed_radix::RealOf<T>(n).Inverse(bins, out);
}

}  // namespace real_through_complex_detail

namespace real_through_complex {

template <typename T>
CHalfLength<T>::CHalfLength(int n) : m_n(n) {
  const int h = n / 2;
  m_cos.resize(static_cast<std::size_t>(h) + 1);
  m_sin.resize(static_cast<std::size_t>(h) + 1);
  for (int k = 0; k <= h; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / n;
    m_cos[static_cast<std::size_t>(k)] = static_cast<T>(std::cos(angle));
    m_sin[static_cast<std::size_t>(k)] = static_cast<T>(-std::sin(angle));
  }
}

template <typename T>
void CHalfLength<T>::Forward(const T* in, std::complex<T>* bins) const {
  const int h = m_n / 2;
  T* re = real_through_complex_detail::SplitWork<T>(h);
  T* im = re + fft_engine::PartLength(h);
  for (int j = 0; j < h; ++j) {
    re[j] = in[2 * j];
    im[j] = in[2 * j + 1];
  }
  fft_engine::ComplexSplit(re, im, h, -1);
  // Z_k and conj Z_{h-k} (Z_h = Z_0) -> bin k. The values and twiddles go
  // through plain arrays, so that the loop runs in vectors.
  T* out = reinterpret_cast<T*>(bins);
  const T* wr = m_cos.data();
  const T* wi = m_sin.data();
  const auto put = [&](int k, T zr, T zi, T cr, T ci) {
    // E_k = (Z + C) / 2 and O_k = -i (Z - C) / 2.
    const T er = T(0.5) * (zr + cr), ei = T(0.5) * (zi + ci);
    const T orr = T(0.5) * (zi - ci), oi = T(0.5) * (cr - zr);
    out[2 * k] = er + wr[k] * orr - wi[k] * oi;
    out[2 * k + 1] = ei + wr[k] * oi + wi[k] * orr;
  };
  put(0, re[0], im[0], re[0], -im[0]);
  for (int k = 1; k < h; ++k) put(k, re[k], im[k], re[h - k], -im[h - k]);
  put(h, re[0], im[0], re[0], -im[0]);
}

template <typename T>
void CHalfLength<T>::Inverse(const std::complex<T>* bins, T* out) const {
  using real_through_complex_detail::Bin;
  const int h = m_n / 2;
  T* re = real_through_complex_detail::SplitWork<T>(h);
  T* im = re + fft_engine::PartLength(h);
  const T* in = reinterpret_cast<const T*>(bins);
  const T* wr = m_cos.data();
  const T* wi = m_sin.data();
  // X_k and conj X_{h-k} -> Z_k, through plain arrays (a loop in vectors).
  const auto put = [&](int k, T xr, T xi, T cr, T ci) {
    // S = X_k + conj X_{h-k}, D = X_k - conj X_{h-k}, Z_k = S + i e^{+i 2 pi k/n} D.
    const T sr = xr + cr, si = xi + ci;
    const T dr = xr - cr, di = xi - ci;
    // e^{+i} D = conj(w) D.
    const T wdr = wr[k] * dr + wi[k] * di, wdi = wr[k] * di - wi[k] * dr;
    re[k] = sr - wdi;
    im[k] = si + wdr;
  };
  const std::complex<T> first = Bin(bins, 0, m_n), last = std::conj(Bin(bins, h, m_n));
  put(0, first.real(), first.imag(), last.real(), last.imag());
  for (int k = 1; k < h; ++k) put(k, in[2 * k], in[2 * k + 1], in[2 * (h - k)], -in[2 * (h - k) + 1]);
  fft_engine::ComplexSplit(re, im, h, 1);
  for (int j = 0; j < h; ++j) {
    out[2 * j] = re[j];
    out[2 * j + 1] = im[j];
  }
}

template <typename T>
const CHalfLength<T>& HalfLengthOf(int n) {
  return kept_form::Of<CHalfLength<T>>(n);
}

template class CHalfLength<float>;
template class CHalfLength<double>;
template const CHalfLength<float>& HalfLengthOf<float>(int n);
template const CHalfLength<double>& HalfLengthOf<double>(int n);

template <typename T>
void Forward(const T* in, T* re, T* im, int n) {
  using real_through_complex_detail::Work;
  if (transform_routes::RealAloneWay(n, std::is_same_v<T, double>) == transform_routes::Way::kDirect) {
    direct_real::Of<T>(n).Forward(in, re, im);
    return;
  }
  std::complex<T>* bins = Work<T>(n);
  real_through_complex_detail::AloneForward(in, bins, n);
  for (int k = 0; k <= n / 2; ++k) {
    re[k] = bins[k].real();
    im[k] = bins[k].imag();
  }
}

template <typename T>
void Inverse(const T* re, const T* im, T* out, int n) {
  if (transform_routes::RealAloneWay(n, std::is_same_v<T, double>) == transform_routes::Way::kDirect) {
    direct_real::Of<T>(n).Inverse(re, im, out);
    return;
  }
  std::complex<T>* bins = real_through_complex_detail::Work<T>(n);
  for (int k = 0; k <= n / 2; ++k) bins[k] = {re[k], im[k]};
  real_through_complex_detail::AloneInverse(bins, out, n);
}

template <typename T>
void RowsForward(const T* in, std::complex<T>* out, int rows, int n) {
  using Cx = std::complex<T>;
  Cx* w = real_through_complex_detail::Work<T>(n);
  const int half = n / 2 + 1;
  // Rows of a length that runs them each alone (the half-length form).
  const bool pairs = !transform_routes::RowsEachAlone(n);
  for (int r = 0; r < rows; r += pairs ? 2 : 1) {
    const T* x = in + static_cast<std::size_t>(r) * n;
    Cx* X = out + static_cast<std::size_t>(r) * half;
    if (r + 1 == rows || !pairs) {
      real_through_complex_detail::AloneForward(x, X, n);
      continue;
    }
    const T* y = x + n;
    Cx* Y = X + half;
    using real_through_complex_detail::Magnitude;
    const T a = Magnitude(x, n), b = Magnitude(y, n);
    const T toA = 1 / a, toB = 1 / b, fromA = a / 2, fromB = b / 2;
    for (int k = 0; k < n; ++k) w[k] = Cx(x[k] * toA, y[k] * toB);
    real_through_complex_detail::Transform(w, n, -1);
    for (int k = 0; k < half; ++k) {
      const Cx z = w[k], c = std::conj(w[k == 0 ? 0 : n - k]);
      const Cx sum = z + c, difference = z - c;
      X[k] = Cx(fromA * sum.real(), fromA * sum.imag());
      Y[k] = Cx(fromB * difference.imag(), -fromB * difference.real());
    }
  }
}

template <typename T>
void RowsInverse(const std::complex<T>* in, T* out, int rows, int n) {
  using namespace real_through_complex_detail;
  using Cx = std::complex<T>;
  Cx* w = Work<T>(n);
  const int half = n / 2 + 1;
  const bool pairs = !transform_routes::RowsEachAlone(n);
  for (int r = 0; r < rows; r += pairs ? 2 : 1) {
    const Cx* X = in + static_cast<std::size_t>(r) * half;
    T* x = out + static_cast<std::size_t>(r) * n;
    if (r + 1 == rows || !pairs) {
      AloneInverse(X, x, n);
      continue;
    }
    const Cx* Y = X + half;
    const T* parts = reinterpret_cast<const T*>(X);
    const T sizeX = Magnitude(parts, 2 * half), sizeY = Magnitude(parts + 2 * half, 2 * half);
    const T toX = 1 / sizeX, toY = 1 / sizeY;
    for (int k = 0; k < half; ++k) {
      const Cx a = Bin(X, k, n) * toX, b = Bin(Y, k, n) * toY;
      // X_k + i Y_k, and at n - k conj(X_k) + i conj(Y_k).
      w[k] = Cx(a.real() - b.imag(), a.imag() + b.real());
      if (k > 0 && 2 * k < n) w[n - k] = Cx(a.real() + b.imag(), b.real() - a.imag());
    }
    real_through_complex_detail::Transform(w, n, 1);
    for (int k = 0; k < n; ++k) x[k] = sizeX * w[k].real();
    for (int k = 0; k < n; ++k) x[n + k] = sizeY * w[k].imag();
  }
}

template void Forward<float>(const float*, float*, float*, int);
template void Forward<double>(const double*, double*, double*, int);
template void Inverse<float>(const float*, const float*, float*, int);
template void Inverse<double>(const double*, const double*, double*, int);
template void RowsForward<float>(const float*, std::complex<float>*, int, int);
template void RowsForward<double>(const double*, std::complex<double>*, int, int);
template void RowsInverse<float>(const std::complex<float>*, float*, int, int);
template void RowsInverse<double>(const std::complex<double>*, double*, int, int);

}  // namespace real_through_complex
