#include "core/sample_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/header.h"
#include "core/store/trace_store.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sample_scan_detail {

// A float's bits without the sign: finite values order as their
// magnitudes, and every infinity or NaN lies at or above the bits of
// infinity. The largest such value of a pass gives both the peak and
// whether a sample is not finite.
constexpr std::uint32_t kMagnitude = 0x7FFFFFFFu;
constexpr std::uint32_t kInfinityBits = 0x7F800000u;

inline std::uint32_t Load(const unsigned char* p, bool swap) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return swap ? __builtin_bswap32(w) : w;
}

// The largest magnitude bits of words [from, n) (in the given byte order),
// each stored into out when out is given; the scalar form.
std::uint32_t MaxBitsPlain(const unsigned char* in, float* out, int from, int n, bool swap) {
  std::uint32_t m = 0;
  for (int k = from; k < n; ++k) {
    const std::uint32_t w = Load(in + 4 * std::size_t(k), swap);
    if (out) std::memcpy(out + k, &w, 4);
    m = std::max(m, w & kMagnitude);
  }
  return m;
}

#if defined(__x86_64__)
// Sixteen words a round on processors with AVX2: the byte order turned by
// one shuffle, the maximum an unsigned comparison.
template <bool Swap, bool Store>
__attribute__((target("avx2"))) std::uint32_t MaxBitsWide(const unsigned char* in, float* out, int n, int& done) {
  const __m256i magnitude = _mm256_set1_epi32(static_cast<int>(kMagnitude));
  const __m256i reverse = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6,
                                           5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  __m256i m0 = _mm256_setzero_si256(), m1 = m0;
  int k = 0;
  for (; k + 16 <= n; k += 16) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * std::size_t(k)));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * std::size_t(k) + 32));
    if constexpr (Swap) {
      a = _mm256_shuffle_epi8(a, reverse);
      b = _mm256_shuffle_epi8(b, reverse);
    }
    if constexpr (Store) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), a);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k + 8), b);
    }
    m0 = _mm256_max_epu32(m0, _mm256_and_si256(a, magnitude));
    m1 = _mm256_max_epu32(m1, _mm256_and_si256(b, magnitude));
  }
  const __m256i m = _mm256_max_epu32(m0, m1);
  alignas(32) std::uint32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), m);
  done = k;
  return *std::max_element(lanes, lanes + 8);
}

// Eight words a round with SSE2 alone: magnitudes stay below 2^31, so a
// signed comparison orders them.
template <bool Swap, bool Store>
std::uint32_t MaxBitsNarrow(const unsigned char* in, float* out, int n, int& done) {
  const __m128i magnitude = _mm_set1_epi32(static_cast<int>(kMagnitude));
  __m128i m0 = _mm_setzero_si128(), m1 = m0;
  const auto reverse = [](__m128i w) {
    w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
    return _mm_or_si128(_mm_slli_epi32(w, 16), _mm_srli_epi32(w, 16));
  };
  const auto max = [](__m128i a, __m128i b) {
    const __m128i greater = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(greater, a), _mm_andnot_si128(greater, b));
  };
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * std::size_t(k)));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * std::size_t(k) + 16));
    if constexpr (Swap) {
      a = reverse(a);
      b = reverse(b);
    }
    if constexpr (Store) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 4), b);
    }
    m0 = max(m0, _mm_and_si128(a, magnitude));
    m1 = max(m1, _mm_and_si128(b, magnitude));
  }
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), max(m0, m1));
  done = k;
  return *std::max_element(lanes, lanes + 4);
}

template <bool Swap, bool Store>
std::uint32_t MaxBits(const unsigned char* in, float* out, int n) {
  static const bool wide = __builtin_cpu_supports("avx2");
  int done = 0;
  const std::uint32_t m =
      wide ? MaxBitsWide<Swap, Store>(in, out, n, done) : MaxBitsNarrow<Swap, Store>(in, out, n, done);
  return std::max(m, MaxBitsPlain(in, Store ? out : nullptr, done, n, Swap));
}
#else
template <bool Swap, bool Store>
std::uint32_t MaxBits(const unsigned char* in, float* out, int n) {
  return MaxBitsPlain(in, Store ? out : nullptr, 0, n, Swap);
}
#endif

// The scan of values whose largest magnitude bits are m: the peak, and
// where m says a sample is not finite, the first such sample and the peak
// of the finite ones.
CSampleScan FromBits(std::uint32_t m, const float* values, int n) {
  CSampleScan scan;
  if (m < kInfinityBits) {
    std::memcpy(&scan.peak, &m, 4);
    return scan;
  }
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(values[k])) {
      if (scan.firstNonFinite < 0) scan.firstNonFinite = k;
    } else {
      scan.peak = std::max(scan.peak, std::fabs(values[k]));
    }
  }
  return scan;
}

}  // namespace sample_scan_detail

CSampleScan CopySamples(float* row, const void* from, int n) {
  using namespace sample_scan_detail;
  if (n <= 0) return {};
  return FromBits(MaxBits<false, true>(static_cast<const unsigned char*>(from), row, n), row, n);
}

CSampleScan CopySwappedSamples(float* row, const void* from, int n) {
  using namespace sample_scan_detail;
  if (n <= 0) return {};
  return FromBits(MaxBits<true, true>(static_cast<const unsigned char*>(from), row, n), row, n);
}

CSampleScan ScanSamples(const float* row, int n) {
  using namespace sample_scan_detail;
  if (n <= 0 || !row) return {};
  return FromBits(MaxBits<false, false>(reinterpret_cast<const unsigned char*>(row), nullptr, n), row, n);
}

std::vector<CSampleScan> ScanRows(float* const* rows, const CHeader* headers, int n) {
  std::vector<CSampleScan> scans(static_cast<std::size_t>(std::max(n, 0)));
  if (!rows || !headers) return scans;
  for (int i = 0; i < n; ++i)
    scans[static_cast<std::size_t>(i)] =
        ScanSamples(rows[i], std::clamp(headers[i].i_samples, 0, std::max(g_TraceStore.nMaxSamples, 0)));
  return scans;
}
