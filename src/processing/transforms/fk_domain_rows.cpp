#include "processing/transforms/fk_domain_rows.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <mutex>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/parallel/parallel_for.h"
#include "core/store/trace_store.h"
#include "processing/fft/fft_engine.h"

namespace fk_domain_rows_detail {

using Cx = std::complex<float>;
constexpr int kBlock = 128;  // frequencies transformed across the wavenumbers together

inline bool HasImaginaryPart(int f, int nh) { return f > 0 && 2 * f < nh; }

// Rows transformed in time together.
constexpr int kRows = 4;

// Bins f0 .. f0 + count - 1 (none above nh/2) of a row in halfcomplex
// order -> out[0 .. 2 count - 1], interleaved complex.
void FromHalfComplex(const float* __restrict row, int nh, int f0, int count, float* __restrict out) {
  int j = 0;
  if (f0 == 0 && count > 0) {
    out[0] = row[0];
    out[1] = 0.0f;
    j = 1;
  }
#if defined(__SSE2__)
  for (; j + 4 <= count && 2 * (f0 + j + 3) < nh; j += 4) {
    const __m128 re = _mm_loadu_ps(row + f0 + j);
    const __m128 backwards = _mm_loadu_ps(row + nh - f0 - j - 3);
    const __m128 im = _mm_shuffle_ps(backwards, backwards, _MM_SHUFFLE(0, 1, 2, 3));
    _mm_storeu_ps(out + 2 * j, _mm_unpacklo_ps(re, im));
    _mm_storeu_ps(out + 2 * j + 4, _mm_unpackhi_ps(re, im));
  }
#endif
  for (; j < count; ++j) {
    const int f = f0 + j;
    out[2 * j] = row[f];
    out[2 * j + 1] = HasImaginaryPart(f, nh) ? row[nh - f] : 0.0f;
  }
}

// The reverse: in[0 .. 2 count - 1], interleaved complex -> bins f0 .. f0 +
// count - 1 (none above nh/2) of a row in halfcomplex order.
void ToHalfComplex(const float* __restrict in, int nh, int f0, int count, float* __restrict row) {
  int j = 0;
  if (f0 == 0 && count > 0) {
    row[0] = in[0];
    j = 1;
  }
#if defined(__SSE2__)
  for (; j + 4 <= count && 2 * (f0 + j + 3) < nh; j += 4) {
    const __m128 a = _mm_loadu_ps(in + 2 * j), b = _mm_loadu_ps(in + 2 * j + 4);  // r0 i0 r1 i1, r2 i2 r3 i3
    _mm_storeu_ps(row + f0 + j, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(row + nh - f0 - j - 3, _mm_shuffle_ps(b, a, _MM_SHUFFLE(1, 3, 1, 3)));  // i3 i2 i1 i0
  }
#endif
  for (; j < count; ++j) {
    const int f = f0 + j;
    row[f] = in[2 * j];
    if (HasImaginaryPart(f, nh)) row[nh - f] = in[2 * j + 1];
  }
}

// The Hermitian part (S(k, f) + conj S(-k, -f)) / 2 of the rows of the
// wavenumbers k (re, im) and -k (reOpposite, imOpposite; the same row for
// k = 0 and k = nk/2), bins 0 .. nh/2, into re and reOpposite in
// halfcomplex order; its imaginary parts at bins 0 and nh/2, which that
// order has no room for, into edges and edgesOpposite (two values each).
// Each pair of places f and nh - f is read before it is written, so the
// pass runs in place, a pair of rows at a time in long runs both ways.
void HermitianRows(float* re, const float* im, float* reOpposite, const float* imOpposite, int nh, float* edges,
                   float* edgesOpposite) {
  edges[0] = 0.5f * (im[0] - imOpposite[0]);
  edgesOpposite[0] = 0.5f * (imOpposite[0] - im[0]);
  const float first = 0.5f * (re[0] + reOpposite[0]), firstOpposite = 0.5f * (reOpposite[0] + re[0]);
  re[0] = first;
  reOpposite[0] = firstOpposite;
  const int last = (nh - 1) / 2;  // the last bin with an imaginary part
  int f = 1;
#if defined(__SSE2__)
  const __m128 halves = _mm_set1_ps(0.5f);
  const auto reversed = [](const float* at) {
    const __m128 v = _mm_loadu_ps(at);
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3));
  };
  for (; f + 3 <= last; f += 4) {
    const int g = nh - f - 3;
    const __m128 r = _mm_loadu_ps(re + f), i = _mm_loadu_ps(im + f);
    const __m128 ro = _mm_loadu_ps(reOpposite + f), io = _mm_loadu_ps(imOpposite + f);
    const __m128 rg = reversed(re + g), ig = reversed(im + g);
    const __m128 rog = reversed(reOpposite + g), iog = reversed(imOpposite + g);
    const __m128 h = _mm_mul_ps(halves, _mm_add_ps(r, rog)), hi = _mm_mul_ps(halves, _mm_sub_ps(i, iog));
    const __m128 ho = _mm_mul_ps(halves, _mm_add_ps(ro, rg)), hio = _mm_mul_ps(halves, _mm_sub_ps(io, ig));
    _mm_storeu_ps(re + f, h);
    _mm_storeu_ps(re + g, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(0, 1, 2, 3)));
    _mm_storeu_ps(reOpposite + f, ho);
    _mm_storeu_ps(reOpposite + g, _mm_shuffle_ps(hio, hio, _MM_SHUFFLE(0, 1, 2, 3)));
  }
