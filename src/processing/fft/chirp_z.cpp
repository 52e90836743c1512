#include "processing/fft/chirp_z.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "processing/fft/fftw_plans.h"

namespace chirp_z_detail {

// The calling thread's work of at least count complex values, kept.
template <typename T>
std::complex<T>* Work(int count) {
  thread_local fft_engine::Buffer<std::complex<T>> work;
  work.Resize(count);
  return work.data();
}

// out[j] = a[j] * b[j], or a[j] * conj(b[j]) with conjugate, for j < count
// (out may be a). Written on the parts, so that the compiler keeps to the
// plain product (std::complex's checks for infinite parts cost a call);
// float products two at a time in SSE2 registers (every x86-64 processor):
// the same products and sums as the plain loop, so the same numbers.
template <typename T>
void Multiply(const std::complex<T>* a, const std::complex<T>* b, std::complex<T>* out, int count, bool conjugate) {
  const T* x = reinterpret_cast<const T*>(a);
  const T* y = reinterpret_cast<const T*>(b);
  T* z = reinterpret_cast<T*>(out);
  const T s = conjugate ? T(-1) : T(1);
  int j = 0;
#if defined(__SSE2__)
  if constexpr (std::is_same_v<T, float>) {
    // (ar br - ai bi, ai br + ar bi): a times br, plus a's parts swapped
    // times bi with the sign of each part.
    const __m128 signs = conjugate ? _mm_setr_ps(1.0f, -1.0f, 1.0f, -1.0f) : _mm_setr_ps(-1.0f, 1.0f, -1.0f, 1.0f);
    for (; j + 4 <= 2 * count; j += 4) {
      const __m128 av = _mm_loadu_ps(x + j), bv = _mm_loadu_ps(y + j);
      const __m128 br = _mm_shuffle_ps(bv, bv, _MM_SHUFFLE(2, 2, 0, 0));
      const __m128 bi = _mm_shuffle_ps(bv, bv, _MM_SHUFFLE(3, 3, 1, 1));
      const __m128 swapped = _mm_shuffle_ps(av, av, _MM_SHUFFLE(2, 3, 0, 1));
      _mm_storeu_ps(z + j, _mm_add_ps(_mm_mul_ps(av, br), _mm_mul_ps(_mm_mul_ps(swapped, bi), signs)));
    }
  }
#endif
  for (; j < 2 * count; j += 2) {
    const T ar = x[j], ai = x[j + 1], br = y[j], bi = s * y[j + 1];
    z[j] = ar * br - ai * bi;
    z[j + 1] = ar * bi + ai * br;
  }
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

}  // namespace chirp_z_detail

namespace chirp_z {

int ConvolutionLength(int least) {
  // M = 64 q with q of factors 2, 3, 5 and 7: FFTW's passes of 64 points
  // (its largest straight-line code) over a few small factors.
  const long q = (std::max(least, 1) + 63L) / 64;
  long best = 1L << 62;
  for (long a = 1; a < 2 * q; a *= 2)
    for (long b = a; b < 2 * q; b *= 3)
      for (long c = b; c < 2 * q; c *= 5)
        for (long d = c; d < 2 * q; d *= 7)
          if (d >= q && d < best) best = d;
  return static_cast<int>(64 * best);
}

template <typename T>
CKernel<T>::CKernel(const std::vector<std::complex<double>>& w, int before, int after)
    : length(ConvolutionLength(before + after + 1)) {
  using Cd = std::complex<double>;
  const int M = length;
  // Transformed in double precision.
  fft_engine::Buffer<Cd> kernel(fft_engine::ComplexRowDistance(M));
  std::fill(kernel.data(), kernel.data() + M, Cd());
  for (int m = 0; m <= after; ++m) kernel[m] = std::conj(w[static_cast<std::size_t>(m)]);
  for (int m = 1; m <= before; ++m) kernel[M - m] = std::conj(w[static_cast<std::size_t>(m)]);
  fftw_plans::ComplexRows(kernel.data(), 1, M, -1);
  spectrum.Resize(M);
  for (int j = 0; j < M; ++j) spectrum[j] = std::complex<T>(kernel[j] / static_cast<double>(M));
  // The plans of its transforms are made with it, so that a transform made
  // ahead of a command leaves the command no plan to make.
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  std::fill(work, work + M, std::complex<T>());
  Convolve(work, false);
}

template <typename T>
void CKernel<T>::Convolve(std::complex<T>* work, bool conjugate) const {
  fftw_plans::ComplexRows(work, 1, length, -1);
  chirp_z_detail::Multiply(work, spectrum.data(), work, length, conjugate);
  fftw_plans::ComplexRows(work, 1, length, 1);
}

template <typename T>
CChirpZ<T>::CChirpZ(int n) : CChirpZ(chirp_z_detail::Chirp(std::max(n, 1))) {}

template <typename T>
CChirpZ<T>::CChirpZ(const std::vector<std::complex<double>>& w)
    : m_n(static_cast<int>(w.size())), m_chirp(w.begin(), w.end()), m_kernel(w, m_n - 1, m_n - 1) {
  m_half.resize(static_cast<std::size_t>(m_n));
  for (int k = 0; k < m_n; ++k) {
    const double angle = std::numbers::pi * static_cast<double>(k) / static_cast<double>(m_n);
    m_half[static_cast<std::size_t>(k)] = std::complex<T>(std::complex<double>(std::cos(angle), -std::sin(angle)));
  }
}

template <typename T>
void CChirpZ<T>::Run(std::complex<T>* data, std::size_t distance, int count, int sign) const {
  using chirp_z_detail::Multiply;
  const int M = m_kernel.length;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  // x times the chirp (its conjugate for sign +1), the convolution, times
  // the chirp again.
  for (int s = 0; s < count; ++s) {
    std::complex<T>* x = data + static_cast<std::size_t>(s) * distance;
    Multiply(x, m_chirp.data(), work, m_n, sign > 0);
    std::fill(work + m_n, work + M, std::complex<T>());
    m_kernel.Convolve(work, sign > 0);
    Multiply(work, m_chirp.data(), x, m_n, sign > 0);
  }
}

template <typename T>
void CChirpZ<T>::RunSplit(T* re, T* im, int sign) const {
  const int M = m_kernel.length;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  const T s = sign > 0 ? T(-1) : T(1);
  for (int k = 0; k < m_n; ++k) {
    const T wr = m_chirp[k].real(), wi = s * m_chirp[k].imag();
    work[k] = {re[k] * wr - im[k] * wi, re[k] * wi + im[k] * wr};
  }
  std::fill(work + m_n, work + M, std::complex<T>());
  m_kernel.Convolve(work, sign > 0);
  for (int k = 0; k < m_n; ++k) {
    const T wr = m_chirp[k].real(), wi = s * m_chirp[k].imag();
    const T a = work[k].real(), b = work[k].imag();
    re[k] = a * wr - b * wi;
    im[k] = a * wi + b * wr;
  }
}

template <typename T>
CRealChirpZ<T>::CRealChirpZ(int n) : CRealChirpZ(chirp_z_detail::Chirp(std::max(n, 1))) {}

template <typename T>
CRealChirpZ<T>::CRealChirpZ(const std::vector<std::complex<double>>& w)
    : m_n(static_cast<int>(w.size())), m_chirp(w.begin(), w.end()), m_kernel(w, m_n - 1, (m_n - 1) / 2) {}

template <typename T>
void CRealChirpZ<T>::Forward(const T* in, double factor, std::complex<T>* out) const {
  const int M = m_kernel.length, h = (m_n - 1) / 2;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  for (int j = 0; j < m_n; ++j) {
    const T x = factor == 1.0 ? in[j] : static_cast<T>(in[j] * factor);
    work[j] = {x * m_chirp[j].real(), x * m_chirp[j].imag()};
  }
  std::fill(work + m_n, work + M, std::complex<T>());
  // X_k = w_k sum_j (x_j w_j) conj(w_{k-j}), k - j from -(n - 1) to h.
  m_kernel.Convolve(work, false);
  chirp_z_detail::Multiply(work, m_chirp.data(), out, h + 1, false);
}

template <typename T>
void CRealChirpZ<T>::Inverse(const T* re, const T* im, int step, T* out) const {
  const int M = m_kernel.length, h = (m_n - 1) / 2;
  std::complex<T>* work = chirp_z_detail::Work<T>(fft_engine::ComplexRowDistance(M));
  // x_j = Re(sum_k c_k Z_k e^{+i 2 pi jk/n}) over k <= h (c_0 = 1, c_k = 2)
  //     = Re(w_j sum_k (c_k conj(Z_k) w_k) conj(w_{j-k})): the forward
  // kernel with k - j from -(n - 1) to h, the sequence held reversed
  // (value k at M - k) and the result read reversed.
  work[0] = {re[0] * m_chirp[0].real(), re[0] * m_chirp[0].imag()};
  std::fill(work + 1, work + M - h, std::complex<T>());
  for (int k = 1; k <= h; ++k) {
    const T a = T(2) * re[k * step], b = T(-2) * im[k * step], wr = m_chirp[k].real(), wi = m_chirp[k].imag();
    work[M - k] = {a * wr - b * wi, a * wi + b * wr};
  }
  m_kernel.Convolve(work, false);
  out[0] = work[0].real() * m_chirp[0].real() - work[0].imag() * m_chirp[0].imag();
  for (int j = 1; j < m_n; ++j) out[j] = work[M - j].real() * m_chirp[j].real() - work[M - j].imag() * m_chirp[j].imag();
}

namespace {

// The transform of n points of a form, made once and kept until the
// program ends, as the plans are.
template <typename Form>
const Form& Kept(int n) {
  static std::mutex mutex;
  static auto* kept = new std::map<int, std::unique_ptr<Form>>;
  thread_local const Form* last = nullptr;
  if (last && last->Length() == n) return *last;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = kept->find(n);
    if (it != kept->end()) return *(last = it->second.get());
  }
  // Made outside the lock: its kernel's transform may make a plan.
  auto made = std::make_unique<Form>(n);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = kept->emplace(n, std::move(made)).first;
  return *(last = it->second.get());
}

}  // namespace

template <typename T>
const CChirpZ<T>& Of(int n) {
  return Kept<CChirpZ<T>>(n);
}

template <typename T>
const CRealChirpZ<T>& RealOf(int n) {
  return Kept<CRealChirpZ<T>>(n);
}

template struct CKernel<float>;
template struct CKernel<double>;
template class CRealChirpZ<float>;
template class CRealChirpZ<double>;
template const CRealChirpZ<float>& RealOf<float>(int n);
template const CRealChirpZ<double>& RealOf<double>(int n);
template class CChirpZ<float>;
template class CChirpZ<double>;
template const CChirpZ<float>& Of<float>(int n);
template const CChirpZ<double>& Of<double>(int n);

}  // namespace chirp_z
