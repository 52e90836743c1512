#include "processing/spectral/chirp_z.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <type_traits>

#include "processing/spectral/transform_routes.h"
#include "processing/spectral/vector_clones.h"

namespace chirp_z_detail {

// The calling thread's work of at least count complex values, kept.
template <typename T>
std::complex<T>* Work(int count) {
  thread_local fft_engine::Buffer<std::complex<T>> work;
  work.Resize(count);
  return work.data();
}

// a * b, or a * conj(b) with Conjugate.
template <bool Conjugate, typename T>
inline std::complex<T> Times(std::complex<T> a, std::complex<T> b) {
  const T br = b.real(), bi = Conjugate ? -b.imag() : b.imag();
  return {a.real() * br - a.imag() * bi, a.real() * bi + a.imag() * br};
}

// Interleaved complex values by 32 bytes, one AVX2 vector (two SSE2 vectors
// in the build for other processors): 4 of single, 2 of double precision.
typedef float FloatVector __attribute__((vector_size(32)));
typedef double DoubleVector __attribute__((vector_size(32)));
template <typename T>
using Vector = std::conditional_t<std::is_same_v<T, float>, FloatVector, DoubleVector>;
template <typename T>
inline constexpr int kPerVector = 16 / static_cast<int>(sizeof(T));

// (Through references: a vector of 32 bytes passed by value would be an
// ABI of its own without AVX.)
// Each value's real part twice (lanes 0 0 2 2 ..), its imaginary part
// twice (1 1 3 3 ..), or the two swapped (1 0 3 2 ..).
template <int First, int Second, typename T>
MARLOCK_INLINE_BODY void Lanes(Vector<T>& out, const Vector<T>& v) {
  constexpr int a = First, b = Second;
  if constexpr (std::is_same_v<T, float>)
    out = __builtin_shufflevector(v, v, a, b, 2 + a, 2 + b, 4 + a, 4 + b, 6 + a, 6 + b);
  else
    out = __builtin_shufflevector(v, v, a, b, 2 + a, 2 + b);
}

// a * b, or a * conj(b) with Conjugate, value by value:
// (ar br -+ ai bi, ai br +- ar bi).
template <bool Conjugate, typename T>
MARLOCK_INLINE_BODY void VectorTimes(Vector<T>& out, const Vector<T>& a, const Vector<T>& b) {
  Vector<T> sign, reals, imags, swapped;
  for (int i = 0; i < 2 * kPerVector<T>; ++i) sign[i] = (i % 2 == 0) != Conjugate ? T(-1) : T(1);
  Lanes<0, 0, T>(reals, b);
  Lanes<1, 1, T>(imags, b);
  Lanes<1, 0, T>(swapped, a);
  out = a * reals + swapped * imags * sign;
}

template <typename T>
MARLOCK_INLINE_BODY void Load(Vector<T>& v, const std::complex<T>* p) {
  __builtin_memcpy(&v, reinterpret_cast<const T*>(p), sizeof v);
}

template <typename T>
MARLOCK_INLINE_BODY void Store(std::complex<T>* p, const Vector<T>& v) {
  __builtin_memcpy(reinterpret_cast<T*>(p), &v, sizeof v);
}

// out[j] = a[j] * b[j] (or a[j] * conj(b[j])) for j < count; out may be a.
template <bool Conjugate, typename T>
MARLOCK_INLINE_BODY void MultiplyBody(const std::complex<T>* a, const std::complex<T>* b, std::complex<T>* out,
                                      int count) {
  constexpr int step = kPerVector<T>;
  int j = 0;
  for (; j + step <= count; j += step) {
    Vector<T> u, v, product;
    Load(u, a + j);
    Load(v, b + j);
    VectorTimes<Conjugate, T>(product, u, v);
    Store(out + j, product);
  }
  for (; j < count; ++j) out[j] = Times<Conjugate>(a[j], b[j]);
}

// out[k] = x[k] * w[k] for real x.
template <typename T>
MARLOCK_INLINE_BODY void ScaleBody(const T* x, const std::complex<T>* w, std::complex<T>* out, int count) {
  constexpr int step = kPerVector<T>;
  int k = 0;
  for (; k + step <= count; k += step) {
    Vector<T> u, v;
    for (int i = 0; i < step; ++i) u[2 * i] = u[2 * i + 1] = x[k + i];
    Load(v, w + k);
    Store(out + k, u * v);
  }
  for (; k < count; ++k) out[k] = {x[k] * w[k].real(), x[k] * w[k].imag()};
}

// out[k] = Re(a[k] * conj(w[k])).
template <typename T>
MARLOCK_INLINE_BODY void RealPartBody(const std::complex<T>* a, const std::complex<T>* w, T* out, int count) {
  constexpr int step = kPerVector<T>;
  int k = 0;
  for (; k + step <= count; k += step) {
    Vector<T> u, v;
    Load(u, a + k);
    Load(v, w + k);
    const Vector<T> products = u * v;
    Vector<T> swapped;
    Lanes<1, 0, T>(swapped, products);
    const Vector<T> sums = products + swapped;
    for (int i = 0; i < step; ++i) out[k + i] = sums[2 * i];
  }
  for (; k < count; ++k) out[k] = a[k].real() * w[k].real() + a[k].imag() * w[k].imag();
}

// out[k] = (re[k], im[k]) * w[k] (or * conj(w[k])).
template <bool Conjugate, typename T>
MARLOCK_INLINE_BODY void FromSplitBody(const T* re, const T* im, const std::complex<T>* w, std::complex<T>* out,
                                       int count) {
  constexpr int step = kPerVector<T>;
  int k = 0;
  for (; k + step <= count; k += step) {
    Vector<T> u, v, product;
    for (int i = 0; i < step; ++i) {
      u[2 * i] = re[k + i];
      u[2 * i + 1] = im[k + i];
    }
    Load(v, w + k);
    VectorTimes<Conjugate, T>(product, u, v);
    Store(out + k, product);
  }
  for (; k < count; ++k) out[k] = Times<Conjugate>(std::complex<T>(re[k], im[k]), w[k]);
}

// (re[k], im[k]) = a[k] * w[k] (or * conj(w[k])).
template <bool Conjugate, typename T>
MARLOCK_INLINE_BODY void ToSplitBody(const std::complex<T>* a, const std::complex<T>* w, T* re, T* im, int count) {
  constexpr int step = kPerVector<T>;
  int k = 0;
  for (; k + step <= count; k += step) {
    Vector<T> u, v, product;
    Load(u, a + k);
    Load(v, w + k);
    VectorTimes<Conjugate, T>(product, u, v);
    for (int i = 0; i < step; ++i) {
      re[k + i] = product[2 * i];
      im[k + i] = product[2 * i + 1];
    }
  }
  for (; k < count; ++k) {
    const std::complex<T> v = Times<Conjugate>(a[k], w[k]);
    re[k] = v.real();
    im[k] = v.imag();
  }
}

// The loops of both precisions, built for both kinds of processor.
MARLOCK_VECTOR_CLONES
void Multiply(const std::complex<float>* a, const std::complex<float>* b, std::complex<float>* out, int count,
              bool conjugate) {
  if (conjugate) MultiplyBody<true>(a, b, out, count);
  else MultiplyBody<false>(a, b, out, count);
}

MARLOCK_VECTOR_CLONES
void Multiply(const std::complex<double>* a, const std::complex<double>* b, std::complex<double>* out, int count,
              bool conjugate) {
  if (conjugate) MultiplyBody<true>(a, b, out, count);
  else MultiplyBody<false>(a, b, out, count);
}

MARLOCK_VECTOR_CLONES
void FromSplit(const float* re, const float* im, const std::complex<float>* w, std::complex<float>* out, int count,
               bool conjugate) {
  if (conjugate) FromSplitBody<true>(re, im, w, out, count);
  else FromSplitBody<false>(re, im, w, out, count);
}

MARLOCK_VECTOR_CLONES
void FromSplit(const double* re, const double* im, const std::complex<double>* w, std::complex<double>* out,
               int count, bool conjugate) {
  if (conjugate) FromSplitBody<true>(re, im, w, out, count);
  else FromSplitBody<false>(re, im, w, out, count);
}

MARLOCK_VECTOR_CLONES
void ToSplit(const std::complex<float>* a, const std::complex<float>* w, float* re, float* im, int count,
             bool conjugate) {
  if (conjugate) ToSplitBody<true>(a, w, re, im, count);
  else ToSplitBody<false>(a, w, re, im, count);
}

MARLOCK_VECTOR_CLONES
void ToSplit(const std::complex<double>* a, const std::complex<double>* w, double* re, double* im, int count,
             bool conjugate) {
  if (conjugate) ToSplitBody<true>(a, w, re, im, count);
  else ToSplitBody<false>(a, w, re, im, count);
}

MARLOCK_VECTOR_CLONES
void Scale(const float* x, const std::complex<float>* w, std::complex<float>* out, int count) {
  ScaleBody(x, w, out, count);
}

MARLOCK_VECTOR_CLONES
void Scale(const double* x, const std::complex<double>* w, std::complex<double>* out, int count) {
  ScaleBody(x, w, out, count);
}

MARLOCK_VECTOR_CLONES
void RealPart(const std::complex<float>* a, const std::complex<float>* w, float* out, int count) {
  RealPartBody(a, w, out, count);
}

MARLOCK_VECTOR_CLONES
void RealPart(const std::complex<double>* a, const std::complex<double>* w, double* out, int count) {
  RealPartBody(a, w, out, count);
}

// w_k = e^{-i pi k^2 / n} for k < n; k^2 mod 2n keeps the angle in [0, 2 pi).
std::vector<std::complex<double>> Chirp(int n) {
  std::vector<std::complex<double>> w(static_cast<std::size_t>(n));
  const std::int64_t twice = 2 * static_cast<std::int64_t>(n);
  for (int k = 0; k < n; ++k) {
    const std::int64_t r = (static_cast<std::int64_t>(k) * k) % twice;
    const double angle = std::numbers::pi * static_cast<double>(r) / static_cast<double>(n);
    w[static_cast<std::size_t>(k)] = {std::cos(angle), -std::sin(angle)};
  }
  return w;
}

// The transform over M points of a kernel given at m = 0 .. last (value(m))
// and at M - m for m = 1 .. first (value(m) again: the chirp is even),
// computed in double precision, times 1/M, in the values' precision.
template <typename T, typename Value>
void KernelTransform(int M, int last, int first, Value value, fft_engine::Buffer<std::complex<T>>& out) {
  using Cd = std::complex<double>;
  fft_engine::Buffer<Cd> kernel(fft_engine::ComplexRowDistance(M));
  std::fill(kernel.data(), kernel.data() + M, Cd());
  for (int m = 0; m <= last; ++m) kernel[m] = value(m);
  for (int m = 1; m <= first; ++m) kernel[M - m] = value(m);
  fft_engine::ComplexRows(kernel.data(), 1, M, -1);
  out.Resize(M);
  for (int j = 0; j < M; ++j) out[j] = std::complex<T>(kernel[j] / static_cast<double>(M));
}

}  // namespace chirp_z_detail

