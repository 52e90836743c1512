#include "processing/transforms/fk_domain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <mutex>
#include <vector>

#include "core/arrays.h"
#include "core/parallel_for.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "display/display_state.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/fft_engine.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/transforms/fk_transform.h"

namespace fk_domain_detail {

bool MatchesStamp(const CFkDomainStamp& s) {
  const CTraceStore& store = g_TraceStore;
  if (s.tracesBefore <= 0 || parameter.i_data_domain < 2 || !store.pHeaders) return false;
  if (parameter.i_number_of_traces != s.nk || s.nk < 2 || s.nk > store.nMaxTraces) return false;
  const CHeader* h = store.pHeaders;
  return parameter.i_max_samples == s.nh && parameter.f_sampling_ms == s.df && h[0].i_receiver == s.first &&
         h[1].i_receiver == s.second && h[s.nk - 1].i_receiver == s.last;
}

bool IsPowerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

void NotFkDomainMessage() { platform::AfxMessageBox("F-K領域の波形ではありません"); }

int StoreTraceCount(const CTraceParams& p) { return std::min(g_TraceStore.nMaxTraces, p.i_capacity); }

// The transforms run in the trace rows themselves, in single precision as
// the rows hold the record: each trace's half spectrum goes into its own
// row in halfcomplex order (the real part of bin f at [f], its imaginary
// part at [nh - f]; bins 0 and nh/2 have none), and the transforms across
// the wavenumbers take a block of frequencies at a time. A block reads and
// writes the positions f and nh - f of its own frequencies only, so no work
// array but the block's is needed whatever the record's size.
using Cx = std::complex<float>;
constexpr int kBlock = 128;  // frequencies transformed across the wavenumbers together

inline bool HasImaginaryPart(int f, int nh) { return f > 0 && 2 * f < nh; }

// Rows transformed in time together.
constexpr int kRows = 4;

// Rows 0..ntr-1: their first nh samples (the trace's own, zeros after
// them) -> their half spectra in halfcomplex order, unscaled.
void RowsToHalfComplex(float** data, const CHeader* headers, int ntr, int nh) {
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
      fft_engine::RealRowsForward(in, out, kRows, nh);
      for (int k = 0; k < count; ++k) {
        const Cx* from = out + static_cast<std::size_t>(k) * half;
        float* __restrict row = data[first + k];
        row[0] = from[0].real();
        for (int f = 1; f < nh - f; ++f) {
          row[f] = from[f].real();
          row[nh - f] = from[f].imag();
        }
        if (nh % 2 == 0) row[nh / 2] = from[nh / 2].real();
      }
    }
  });
}

// The inverse: rows 0..ntr-1 in halfcomplex order -> nh real samples each.
void HalfComplexToRows(float** data, int ntr, int nh) {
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
        const float* row = data[first + k];
        for (int f = 0; f < half; ++f) to[f] = Cx(row[f], HasImaginaryPart(f, nh) ? row[nh - f] : 0.0f);
      }
      fft_engine::RealRowsInverse(in, out, kRows, nh);
      for (int k = 0; k < count; ++k)
        std::copy_n(out + static_cast<std::size_t>(k) * nh, nh, data[first + k]);
    }
  });
}

// The sorted row of FFT wavenumber index c.
inline int SortedRow(int c, int nk) { return (c + nk / 2) % nk; }

// count values of a block's column (interleaved complex) times scale into
// re[0..count-1] and im[0..count-1] (conjugated, and stored backwards from
// re[0] and im[0], with backwards); peaks[0] and peaks[1] are raised to the
// largest magnitude of the real and the imaginary parts stored (NaN values
// passed over, as PeakAbsolute does).
void ScatterColumn(const float* __restrict from, int count, float scale, float* __restrict re, float* __restrict im,
                   bool backwards, float* peaks) {
  int j = 0;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 factor = backwards ? _mm_setr_ps(scale, -scale, scale, -scale) : _mm_set1_ps(scale);
  __m128 peak = _mm_setzero_ps();  // lanes: real, imaginary, real, imaginary
  for (; j + 4 <= count; j += 4) {
    const __m128 a = _mm_mul_ps(_mm_loadu_ps(from + 2 * j), factor);      // r0 i0 r1 i1
    const __m128 b = _mm_mul_ps(_mm_loadu_ps(from + 2 * j + 4), factor);  // r2 i2 r3 i3
    peak = _mm_max_ps(_mm_and_ps(a, magnitude), peak);
    peak = _mm_max_ps(_mm_and_ps(b, magnitude), peak);
    if (backwards) {
      _mm_storeu_ps(re - j - 3, _mm_shuffle_ps(b, a, _MM_SHUFFLE(0, 2, 0, 2)));  // r3 r2 r1 r0
      _mm_storeu_ps(im - j - 3, _mm_shuffle_ps(b, a, _MM_SHUFFLE(1, 3, 1, 3)));
    } else {
      _mm_storeu_ps(re + j, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));  // r0 r1 r2 r3
      _mm_storeu_ps(im + j, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    }
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peak);
  peaks[0] = std::max({peaks[0], lanes[0], lanes[2]});
  peaks[1] = std::max({peaks[1], lanes[1], lanes[3]});
#endif
  const int step = backwards ? -1 : 1;
  const float sign = backwards ? -1.0f : 1.0f;
  for (; j < count; ++j) {
    const float r = from[2 * j] * scale, i = sign * from[2 * j + 1] * scale;
    re[step * j] = r;
    im[step * j] = i;
    if (std::fabs(r) > peaks[0]) peaks[0] = std::fabs(r);
    if (std::fabs(i) > peaks[1]) peaks[1] = std::fabs(i);
  }
}