#endif
  for (; f <= last; ++f) {
    const int g = nh - f;
    const float h = 0.5f * (re[f] + reOpposite[g]), hi = 0.5f * (im[f] - imOpposite[g]);
    const float ho = 0.5f * (reOpposite[f] + re[g]), hio = 0.5f * (imOpposite[f] - im[g]);
    re[f] = h;
    re[g] = hi;
    reOpposite[f] = ho;
    reOpposite[g] = hio;
  }
  if (nh % 2 == 0 && nh >= 2) {
    const int m = nh / 2;
    edges[1] = 0.5f * (im[m] - imOpposite[m]);
    edgesOpposite[1] = 0.5f * (imOpposite[m] - im[m]);
    const float middle = 0.5f * (re[m] + reOpposite[m]), middleOpposite = 0.5f * (reOpposite[m] + re[m]);
    re[m] = middle;
    reOpposite[m] = middleOpposite;
  }
}

// Rows 0..ntr-1: their first nh samples (the trace's own, zeros after
// them) -> their half spectra in halfcomplex order, times scale.
void RowsToHalfComplex(float** data, const CHeader* headers, int ntr, int nh, float scale, int threads) {
  const int half = nh / 2 + 1;
  ParallelFor((ntr + kRows - 1) / kRows, 1, [&](int begin, int end) {
    float* in = fft_engine::ThreadWork<float>(static_cast<std::size_t>(kRows) * nh, 0);
    Cx* out = fft_engine::ThreadWork<Cx>(static_cast<std::size_t>(kRows) * half, 1);
    for (int b = begin; b < end; ++b) {
      const int first = b * kRows, count = std::min(kRows, ntr - first);
      for (int k = 0; k < kRows; ++k) {
        float* to = in + static_cast<std::size_t>(k) * nh;
        const int m = k < count ? std::clamp(headers[first + k].i_samples, 0, nh) : 0;
        if (m > 0) std::copy(data[first + k], data[first + k] + m, to);
        std::fill(to + m, to + nh, 0.0f);
      }
      fft_engine::RealRowsForward(in, out, kRows, nh, scale);
      for (int k = 0; k < count; ++k)
        ToHalfComplex(reinterpret_cast<const float*>(out + static_cast<std::size_t>(k) * half), nh, 0, half,
                      data[first + k]);
    }
  }, threads);
}

// The inverse: rows 0..ntr-1 in halfcomplex order -> nh real samples each.
void HalfComplexToRows(float** data, int ntr, int nh, int threads) {
  const int half = nh / 2 + 1;
  ParallelFor((ntr + kRows - 1) / kRows, 1, [&](int begin, int end) {
    float* out = fft_engine::ThreadWork<float>(static_cast<std::size_t>(kRows) * nh, 0);
    Cx* in = fft_engine::ThreadWork<Cx>(static_cast<std::size_t>(kRows) * half, 1);
    for (int b = begin; b < end; ++b) {
      const int first = b * kRows, count = std::min(kRows, ntr - first);
      for (int k = 0; k < kRows; ++k) {
        Cx* to = in + static_cast<std::size_t>(k) * half;
        if (k >= count) {
          std::fill(to, to + half, Cx());
          continue;
        }
        FromHalfComplex(data[first + k], nh, 0, half, reinterpret_cast<float*>(to));
      }
      fft_engine::RealRowsInverse(in, out, kRows, nh);
      for (int k = 0; k < count; ++k)
        std::copy_n(out + static_cast<std::size_t>(k) * nh, nh, data[first + k]);
    }
  }, threads);
}