namespace chirp_z {

template <typename T>
CChirpZ<T>::CChirpZ(int n) : m_n(std::max(n, 1)), m_length(transform_routes::ChirpZLength(std::max(n, 1))) {
  const int M = m_length;
  const std::vector<std::complex<double>> w = chirp_z_detail::Chirp(m_n);
  m_chirp.assign(w.begin(), w.end());
  // The kernel conj(w_m) at m and M - m.
  chirp_z_detail::KernelTransform<T>(M, m_n - 1, m_n - 1, [&w](int m) { return std::conj(w[static_cast<std::size_t>(m)]); },
                                     m_kernel);
  // The plans of its own transforms are made with it, so that a transform
  // made ahead of a command leaves the command no plan to make.
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  for (int sign : {-1, 1}) {
    std::fill(work, work + m_n, std::complex<T>());
    Convolve(work, sign);
  }
}

template <typename T>
void CChirpZ<T>::Convolve(std::complex<T>* work, int sign) const {
  const int M = m_length;
  std::fill(work + m_n, work + M, std::complex<T>());
  fft_engine::ComplexRows(work, 1, M, -1);
  chirp_z_detail::Multiply(work, m_kernel.data(), work, M, sign > 0);
  fft_engine::ComplexRows(work, 1, M, 1);
}

template <typename T>
void CChirpZ<T>::Run(std::complex<T>* data, std::size_t distance, int count, int sign) const {
  using chirp_z_detail::Multiply;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  // x times the chirp (its conjugate for sign +1), the convolution, times
  // the chirp again.
  for (int s = 0; s < count; ++s) {
    std::complex<T>* x = data + static_cast<std::size_t>(s) * distance;
    Multiply(x, m_chirp.data(), work, m_n, sign > 0);
    Convolve(work, sign);
    Multiply(work, m_chirp.data(), x, m_n, sign > 0);
  }
}

template <typename T>
void CChirpZ<T>::RunSplit(T* re, T* im, int sign) const {
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  chirp_z_detail::FromSplit(re, im, m_chirp.data(), work, m_n, sign > 0);
  Convolve(work, sign);
  chirp_z_detail::ToSplit(work, m_chirp.data(), re, im, m_n, sign > 0);
}

template <typename T>
const CChirpZ<T>& Of(int n) {
  // Kept until the program ends, as the plans are.
  static std::mutex mutex;
  static auto* kept = new std::map<int, std::unique_ptr<CChirpZ<T>>>;
  thread_local const CChirpZ<T>* last = nullptr;
  if (last && last->Length() == n) return *last;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = kept->find(n);
    if (it != kept->end()) return *(last = it->second.get());
  }
  // Made outside the lock: its kernel's transform may make a plan.
  auto made = std::make_unique<CChirpZ<T>>(n);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = kept->emplace(n, std::move(made)).first;
  return *(last = it->second.get());
}