// Bins f0 .. f0 + count - 1 of a row in halfcomplex order -> to[0 ..
// count - 1], and zeros up to to[kBlock - 1].
void GatherHalfComplex(const float* __restrict row, int nh, int f0, int count, Cx* __restrict to) {
  float* out = reinterpret_cast<float*>(to);
  // Bin 0 has no imaginary part, and no value lies at [nh].
  int j = 0;
  if (f0 == 0) {
    out[0] = row[0];
    out[1] = 0.0f;
    j = 1;
  }
#if defined(__SSE2__)
  for (; j + 4 <= count; j += 4) {
    const __m128 re = _mm_loadu_ps(row + f0 + j);
    const __m128 backwards = _mm_loadu_ps(row + nh - f0 - j - 3);
    const __m128 im = _mm_shuffle_ps(backwards, backwards, _MM_SHUFFLE(0, 1, 2, 3));
    _mm_storeu_ps(out + 2 * j, _mm_unpacklo_ps(re, im));
    _mm_storeu_ps(out + 2 * j + 4, _mm_unpackhi_ps(re, im));
  }
#endif
  for (; j < count; ++j) {
    out[2 * j] = row[f0 + j];
    out[2 * j + 1] = row[nh - f0 - j];
  }
  // Bin nh/2 of an even length has none either.
  if (nh % 2 == 0 && f0 <= nh / 2 && nh / 2 < f0 + count) out[2 * (nh / 2 - f0) + 1] = 0.0f;
  std::fill(to + count, to + kBlock, Cx());
}

// Across the wavenumbers: the half spectra of rows 0..ntr-1 (the nk - ntr
// zero traces after them) -> the F-K domain times scale, every bin f < nh
// of the row sorted by wavenumber (real parts in data, imaginary parts in
// stack), and the peaks of both parts of every sorted row. The bins above
// nh/2 are the conjugates of the opposite wavenumber's.
void WavenumbersForward(float** data, float** stack, int ntr, int nk, int nh, float scale, float* peaks,
                        float* peaksIm) {
  const int half = nh / 2 + 1;
  std::fill(peaks, peaks + nk, 0.0f);
  std::fill(peaksIm, peaksIm + nk, 0.0f);
  std::mutex merging;
  ParallelFor((half + kBlock - 1) / kBlock, 1, [&](int begin, int end) {
    Cx* block = fft_engine::ThreadWork<Cx>(static_cast<std::size_t>(nk) * kBlock, 0);
    std::vector<float> mine(static_cast<std::size_t>(2 * nk), 0.0f);  // peaks of the sorted rows, both parts
    for (int b = begin; b < end; ++b) {
      const int f0 = b * kBlock, count = std::min(kBlock, half - f0);
      for (int c = 0; c < ntr; ++c) GatherHalfComplex(data[c], nh, f0, count, block + static_cast<long>(c) * kBlock);
      std::fill(block + static_cast<long>(ntr) * kBlock, block + static_cast<long>(nk) * kBlock, Cx());
      fft_engine::ComplexColumns(block, nk, kBlock, -1);
      // The bins f0 + j with j in [low, high) have their conjugates at nh - f0 - j.
      const int low = f0 == 0 ? 1 : 0, high = std::min(count, nh - half - f0 + 1);
      for (int c = 0; c < nk; ++c) {
        const float* from = reinterpret_cast<const float*>(block + static_cast<long>(c) * kBlock);
        const int r = SortedRow(c, nk), mirror = SortedRow((nk - c) % nk, nk);
        ScatterColumn(from, count, scale, data[r] + f0, stack[r] + f0, false, &mine[2 * r]);
        if (high <= low) continue;
        const int last = nh - f0 - low;
        ScatterColumn(from + 2 * low, high - low, scale, data[mirror] + last, stack[mirror] + last, true,
                      &mine[2 * mirror]);
      }
    }
    std::lock_guard<std::mutex> lock(merging);
    for (int r = 0; r < nk; ++r) {
      peaks[r] = std::max(peaks[r], mine[2 * r]);
      peaksIm[r] = std::max(peaksIm[r], mine[2 * r + 1]);
    }
  });
}

