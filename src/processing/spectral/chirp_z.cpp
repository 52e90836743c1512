#include "processing/spectral/chirp_z.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>

#include "processing/spectral/transform_routes.h"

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

// The chirp-z transform of one sequence through the work: value(k) times
// the chirp into the work, the convolution, and the work times the chirp
// handed to put(k, value).
template <bool Conjugate, typename T, typename Value, typename Convolve, typename Put>
void Transform(Value value, const std::complex<T>* w, int n, std::complex<T>* work, Convolve convolve, Put put) {
  for (int k = 0; k < n; ++k) work[k] = Times<Conjugate>(value(k), w[k]);
  convolve(work);
  for (int k = 0; k < n; ++k) put(k, Times<Conjugate>(work[k], w[k]));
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
  using chirp_z_detail::Times;
  const int M = m_length;
  std::fill(work + m_n, work + M, std::complex<T>());
  fft_engine::ComplexRows(work, 1, M, -1);
  const std::complex<T>* kernel = m_kernel.data();
  if (sign < 0)
    for (int j = 0; j < M; ++j) work[j] = Times<false>(work[j], kernel[j]);
  else
    for (int j = 0; j < M; ++j) work[j] = Times<true>(work[j], kernel[j]);
  fft_engine::ComplexRows(work, 1, M, 1);
}

template <typename T>
void CChirpZ<T>::Run(std::complex<T>* data, std::size_t distance, int count, int sign) const {
  using chirp_z_detail::Transform;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  const auto convolve = [this, sign](std::complex<T>* v) { Convolve(v, sign); };
  for (int s = 0; s < count; ++s) {
    std::complex<T>* x = data + static_cast<std::size_t>(s) * distance;
    const auto value = [x](int k) { return x[k]; };
    const auto put = [x](int k, std::complex<T> v) { x[k] = v; };
    if (sign < 0)
      Transform<false>(value, m_chirp.data(), m_n, work, convolve, put);
    else
      Transform<true>(value, m_chirp.data(), m_n, work, convolve, put);
  }
}

template <typename T>
void CChirpZ<T>::RunSplit(T* re, T* im, int sign) const {
  using chirp_z_detail::Transform;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  const auto convolve = [this, sign](std::complex<T>* v) { Convolve(v, sign); };
  const auto value = [re, im](int k) { return std::complex<T>(re[k], im[k]); };
  const auto put = [re, im](int k, std::complex<T> v) {
    re[k] = v.real();
    im[k] = v.imag();
  };
  if (sign < 0)
    Transform<false>(value, m_chirp.data(), m_n, work, convolve, put);
  else
    Transform<true>(value, m_chirp.data(), m_n, work, convolve, put);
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
  chirp_z_detail::KernelTransform<T>(M, m_n - 1, half, at, m_inverse);
  // Its plans are made with it (as CChirpZ's).
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  Convolve(work, 0, m_forward.data());
}

template <typename T>
void CHalfChirpZ<T>::Convolve(std::complex<T>* work, int filled, const std::complex<T>* kernel) const {
  using chirp_z_detail::Times;
  const int M = m_length;
  std::fill(work + filled, work + M, std::complex<T>());
  fft_engine::ComplexRows(work, 1, M, -1);
  for (int j = 0; j < M; ++j) work[j] = Times<false>(work[j], kernel[j]);
  fft_engine::ComplexRows(work, 1, M, 1);
}

template <typename T>
void CHalfChirpZ<T>::Forward(const T* in, std::complex<T>* bins) const {
  using chirp_z_detail::Times;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  const std::complex<T>* w = m_chirp.data();
  for (int k = 0; k < m_n; ++k) work[k] = {in[k] * w[k].real(), in[k] * w[k].imag()};
  Convolve(work, m_n, m_forward.data());
  for (int j = 0; j <= m_n / 2; ++j) bins[j] = Times<false>(work[j], w[j]);
}

template <typename T>
void CHalfChirpZ<T>::Inverse(const std::complex<T>* bins, T* out) const {
  using chirp_z_detail::Times;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(m_length));
  const std::complex<T>* w = m_chirp.data();
  const int half = m_n / 2;
  // Y_j conj(w_j): bin 0 and an even length's bin n/2 once (real parts
  // only), the bins between twice.
  for (int j = 0; j <= half; ++j) {
    const bool edge = j == 0 || 2 * j == m_n;
    const std::complex<T> y = edge ? std::complex<T>(bins[j].real(), T(0)) : T(2) * bins[j];
    work[j] = Times<true>(y, w[j]);
  }
  Convolve(work, half + 1, m_inverse.data());
  // Re(work_k conj(w_k)).
  for (int k = 0; k < m_n; ++k) out[k] = work[k].real() * w[k].real() + work[k].imag() * w[k].imag();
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
