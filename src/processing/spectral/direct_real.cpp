#include "processing/spectral/direct_real.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "processing/spectral/fft_wisdom.h"
#include "processing/spectral/kept_form.h"
#include "processing/spectral/mixed_radix.h"
#include "processing/spectral/vector_clones.h"

namespace direct_real_detail {

typedef float FloatVector __attribute__((vector_size(32)));
typedef double DoubleVector __attribute__((vector_size(32)));
typedef float WideFloatVector __attribute__((vector_size(64)));
typedef double WideDoubleVector __attribute__((vector_size(64)));

// Bytes of the widest vector: the tables' rows and the sums' arrays are
// whole such vectors, aligned to them.
constexpr int kVectorBytes = 64;

// Vectors of sums kept in registers at once, for each of the two sums.
constexpr int kBlock = 4;

// NV vectors of both sums from column c on: every row's cos and sin
// values times the row's a and b, added up in registers. (Loads and stores
// through memcpy: the tables are arrays of T.)
template <typename V, int NV, typename T>
MARLOCK_INLINE_BODY void Block(const T* cosT, const T* sinT, int rows, int width, const T* a, const T* b, T a0,
                               T* A, T* B, int c) {
  constexpr int L = sizeof(V) / sizeof(T);
  V sumA[NV], sumB[NV];
#pragma GCC unroll 8
  for (int l = 0; l < NV; ++l) {
    sumA[l] = V{} + a0;
    sumB[l] = V{};
  }
  for (int r = 0; r < rows; ++r) {
    const T* cr = cosT + static_cast<std::ptrdiff_t>(r) * width + c;
    const T* sr = sinT + static_cast<std::ptrdiff_t>(r) * width + c;
    const T ar = a[r], br = b[r];
#pragma GCC unroll 8
    for (int l = 0; l < NV; ++l) {
      V cv, sv;
      __builtin_memcpy(&cv, cr + l * L, sizeof cv);
      __builtin_memcpy(&sv, sr + l * L, sizeof sv);
      sumA[l] += ar * cv;
      sumB[l] += br * sv;
    }
  }
#pragma GCC unroll 8
  for (int l = 0; l < NV; ++l) {
    __builtin_memcpy(A + c + l * L, &sumA[l], sizeof sumA[l]);
    __builtin_memcpy(B + c + l * L, &sumB[l], sizeof sumB[l]);
  }
}

template <typename V, typename T>
MARLOCK_INLINE_BODY void SumsBody(const T* cosT, const T* sinT, int rows, int width, const T* a, const T* b, T a0,
                                  T* A, T* B) {
  constexpr int L = sizeof(V) / sizeof(T);
  int c = 0;
  for (; c + kBlock * L <= width; c += kBlock * L) Block<V, kBlock>(cosT, sinT, rows, width, a, b, a0, A, B, c);
  for (; c < width; c += L) Block<V, 1>(cosT, sinT, rows, width, a, b, a0, A, B, c);
}

// (File-local: the clones are chosen by the loader, the wide build by
// mixed_radix::Wide().)
MARLOCK_VECTOR_CLONES
static void NarrowSums(const float* cosT, const float* sinT, int rows, int width, const float* a, const float* b,
                       float a0, float* A, float* B) {
  SumsBody<FloatVector>(cosT, sinT, rows, width, a, b, a0, A, B);
}

MARLOCK_VECTOR_CLONES
static void NarrowSums(const double* cosT, const double* sinT, int rows, int width, const double* a,
                       const double* b, double a0, double* A, double* B) {
  SumsBody<DoubleVector>(cosT, sinT, rows, width, a, b, a0, A, B);
}

MARLOCK_WIDE_VECTORS
static void WideSums(const float* cosT, const float* sinT, int rows, int width, const float* a, const float* b,
                     float a0, float* A, float* B) {
  SumsBody<WideFloatVector>(cosT, sinT, rows, width, a, b, a0, A, B);
}

MARLOCK_WIDE_VECTORS
static void WideSums(const double* cosT, const double* sinT, int rows, int width, const double* a, const double* b,
                     double a0, double* A, double* B) {
  SumsBody<WideDoubleVector>(cosT, sinT, rows, width, a, b, a0, A, B);
}

// Values of T in whole widest vectors, at least `count`.
template <typename T>
int Whole(int count) {
  constexpr int lanes = kVectorBytes / static_cast<int>(sizeof(T));
  return (count + lanes - 1) / lanes * lanes;
}

// The work arrays of one transform: the pairs' a and b, the sums A and B.
template <typename T>
struct CWork {
  alignas(kVectorBytes) T a[direct_real::kLongest / 2];
  alignas(kVectorBytes) T b[direct_real::kLongest / 2];
  alignas(kVectorBytes) T A[direct_real::kLongest / 2 + kVectorBytes];
  alignas(kVectorBytes) T B[direct_real::kLongest / 2 + kVectorBytes];
};

// Split arrays, or bins, as the two parts of a half spectrum.
template <typename T>
struct CSplitIn {
  const T* re;
  const T* im;
  T Re(int k) const { return re[k]; }
  T Im(int k) const { return im[k]; }
};
template <typename T>
struct CBinsIn {
  const std::complex<T>* bins;
  T Re(int k) const { return bins[k].real(); }
  T Im(int k) const { return bins[k].imag(); }
};
template <typename T>
struct CSplitOut {
  T* re;
  T* im;
  void Put(int k, T r, T i) const {
    re[k] = r;
    im[k] = i;
  }
};
template <typename T>
struct CBinsOut {
  std::complex<T>* bins;
  void Put(int k, T r, T i) const { bins[k] = {r, i}; }
};

}  // namespace direct_real_detail