// The inverse across the wavenumbers: the F-K domain in the sorted rows ->
// the half spectra of rows 0..ntr-1 in halfcomplex order, unscaled. The
// real part of the whole 2-D inverse is the inverse of the domain's
// Hermitian part, (S(k, f) + conj S(-k, -f)) / 2, which has a half
// spectrum.
void WavenumbersInverse(float** data, const float* const* stack, int ntr, int nk, int nh) {
  const int half = nh / 2 + 1;
  ParallelFor((half + kBlock - 1) / kBlock, 1, [&](int begin, int end) {
    Cx* block = fft_engine::ThreadWork<Cx>(static_cast<std::size_t>(nk) * kBlock, 0);
    for (int b = begin; b < end; ++b) {
      const int f0 = b * kBlock, count = std::min(kBlock, half - f0);
      for (int c = 0; c < nk; ++c) {
        const int r = SortedRow(c, nk), mirror = SortedRow((nk - c) % nk, nk);
        Cx* to = block + static_cast<long>(c) * kBlock;
        for (int j = 0; j < count; ++j) {
          const int f = f0 + j, g = (nh - f) % nh;
          to[j] = 0.5f * (Cx(data[r][f], stack[r][f]) + Cx(data[mirror][g], -stack[mirror][g]));
        }
        std::fill(to + count, to + kBlock, Cx());
      }
      fft_engine::ComplexColumns(block, nk, kBlock, 1);
      for (int c = 0; c < ntr; ++c) {
        const Cx* from = block + static_cast<long>(c) * kBlock;
        float* row = data[c];
        for (int j = 0; j < count; ++j) {
          const int f = f0 + j;
          row[f] = from[j].real();
          if (HasImaginaryPart(f, nh)) row[nh - f] = from[j].imag();
        }
      }
    }
  });
}

}  // namespace fk_domain_detail

void ForgetFkDomain(CFkDomainStamp& stamp) {
  g_nTracesBeforeFk = 0;
  stamp = CFkDomainStamp{};
}

void FkDomainAfterUndoOrRedo(const CFkDomainStamp& stamp) {
  g_nTracesBeforeFk = fk_domain_detail::MatchesStamp(stamp) ? stamp.tracesBefore : 0;
}

bool FkDomainInMemory() { return parameter.i_data_domain >= 2 && g_nTracesBeforeFk > 0; }

