/*
 * Swaps the trace store between time traces and sorted wavenumber rows, leaving the arithmetic to
 * the row transforms and doing the checks, headers, display parameters and bookkeeping around
 * them. Both directions refuse before the transaction begins, then transform the rows in place,
 * rewrite the headers and hand the new set over. g_nTracesBeforeFk and the caller's stamp link the
 * two: the forward run sets both, the inverse needs the count to know how many rows are traces,
 * and Undo or Redo restores the count from the stamp.
 */
#include "processing/transforms/fk_domain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "processing/core/trace_checks.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/transforms/fk_domain_rows.h"
#include "processing/transforms/fk_transform.h"

namespace fk_domain_detail {

// Compares the set in memory with the stamp by its size, frequency step and three wavenumber
// positions. The tests on s.nk come first because they keep h[1] and h[s.nk - 1] inside the
// headers. The frequency steps are compared exactly, so a set with a slightly different step
// counts as another one.
bool MatchesStamp(const CFkDomainStamp& s) {
  const CTraceStore& store = g_TraceStore;
  if (s.tracesBefore <= 0 || parameter.i_data_domain < kDomainFk || !store.pHeaders) return false;
  if (parameter.i_number_of_traces != s.nk || s.nk < 2 || s.nk > store.nMaxTraces) return false;
  const CHeader* h = store.pHeaders;
  return parameter.i_max_samples == s.nh && parameter.f_sampling_ms == s.df && h[0].i_receiver == s.first &&
         h[1].i_receiver == s.second && h[s.nk - 1].i_receiver == s.last;
}

// A power of two shares no bit with its predecessor: 8 & 7 is 0, while 12 & 11 is 8. The bound n
// >= 2 keeps out 0, 1 and negative counts.
bool IsPowerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

void NotFkDomainMessage() { platform::AfxMessageBox("F-K領域の波形ではありません"); }

// Rows must fit both the store and the parameter arrays, so the smaller capacity decides.
int StoreTraceCount(const CTraceParams& p) { return std::min(g_TraceStore.nMaxTraces, p.i_capacity); }

}  // namespace fk_domain_detail

void ForgetFkDomain(CFkDomainStamp& stamp) {
  g_nTracesBeforeFk = 0;
  stamp = CFkDomainStamp{};
}

void FkDomainAfterUndoOrRedo(const CFkDomainStamp& stamp) {
  g_nTracesBeforeFk = fk_domain_detail::MatchesStamp(stamp) ? stamp.tracesBefore : 0;
}

bool FkDomainInMemory() { return parameter.i_data_domain >= kDomainFk && g_nTracesBeforeFk > 0; }