namespace direct_real {

template <typename T>
CDirectReal<T>::CDirectReal(int n) : m_n(n), m_pairs(n / 2), m_width(direct_real_detail::Whole<T>(n / 2 + 1)) {
  using direct_real_detail::kVectorBytes;
  const std::size_t part = static_cast<std::size_t>(m_pairs) * m_width;
  m_table.assign(2 * part + kVectorBytes / sizeof(T), T(0));
  const auto address = reinterpret_cast<std::uintptr_t>(m_table.data());
  const std::size_t skip = (kVectorBytes - address % kVectorBytes) % kVectorBytes / sizeof(T);
  m_cos = m_table.data() + skip;
  m_sin = m_cos + part;
  for (int r = 1; r <= m_pairs; ++r)
    for (int c = 0; c <= n / 2; ++c) {
      // rc mod n keeps the angle within one turn; the half and quarter
      // turns are exact (the sines of bin n/2 of an even n are zero).
      const long q = (static_cast<long>(r) * c) % n;
      const double angle = 2.0 * std::numbers::pi * static_cast<double>(q) / n;
      double cos = std::cos(angle), sin = std::sin(angle);
      if (2 * q == n) cos = -1.0, sin = 0.0;
      if (4 * q == n || 4 * q == 3L * n) cos = 0.0;
      if (4 * q == n) sin = 1.0;
      if (4 * q == 3L * n) sin = -1.0;
      m_cos[static_cast<std::size_t>(r - 1) * m_width + c] = static_cast<T>(cos);
      m_sin[static_cast<std::size_t>(r - 1) * m_width + c] = static_cast<T>(sin);
    }
}

template <typename T>
void CDirectReal<T>::Sums(const T* a, const T* b, T a0, T* A, T* B) const {
  using namespace direct_real_detail;
  if (mixed_radix::Wide()) WideSums(m_cos, m_sin, m_pairs, m_width, a, b, a0, A, B);
  else NarrowSums(m_cos, m_sin, m_pairs, m_width, a, b, a0, A, B);
}

template <typename T>
template <typename In, typename Out>
void CDirectReal<T>::RunForward(const In& x, const Out& out) const {
  direct_real_detail::CWork<T> w;
  fft_wisdom::NoteTransform();
  const int n = m_n;
  for (int r = 1; r <= m_pairs; ++r) {
    const bool middle = 2 * r == n;
    w.a[r - 1] = middle ? x[r] : x[r] + x[n - r];
    w.b[r - 1] = middle ? T(0) : x[r] - x[n - r];
  }
  Sums(w.a, w.b, x[0], w.A, w.B);
  for (int k = 0; k <= n / 2; ++k) out.Put(k, w.A[k], -w.B[k]);
}

template <typename T>
template <typename In, typename Out>
void CDirectReal<T>::RunInverse(const In& bins, const Out& out) const {
  direct_real_detail::CWork<T> w;
  fft_wisdom::NoteTransform();
  const int n = m_n;
  for (int r = 1; r <= m_pairs; ++r) {
    const bool middle = 2 * r == n;
    w.a[r - 1] = middle ? bins.Re(r) : 2 * bins.Re(r);
    w.b[r - 1] = middle ? T(0) : 2 * bins.Im(r);
  }
  Sums(w.a, w.b, bins.Re(0), w.A, w.B);
  // The even part A and the odd part -B: x_k = A_k - B_k, x_{n-k} = A_k + B_k.
  out[0] = w.A[0];
  for (int k = 1; k <= n / 2; ++k) {
    out[k] = w.A[k] - w.B[k];
    if (2 * k != n) out[n - k] = w.A[k] + w.B[k];
  }
}

template <typename T>
void CDirectReal<T>::Forward(const T* in, T* re, T* im) const {
  RunForward(in, direct_real_detail::CSplitOut<T>{re, im});
}

template <typename T>
void CDirectReal<T>::Forward(const T* in, std::complex<T>* bins) const {
  RunForward(in, direct_real_detail::CBinsOut<T>{bins});
}

template <typename T>
void CDirectReal<T>::Inverse(const T* re, const T* im, T* out) const {
  RunInverse(direct_real_detail::CSplitIn<T>{re, im}, out);
}

template <typename T>
void CDirectReal<T>::Inverse(const std::complex<T>* bins, T* out) const {
  RunInverse(direct_real_detail::CBinsIn<T>{bins}, out);
}

template <typename T>
const CDirectReal<T>& Of(int n) {
  return kept_form::Of<CDirectReal<T>>(n);
}

template class CDirectReal<float>;
template class CDirectReal<double>;
template const CDirectReal<float>& Of<float>(int n);
template const CDirectReal<double>& Of<double>(int n);

}  // namespace direct_real