int TransformToFkDomain(CTraceParams& p, float** data, float** stack, CHeader* headers, CMarlock95View* view,
                        CFkDomainStamp& stamp) {
  using namespace fk_domain_detail;
  const int ntr = std::clamp(p.i_number_of_traces, 0, StoreTraceCount(p));
  float dx = 0.0f;
  if (!CheckTracesForProcessing(2) || !CheckReceiverInterval(headers, ntr, &dx)) return 0;
  if (!stack) return 0;
  const int n = std::clamp(p.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const float dt = p.f_sampling_ms;
  // Every sample of every trace enters: the frequency axis has as many bins
  // as the record has samples, so that the inverse gives the record back.
  const int nh = n;
  int nk = 256;
  while (nk < ntr) nk *= 2;
  if (nk > StoreTraceCount(p)) {
    platform::AfxMessageBox(platform::Format(
        Tr("The F-K domain of %d traces has %d wavenumbers, more traces than the memory holds (%d) !",
           "%d トレースのF-K領域は波数 %d で、トレースの容量 %d を超えます！"),
        ntr, nk, StoreTraceCount(p)));
    return 0;
  }
  if (!FitsTwoDimensionalWork(nk, nh)) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(view, 1);
  progress.DrawText(" Forward Fourier transform ");

  const float df = (1000.0f / dt) / static_cast<float>(nh);
  const double dk = (1.0 / dx) / nk;
  const std::vector<CHeader> old(headers, headers + ntr);
  p.f_max_amplitude = 0.0f;
  p.f_max_amplitude_im = 0.0f;
  // The nk rows of both parts are put into memory at once (most of the
  // rows beyond the record's, and the imaginary parts' rows, are new to it)
  // instead of one page fault each.
  const std::vector<int> filled(static_cast<std::size_t>(nk), nh);
  PrepareRowsForFilling(data, 0, nk, g_TraceStore.nMaxSamples, filled.data());
  PrepareRowsForFilling(stack, 0, nk, g_TraceStore.nMaxSamples, filled.data());
  // The record padded with zero traces to nk.
  RowsToHalfComplex(data, headers, ntr, nh);
  std::vector<float> peaks(static_cast<std::size_t>(nk)), peaksIm(static_cast<std::size_t>(nk));
  WavenumbersForward(data, stack, ntr, nk, nh, 1.0f / (static_cast<float>(nh) * static_cast<float>(nk)), peaks.data(),
                     peaksIm.data());
  for (int r = 0; r < nk; ++r) {
    const int m = r - nk / 2;
    headers[r] = WavenumberHeader(old.data(), ntr, (m + nk) % nk, m, dk, df, nh);
  }
  // The wavenumber rows are the record shown: nothing of the traces stays
  // with them.
  InstallMadeSet(view, p, nk, CRecordKind{p.i_data_kind, 2, 1});
  SetSpectralMaxima(nk, peaks.data(), peaksIm.data());
  ShowWavenumberRows(p, headers, nk, nh, df);
  g_TraceStore.bTransformedByDft = 0;
  g_bFillSpectra = -1;
  p.i_display_variant = 1;
  p.i_data_domain = 2;
  g_TraceStore.bDataModified = 1;
  if (view) {
    view->m_fFkReceiverInterval = dx;
    view->m_fFkFirstReceiver = static_cast<float>(old[0].i_receiver);
  }
  g_nTracesBeforeFk = ntr;
  stamp = CFkDomainStamp{ntr, nk, nh, df, headers[0].i_receiver, headers[1].i_receiver, headers[nk - 1].i_receiver, dt};
  return 1;
}

int InverseFromFkDomain(CTraceParams& p, float** data, float** stack, CHeader* headers, CMarlock95View* view,
                        float firstReceiverCm, float intervalM, const CFkDomainStamp& stamp) {
  using namespace fk_domain_detail;
  const int nk = p.i_number_of_traces;
  const int nh = p.i_max_samples;
  const float df = p.f_sampling_ms;
  if (g_nTracesBeforeFk <= 0 || p.i_data_domain < 2 || !stack || !IsPowerOfTwo(nk) || nk > StoreTraceCount(p) ||
      nh < 2 || nh > g_TraceStore.nMaxSamples || !(df > 0.0f) || !std::isfinite(df)) {
    NotFkDomainMessage();
    return 0;
  }
  if (!FitsTwoDimensionalWork(nk, nh)) return 0;
  const int ntr = std::min(g_nTracesBeforeFk, nk);
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(view, 1);
  progress.DrawText(" Inverse Fourier transform ");
  // The interval of the record the forward transform took (1000 / (df nh)
  // for a set made otherwise).
  const float dt = MatchesStamp(stamp) ? stamp.dtBefore : 1000.0f / (df * static_cast<float>(nh));

  // Row r of the sorted set holds wavenumber index r - nk/2.
  WavenumbersInverse(data, stack, ntr, nk, nh);
  HalfComplexToRows(data, ntr, nh);

  const std::vector<CHeader> sorted(headers, headers + nk);
  p.f_max_amplitude = 0.0f;
  for (int i = 0; i < ntr; ++i) {
    const float* out = data[i];
    const float peak = PeakAbsolute(out, nh);
    CHeader h = sorted[(i + nk / 2) % nk];
    h.i_receiver = static_cast<int>(std::trunc(firstReceiverCm + MetresToCm(intervalM) * static_cast<float>(i)));
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.f_sampling = 1000.0f * dt;
    h.i_samples = nh;
    headers[i] = h;
    p.pf_max_amplitude[i] = peak;
    p.pf_max_amplitude_im[i] = 0.0f;
    p.pf_trace_scale[i] = 1.0f;
    p.f_max_amplitude = std::max(p.f_max_amplitude, peak);
  }
  p.f_max_amplitude_im = 0.0f;
  InstallMadeSet(view, p, ntr, CRecordKind{p.i_data_kind, 0, 0});
  p.i_max_samples = nh;
  p.f_sampling_ms = dt;
  p.i_samples_shown = nh;
  p.i_traces_shown = ntr;
  p.f_time_end = dt * static_cast<float>(headers[0].i_samples);
  p.f_time_start = 0.0f;
  p.f_first_receiver = CmToMetres(std::min(headers[0].i_receiver, headers[ntr - 1].i_receiver));
  p.f_last_receiver = CmToMetres(std::max(headers[0].i_receiver, headers[ntr - 1].i_receiver));
  p.i_data_domain = 0;
  g_TraceStore.bTransformedByDft = 0;
  g_TraceStore.bDataModified = 1;
  // The stamp stays: an Undo brings the F-K set back with its count.
  g_nTracesBeforeFk = 0;
  return 1;
}
