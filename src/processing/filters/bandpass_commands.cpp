// The band-pass commands of the view: standard and cosine-taper band-pass,
// the precise, DFT and old-FFT variants and the band-pass of a complex
// spectrum. Each shows the "Band-pass filter" dialog preset with the
// current band-pass parameters; Cancel and refused values change nothing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/trace_steps.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"
#include "processing/spectral/dft.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace bandpass_commands_detail {

// The smallest of the three limits, so that a loop over the result indexes no row beyond the store
// or the capacity, whatever trace count the parameters hold.
int TraceCount() { return std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity}); }

// The dialog preset with the current settings, on traces fit for
// processing; true when the entered values suit data sampled every dtMs.
bool AskCheckedBandPass(CBpf& dlg, float dtMs) {
  // The traces are checked before the dialog opens, so that nobody enters values for data that
  // cannot be filtered. The entered values can only be checked afterwards, because the check needs
  // them together with the sampling interval.
  if (!CheckTracesForProcessing(2)) return false;
  if (!AskBandPass(dlg, g_BandPassSettings.fLowCut, g_BandPassSettings.fHighCut)) return false;
  return CheckBandPassParameters(dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope, dtMs, true);
}

// Called only from Finish() and only for a completed run: until then the entered values live in
// the dialog object alone, so a cancelled command has no settings to restore.
void StoreAll(const CBpf& dlg) {
  g_BandPassSettings.fLowCut = dlg.m_fLowCut;
  g_BandPassSettings.fHighCut = dlg.m_fHighCut;
  g_BandPassSettings.fLowSlope = dlg.m_fLowSlope;
  g_BandPassSettings.fHighSlope = dlg.m_fHighSlope;
}

// The maxima of the `count` filtered traces over `samples` samples, each
// drawn at its own peak.
void RefreshFilteredMaxima(int count, int samples) {
  RefreshMaxAmplitudes(count, samples);
  ResetTraceScales(count);
}

// The end of a band-pass command: the values entered become the settings
// when the traces were filtered; the view is repainted either way.
void Finish(CMarlock95View* view, const CBpf& dlg, bool done) {
  // When the run did not complete, neither the settings nor the modified flag is touched; the
  // repaint below still removes what the run may have left on the screen.
  if (done) {
    StoreAll(dlg);
    g_TraceStore.bDataModified = 1;
  }
  view->Invalidate();
}

// Filters the first `count` traces with step(i, progress) under one undo
// snapshot, after prepare() has set the lengths they take (`samples`), and
// ends the command; Cancel puts everything back.
template <class Prepare, class Step>
void FilterTraces(CMarlock95View* view, const CBpf& dlg, int count, int samples, Prepare prepare, Step step) {
  // The snapshot is taken before prepare() runs, because prepare() may overwrite header lengths
  // and the global sample counts. In the other order the snapshot would hold the new lengths, and
  // Cancel would bring back old samples under them.
  CCommandTransaction transaction;
  transaction.Begin();
  prepare();
  const bool done = RunTraceSteps(view, transaction, count, step);
  if (done) RefreshFilteredMaxima(count, samples);
  Finish(view, dlg, done);
}

}  // namespace bandpass_commands_detail

// Only the cut-offs come from the caller; the slopes are always preset from the stored settings.
// Nothing is written back here: the entered values stay in dlg for the caller to check and store.
bool AskBandPass(CBpf& dlg, float lowCut, float highCut) {
  dlg.m_fLowCut = lowCut;
  dlg.m_fHighCut = highCut;
  dlg.m_fLowSlope = g_BandPassSettings.fLowSlope;
  dlg.m_fHighSlope = g_BandPassSettings.fHighSlope;
  // Cleared before the dialog opens, so that an acceptance left over from an earlier dialog is not
  // taken for this one.
  g_bpfDialogResult = 0;
  dlg.DoModal();
  return CBpf::DialogResult() == 1;
}

