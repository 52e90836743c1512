#pragma once
// How a row of float values enters a transform and how its result leaves
// it, so that every value stays finite (see fft_engine.h): a row whose
// largest magnitude lies in [kLeastDirect, kMostDirect], at a scale in
// [kLeastDirect, 1], is transformed as it is and its result multiplied by
// the scale in single precision (at most n * 2^61 before the scale: no sum
// overflows, and the rounding is the float's own); any other row is
// multiplied by a power of two that brings its largest magnitude to [1, 2)
// (exact) and its result by the scale and the inverse power of two in
// double precision, a result beyond the float's range stored as the float's
// largest of its sign. Rows of double values always run as they are.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "processing/fft/fft_engine.h"

namespace row_guard {

// The largest magnitude of values[0..count-1] (NaN passed over).
inline float Peak(const float* values, std::size_t count) {
  std::size_t i = 0;
  float peak = 0.0f;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
  for (; i + 8 <= count; i += 8) {
    a = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(values + i), magnitude), a);
    b = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(values + i + 4), magnitude), b);
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, _mm_max_ps(a, b));
  peak = std::max({lanes[0], lanes[1], lanes[2], lanes[3]});
#endif
  for (; i < count; ++i) peak = std::max(peak, std::fabs(values[i]));
  return peak;
}

// How one row runs.
template <typename T>
struct CGuard {
  bool direct = true;  // as it is, the result times `scale`
  double in = 1.0;     // otherwise the row times `in` (a power of two) ...
  double out = 1.0;    // ... and its result times `out`
  T scale = T(1);
  bool silent = false;  // a float row of zeros: its transform is zeros
};

// The guard of a row of largest magnitude peak (0 for double rows: never
// read) at scale. A levelled float row is always brought to [1, 2): two
// rows that share one transform then meet at the same magnitude, and the
// quieter one keeps its own precision.
template <typename T>
CGuard<T> Of(T peak, T scale, bool levelled = false) {
  CGuard<T> g;
  g.scale = scale;
  if constexpr (std::is_same_v<T, float>) {
    g.silent = peak == 0.0f;
    const float least = fft_engine::kLeastDirect, most = fft_engine::kMostDirect;
    const bool ordinary = peak == 0.0f || (peak >= least && peak <= most);
    if (ordinary && scale >= least && scale <= 1.0f && !levelled) return g;
    g.direct = false;
    const int e = peak > 0.0f ? std::ilogb(peak) : 0;
    g.in = std::ldexp(1.0, -e);  // up to 2^149: beyond the float's range
    g.out = std::ldexp(static_cast<double>(scale), e);
  }
  return g;
}

// The peak a guard of T is made from: the values' own for float rows, none
// for double ones.
template <typename T>
T PeakOf(const T* values, std::size_t count) {
  if constexpr (std::is_same_v<T, float>)
    return Peak(values, count);
  else
    return T(0);
}

// values[0..count-1] as they enter the transform, in place.
template <typename T>
void Enter(T* values, std::size_t count, const CGuard<T>& g) {
  if (g.direct) return;
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<T>(values[i] * g.in);
}

// The same from one array into another.
template <typename T>
void EnterCopy(const T* from, T* to, std::size_t count, const CGuard<T>& g) {
  if (g.direct) {
    std::copy(from, from + count, to);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<T>(from[i] * g.in);
}

// values[0..count-1] times scale, in place.
inline void Scale(float* values, std::size_t count, float scale) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128 s = _mm_set1_ps(scale);
  for (; i + 8 <= count; i += 8) {
    _mm_storeu_ps(values + i, _mm_mul_ps(_mm_loadu_ps(values + i), s));
    _mm_storeu_ps(values + i + 4, _mm_mul_ps(_mm_loadu_ps(values + i + 4), s));
  }
#endif
  for (; i < count; ++i) values[i] *= scale;
}

inline void Scale(double* values, std::size_t count, double scale) {
  for (std::size_t i = 0; i < count; ++i) values[i] *= scale;
}

// values[0..count-1] times out in double precision, rounded to the float
// (a value beyond the float's range as the float's largest of its sign; NaN
// stays NaN), in place; four at a time in SSE2 registers, the same numbers.
inline void ScaleClamped(float* values, std::size_t count, double out) {
  const double least = -double{FLT_MAX}, most = double{FLT_MAX};
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128d s = _mm_set1_pd(out), lo = _mm_set1_pd(least), hi = _mm_set1_pd(most);
  // max(lo, v) and min(hi, v) return v when v is NaN, as std::clamp does.
  const auto clamped = [&](__m128d v) { return _mm_cvtpd_ps(_mm_min_pd(hi, _mm_max_pd(lo, _mm_mul_pd(v, s)))); };
  for (; i + 4 <= count; i += 4) {
    const __m128 v = _mm_loadu_ps(values + i);
    _mm_storeu_ps(values + i, _mm_movelh_ps(clamped(_mm_cvtps_pd(v)), clamped(_mm_cvtps_pd(_mm_movehl_ps(v, v)))));
  }
#endif
  for (; i < count; ++i) values[i] = static_cast<float>(std::clamp(static_cast<double>(values[i]) * out, least, most));
}

// values[0..count-1] of the result as they leave the transform, in place.
template <typename T>
void Leave(T* values, std::size_t count, const CGuard<T>& g) {
  if (g.direct) {
    if (g.scale != T(1)) Scale(values, count, g.scale);
    return;
  }
  if constexpr (std::is_same_v<T, float>)
    ScaleClamped(values, count, g.out);
  else
    Scale(values, count, static_cast<T>(g.out));
}

}  // namespace row_guard