// The sorted row of FFT wavenumber index c.
inline int SortedRow(int c, int nk) { return (c + nk / 2) % nk; }

// A block holds kBlock sequences of nk wavenumbers, one per frequency of the
// block, each sequence contiguous (fft_engine::ComplexRows); a row's values
// go into it, and come out of it, two rows at a time through columns of
// kBlock interleaved complex values.

// Columns a and b (count values each) -> wavenumbers c and c + 1 of the
// block's sequences 0 .. count - 1 (distance values apart).
void PutPair(const float* __restrict a, const float* __restrict b, int count, float* __restrict block,
             std::size_t distance, int c) {
  float* to = block + 2 * static_cast<std::size_t>(c);
  const std::size_t step = 2 * distance;
  int j = 0;
#if defined(__SSE2__)
  for (; j + 2 <= count; j += 2) {
    const __m128 va = _mm_loadu_ps(a + 2 * j), vb = _mm_loadu_ps(b + 2 * j);  // a_j a_j+1, b_j b_j+1
    _mm_storeu_ps(to + step * j, _mm_movelh_ps(va, vb));
    _mm_storeu_ps(to + step * (j + 1), _mm_movehl_ps(vb, va));
  }
#endif
  for (; j < count; ++j) {
    float* v = to + step * j;
    v[0] = a[2 * j];
    v[1] = a[2 * j + 1];
    v[2] = b[2 * j];
    v[3] = b[2 * j + 1];
  }
}

// The reverse: wavenumbers c and c + 1 of sequences 0 .. count - 1 -> columns
// a and b.
void TakePair(const float* __restrict block, std::size_t distance, int c, int count, float* __restrict a,
              float* __restrict b) {
  const float* from = block + 2 * static_cast<std::size_t>(c);
  const std::size_t step = 2 * distance;
  int j = 0;
#if defined(__SSE2__)
  for (; j + 2 <= count; j += 2) {
    const __m128 v0 = _mm_loadu_ps(from + step * j), v1 = _mm_loadu_ps(from + step * (j + 1));
    _mm_storeu_ps(a + 2 * j, _mm_movelh_ps(v0, v1));
    _mm_storeu_ps(b + 2 * j, _mm_movehl_ps(v1, v0));
  }
#endif
  for (; j < count; ++j) {
    const float* v = from + step * j;
    a[2 * j] = v[0];
    a[2 * j + 1] = v[1];
    b[2 * j] = v[2];
    b[2 * j + 1] = v[3];
  }
}

// Wavenumbers first .. nk - 1 of sequences 0 .. count - 1 are zero, and
// sequences count .. kBlock - 1 whole.
void ClearBlock(Cx* block, std::size_t distance, int first, int nk, int count) {
  for (int j = 0; j < count; ++j) std::fill(block + j * distance + first, block + j * distance + nk, Cx());
  std::fill(block + count * distance, block + kBlock * distance, Cx());
}

// count values of a block's column (interleaved complex) times scale into
// re[0..count-1] and im[0..count-1]; peaks[0] and peaks[1] are raised to
// the largest magnitude of the real and the imaginary parts stored (NaN
// values passed over, as PeakAbsolute does).
void ScatterColumn(const float* __restrict from, int count, float scale, float* __restrict re, float* __restrict im,
                   float* peaks) {
  int j = 0;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 factor = _mm_set1_ps(scale);
  __m128 peak = _mm_setzero_ps();  // lanes: real, imaginary, real, imaginary
  for (; j + 4 <= count; j += 4) {
    const __m128 a = _mm_mul_ps(_mm_loadu_ps(from + 2 * j), factor);      // r0 i0 r1 i1
    const __m128 b = _mm_mul_ps(_mm_loadu_ps(from + 2 * j + 4), factor);  // r2 i2 r3 i3
    peak = _mm_max_ps(_mm_and_ps(a, magnitude), peak);
    peak = _mm_max_ps(_mm_and_ps(b, magnitude), peak);
    _mm_storeu_ps(re + j, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));  // r0 r1 r2 r3
    _mm_storeu_ps(im + j, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peak);
  peaks[0] = std::max({peaks[0], lanes[0], lanes[2]});
  peaks[1] = std::max({peaks[1], lanes[1], lanes[3]});
#endif
  for (; j < count; ++j) {
    const float r = from[2 * j] * scale, i = from[2 * j + 1] * scale;
    re[j] = r;
    im[j] = i;
    if (std::fabs(r) > peaks[0]) peaks[0] = std::fabs(r);
    if (std::fabs(i) > peaks[1]) peaks[1] = std::fabs(i);
  }
}