template <typename T>
CHalfChirpZ<T>::CHalfChirpZ(int n)
    : m_n(std::max(n, 1)), m_length(transform_routes::HalfChirpZLength(std::max(n, 1))) {
  const int M = m_length, half = m_n / 2;
  const std::vector<std::complex<double>> w = chirp_z_detail::Chirp(m_n);
  m_chirp.assign(w.begin(), w.end());
  const auto at = [&w](int m) { return w[static_cast<std::size_t>(m)]; };
  chirp_z_detail::KernelTransform<T>(M, half, m_n - 1, [&at](int m) { return std::conj(at(m)); }, m_forward);
  chirp_z_detail::KernelTransform<T>(M, m_n - 1, half, [&at](int m) { return 2.0 * at(m); }, m_inverse);
  // Its plans are made with it (as CChirpZ's).
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  Convolve(work, 0, m_forward.data());
}

template <typename T>
void CHalfChirpZ<T>::Convolve(std::complex<T>* work, int filled, const std::complex<T>* kernel) const {
  const int M = m_length;
  std::fill(work + filled, work + M, std::complex<T>());
  fft_engine::ComplexRows(work, 1, M, -1);
  chirp_z_detail::Multiply(work, kernel, work, M, false);
  fft_engine::ComplexRows(work, 1, M, 1);
}