int TransformToFkDomain(CTraceParams& p, float** data, float** stack, CHeader* headers, CMarlock95View* view,
                        CFkDomainStamp& stamp, int threads) {
  using namespace fk_domain_detail;
  const int ntr = std::clamp(p.i_number_of_traces, 0, StoreTraceCount(p));
  float dx = 0.0f;
  // dx is filled in here and later divides the wavenumber step, so this check has to precede it.
  if (!CheckTracesForProcessing(2) || !CheckReceiverInterval(headers, ntr, &dx)) return 0;
  if (!stack) return 0;
  const int n = std::clamp(p.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const float dt = p.f_sampling_ms;
  // Every sample of every trace enters: the frequency axis has as many bins
  // as the record has samples, so that the inverse gives the record back.
  const int nh = n;
  const int nk = WavenumberRowCount(ntr);
  if (nk > StoreTraceCount(p)) {
    platform::AfxMessageBox(platform::Format(
        Tr("The F-K domain of %d traces has %d wavenumbers, more traces than the memory holds (%d) !",
           "%d トレースのF-K領域は波数 %d で、トレースの容量 %d を超えます！"),
        ntr, nk, StoreTraceCount(p)));
    return 0;
  }
  // The last refusal; past the transaction's start the rows are overwritten.
  if (!FitsTwoDimensionalWork(nk, nh)) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(view, 1);
  progress.DrawText(" Forward Fourier transform ");

  // dt is in ms, so 1000 / dt is the sampling rate in Hz: 0.5 ms and 1000 samples give 2000 / 1000
  // = 2 Hz per bin.
  const float df = (1000.0f / dt) / static_cast<float>(nh);
  const double dk = (1.0 / dx) / nk;
  // The loop below overwrites headers while WavenumberHeader still reads the record's, and the
  // first receiver position is needed after that.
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
  std::vector<float> peaks(static_cast<std::size_t>(nk)), peaksIm(static_cast<std::size_t>(nk));
  // Runs before the headers are replaced, since it reads each trace's own sample count from them.
  FkDomainForwardInRows(data, stack, headers, ntr, nk, nh, peaks.data(), peaksIm.data(), threads);
  for (int r = 0; r < nk; ++r) {
    // m is the signed wavenumber of sorted row r, and (m + nk) % nk its FFT index. With nk = 8,
    // row 0 has m = -4 and index 4, row 4 has m = 0 and index 0, row 7 has m = 3 and index 3.
    const int m = r - nk / 2;
    headers[r] = WavenumberHeader(old.data(), ntr, (m + nk) % nk, m, dk, df, nh);
  }
  // The wavenumber rows are the record shown: nothing of the traces stays
  // with them.
  HandOverMadeSet(view, p, nk, CRecordKind{p.i_data_kind, kDomainFk, 1});
  SetSpectralMaxima(nk, peaks.data(), peaksIm.data());
  ShowWavenumberRows(p, headers, nk, nh, df);
  g_TraceStore.bTransformedByDft = 0;
  g_bFillSpectra = -1;
  p.i_display_variant = 1;
  p.i_data_domain = kDomainFk;
  g_TraceStore.bDataModified = 1;
  if (view) {
    view->m_fFkReceiverInterval = dx;
    view->m_fFkFirstReceiver = static_cast<float>(old[0].i_receiver);
  }
  g_nTracesBeforeFk = ntr;
  // Taken once the headers hold wavenumbers, because MatchesStamp later compares these positions
  // with the headers in memory.
  stamp = CFkDomainStamp{ntr, nk, nh, df, headers[0].i_receiver, headers[1].i_receiver, headers[nk - 1].i_receiver, dt};
  return 1;
}

int InverseFromFkDomain(CTraceParams& p, float** data, float** stack, CHeader* headers, CMarlock95View* view,
                        float firstReceiverCm, float intervalM, const CFkDomainStamp& stamp, int threads) {
  using namespace fk_domain_detail;
  const int nk = p.i_number_of_traces;
  const int nh = p.i_max_samples;
  const float df = p.f_sampling_ms;
  // Writing the step's test as !(df > 0) also turns away NaN, and isfinite turns away infinity; df
  // divides below when the stamp doesn't match.
  if (g_nTracesBeforeFk <= 0 || p.i_data_domain < kDomainFk || !stack || !IsPowerOfTwo(nk) || nk > StoreTraceCount(p) ||
      nh < 2 || nh > g_TraceStore.nMaxSamples || !(df > 0.0f) || !std::isfinite(df)) {
    NotFkDomainMessage();
    return 0;
  }
  if (!FitsTwoDimensionalWork(nk, nh)) return 0;
  // Rows from ntr on were zero padding in the forward run and are dropped.
  const int ntr = std::min(g_nTracesBeforeFk, nk);
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(view, 1);
  progress.DrawText(" Inverse Fourier transform ");
  // The interval of the record the forward transform took (1000 / (df nh)
  // for a set made otherwise).
  const float dt = MatchesStamp(stamp) ? stamp.dtBefore : 1000.0f / (df * static_cast<float>(nh));

  // Row r of the sorted set holds wavenumber index r - nk/2.
  FkDomainInverseInRows(data, stack, ntr, nk, nh, threads);

  // A copy, because the loop reads headers out of order: with nk = 8, trace 0 takes row 4 and
  // trace 4 takes row 0, which is overwritten by then.
  const std::vector<CHeader> sorted(headers, headers + nk);
  for (int i = 0; i < ntr; ++i) {
    CHeader h = sorted[(i + nk / 2) % nk];
    // Each position is computed from the first receiver, so rounding doesn't build up along the
    // line; fractions of a centimetre are cut towards zero. From 100 cm at 0.25 m, trace 3 stands
    // at 175 cm.
    h.i_receiver = static_cast<int>(std::trunc(firstReceiverCm + MetresToCm(intervalM) * static_cast<float>(i)));
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.f_sampling = 1000.0f * dt;
    h.i_samples = nh;
    headers[i] = h;
    p.pf_max_amplitude_im[i] = 0.0f;
    p.pf_trace_scale[i] = 1.0f;
  }
  p.f_max_amplitude = MaxAbsAmplitudes(ntr, p.pf_max_amplitude, data, nh);
  p.f_max_amplitude_im = 0.0f;
  HandOverMadeSet(view, p, ntr, CRecordKind{p.i_data_kind, kDomainTime, 0});
  p.i_max_samples = nh;
  p.f_sampling_ms = dt;
  p.i_samples_shown = nh;
  p.i_traces_shown = ntr;
  p.f_time_end = dt * static_cast<float>(headers[0].i_samples);
  p.f_time_start = 0.0f;
  // With a negative interval the last trace has the lowest position, hence the minimum and maximum
  // of both ends.
  p.f_first_receiver = CmToMetres(std::min(headers[0].i_receiver, headers[ntr - 1].i_receiver));
  p.f_last_receiver = CmToMetres(std::max(headers[0].i_receiver, headers[ntr - 1].i_receiver));
  p.i_data_domain = kDomainTime;
  g_TraceStore.bTransformedByDft = 0;
  g_TraceStore.bDataModified = 1;
  // The stamp stays: an Undo brings the F-K set back with its count.
  g_nTracesBeforeFk = 0;
  return 1;
}