// Bins 1 .. count of a row (re, im) conjugated into bins nh - 1 .. nh -
// count of another's (toRe, toIm: no bin in common with them);
// peaks[0] and peaks[1] are raised to the largest magnitude of the real and
// the imaginary parts stored (NaN values passed over). A row at a time, in
// long runs both ways.
void ConjugateBackwards(const float* __restrict re, const float* __restrict im, int count, int nh,
                        float* __restrict toRe, float* __restrict toIm, float* peaks) {
  int f = 1;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u)));
  __m128 peakRe = _mm_setzero_ps(), peakIm = _mm_setzero_ps();
  for (; f + 3 <= count; f += 4) {
    const __m128 r = _mm_loadu_ps(re + f), i = _mm_xor_ps(_mm_loadu_ps(im + f), sign);
    peakRe = _mm_max_ps(_mm_and_ps(r, magnitude), peakRe);
    peakIm = _mm_max_ps(_mm_and_ps(i, magnitude), peakIm);
    _mm_storeu_ps(toRe + nh - f - 3, _mm_shuffle_ps(r, r, _MM_SHUFFLE(0, 1, 2, 3)));
    _mm_storeu_ps(toIm + nh - f - 3, _mm_shuffle_ps(i, i, _MM_SHUFFLE(0, 1, 2, 3)));
  }
  alignas(16) float lanesRe[4], lanesIm[4];
  _mm_store_ps(lanesRe, peakRe);
  _mm_store_ps(lanesIm, peakIm);
  peaks[0] = std::max({peaks[0], lanesRe[0], lanesRe[1], lanesRe[2], lanesRe[3]});
  peaks[1] = std::max({peaks[1], lanesIm[0], lanesIm[1], lanesIm[2], lanesIm[3]});
#endif
  for (; f <= count; ++f) {
    const float r = re[f], i = -im[f];
    toRe[nh - f] = r;
    toIm[nh - f] = i;
    if (std::fabs(r) > peaks[0]) peaks[0] = std::fabs(r);
    if (std::fabs(i) > peaks[1]) peaks[1] = std::fabs(i);
  }
}