template <typename T>
void CHalfChirpZ<T>::Forward(const T* in, std::complex<T>* bins) const {
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  const std::complex<T>* w = m_chirp.data();
  chirp_z_detail::Scale(in, w, work, m_n);
  Convolve(work, m_n, m_forward.data());
  chirp_z_detail::Multiply(work, w, bins, m_n / 2 + 1, false);
}

template <typename T>
void CHalfChirpZ<T>::Inverse(const std::complex<T>* bins, T* out) const {
  using chirp_z_detail::Times;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  const std::complex<T>* w = m_chirp.data();
  const int half = m_n / 2;
  // Y_j conj(w_j): bin 0 and an even length's bin n/2 once (real parts
  // only), the bins between twice (the kernel holds the factor 2, so the
  // edges come in halved).
  chirp_z_detail::Multiply(bins, w, work, half + 1, true);
  const auto edge = [&](int j) { work[j] = Times<true>(std::complex<T>(bins[j].real() / T(2), T(0)), w[j]); };
  edge(0);
  if (2 * half == m_n) edge(half);
  Convolve(work, half + 1, m_inverse.data());
  // Re(work_k conj(w_k)).
  chirp_z_detail::RealPart(work, w, out, m_n);
}

template <typename T>
const CHalfChirpZ<T>& HalfOf(int n) {
  // Kept until the program ends, as the plans are.
  static std::mutex mutex;
  static auto* kept = new std::map<int, std::unique_ptr<CHalfChirpZ<T>>>;
  thread_local const CHalfChirpZ<T>* last = nullptr;
  if (last && last->Length() == n) return *last;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = kept->find(n);
    if (it != kept->end()) return *(last = it->second.get());
  }
  auto made = std::make_unique<CHalfChirpZ<T>>(n);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = kept->emplace(n, std::move(made)).first;
  return *(last = it->second.get());
}

template class CChirpZ<float>;
template class CChirpZ<double>;
template const CChirpZ<float>& Of<float>(int n);
template const CChirpZ<double>& Of<double>(int n);
template class CHalfChirpZ<float>;
template class CHalfChirpZ<double>;
template const CHalfChirpZ<float>& HalfOf<float>(int n);
template const CHalfChirpZ<double>& HalfOf<double>(int n);

}  // namespace chirp_z
