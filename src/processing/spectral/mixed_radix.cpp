#include "processing/spectral/mixed_radix.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <numbers>
#include <type_traits>

#include "processing/spectral/fft_engine.h"
#include "processing/spectral/kept_form.h"
#include "processing/spectral/fftw_traits.h"
#include "processing/spectral/transform_routes.h"
// The p-point transforms run in code built for processors with AVX2 and FMA
// and for any other.
#include "processing/spectral/vector_clones.h"

namespace mixed_radix {

// One step: blocks of p x m values into p rows of m values, each row k the
// k-th bins of the p-point transforms of the m groups, times its twiddles.
template <typename T>
struct CMixedRadix<T>::CStep {
  int p = 0;
  int m = 0;
  std::vector<T> cosines;   // cos(2 pi j / p), j < p
  std::vector<T> sines[2];  // -sin(2 pi j / p) (sign -1) and +sin (sign +1)
  std::vector<T> twiddleCos;    // cos(2 pi k b / (p m)) at k m + b
  std::vector<T> twiddleSin[2]; // -sin and +sin of the same angles
};

}  // namespace mixed_radix

namespace mixed_radix_detail {

// Groups handled at once: W bytes of values, one AVX2 vector (32) or one
// AVX-512 vector (64).
template <typename T, int W = 32>
inline constexpr int kChunk = W / static_cast<int>(sizeof(T));
// The widest chunk, which the work's scratch and alignment are made for.
inline constexpr int kWidest = 64;

// The roots of one step, for the chunk's sums.
template <typename T>
struct CStepView {
  int p;
  const T* cosines;
  const T* sines;
};

// kChunk values as one vector of the compiler's (two SSE2 vectors in the
// code for processors without AVX2), loaded and stored without alignment.
typedef float FloatVector __attribute__((vector_size(32)));
typedef double DoubleVector __attribute__((vector_size(32)));
typedef float WideFloatVector __attribute__((vector_size(64)));
typedef double WideDoubleVector __attribute__((vector_size(64)));
template <typename T, int W = 32>
using Vector = std::conditional_t<W == 32, std::conditional_t<std::is_same_v<T, float>, FloatVector, DoubleVector>,
                                  std::conditional_t<std::is_same_v<T, float>, WideFloatVector, WideDoubleVector>>;

// (Through references: a vector of 32 bytes passed by value would be an
// ABI of its own without AVX.)
template <typename V, typename T>
MARLOCK_INLINE_BODY void Load(V& v, const T* p) {
  __builtin_memcpy(&v, p, sizeof v);
}

template <typename V, typename T>
MARLOCK_INLINE_BODY void Store(T* p, const V& v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// Bins k and p - k of kChunk groups from the sums: X_k = A + i B, X_{p-k}
// = A - i B (B carries the sign's sines), each times its twiddle (tc, ts).
template <typename V, typename T>
MARLOCK_INLINE_BODY void PutBins(int k, int p, const V& aRe, const V& aIm, const V& bRe, const V& bIm, T* outRe,
                                 T* outIm, std::ptrdiff_t outStride, const T* tc, const T* ts,
                                 std::ptrdiff_t twStride) {
  const V xr = aRe - bIm, xi = aIm + bRe;
  const V yr = aRe + bIm, yi = aIm - bRe;
  V kc, ks, qc, qs;
  Load(kc, tc + k * twStride);
  Load(ks, ts + k * twStride);
  Load(qc, tc + (p - k) * twStride);
  Load(qs, ts + (p - k) * twStride);
  const V kr = xr * kc - xi * ks, ki = xr * ks + xi * kc;
  const V qr = yr * qc - yi * qs, qi = yr * qs + yi * qc;
  Store(outRe + k * outStride, kr);
  Store(outIm + k * outStride, ki);
  Store(outRe + (p - k) * outStride, qr);
  Store(outIm + (p - k) * outStride, qi);
}

// Bins k and p - k of kChunk groups from the sums, without twiddles (the
// last step of a rest's prime).
template <typename V, typename T>
MARLOCK_INLINE_BODY void PutPlainBins(int k, int p, const V& aRe, const V& aIm, const V& bRe, const V& bIm, T* outRe,
                                      T* outIm, std::ptrdiff_t outStride) {
  Store(outRe + k * outStride, aRe - bIm);
  Store(outIm + k * outStride, aIm + bRe);
  Store(outRe + (p - k) * outStride, aRe + bIm);
  Store(outIm + (p - k) * outStride, aIm - bRe);
}

// The p-point transforms of kChunk groups: value j of group row a at
// in[a * inStride + j], bin k's value j to out[k * outStride + j] times the
// twiddle (tc, ts)[k * twStride + j]. `scratch` holds (p - 1)/2 x 4 vectors.
// With sign -1 the sines are negative: X_k = A_k - i B_k, X_{p-k} = A_k +
// i B_k for A_k = x_0 + sum_a (x_a + x_{p-a}) cos(2 pi a k/p) and B_k =
// sum_a (x_a - x_{p-a}) sin(2 pi a k/p). Without kTwiddled the bins go out
// as they are (tc and ts unread).
template <bool kTwiddled = true, typename V, typename T>
MARLOCK_INLINE_BODY void Chunk(const CStepView<T>& s, const T* inRe, const T* inIm, std::ptrdiff_t inStride, T* outRe,
                               T* outIm, std::ptrdiff_t outStride, const T* tc, const T* ts, std::ptrdiff_t twStride,
                               V* scratch) {
  const int p = s.p, h = (p - 1) / 2;
  // Per a: the sums' and the differences' real and imaginary parts.
  V* pairs = scratch;
  V x0Re, x0Im;
  Load(x0Re, inRe);
  Load(x0Im, inIm);
  V totalRe = x0Re, totalIm = x0Im;
  for (int a = 1; a <= h; ++a) {
    V ar, ai, br, bi;
    Load(ar, inRe + a * inStride);
    Load(ai, inIm + a * inStride);
    Load(br, inRe + (p - a) * inStride);
    Load(bi, inIm + (p - a) * inStride);
    V* pair = pairs + 4 * (a - 1);
    pair[0] = ar + br;
    pair[1] = ai + bi;
    pair[2] = ar - br;
    pair[3] = ai - bi;
    totalRe += pair[0];
    totalIm += pair[1];
  }
  Store(outRe, totalRe);
  Store(outIm, totalIm);
  // Two bins k and k + 1 a pass over the sums and differences: each pair's
  // vectors are loaded once for both.
  int k = 1;
  for (; k + 1 <= h; k += 2) {
    V aRe = x0Re, aIm = x0Im, bRe = {}, bIm = {};
    V cRe = x0Re, cIm = x0Im, dRe = {}, dIm = {};
    int index = 0, next = 0;
    for (int a = 0; a < h; ++a) {
      index += k;
      if (index >= p) index -= p;
      next += k + 1;
      if (next >= p) next -= p;
      const T c = s.cosines[index], sn = s.sines[index];
      const T c1 = s.cosines[next], sn1 = s.sines[next];
      const V* pair = pairs + 4 * a;
      aRe += c * pair[0];
      cRe += c1 * pair[0];
      aIm += c * pair[1];
      cIm += c1 * pair[1];
      bRe += sn * pair[2];
      dRe += sn1 * pair[2];
      bIm += sn * pair[3];
      dIm += sn1 * pair[3];
    }
    if constexpr (kTwiddled) {
      PutBins(k, p, aRe, aIm, bRe, bIm, outRe, outIm, outStride, tc, ts, twStride);
      PutBins(k + 1, p, cRe, cIm, dRe, dIm, outRe, outIm, outStride, tc, ts, twStride);
    } else {
      PutPlainBins(k, p, aRe, aIm, bRe, bIm, outRe, outIm, outStride);
      PutPlainBins(k + 1, p, cRe, cIm, dRe, dIm, outRe, outIm, outStride);
    }
  }
  for (; k <= h; ++k) {
    V aRe = x0Re, aIm = x0Im, bRe = {}, bIm = {};
    int index = 0;
    for (int a = 0; a < h; ++a) {
      index += k;
      if (index >= p) index -= p;
      const T c = s.cosines[index], sn = s.sines[index];
      const V* pair = pairs + 4 * a;
      aRe += c * pair[0];
      aIm += c * pair[1];
      bRe += sn * pair[2];
      bIm += sn * pair[3];
    }
    if constexpr (kTwiddled)
      PutBins(k, p, aRe, aIm, bRe, bIm, outRe, outIm, outStride, tc, ts, twStride);
    else
      PutPlainBins(k, p, aRe, aIm, bRe, bIm, outRe, outIm, outStride);
  }
}

// One step over `blocks` blocks of p x m values from (inRe, inIm) into
// (outRe, outIm), the same places. The groups run kChunk at a time straight
// from the rows while a row has that many left; the rest of every block's
// rows (all of them for m < kChunk) are gathered kChunk groups at a time
// across the blocks into padded copies, and their bins put back from
// there. `scratch` holds 4 (p - 1)/2 x kChunk + 6 p x kChunk values.
template <int W, typename T>
MARLOCK_INLINE_BODY void StepBody(const CStepView<T>& s, int m, int blocks, const T* inRe, const T* inIm, T* outRe,
                                  T* outIm, const T* twiddleCos, const T* twiddleSin, T* scratch) {
  using V = Vector<T, W>;
  constexpr int C = kChunk<T, W>;
  const int p = s.p, h = (p - 1) / 2;
  const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(p) * m;
  const int whole = m - m % C;
  for (int block = 0; block < blocks; ++block) {
    const T* xr = inRe + block * length;
    const T* xi = inIm + block * length;
    T* yr = outRe + block * length;
    T* yi = outIm + block * length;
    for (int b = 0; b < whole; b += C)
      Chunk(s, xr + b, xi + b, m, yr + b, yi + b, m, twiddleCos + b, twiddleSin + b, m,
            reinterpret_cast<V*>(scratch));
  }
  if (whole == m) return;
  T* padInRe = scratch + 4 * h * C;
  V* pairs = reinterpret_cast<V*>(scratch);
  T* padInIm = padInRe + p * C;
  T* padOutRe = padInIm + p * C;
  T* padOutIm = padOutRe + p * C;
  T* padCos = padOutIm + p * C;
  T* padSin = padCos + p * C;
  const int left = m - whole;
  const std::ptrdiff_t lanes = static_cast<std::ptrdiff_t>(blocks) * left;
  std::ptrdiff_t at[C];  // a lane's group's first value
  int group[C];           // its b
  for (std::ptrdiff_t first = 0; first < lanes; first += C) {
    const int count = static_cast<int>(std::min<std::ptrdiff_t>(C, lanes - first));
    for (int l = 0; l < count; ++l) {
      const std::ptrdiff_t lane = first + l;
      group[l] = whole + static_cast<int>(lane % left);
      at[l] = (lane / left) * length + group[l];
    }
    if (count < C) std::fill(padInRe, padInRe + 2 * p * C, T(0));
    for (int a = 0; a < p; ++a)
      for (int l = 0; l < count; ++l) {
        padInRe[a * C + l] = inRe[at[l] + a * m];
        padInIm[a * C + l] = inIm[at[l] + a * m];
      }
    for (int k = 0; k < p; ++k)
      for (int l = 0; l < count; ++l) {
        padCos[k * C + l] = twiddleCos[k * m + group[l]];
        padSin[k * C + l] = twiddleSin[k * m + group[l]];
      }
    Chunk(s, padInRe, padInIm, C, padOutRe, padOutIm, C, padCos, padSin, C, pairs);
    for (int k = 0; k < p; ++k)
      for (int l = 0; l < count; ++l) {
        outRe[at[l] + k * m] = padOutRe[k * C + l];
        outIm[at[l] + k * m] = padOutIm[k * C + l];
      }
  }
}

// The last step, of the rest's prime p: the p values of each group lie
// together (group g of a sequence at `from[g]`, value a at from[g] + a),
// and bin k of the group at position o of the sequence's `groups` goes to
// k groups + o, its place in the transform. Positions run kChunk at a time:
// their values gathered into a padded copy, their bins stored whole (the
// last positions through a padded copy of the bins). `scratch` holds
// 2 (p - 1) x kChunk + 4 p x kChunk values.
template <int W, typename T>
MARLOCK_INLINE_BODY void RestBody(const CStepView<T>& s, int sequences, int n, int groups, const int* from,
                                  const T* inRe, const T* inIm, T* outRe, T* outIm, T* scratch) {
  using V = Vector<T, W>;
  constexpr int C = kChunk<T, W>;
  const int p = s.p, h = (p - 1) / 2;
  V* pairs = reinterpret_cast<V*>(scratch);
  T* padRe = scratch + 4 * h * C;
  T* padIm = padRe + p * C;
  T* binsRe = padIm + p * C;
  T* binsIm = binsRe + p * C;
  for (int sequence = 0; sequence < sequences; ++sequence) {
    const std::ptrdiff_t base = static_cast<std::ptrdiff_t>(sequence) * n;
    for (int o = 0; o < groups; o += C) {
      const int count = std::min(C, groups - o);
      if (count < C) std::fill(padRe, padRe + 2 * p * C, T(0));
      for (int l = 0; l < count; ++l) {
        const T* xr = inRe + base + from[o + l];
        const T* xi = inIm + base + from[o + l];
        for (int a = 0; a < p; ++a) {
          padRe[a * C + l] = xr[a];
          padIm[a * C + l] = xi[a];
        }
      }
      T* yr = outRe + base + o;
      T* yi = outIm + base + o;
      if (count == C) {
        Chunk<false>(s, padRe, padIm, C, yr, yi, groups, padRe, padIm, 0, pairs);
        continue;
      }
      Chunk<false>(s, padRe, padIm, C, binsRe, binsIm, C, padRe, padIm, 0, pairs);
      for (int k = 0; k < p; ++k)
        for (int l = 0; l < count; ++l) {
          yr[k * groups + l] = binsRe[k * C + l];
          yi[k * groups + l] = binsIm[k * C + l];
        }
    }
  }
}

// Processors with AVX-512 run a third build of the steps of their own, of
// vectors twice as wide (MARLOCK_WIDE_VECTORS, chosen at run time: Wide()).

// (File-local: inlined into Finish where the compiler builds no clones.)
MARLOCK_VECTOR_CLONES
static void NarrowStep(const CStepView<float>& s, int m, int blocks, const float* inRe, const float* inIm,
                       float* outRe, float* outIm, const float* twiddleCos, const float* twiddleSin, float* scratch) {
  StepBody<32>(s, m, blocks, inRe, inIm, outRe, outIm, twiddleCos, twiddleSin, scratch);
}

MARLOCK_VECTOR_CLONES
static void NarrowStep(const CStepView<double>& s, int m, int blocks, const double* inRe, const double* inIm,
                       double* outRe, double* outIm, const double* twiddleCos, const double* twiddleSin,
                       double* scratch) {
  StepBody<32>(s, m, blocks, inRe, inIm, outRe, outIm, twiddleCos, twiddleSin, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideStep(const CStepView<float>& s, int m, int blocks, const float* inRe, const float* inIm,
                     float* outRe, float* outIm, const float* twiddleCos, const float* twiddleSin, float* scratch) {
  StepBody<64>(s, m, blocks, inRe, inIm, outRe, outIm, twiddleCos, twiddleSin, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideStep(const CStepView<double>& s, int m, int blocks, const double* inRe, const double* inIm,
                     double* outRe, double* outIm, const double* twiddleCos, const double* twiddleSin,
                     double* scratch) {
  StepBody<64>(s, m, blocks, inRe, inIm, outRe, outIm, twiddleCos, twiddleSin, scratch);
}

MARLOCK_VECTOR_CLONES
static void NarrowRest(const CStepView<float>& s, int sequences, int n, int groups, const int* from,
                       const float* inRe, const float* inIm, float* outRe, float* outIm, float* scratch) {
  RestBody<32>(s, sequences, n, groups, from, inRe, inIm, outRe, outIm, scratch);
}

MARLOCK_VECTOR_CLONES
static void NarrowRest(const CStepView<double>& s, int sequences, int n, int groups, const int* from,
                       const double* inRe, const double* inIm, double* outRe, double* outIm, double* scratch) {
  RestBody<32>(s, sequences, n, groups, from, inRe, inIm, outRe, outIm, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideRest(const CStepView<float>& s, int sequences, int n, int groups, const int* from,
                     const float* inRe, const float* inIm, float* outRe, float* outIm, float* scratch) {
  RestBody<64>(s, sequences, n, groups, from, inRe, inIm, outRe, outIm, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideRest(const CStepView<double>& s, int sequences, int n, int groups, const int* from,
                     const double* inRe, const double* inIm, double* outRe, double* outIm, double* scratch) {
  RestBody<64>(s, sequences, n, groups, from, inRe, inIm, outRe, outIm, scratch);
}

// True when a step of `groups` groups runs in the wide vectors: on
// processors with AVX-512, for at least one wide vector's worth of groups
// (fewer would leave most of its lanes empty).
template <typename T>
bool WideStepOf(long groups) {
  return groups >= kChunk<T, kWidest> && mixed_radix::Wide();
}

template <typename T>
void Rest(const CStepView<T>& s, int sequences, int n, int groups, const int* from, const T* inRe, const T* inIm,
          T* outRe, T* outIm, T* scratch) {
  if (WideStepOf<T>(static_cast<long>(sequences) * groups))
    WideRest(s, sequences, n, groups, from, inRe, inIm, outRe, outIm, scratch);
  else
    NarrowRest(s, sequences, n, groups, from, inRe, inIm, outRe, outIm, scratch);
}

template <typename T>
void Step(const CStepView<T>& s, int m, int blocks, const T* inRe, const T* inIm, T* outRe, T* outIm,
          const T* twiddleCos, const T* twiddleSin, T* scratch) {
  if (WideStepOf<T>(static_cast<long>(blocks) * m))
    WideStep(s, m, blocks, inRe, inIm, outRe, outIm, twiddleCos, twiddleSin, scratch);
  else
    NarrowStep(s, m, blocks, inRe, inIm, outRe, outIm, twiddleCos, twiddleSin, scratch);
}

// Onto (c, sn) the sums over j < h = (p - 1)/2 of cos(2 pi i (j + 1)/p) u_j
// and of sin(2 pi i (j + 1)/p) w_j, and with `kTwo` onto (c1, sn1) those of
// i + 1 in the same pass (each u_j and w_j loaded once for both).
template <bool kTwo, typename V, typename T>
MARLOCK_INLINE_BODY void RootSums(const CStepView<T>& s, int i, const V* u, const V* w, V& c, V& sn, V& c1, V& sn1) {
  const int p = s.p, h = (p - 1) / 2;
  int index = 0, next = 0;
  for (int j = 0; j < h; ++j) {
    index += i;
    if (index >= p) index -= p;
    c += s.cosines[index] * u[j];
    sn += s.sines[index] * w[j];
    if constexpr (kTwo) {
      next += i + 1;
      if (next >= p) next -= p;
      c1 += s.cosines[next] * u[j];
      sn1 += s.sines[next] * w[j];
    }
  }
}

// Bin k = A - i B of the real step times its twiddle (c - i sn).
template <typename V, typename T>
MARLOCK_INLINE_BODY void PutRealBin(int k, const V& A, const V& B, T* outRe, T* outIm, std::ptrdiff_t outStride,
                                    const T* tc, const T* ts, std::ptrdiff_t twStride) {
  V c, sn;
  Load(c, tc + k * twStride);
  Load(sn, ts + k * twStride);
  Store(outRe + k * outStride, A * c - B * sn);
  Store(outIm + k * outStride, -(A * sn + B * c));
}

// Values a and p - a of the real step back.
template <typename V, typename T>
MARLOCK_INLINE_BODY void PutRealValues(int a, int p, const V& t0, const V& two, const V& C, const V& S, T* out,
                                       std::ptrdiff_t outStride) {
  Store(out + a * outStride, t0 + two * (C - S));
  Store(out + (p - a) * outStride, t0 + two * (C + S));
}

// The real step of kChunk groups: value j of group row a at in[a * inStride
// + j]; bins k <= h = (p - 1)/2 of the p-point transforms, times the
// twiddles e^{-i 2 pi k b/n} = (tc - i ts)[k * twStride + j], into
// (outRe, outIm)[k * outStride + j]. With the sums s_a = x_a + x_{p-a} and
// differences d_a = x_a - x_{p-a}: X_0 = x_0 + sum_a s_a, X_k = A_k - i B_k
// for A_k = x_0 + sum_a s_a cos(2 pi a k/p), B_k = sum_a d_a sin(2 pi a
// k/p). `scratch` holds 2h vectors.
template <typename V, typename T>
MARLOCK_INLINE_BODY void RealChunk(const CStepView<T>& s, const T* in, std::ptrdiff_t inStride, T* outRe, T* outIm,
                                   std::ptrdiff_t outStride, const T* tc, const T* ts, std::ptrdiff_t twStride,
                                   V* scratch) {
  const int p = s.p, h = (p - 1) / 2;
  V* sums = scratch;
  V* differences = scratch + h;
  V x0;
  Load(x0, in);
  V total = x0;
  for (int a = 1; a <= h; ++a) {
    V u, w;
    Load(u, in + a * inStride);
    Load(w, in + (p - a) * inStride);
    sums[a - 1] = u + w;
    differences[a - 1] = u - w;
    total += sums[a - 1];
  }
  Store(outRe, total);
  Store(outIm, V{});
  int k = 1;
  for (; k + 1 <= h; k += 2) {
    V A = x0, B = {}, A1 = x0, B1 = {};
    RootSums<true>(s, k, sums, differences, A, B, A1, B1);
    PutRealBin(k, A, B, outRe, outIm, outStride, tc, ts, twStride);
    PutRealBin(k + 1, A1, B1, outRe, outIm, outStride, tc, ts, twStride);
  }
  for (; k <= h; ++k) {
    V A = x0, B = {};
    RootSums<false>(s, k, sums, differences, A, B, A, B);
    PutRealBin(k, A, B, outRe, outIm, outStride, tc, ts, twStride);
  }
}

// The real step back for kChunk groups: the rows k <= h at (inRe, inIm)[k *
// inStride + j], times e^{+i 2 pi k b/n} = (tc + i ts)[k * twStride + j],
// are t_k; t_{p-k} = conj t_k, so x_a = t_0 + 2 (C_a - S_a) and x_{p-a} =
// t_0 + 2 (C_a + S_a) for C_a = sum_k Re t_k cos(2 pi a k/p) and S_a =
// sum_k Im t_k sin(2 pi a k/p), into out[a * outStride + j] (the imaginary
// part of t_0 is left out: 0 for a Hermitian spectrum). `scratch` holds 2h
// vectors.
template <typename V, typename T>
MARLOCK_INLINE_BODY void RealInverseChunk(const CStepView<T>& s, const T* inRe, const T* inIm,
                                          std::ptrdiff_t inStride, const T* tc, const T* ts, std::ptrdiff_t twStride,
                                          T* out, std::ptrdiff_t outStride, V* scratch) {
  const int p = s.p, h = (p - 1) / 2;
  V* re = scratch;
  V* im = scratch + h;
  V t0;
  Load(t0, inRe);
  V total = {};
  for (int k = 1; k <= h; ++k) {
    V zr, zi, c, sn;
    Load(zr, inRe + k * inStride);
    Load(zi, inIm + k * inStride);
    Load(c, tc + k * twStride);
    Load(sn, ts + k * twStride);
    re[k - 1] = zr * c - zi * sn;
    im[k - 1] = zr * sn + zi * c;
    total += re[k - 1];
  }
  const V two = V{} + T(2);
  Store(out, t0 + two * total);
  int a = 1;
  for (; a + 1 <= h; a += 2) {
    V C = {}, S = {}, C1 = {}, S1 = {};
    RootSums<true>(s, a, re, im, C, S, C1, S1);
    PutRealValues(a, p, t0, two, C, S, out, outStride);
    PutRealValues(a + 1, p, t0, two, C1, S1, out, outStride);
  }
  for (; a <= h; ++a) {
    V C = {}, S = {};
    RootSums<false>(s, a, re, im, C, S, C, S);
    PutRealValues(a, p, t0, two, C, S, out, outStride);
  }
}

// The rows k <= h of the real form, one after another: row k's real parts
// at rows + k m, its imaginary parts RealRowsImaginary(h, m) values later;
// each part ends in a wide vector's worth of zeros (or values of no row).
template <typename T>
std::ptrdiff_t RealRowsImaginary(int h, int m) {
  return static_cast<std::ptrdiff_t>(h + 1) * m + kChunk<T, kWidest>;
}

// The real step of a row of p x m values into the rows k <= h (laid out as
// RealRowsImaginary gives; twiddles k part + b, part >= m rounded up to
// kChunk); the groups after the last whole chunk through a padded copy.
// `scratch` holds 4h + p + 2 vectors.
template <int W, typename T>
MARLOCK_INLINE_BODY void RealStepBody(const CStepView<T>& s, int m, int part, const T* in, T* rows,
                                      const T* twiddleCos, const T* twiddleSin, T* scratch) {
  constexpr int C = kChunk<T, W>;
  const int p = s.p, h = (p - 1) / 2;
  const int whole = m - m % C;
  Vector<T, W>* vectors = reinterpret_cast<Vector<T, W>*>(scratch);
  T* im = rows + RealRowsImaginary<T>(h, m);
  for (int b = 0; b < whole; b += C)
    RealChunk(s, in + b, m, rows + b, im + b, m, twiddleCos + b, twiddleSin + b, part, vectors);
  if (whole == m) return;
  T* pad = scratch + 2 * h * C;
  T* padRe = pad + p * C;
  T* padIm = padRe + (h + 1) * C;
  const int left = m - whole;
  for (int a = 0; a < p; ++a)
    for (int l = 0; l < C; ++l) pad[a * C + l] = l < left ? in[a * m + whole + l] : T(0);
  RealChunk(s, pad, C, padRe, padIm, C, twiddleCos + whole, twiddleSin + whole, part, vectors);
  for (int k = 0; k <= h; ++k)
    for (int l = 0; l < left; ++l) {
      rows[k * m + whole + l] = padRe[k * C + l];
      im[k * m + whole + l] = padIm[k * C + l];
    }
}

template <int W, typename T>
MARLOCK_INLINE_BODY void RealInverseStepBody(const CStepView<T>& s, int m, int part, const T* rows, T* out,
                                             const T* twiddleCos, const T* twiddleSin, T* scratch) {
  constexpr int C = kChunk<T, W>;
  const int p = s.p, h = (p - 1) / 2;
  const int whole = m - m % C;
  Vector<T, W>* vectors = reinterpret_cast<Vector<T, W>*>(scratch);
  const T* im = rows + RealRowsImaginary<T>(h, m);
  for (int b = 0; b < whole; b += C)
    RealInverseChunk(s, rows + b, im + b, m, twiddleCos + b, twiddleSin + b, part, out + b, m, vectors);
  if (whole == m) return;
  T* pad = scratch + 2 * h * C;
  const int left = m - whole;
  // (The lanes after the last row's values read the rows' zeroed ends.)
  RealInverseChunk(s, rows + whole, im + whole, m, twiddleCos + whole, twiddleSin + whole, part, pad, C, vectors);
  for (int a = 0; a < p; ++a)
    for (int l = 0; l < left; ++l) out[a * m + whole + l] = pad[a * C + l];
}

MARLOCK_VECTOR_CLONES
static void NarrowRealStep(const CStepView<float>& s, int m, int part, const float* in, float* rows,
                           const float* twiddleCos, const float* twiddleSin, float* scratch) {
  RealStepBody<32>(s, m, part, in, rows, twiddleCos, twiddleSin, scratch);
}

MARLOCK_VECTOR_CLONES
static void NarrowRealStep(const CStepView<double>& s, int m, int part, const double* in, double* rows,
                           const double* twiddleCos, const double* twiddleSin, double* scratch) {
  RealStepBody<32>(s, m, part, in, rows, twiddleCos, twiddleSin, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideRealStep(const CStepView<float>& s, int m, int part, const float* in, float* rows,
                         const float* twiddleCos, const float* twiddleSin, float* scratch) {
  RealStepBody<64>(s, m, part, in, rows, twiddleCos, twiddleSin, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideRealStep(const CStepView<double>& s, int m, int part, const double* in, double* rows,
                         const double* twiddleCos, const double* twiddleSin, double* scratch) {
  RealStepBody<64>(s, m, part, in, rows, twiddleCos, twiddleSin, scratch);
}

template <typename T>
void RealStep(const CStepView<T>& s, int m, int part, const T* in, T* rows, const T* twiddleCos,
              const T* twiddleSin, T* scratch) {
  if (WideStepOf<T>(m))
    WideRealStep(s, m, part, in, rows, twiddleCos, twiddleSin, scratch);
  else
    NarrowRealStep(s, m, part, in, rows, twiddleCos, twiddleSin, scratch);
}

MARLOCK_VECTOR_CLONES
static void NarrowRealInverseStep(const CStepView<float>& s, int m, int part, const float* rows, float* out,
                                  const float* twiddleCos, const float* twiddleSin, float* scratch) {
  RealInverseStepBody<32>(s, m, part, rows, out, twiddleCos, twiddleSin, scratch);
}

MARLOCK_VECTOR_CLONES
static void NarrowRealInverseStep(const CStepView<double>& s, int m, int part, const double* rows, double* out,
                                  const double* twiddleCos, const double* twiddleSin, double* scratch) {
  RealInverseStepBody<32>(s, m, part, rows, out, twiddleCos, twiddleSin, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideRealInverseStep(const CStepView<float>& s, int m, int part, const float* rows, float* out,
                                const float* twiddleCos, const float* twiddleSin, float* scratch) {
  RealInverseStepBody<64>(s, m, part, rows, out, twiddleCos, twiddleSin, scratch);
}

MARLOCK_WIDE_VECTORS
static void WideRealInverseStep(const CStepView<double>& s, int m, int part, const double* rows, double* out,
                                const double* twiddleCos, const double* twiddleSin, double* scratch) {
  RealInverseStepBody<64>(s, m, part, rows, out, twiddleCos, twiddleSin, scratch);
}

template <typename T>
void RealInverseStep(const CStepView<T>& s, int m, int part, const T* rows, T* out, const T* twiddleCos,
                     const T* twiddleSin, T* scratch) {
  if (WideStepOf<T>(m))
    WideRealInverseStep(s, m, part, rows, out, twiddleCos, twiddleSin, scratch);
  else
    NarrowRealInverseStep(s, m, part, rows, out, twiddleCos, twiddleSin, scratch);
}

// The calling thread's work of the real form: the rows k <= h of p x m
// values (real and imaginary parts, 2 part values a row) and the step's
// scratch, its vectors on their own alignment.
template <typename T>
struct CRealWork {
  T* rows;
  T* scratch;
};

template <typename T>
CRealWork<T> RealWork(int p, int m) {
  thread_local fft_engine::Buffer<T> work;
  const int h = (p - 1) / 2;
  const std::size_t rows = 2 * static_cast<std::size_t>(RealRowsImaginary<T>(h, m));
  constexpr int C = kChunk<T, kWidest>;
  work.Resize(static_cast<int>(rows + (4 * h + p + 4) * C));
  // The parts' ends, read by the last chunk of the step back.
  std::fill_n(work.data() + rows / 2 - C, C, T(0));
  std::fill_n(work.data() + rows - C, C, T(0));
  const std::uintptr_t after = reinterpret_cast<std::uintptr_t>(work.data() + rows);
  const std::uintptr_t align = kWidest;
  return {work.data(), reinterpret_cast<T*>((after + align - 1) / align * align)};
}

// The values of the calling thread's work: two blocks of n complex values
// (re, then im, PartLength(n) apart), a split copy for interleaved
// sequences, and the steps' scratch.
template <typename T>
T* Work(int n, int largestPrime) {
  thread_local fft_engine::Buffer<T> work;
  const int part = fft_engine::PartLength(n);
  const int h = (largestPrime - 1) / 2;
  constexpr int C = kChunk<T, kWidest>;
  work.Resize(6 * part + 4 * h * C + 6 * largestPrime * C + C);
  return work.data();
}

// FFTW's plan of the rows: the transforms of `rest` values of every row the
// steps left (the product of the primes of the steps rows), each bin put
// in its place, from one work block into the other, with the kernel e^{-i}
// of the parts as given. FFTW runs a plan on other arrays only with the
// same distances from real to imaginary parts, so the kernel e^{+i}
// (exchanged parts) has a plan of its own: `exchanged`.
template <typename T>
void* PlanRows(const std::vector<int>& primes, int n, int count, int rest, T* from, T* to, bool exchanged) {
  const int part = fft_engine::PartLength(count * n);
  using Dim = std::conditional_t<std::is_same_v<T, float>, fftwf_iodim, fftw_iodim>;
  // Sequences one after another, each transformed alike.
  std::vector<Dim> rows;
  if (count > 1) rows.push_back(Dim{count, n, n});
  int before = 1, length = n;
  for (int p : primes) {
    length /= p;
    rows.push_back(Dim{p, length, before});
    before *= p;
  }
  Dim dim{rest, 1, before};
  T* ri = exchanged ? from + part : from;
  T* ii = exchanged ? from : from + part;
  T* ro = exchanged ? to + part : to;
  T* io = exchanged ? to : to + part;
  std::lock_guard<std::mutex> planner(fftw_traits::PlannerMutex());
  void* plan = nullptr;
  if constexpr (std::is_same_v<T, float>)
    plan = fftwf_plan_guru_split_dft(1, &dim, static_cast<int>(rows.size()), rows.data(), ri, ii, ro, io,
                                     FFTW_ESTIMATE);
  else
    plan = fftw_plan_guru_split_dft(1, &dim, static_cast<int>(rows.size()), rows.data(), ri, ii, ro, io,
                                    FFTW_ESTIMATE);
  if (!plan) throw std::bad_alloc();
  return plan;
}

template <typename T>
void RunRows(void* plan, T* re, T* im, T* outRe, T* outIm) {
  if constexpr (std::is_same_v<T, float>)
    fftwf_execute_split_dft(static_cast<fftwf_plan>(plan), re, im, outRe, outIm);
  else
    fftw_execute_split_dft(static_cast<fftw_plan>(plan), re, im, outRe, outIm);
}

}  // namespace mixed_radix_detail

namespace mixed_radix {

bool Vectorised() {
#if defined(__x86_64__)
  static const bool vectorised = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return vectorised;
#else
  return false;
#endif
}

bool Wide() {
#if defined(__x86_64__)
  static const bool wide = Vectorised() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
  return wide;
#else
  return false;
#endif
}

bool RowsTogether(int m, int rows) {
  return static_cast<long>(rows) * m <= kRowsTogether && !StepPrimes(m).empty();
}

std::vector<int> StepPrimes(int n) {
  std::vector<int> primes;
  int rest = std::max(n, 1);
  for (int p = kLargestStepPrime; p >= kSmallestStepPrime; --p) {
    if (rest % p != 0) continue;
    bool prime = true;
    for (int d = 2; d * d <= p && prime; ++d) prime = p % d != 0;
    if (!prime) continue;
    for (; rest % p == 0; rest /= p) primes.push_back(p);
  }
  return primes;
}

}  // namespace mixed_radix

namespace mixed_radix_detail {

// A step of prime p over groups of m values, its roots made.
template <typename T>
std::unique_ptr<typename mixed_radix::CMixedRadix<T>::CStep> StepOf(int p, int m) {
  auto step = std::make_unique<typename mixed_radix::CMixedRadix<T>::CStep>();
  step->p = p;
  step->m = m;
  step->cosines.resize(p);
  step->sines[0].resize(p);
  step->sines[1].resize(p);
  for (int j = 0; j < p; ++j) {
    const double angle = 2.0 * std::numbers::pi * j / p;
    step->cosines[j] = static_cast<T>(std::cos(angle));
    step->sines[0][j] = static_cast<T>(-std::sin(angle));
    step->sines[1][j] = static_cast<T>(std::sin(angle));
  }
  return step;
}

// True when the rest of a length after its steps runs as a last step of
// the form's own: an odd prime up to 13 (FFTW's plans of split arrays run
// its transforms one at a time, not in vectors: 1,333 transforms of 13
// points in 48 us, the steps of 31 and 43 points over the same 17,329
// values in about as long).
bool OwnRest(int rest) { return rest == 3 || rest == 5 || rest == 7 || rest == 11 || rest == 13; }

}  // namespace mixed_radix_detail

namespace mixed_radix {

template <typename T>
CMixedRadix<T>::CMixedRadix(int n, int count) : m_n(std::max(n, 1)), m_count(std::max(count, 1)), m_rest(m_n) {
  const std::vector<int> primes = StepPrimes(m_n);
  int length = m_n;
  for (int p : primes) {
    auto step = mixed_radix_detail::StepOf<T>(p, length / p);
    const std::size_t values = static_cast<std::size_t>(length);
    step->twiddleCos.resize(values);
    step->twiddleSin[0].resize(values);
    step->twiddleSin[1].resize(values);
    for (int k = 0; k < p; ++k)
      for (int b = 0; b < step->m; ++b) {
        // The angle's numerator k b reduced mod the length, in integers.
        const std::int64_t r = (static_cast<std::int64_t>(k) * b) % length;
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(r) / length;
        const std::size_t at = static_cast<std::size_t>(k) * step->m + b;
        step->twiddleCos[at] = static_cast<T>(std::cos(angle));
        step->twiddleSin[0][at] = static_cast<T>(-std::sin(angle));
        step->twiddleSin[1][at] = static_cast<T>(std::sin(angle));
      }
    m_steps.push_back(std::move(step));
    length /= p;
  }
  m_rest = length;
  m_last = m_steps.empty() ? 0 : static_cast<int>((m_steps.size() - 1) % 2);
  if (!m_steps.empty() && mixed_radix_detail::OwnRest(m_rest)) {
    // Group o of the last step, o = i_0 + p_0 (i_1 + p_1 (...)) for the
    // steps' primes p_s, starts at the sum of i_s times the length after
    // step s.
    m_restStep = mixed_radix_detail::StepOf<T>(m_rest, 1);
    const int groups = m_n / m_rest;
    m_restFrom.resize(static_cast<std::size_t>(groups));
    for (int o = 0; o < groups; ++o) {
      int digits = o, after = m_n, at = 0;
      for (int p : primes) {
        after /= p;
        at += digits % p * after;
        digits /= p;
      }
      m_restFrom[static_cast<std::size_t>(o)] = at;
    }
    return;
  }
  // The plan is made on arrays laid out as the threads' work blocks.
  const int part = fft_engine::PartLength(m_count * m_n);
  fft_engine::Buffer<T> arrays(4 * part);
  // (A length without such primes, which the engine never sends here, runs
  // by the plan alone, from block 0.)
  T* from = arrays.data() + 2 * part * m_last;
  T* to = arrays.data() + 2 * part * (1 - m_last);
  for (int sign = 0; sign < 2; ++sign)
    m_plans[sign] = mixed_radix_detail::PlanRows<T>(primes, m_n, m_count, m_rest, from, to, sign == 1);
}

template <typename T>
CMixedRadix<T>::~CMixedRadix() {
  std::lock_guard<std::mutex> planner(fftw_traits::PlannerMutex());
  for (void* plan : m_plans) {
    if (!plan) continue;
    if constexpr (std::is_same_v<T, float>)
      fftwf_destroy_plan(static_cast<fftwf_plan>(plan));
    else
      fftw_destroy_plan(static_cast<fftw_plan>(plan));
  }
}

template <typename T>
void CMixedRadix<T>::Finish(T* work, T* re, T* im, int sign) const {
  using namespace mixed_radix_detail;
  const int total = m_count * m_n, part = fft_engine::PartLength(total);
  // The scratch's vectors lie on their own alignment.
  const std::uintptr_t after = reinterpret_cast<std::uintptr_t>(work + 6 * part);
  const std::uintptr_t align = kWidest;
  T* scratch = reinterpret_cast<T*>((after + align - 1) / align * align);
  const int which = sign < 0 ? 0 : 1;
  const T* fromRe = re;
  const T* fromIm = im;
  if (m_steps.empty()) {
    std::copy(re, re + total, work);
    std::copy(im, im + total, work + part);
  }
  int blocks = m_count;
  for (std::size_t i = 0; i < m_steps.size(); ++i) {
    const CStep& s = *m_steps[i];
    T* to = work + 2 * part * static_cast<int>(i % 2);
    const CStepView<T> view{s.p, s.cosines.data(), s.sines[which].data()};
    Step(view, s.m, blocks, fromRe, fromIm, to, to + part, s.twiddleCos.data(), s.twiddleSin[which].data(), scratch);
    fromRe = to;
    fromIm = to + part;
    blocks *= s.p;
  }
  T* from = work + 2 * part * m_last;
  T* to = work + 2 * part * (1 - m_last);
  if (m_restStep) {
    const CStepView<T> view{m_rest, m_restStep->cosines.data(), m_restStep->sines[which].data()};
    Rest(view, m_count, m_n, m_n / m_rest, m_restFrom.data(), from, from + part, to, to + part, scratch);
    return;
  }
  // FFTW's kernel is e^{-i}; exchanging the parts gives e^{+i}.
  if (sign < 0)
    RunRows<T>(m_plans[0], from, from + part, to, to + part);
  else
    RunRows<T>(m_plans[1], from + part, from, to + part, to);
}

template <typename T>
void CMixedRadix<T>::RunSplit(T* re, T* im, int sign) const {
  int largest = 3;
  for (const auto& s : m_steps) largest = std::max(largest, s->p);
  const int total = m_count * m_n;
  T* work = mixed_radix_detail::Work<T>(total, largest);
  Finish(work, re, im, sign);
  const int part = fft_engine::PartLength(total);
  const T* out = work + 2 * part * (1 - m_last);
  std::copy(out, out + total, re);
  std::copy(out + part, out + part + total, im);
}

template <typename T>
void CMixedRadix<T>::Run(std::complex<T>* data, std::size_t distance, int count, int sign) const {
  int largest = 3;
  for (const auto& s : m_steps) largest = std::max(largest, s->p);
  T* work = mixed_radix_detail::Work<T>(m_n, largest);
  const int part = fft_engine::PartLength(m_n);
  T* re = work + 4 * part;
  T* im = re + part;
  const T* out = work + 2 * part * (1 - m_last);
  for (int s = 0; s < count; ++s) {
    std::complex<T>* x = data + static_cast<std::size_t>(s) * distance;
    for (int k = 0; k < m_n; ++k) {
      re[k] = x[k].real();
      im[k] = x[k].imag();
    }
    Finish(work, re, im, sign);
    for (int k = 0; k < m_n; ++k) x[k] = {out[k], out[part + k]};
  }
}

template <typename T>
const CMixedRadix<T>& Of(int n) {
  // Kept until the program ends, as the plans are.
  static std::mutex mutex;
  static auto* kept = new std::map<int, std::unique_ptr<CMixedRadix<T>>>;
  thread_local const CMixedRadix<T>* last = nullptr;
  if (last && last->Length() == n) return *last;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = kept->find(n);
    if (it != kept->end()) return *(last = it->second.get());
  }
  // Made outside the lock: making its plan waits for FFTW's planner.
  auto made = std::make_unique<CMixedRadix<T>>(n);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = kept->emplace(n, std::move(made)).first;
  return *(last = it->second.get());
}

template <typename T>
CRealMixedRadix<T>::CRealMixedRadix(int n) : m_n(std::max(n, 1)) {
  m_p = std::max(transform_routes::RealMixedRadixPrime(m_n), 1);
  m_m = m_n / m_p;
  m_cosines.resize(m_p);
  m_sines.resize(m_p);
  for (int j = 0; j < m_p; ++j) {
    const double angle = 2.0 * std::numbers::pi * j / m_p;
    m_cosines[j] = static_cast<T>(std::cos(angle));
    m_sines[j] = static_cast<T>(std::sin(angle));
  }
  const int h = (m_p - 1) / 2, part = fft_engine::PartLength(m_m);
  m_twiddleCos.assign(static_cast<std::size_t>(h + 1) * part, T(0));
  m_twiddleSin.assign(static_cast<std::size_t>(h + 1) * part, T(0));
  for (int k = 0; k <= h; ++k)
    for (int b = 0; b < m_m; ++b) {
      // The angle's numerator k b reduced mod the length, in integers.
      const std::int64_t r = (static_cast<std::int64_t>(k) * b) % m_n;
      const double angle = 2.0 * std::numbers::pi * static_cast<double>(r) / m_n;
      const std::size_t at = static_cast<std::size_t>(k) * part + b;
      m_twiddleCos[at] = static_cast<T>(std::cos(angle));
      m_twiddleSin[at] = static_cast<T>(std::sin(angle));
    }
  // Rows of primes from 17 to a few hundred together in one mixed-radix
  // transform (each such prime a step across every row, the rest one FFTW
  // plan of them all) while they stay within the cache: measured faster
  // than a row at a time there (27,117 = 23 x 1,179: 0.7 of the time),
  // slower beyond (63,176 = 149 x 424: 75 rows, 1.1 times).
  if (RowsTogether(m_m, h + 1))
    m_rows = std::make_unique<CMixedRadix<T>>(m_m, h + 1);
}

template <typename T>
void CRealMixedRadix<T>::TransformRows(T* re, T* im, int sign) const {
  if (m_rows) {
    m_rows->RunSplit(re, im, sign);
    return;
  }
  const int h = (m_p - 1) / 2;
  for (int k = 0; k <= h; ++k)
    fft_engine::ComplexSplit(re + static_cast<std::size_t>(k) * m_m, im + static_cast<std::size_t>(k) * m_m, m_m, sign);
}

template <typename T>
void CRealMixedRadix<T>::Forward(const T* in, std::complex<T>* bins) const {
  using namespace mixed_radix_detail;
  const int p = m_p, m = m_m, h = (p - 1) / 2, part = fft_engine::PartLength(m);
  const CRealWork<T> work = RealWork<T>(p, m);
  T* re = work.rows;
  T* im = re + RealRowsImaginary<T>(h, m);
  const CStepView<T> view{p, m_cosines.data(), m_sines.data()};
  RealStep(view, m, part, in, re, m_twiddleCos.data(), m_twiddleSin.data(), work.scratch);
  TransformRows(re, im, -1);
  // Bin j = k + p K is bin K of row k, or for k > h the conjugate of bin
  // m - 1 - K of row p - k (bin n - j).
  for (int j = 0, k = 0, K = 0; 2 * j <= m_n; ++j) {
    if (k <= h) {
      const std::size_t at = static_cast<std::size_t>(k) * m + K;
      bins[j] = {re[at], im[at]};
    } else {
      const std::size_t at = static_cast<std::size_t>(p - k) * m + m - 1 - K;
      bins[j] = {re[at], -im[at]};
    }
    if (++k == p) k = 0, ++K;
  }
}

template <typename T>
void CRealMixedRadix<T>::Inverse(const std::complex<T>* bins, T* out) const {
  using namespace mixed_radix_detail;
  const int n = m_n, p = m_p, m = m_m, h = (p - 1) / 2, part = fft_engine::PartLength(m);
  const CRealWork<T> work = RealWork<T>(p, m);
  T* re = work.rows;
  T* im = re + RealRowsImaginary<T>(h, m);
  // Row k holds bins k + p K (K < m) of the whole spectrum: from the half
  // spectrum, or as the conjugates of bins n - k - p K.
  for (int k = 0; k <= h; ++k) {
    T* rowRe = re + static_cast<std::size_t>(k) * m;
    T* rowIm = im + static_cast<std::size_t>(k) * m;
    for (int K = 0, j = k; K < m; ++K, j += p) {
      const bool upper = 2 * j > n;
      const int at = upper ? n - j : j;
      const T imag = at == 0 || 2 * at == n ? T(0) : bins[at].imag();
      rowRe[K] = bins[at].real();
      rowIm[K] = upper ? -imag : imag;
    }
  }
  TransformRows(re, im, 1);
  const CStepView<T> view{p, m_cosines.data(), m_sines.data()};
  RealInverseStep(view, m, part, re, out, m_twiddleCos.data(), m_twiddleSin.data(), work.scratch);
}

template <typename T>
const CRealMixedRadix<T>& RealOf(int n) {
  return kept_form::Of<CRealMixedRadix<T>>(n);
}

template class CMixedRadix<float>;
template class CMixedRadix<double>;
template const CMixedRadix<float>& Of<float>(int n);
template const CMixedRadix<double>& Of<double>(int n);
template class CRealMixedRadix<float>;
template class CRealMixedRadix<double>;
template const CRealMixedRadix<float>& RealOf<float>(int n);
template const CRealMixedRadix<double>& RealOf<double>(int n);

}  // namespace mixed_radix