// The cut-offs are both input and output: they preset the dialog, and after a successful run they
// hold the entered values. Returns 1 when the traces were filtered; on 0 the caller's cut-offs and
// the settings are as they were before the call.
int CMarlock95View::RunBandPass(int cosineTaper, int keepSettings, float* lowCut, float* highCut) {
  using namespace bandpass_commands_detail;
  if (!CheckTracesForProcessing(2)) return 0;
  CBpf dlg;
  if (!AskBandPass(dlg, *lowCut, *highCut)) return 0;
  const int count = TraceCount();
  // The cosine taper needs a high cut of at least 7/3 of the low cut. With a low cut of 10, a high
  // cut of 20 is refused (12 < 14), while 24 passes (14.4 against 14).
  if (cosineTaper == 1 && 0.6f * dlg.m_fHighCut < 1.4f * dlg.m_fLowCut) {
    platform::AfxMessageBox("Wrong filter parameters !");
    return 0;
  }
  if (!CheckBandPassParameters(dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope,
                               SmallestSamplingMs(count), cosineTaper != 1))
    return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  // Unlike in FilterTraces(), the settings change before the filter runs, so these copies are
  // needed to put them back by hand beside the rollback.
  const float lowSaved = *lowCut, highSaved = *highCut;
  const CBandPassSettings settingsSaved = g_BandPassSettings;
  *lowCut = dlg.m_fLowCut;
  *highCut = dlg.m_fHighCut;
  // A nonzero keepSettings leaves the stored cut-offs alone, and the new ones reach only the
  // caller's variables. The slopes below are stored in both cases.
  if (keepSettings == 0) {
    g_BandPassSettings.fLowCut = dlg.m_fLowCut;
    g_BandPassSettings.fHighCut = dlg.m_fHighCut;
  }
  g_BandPassSettings.fLowSlope = dlg.m_fLowSlope;
  g_BandPassSettings.fHighSlope = dlg.m_fHighSlope;
  const int selectedOnly = m_iSelectedTraceOnly == 1 ? 1 : 0;
  const int result = CMarlock95Functions(this).BandPassTraces(
      g_TraceStore.ppData, g_TraceStore.pHeaders, 0.0f, 0.0f, dlg.m_fLowSlope, dlg.m_fHighSlope, cosineTaper, &dlg,
      selectedOnly, dlg.m_fLowCut, dlg.m_fHighCut);
  // Any result other than 1 counts as not filtered: traces, the caller's cut-offs and the settings
  // all go back together.
  if (result != 1) {
    transaction.Rollback();
    *lowCut = lowSaved;
    *highCut = highSaved;
    g_BandPassSettings = settingsSaved;
    Invalidate();
    return 0;
  }
  g_TraceStore.bDataModified = 1;
  Invalidate();
  return 1;
}

void CMarlock95View::OnBandPassPrecise() {
  using namespace bandpass_commands_detail;
  const float dtMs = parameter.f_sampling_ms;
  CBpf dlg;
  if (!AskCheckedBandPass(dlg, dtMs)) return;
  const int count = TraceCount();
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  // The response has b + 1 points, from zero frequency to Nyquist inclusive, for a transform of 2
  // * b points: b = 1024 gives 1025 points for a transform of 2048. It is made once and serves
  // every trace.
  const int b = NextPowerOfTwo(n, 1);
  std::vector<double> response(static_cast<std::size_t>(b) + 1);
  MakeBandPassResponse(b + 1, dtMs, dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope, response.data());
  CResponseFilter filter;
  filter.SetResponse(response.data(), 2 * b);
  FilterTraces(this, dlg, count, n, [] {}, [&](int i, CCommandProgress& progress) {
    // Short transforms run without the text: at b = 1024 nothing is drawn, from b = 2048 on each
    // trace is announced.
    if (2 * b > 2048) progress.DrawText(platform::Format(" BPF calculation : trace = %d ", i));
    filter.Filter(g_TraceStore.ppData[i], n, n);
  });
}

void CMarlock95View::OnBandPassDft() {
  using namespace bandpass_commands_detail;
  const float dtMs = parameter.f_sampling_ms;
  CBpf dlg;
  if (!AskCheckedBandPass(dlg, dtMs)) return;
  const int count = TraceCount();
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  // The DFT routines count from 1, so each array has one element more than its values and element
  // 0 stays unused. The response likewise takes n / 2 + 1 points in n / 2 + 2 elements.
  std::vector<double> x(static_cast<std::size_t>(n) + 1), re(x.size()), im(x.size());
  std::vector<double> response(static_cast<std::size_t>(n / 2) + 2);
  CBpf::MakeBandPassResponseOneBased(n / 2 + 1, dtMs, dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope,
                                     dlg.m_fHighSlope, response.data());
  const auto prepare = [&] {
    // Each row is rewritten over n samples below, so each header must state that length, even if
    // its trace was shorter before.
    for (int i = 0; i < count; ++i) g_TraceStore.pHeaders[i].i_samples = n;
  };
  FilterTraces(this, dlg, count, n, prepare, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" BPF(DFT) calculation : trace = %d ", i));
    float* row = g_TraceStore.ppData[i];
    for (int j = 0; j < n; ++j) x[j + 1] = row[j];
    CDft::Dft(x.data(), re.data(), im.data(), n);
    CBpf::ApplyResponseOneBased(response.data(), re.data(), im.data(), n, n / 2);
    CDft::InverseDftReal(x.data(), re.data(), im.data(), n);
    for (int j = 0; j < n; ++j) row[j] = static_cast<float>(x[j + 1]);
  });
}