// Across the wavenumbers: the half spectra of rows 0..ntr-1 (the nk - ntr
// zero traces after them) -> the F-K domain times scale, every bin f < nh
// of the row sorted by wavenumber (real parts in data, imaginary parts in
// stack), and the peaks of both parts of every sorted row. The bins above
// nh/2 are the conjugates of the opposite wavenumber's.
void WavenumbersForward(float** data, float** stack, int ntr, int nk, int nh, float scale, float* peaks,
                        float* peaksIm, int threads) {
  const int half = nh / 2 + 1;
  const std::size_t distance = static_cast<std::size_t>(fft_engine::ComplexRowDistance(nk));
  std::fill(peaks, peaks + nk, 0.0f);
  std::fill(peaksIm, peaksIm + nk, 0.0f);
  std::mutex merging;
  ParallelFor((half + kBlock - 1) / kBlock, 1, [&](int begin, int end) {
    Cx* block = fft_engine::ThreadWork<Cx>(distance * kBlock, 0);
    Cx* columns = fft_engine::ThreadWork<Cx>(2 * kBlock, 1);
    float* a = reinterpret_cast<float*>(columns);
    float* b = reinterpret_cast<float*>(columns + kBlock);
    float* blockValues = reinterpret_cast<float*>(block);
    std::vector<float> mine(static_cast<std::size_t>(2 * nk), 0.0f);  // peaks of the sorted rows, both parts
    for (int bl = begin; bl < end; ++bl) {
      const int f0 = bl * kBlock, count = std::min(kBlock, half - f0);
      const int paired = std::min(ntr + (ntr & 1), nk);  // the wavenumbers filled two at a time
      for (int c = 0; c < paired; c += 2) {
        FromHalfComplex(data[c], nh, f0, count, a);
        if (c + 1 < ntr)
          FromHalfComplex(data[c + 1], nh, f0, count, b);
        else
          std::fill(b, b + 2 * count, 0.0f);
        PutPair(a, b, count, blockValues, distance, c);
      }
      ClearBlock(block, distance, paired, nk, count);
      fft_engine::ComplexRows(block, kBlock, nk, -1);
      for (int c = 0; c < nk; c += 2) {
        TakePair(blockValues, distance, c, count, a, b);
        const int r = SortedRow(c, nk), next = SortedRow(c + 1, nk);
        ScatterColumn(a, count, scale, data[r] + f0, stack[r] + f0, &mine[2 * r]);
        ScatterColumn(b, count, scale, data[next] + f0, stack[next] + f0, &mine[2 * next]);
      }
    }
    std::lock_guard<std::mutex> lock(merging);
    for (int r = 0; r < nk; ++r) {
      peaks[r] = std::max(peaks[r], mine[2 * r]);
      peaksIm[r] = std::max(peaksIm[r], mine[2 * r + 1]);
    }
  }, threads);
  // Bins nh - 1 .. half of each sorted row: the conjugates of bins 1 .. nh -
  // half of the opposite wavenumber's row, written once all those are.
  ParallelFor(nk, 1, [&](int begin, int end) {
    for (int r = begin; r < end; ++r) {
      const int c = SortedRow(r, nk);  // the wavenumber index of row r (nk is even)
      const int opposite = SortedRow((nk - c) % nk, nk);
      float rowPeaks[2] = {peaks[opposite], peaksIm[opposite]};
      ConjugateBackwards(data[r], stack[r], nh - half, nh, data[opposite], stack[opposite], rowPeaks);
      peaks[opposite] = rowPeaks[0];
      peaksIm[opposite] = rowPeaks[1];
    }
  }, threads);
}

// The inverse across the wavenumbers: the F-K domain in the sorted rows ->
// the half spectra of rows 0..ntr-1 in halfcomplex order, unscaled. The
// real part of the whole 2-D inverse is the inverse of the domain's
// Hermitian part, (S(k, f) + conj S(-k, -f)) / 2, which has a half
// spectrum.
void WavenumbersInverse(float** data, const float* const* stack, int ntr, int nk, int nh, int threads) {
  const int half = nh / 2 + 1;
  const std::size_t distance = static_cast<std::size_t>(fft_engine::ComplexRowDistance(nk));
  // The Hermitian part of every sorted row, in place of its real parts.
  std::vector<float> edges(static_cast<std::size_t>(2 * nk), 0.0f);  // imaginary parts at bins 0 and nh/2
  ParallelFor(nk, 1, [&](int begin, int end) {
    for (int r = begin; r < end; ++r) {
      const int c = SortedRow(r, nk);  // the wavenumber index of row r (nk is even)
      const int opposite = SortedRow((nk - c) % nk, nk);
      if (opposite < r) continue;  // done with its opposite
      HermitianRows(data[r], stack[r], data[opposite], stack[opposite], nh, &edges[2 * r], &edges[2 * opposite]);
    }
  }, threads);
  ParallelFor((half + kBlock - 1) / kBlock, 1, [&](int begin, int end) {
    Cx* block = fft_engine::ThreadWork<Cx>(distance * kBlock, 0);
    Cx* columns = fft_engine::ThreadWork<Cx>(2 * kBlock, 1);
    float* pair[2] = {reinterpret_cast<float*>(columns), reinterpret_cast<float*>(columns + kBlock)};
    float* blockValues = reinterpret_cast<float*>(block);
    for (int bl = begin; bl < end; ++bl) {
      const int f0 = bl * kBlock, count = std::min(kBlock, half - f0);
      const int middle = nh % 2 == 0 && nh / 2 - f0 < count ? nh / 2 - f0 : -1;  // bin nh/2 in this block
      for (int c = 0; c < nk; c += 2) {
        for (int k = 0; k < 2; ++k) {
          const int r = SortedRow(c + k, nk);
          FromHalfComplex(data[r], nh, f0, count, pair[k]);
          if (f0 == 0) pair[k][1] = edges[2 * r];
          if (middle >= 0) pair[k][2 * middle + 1] = edges[2 * r + 1];
        }
        PutPair(pair[0], pair[1], count, blockValues, distance, c);
      }
      ClearBlock(block, distance, nk, nk, count);
      fft_engine::ComplexRows(block, kBlock, nk, 1);
      for (int c = 0; c < ntr; c += 2) {
        TakePair(blockValues, distance, c, count, pair[0], pair[1]);
        ToHalfComplex(pair[0], nh, f0, count, data[c]);
        if (c + 1 < ntr) ToHalfComplex(pair[1], nh, f0, count, data[c + 1]);
      }
    }
  }, threads);
}

}  // namespace fk_domain_rows_detail

