// IBM System/360 floats to IEEE floats.
//
// An IBM float is a sign, seven bits of base-16 exponent biased by 64 and
// a 24-bit fraction f; its value is f / 2^24 x 16^(e - 64) = f x
// 16^(e - 70). The power 16^(e - 70) = 2^(4e - 280) is written straight
// into the exponent field of a double: 4e - 280 + 1023 lies between 743
// and 1251 for every e, always a normal double, so there is no table and
// no test per word. The product with f (below 2^24) is exact in double
// precision and rounded to float once; the sign is put on afterwards,
// which rounding to nearest does not mind.
#include "formats/segy/ibm_float.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MARLOCK_IBM_X86 1
#endif

namespace segy {

namespace {

// High half of the double 2^(4e - 280) for the word's exponent e.
inline std::uint32_t ScaleHigh(std::uint32_t w) { return ((w >> 2) & 0x1FC00000u) + (743u << 20); }

inline std::uint32_t Load(const unsigned char* p, bool bigEndian) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  if (bigEndian == (std::endian::native == std::endian::little)) w = __builtin_bswap32(w);
  return w;
}

void OneByOne(const unsigned char* words, float* out, int count, bool bigEndian) {
  for (int k = 0; k < count; ++k) out[k] = IbmToFloat(Load(words + 4 * std::size_t(k), bigEndian));
}

#ifdef MARLOCK_IBM_X86

// Four words in the machine's order to four floats.
inline __m128 Four(__m128i w) {
  const __m128i hi = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(w, 2), _mm_set1_epi32(0x1FC00000)),
                                   _mm_set1_epi32(743 << 20));
  const __m128i f = _mm_and_si128(w, _mm_set1_epi32(0x00FFFFFF));
  const __m128i zero = _mm_setzero_si128();
  const __m128d lo = _mm_mul_pd(_mm_cvtepi32_pd(f), _mm_castsi128_pd(_mm_unpacklo_epi32(zero, hi)));
  const __m128d up =
      _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(f, 0xEE)), _mm_castsi128_pd(_mm_unpackhi_epi32(zero, hi)));
  const __m128 r = _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(up));
  return _mm_or_ps(r, _mm_castsi128_ps(_mm_and_si128(w, _mm_set1_epi32(static_cast<int>(0x80000000u)))));
}

// Reverses the bytes of each word with shifts (SSE2 has no byte shuffle).
inline __m128i Reverse(__m128i v) {
  v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
  return _mm_or_si128(_mm_slli_epi32(v, 16), _mm_srli_epi32(v, 16));
}

template <bool BigEndian>
void FourAtATime(const unsigned char* words, float* out, int count) {
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4 * std::size_t(k)));
    if constexpr (BigEndian) w = Reverse(w);
    _mm_storeu_ps(out + k, Four(w));
  }
  OneByOne(words + 4 * std::size_t(k), out + k, count - k, BigEndian);
}

__attribute__((target("avx2"))) inline __m256 Eight(__m256i w) {
  const __m256i hi = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(w, 2), _mm256_set1_epi32(0x1FC00000)),
                                      _mm256_set1_epi32(743 << 20));
  const __m256i f = _mm256_and_si256(w, _mm256_set1_epi32(0x00FFFFFF));
  const __m256d s0 = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_cvtepu32_epi64(_mm256_castsi256_si128(hi)), 32));
  const __m256d s1 = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_cvtepu32_epi64(_mm256_extracti128_si256(hi, 1)), 32));
  const __m128 r0 = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(f)), s0));
  const __m128 r1 = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(f, 1)), s1));
  const __m256 r = _mm256_insertf128_ps(_mm256_castps128_ps256(r0), r1, 1);
  return _mm256_or_ps(r, _mm256_castsi256_ps(_mm256_and_si256(w, _mm256_set1_epi32(static_cast<int>(0x80000000u)))));
}

template <bool BigEndian>
__attribute__((target("avx2"))) void EightAtATime(const unsigned char* words, float* out, int count) {
  const __m256i reverse = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,  //
                                           3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + 4 * std::size_t(k)));
    if constexpr (BigEndian) w = _mm256_shuffle_epi8(w, reverse);
    _mm256_storeu_ps(out + k, Eight(w));
  }
  OneByOne(words + 4 * std::size_t(k), out + k, count - k, BigEndian);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

float IbmToFloat(std::uint32_t w) {
  const double scale = std::bit_cast<double>(std::uint64_t{ScaleHigh(w)} << 32);
  const float r = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(w & 0x00FFFFFFu)) * scale);
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(r) | (w & 0x80000000u));
}

bool IbmWordsToFloatsWith(IbmKernel kernel, const unsigned char* words, float* out, int count, bool bigEndian) {
  if (count <= 0) return true;
  switch (kernel) {
    case IbmKernel::kOneByOne:
      OneByOne(words, out, count, bigEndian);
      return true;
#ifdef MARLOCK_IBM_X86
    case IbmKernel::kFour:
      if (bigEndian)
        FourAtATime<true>(words, out, count);
      else
        FourAtATime<false>(words, out, count);
      return true;
    case IbmKernel::kEight:
      if (!HasAvx2()) return false;
      if (bigEndian)
        EightAtATime<true>(words, out, count);
      else
        EightAtATime<false>(words, out, count);
      return true;
#endif
    default:
      return false;
  }
}

void IbmWordsToFloats(const unsigned char* words, float* out, int count, bool bigEndian) {
#ifdef MARLOCK_IBM_X86
  IbmWordsToFloatsWith(HasAvx2() ? IbmKernel::kEight : IbmKernel::kFour, words, out, count, bigEndian);
#else
  OneByOne(words, out, count, bigEndian);
#endif
}

}  // namespace segy
