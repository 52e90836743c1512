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

}  // namespace chirp_z_detail

namespace chirp_z {

template <typename T>
CChirpZ<T>::CChirpZ(int n) : m_n(std::max(n, 1)), m_length(transform_routes::ChirpZLength(std::max(n, 1))) {
  using Cd = std::complex<double>;
  const int M = m_length;
  // w_k = e^{-i pi k^2 / n}; k^2 mod 2n keeps the angle in [0, 2 pi).
  std::vector<Cd> w(static_cast<std::size_t>(m_n));
  const std::int64_t twice = 2 * static_cast<std::int64_t>(m_n);
  for (int k = 0; k < m_n; ++k) {
    const std::int64_t r = (static_cast<std::int64_t>(k) * k) % twice;
    const double angle = std::numbers::pi * static_cast<double>(r) / static_cast<double>(m_n);
    w[static_cast<std::size_t>(k)] = {std::cos(angle), -std::sin(angle)};
  }
  m_chirp.assign(w.begin(), w.end());
  // The kernel conj(w_m) at m and M - m, transformed in double precision,
  // times 1/M.
  fft_engine::Buffer<Cd> kernel(fft_engine::ComplexRowDistance(M));
  std::fill(kernel.data(), kernel.data() + M, Cd());
  for (int m = 0; m < m_n; ++m) {
    kernel[m] = std::conj(w[static_cast<std::size_t>(m)]);
    if (m > 0) kernel[M - m] = kernel[m];
  }
  fft_engine::ComplexRows(kernel.data(), 1, M, -1);
  m_kernel.Resize(M);
  for (int j = 0; j < M; ++j) m_kernel[j] = std::complex<T>(kernel[j] / static_cast<double>(M));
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

template class CChirpZ<float>;
template class CChirpZ<double>;
template const CChirpZ<float>& Of<float>(int n);
template const CChirpZ<double>& Of<double>(int n);

}  // namespace chirp_z