void FkDomainForwardInRows(float** data, float** stack, const CHeader* headers, int ntr, int nk, int nh,
                           float* peaks, float* peaksIm, int threads) {
  using namespace fk_domain_rows_detail;
  // The whole 1/(nh nk) inside the time transforms: no sum across the
  // wavenumbers then exceeds the record's peak, so a record near the
  // float's largest stays finite all the way.
  RowsToHalfComplex(data, headers, ntr, nh, 1.0f / (static_cast<float>(nh) * static_cast<float>(nk)), threads);
  WavenumbersForward(data, stack, ntr, nk, nh, 1.0f, peaks, peaksIm, threads);
}

void FkDomainInverseInRows(float** data, const float* const* stack, int ntr, int nk, int nh, int threads) {
  using namespace fk_domain_rows_detail;
  WavenumbersInverse(data, stack, ntr, nk, nh, threads);
  HalfComplexToRows(data, ntr, nh, threads);
}

void PlanFkDomainRowsAhead(int traces, int samples) {
  using namespace fk_domain_rows_detail;
  if (traces < 2 || samples < 2) return;
  // The keys RowsToHalfComplex, HalfComplexToRows and the wavenumber
  // blocks ask for.
  fft_engine::PlanRowsAhead(kRows, samples, kBlock, WavenumberRowCount(traces));
  // Each loop thread makes its work arrays of both directions and runs
  // their transforms once on zeros, as a block of the command would; then
  // grows its memory arena for what FFTW's plan of the blocks allocates
  // besides in the command's run (up to about one and a half square blocks
  // of nk sequences: 0.8 MB at 256 wavenumbers, 3.1 MB at 512): four are
  // touched and given back (with two, the first run still met new pages in
  // about half the runs at 96 x 4,096, the loops between the readying and
  // the transform taking some of it). The arena
  // keeps what is given back (platform/heap_reserve trims only far larger
  // tops); beyond kArenaReadied it would be a mapping of its own, given
  // back to the system at once.
  fft_engine::ReadyLoopThreadsAhead([nh = samples, nk = WavenumberRowCount(traces)] {
    const int half = nh / 2 + 1;
    const std::size_t distance = static_cast<std::size_t>(fft_engine::ComplexRowDistance(nk));
    float* rows = fft_engine::ThreadWork<float>(static_cast<std::size_t>(kRows) * nh, 0);
    const std::size_t spectraValues = std::max<std::size_t>(static_cast<std::size_t>(kRows) * half, 2 * kBlock);
    Cx* spectra = fft_engine::ThreadWork<Cx>(spectraValues, 1);
    Cx* block = fft_engine::ThreadWork<Cx>(distance * kBlock, 0);
    std::fill(rows, rows + static_cast<std::size_t>(kRows) * nh, 0.0f);
    fft_engine::RealRowsForward(rows, spectra, kRows, nh);
    fft_engine::RealRowsInverse(spectra, rows, kRows, nh);
    std::fill(block, block + distance * kBlock, Cx());
    fft_engine::ComplexRows(block, kBlock, nk, -1);
    fft_engine::ComplexRows(block, kBlock, nk, 1);
    constexpr std::size_t kArenaReadied = std::size_t{16} << 20;
    std::vector<float> arena(std::min(8 * distance * static_cast<std::size_t>(nk), kArenaReadied / sizeof(float)));
    volatile float* touched = arena.data();
    for (std::size_t i = 0; i < arena.size(); i += 1024) touched[i] = 1.0f;
  });
}