void CMarlock95View::OnBandPassOldFft() {
  using namespace bandpass_commands_detail;
  const float dtMs = parameter.f_sampling_ms;
  CBpf dlg;
  if (!AskCheckedBandPass(dlg, dtMs)) return;
  const int count = TraceCount();
  // The working length is half the power of two found, and the traces are cut to it: samples from
  // m on are not filtered, and the headers will no longer count them.
  const int m = NextPowerOfTwo(std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples), 1) / 2;
  if (m > 2048) {
    platform::AfxMessageBox(platform::Format(
        Tr("The old FFT takes traces of up to 4096 samples (%d samples in memory) !",
           "旧FFTは 4096 サンプルまでのトレースしか扱えません(現在 %d サンプル)！"),
        parameter.i_max_samples));
    return;
  }
  // The cosine table, the response and the work arrays are all sized from this one power and
  // exponent; they must change together.
  int power = 0, exponent = 0;
  CBpf::FindPowerOfTwo(m, &power, &exponent);
  std::vector<double> table(static_cast<std::size_t>(power / 4) + 2);
  CBpf::MakeCosTable(exponent, table.data());
  std::vector<double> response(static_cast<std::size_t>(power / 2) + 2);
  CBpf::MakeBandPassResponseOneBased(power / 2 + 1, dtMs, dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope,
                                     dlg.m_fHighSlope, response.data());
  std::vector<double> x(static_cast<std::size_t>(power) + 1), spectrum(x.size());
  const auto prepare = [&] {
    // The global lengths shrink with the traces, and the number of samples shown may not exceed
    // the new length.
    parameter.i_max_samples = m;
    parameter.i_samples_shown = std::min(parameter.i_samples_shown, m);
    for (int i = 0; i < count; ++i) g_TraceStore.pHeaders[i].i_samples = m;
  };
  FilterTraces(this, dlg, count, m, prepare, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" BPF calculation : Trace = %d ", i));
    float* row = g_TraceStore.ppData[i];
    // x still holds the previous trace's result, and only m of its elements are overwritten next;
    // the rest must be zero.
    std::fill(x.begin(), x.end(), 0.0);
    for (int j = 0; j < m; ++j) x[j + 1] = row[j];
    CBpf::FilterWithPowerOneBased(x.data(), response.data(), table.data(), spectrum.data(), power, power / 2,
                                  exponent);
    for (int j = 0; j < m; ++j) row[j] = static_cast<float>(x[j + 1]);
  });
}

void CMarlock95View::OnBandPassSpectrum() {
  using namespace bandpass_commands_detail;
  // The real parts lie in ppData and the imaginary parts in ppDataStack, so both the domain and
  // the second array are required.
  if (parameter.i_data_domain < kDomainFk || !g_TraceStore.ppDataStack) {
    platform::AfxMessageBox("Not frequency domain data");
    return;
  }
  if (!CheckTracesForProcessing(2)) return;
  CBpf dlg;
  if (!AskBandPass(dlg, g_BandPassSettings.fLowCut, g_BandPassSettings.fHighCut)) return;
  const int count = TraceCount();
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const float df = parameter.f_sampling_ms;  // Hz for a spectrum
  const int half = n / 2;
  // Written so that a NaN spacing is refused too; zero in either factor would divide by zero
  // below. For example, df = 0.5 Hz and half = 500 give a Nyquist frequency of 250 Hz and an
  // interval of 2 ms.
  if (!(df > 0.0f) || half < 1) return;
  // The sampling interval whose Nyquist frequency is half * df.
  const float dtMs = 500.0f / (df * static_cast<float>(half));
  if (!CheckBandPassParameters(dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope, dtMs, true)) return;
  std::vector<double> response(static_cast<std::size_t>(half) + 1);
  MakeBandPassResponse(half + 1, dtMs, dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope,
                       response.data());
  CCommandTransaction transaction;
  transaction.Begin();
  // The imaginary rows are not part of the undo levels: keep them for a Cancel.
  std::vector<float> imaginary;
  // The rows are appended one after another, n values each, so trace t starts at t * n, which is
  // where cancel() reads it.
  for (int i = 0; i < count; ++i)
    imaginary.insert(imaginary.end(), g_TraceStore.ppDataStack[i], g_TraceStore.ppDataStack[i] + n);
  auto cancel = [&](int) {
    transaction.Rollback();
    for (int t = 0; t < count; ++t)
      std::copy_n(imaginary.begin() + static_cast<std::ptrdiff_t>(t) * n, n, g_TraceStore.ppDataStack[t]);
  };
  const bool done = RunTraceSteps(this, count, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" BPF calculation : trace = %d ", i));
    float* re = g_TraceStore.ppData[i];
    float* im = g_TraceStore.ppDataStack[i];
    // Bin k and its negative frequency n-k take the response at k*df.
    for (int k = 0; k <= half; ++k) {
      const float g = static_cast<float>(response[k]);
      re[k] *= g;
      im[k] *= g;
      // Bin 0 has no partner, and for even n the middle bin is its own, so it must not be scaled
      // twice. With n = 8, bins 1 to 3 pair with 7 to 5 while bin 4 is scaled once.
      if (k > 0 && k < n - k) {
        re[n - k] *= g;
        im[n - k] *= g;
      }
    }
  }, cancel);
  if (done) {
    // Both parts were scaled, so the imaginary rows need new maxima as well as the real ones.
    RefreshImaginaryMaxAmplitudes(count, n);
    RefreshFilteredMaxima(count, n);
  }
  Finish(this, dlg, done);
}
