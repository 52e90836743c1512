// Spectral bodies of the command-body helper: the power (amplitude)
// spectrum, Parzen and log-window smoothing, spectral division, integration
// in time and the windowed FFT.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/arrays.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/trace_steps.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_smoothing.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/spectral/windowed_fft.h"
#include "core/result_file.h"

namespace spectrum_bodies_detail {

// The smallest of the three counts, so a loop up to it passes neither the trace total, the store's
// rows nor the capacity.
int TraceCount() { return std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity}); }

// A header's count is not taken on trust: -5 gives an empty row, and a count above nMaxSamples is
// cut to it.
int RowSamples(int i) { return std::clamp(g_TraceStore.pHeaders[i].i_samples, 0, g_TraceStore.nMaxSamples); }

// Shows the message itself, so callers just return 0. An empty set is refused with the same
// message.
bool SpectraInMemory() {
  if (parameter.i_data_domain > kDomainTime && TraceCount() > 0) return true;
  platform::AfxMessageBox(Tr("The traces in memory are not spectra !", "メモリ上の波形はスペクトルではありません！"));
  return false;
}

// Amplitudes |X_k| / nfft of bins 0..nfft/2-1 of one trace into out, in
// single precision as the record is held: the samples go zero-padded into a
// work row kept in the cache, FFTW transforms it into the half spectrum at
// the scale 1/nfft (one plan for every trace; a trace near the float's
// largest or among its denormals is scaled inside the transform, fft_engine.h),
// and one pass writes the amplitudes back (in double precision where their
// squares would leave single precision's range). out may be the samples' own
// row.
class CAmplitudes {
 public:
  // The half spectrum of a real row has nfft/2 + 1 bins, DC and Nyquist included: 513 for 1,024
  // points.
  explicit CAmplitudes(int nfft) : m_nfft(nfft), m_in(nfft), m_bins(nfft / 2 + 1) {}
  void Compute(const float* samples, int count, float* out) {
    const int m = std::clamp(count, 0, m_nfft);
    float* in = m_in.data();
    // The samples are copied before anything is written to out, which is what lets out be the
    // samples' own row.
    std::copy_n(samples, m, in);
    // The work row still holds the previous trace, so its tail must be cleared on each call, not
    // just the first.
    std::fill(in + m, in + m_nfft, 0.0f);
    fft_engine::RealRowsForward(in, m_bins.data(), 1, m_nfft, 1.0f / static_cast<float>(m_nfft));
    // The scale is 1 because the transform has already applied 1/nfft. The Nyquist bin is computed
    // but not passed on.
    ScaledMagnitudes(m_bins.data(), m_nfft / 2, 1.0f, out);
  }

 private:
  int m_nfft;
  fft_engine::Buffer<float> m_in;
  fft_engine::Buffer<std::complex<float>> m_bins;
};

}  // namespace spectrum_bodies_detail

// Replaces each trace by its amplitude spectrum in the same row, then switches the parameters from
// time to frequency. The values are amplitudes, not squares, and one-sided without doubling: a
// sine of amplitude A that fills the transform and falls on a bin gives A/2.
int CMarlock95Functions::PowerSpectrum() {
  using namespace spectrum_bodies_detail;
  // This also refuses a second run, since a finished one leaves the domain at kDomainFrequency.
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox("Not time domain data");
    return 0;
  }
  if (!CheckTracesForProcessing(2)) return 0;
  const int count = TraceCount();
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  // For n = 1000, N is 1024 and the spectrum has 512 values. From n = 4 up, N/2 is never above n,
  // so the result fits where the samples were.
  const int N = NextPowerOfTwo(n, 1);
  CCommandTransaction transaction;
  transaction.Begin();
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
  CAmplitudes amplitudes(N);
  // Set inside the steps and read after them: the parameters get the frequency step of the trace
  // computed last.
  float df = 0.0f;
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int j, CCommandProgress& progress) {
    CHeader& h = g_TraceStore.pHeaders[j];
    // The header holds microseconds; dt is in milliseconds.
    const float dt = h.f_sampling / 1000.0f;
    parameter.f_sampling_ms = dt;
    // With dt = 1 ms and N = 1024 the step is 1000 / 1024 = 0.977 Hz.
    df = 1000.0f / (static_cast<float>(N) * dt);
    if (N > 2048)
      progress.DrawText(platform::Format(" Calculating Fourier spectrum : trace = %d, Data length = %d", j + 1, N));
    float* row = g_TraceStore.ppData[j];
    amplitudes.Compute(row, n, row);
    h.i_samples = N / 2;
    // Stored in thousandths of a hertz, so that dividing the header's field by 1000 gives hertz
    // here just as it gives milliseconds for a time trace.
    h.f_sampling = 1000.0f * df;
  });
  if (!done) return 0;
  RefreshMaxAmplitudes(count, N / 2);
  ResetTraceScales(count);
  // From here on this field holds hertz despite its name; the smoothing commands read it as their
  // frequency step.
  parameter.f_sampling_ms = df;
  parameter.f_time_start = 0.0f;
  parameter.i_max_samples = N / 2;
  // The view opens on the lowest quarter of the spectrum: 128 of 512 values for N = 1024, which at
  // 1 ms ends at 125 Hz.
  parameter.i_samples_shown = N / 8;
  parameter.i_traces_shown = count;
  parameter.i_data_domain = kDomainFrequency;
  parameter.i_data_kind = kDataSpectrum;
  parameter.i_display_variant = 0;
  parameter.f_time_end = df * static_cast<float>(N / 8);
  g_TraceStore.bDataModified = 1;
  return 1;
}

// Runs in two passes over the traces, a trial on copies and then the real smoothing, both with the
// one frequency step held in the parameters.
int CMarlock95Functions::SmoothSpectraParzen() {
  using namespace spectrum_bodies_detail;
  if (!SpectraInMemory() || !CheckTracesForProcessing(2)) return 0;
  const float df = parameter.f_sampling_ms;
  CDlgFloatInput dlg;
  dlg.m_csPrompt = "Enter window band in Hz";
  // Ten frequency steps are offered as the band: 9.77 Hz for a step of 0.977 Hz.
  dlg.m_fValue = 10.0f * df;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const float band = dlg.m_fValue;
  const int count = TraceCount();
  // Every trace is tried on a copy first: a band that fails changes nothing.
  for (int i = 0; i < count; ++i) {
    std::vector<float> probe(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + RowSamples(i));
    if (SmoothParzen(RowSamples(i), df, band, probe.data()) < 0) {
      platform::AfxMessageBox("Error in parameters !");
      return 0;
    }
  }
  // Begun only after all the trials have passed, so the returns above have nothing to roll back.
  CCommandTransaction transaction;
  transaction.Begin();
  // The result is not tested again: these are the same samples, step and band that the trial
  // accepted.
  for (int i = 0; i < count; ++i) SmoothParzen(RowSamples(i), df, band, g_TraceStore.ppData[i]);
  UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  return 1;
}

int CMarlock95Functions::SmoothSpectraLogWindow() {
  using namespace spectrum_bodies_detail;
  if (!SpectraInMemory() || !CheckTracesForProcessing(2)) return 0;
  CSettingsSection settings;
  float b = 20.0f;
  // One function serves both reading and writing, so the key and the variable cannot drift apart.
  const auto exchange = [&](CSettingsExchange& x) { x.Float("B_in_LogWindow", b); };
  ReadSettings(settings, exchange);
  CDlgFloatInput dlg;
  dlg.m_csPrompt = "Enter constant B";
  dlg.m_fValue = b;
  if (dlg.DoModal() != platform::IDOK) return 0;
  b = dlg.m_fValue;
  // Written as a negated comparison so that a NaN is refused too; the second test refuses
  // infinity.
  if (!(b > 0.0f) || !std::isfinite(b)) {
    platform::AfxMessageBox(Tr("The constant B must be above 0 !", "定数 B は 0 より大きくしてください！"));
    return 0;
  }
  const int count = TraceCount();
  CCommandTransaction transaction;
  transaction.Begin();
  // Saved before the steps run, so the entered constant is kept even when they do not finish.
  WriteSettings(settings, exchange);
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int i, CCommandProgress&) {
    SmoothKonnoOhmachi(RowSamples(i), parameter.f_sampling_ms, b, g_TraceStore.ppData[i]);
  });
  if (!done) return 0;
  UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  return 1;
}

// Makes one quotient per receiver position and stores the results in rows 0, 1, 2 and so on. With
// a selected divisor, the last trace of each group is divided by it; otherwise the first trace of
// a group is divided by its second, and further traces take no part in the quotient.
int CMarlock95Functions::DivideSpectra(int bySelectedTrace) {
  using namespace spectrum_bodies_detail;
  if (!SpectraInMemory() || !CheckTracesForProcessing(1)) return 0;
  const int count = TraceCount();
  CTraceStore& s = g_TraceStore;
  const int n = RowSamples(0);
  int divisor = -1;
  if (bySelectedTrace) {
    for (int i = 0; i < count; ++i)
      if (parameter.pi_selected[i] == 1) divisor = i;  // the last selected trace
    if (divisor < 0) {
      platform::AfxMessageBox("No trace is selected !");
      return 0;
    }
  }
  // Groups of traces at one receiver position, in receiver order.
  const std::vector<int> order = CSeg2File::ReceiverSortOrder(count, s.pHeaders);
  std::vector<std::vector<int>> groups;
  for (int j = 0; j < count; ++j) {
    // The order puts equal positions side by side, so comparing with the current group's front is
    // enough. Receivers 0, 0, 200, 200, 400 give three groups.
    if (groups.empty() || s.pHeaders[order[j]].i_receiver != s.pHeaders[groups.back().front()].i_receiver)
      groups.emplace_back();
    groups.back().push_back(order[j]);
  }
  // Only this mode needs a second trace in each group; with a selected divisor a group of one is
  // enough.
  if (!bySelectedTrace) {
    for (const auto& g : groups)
      if (g.size() < 2) {
        platform::AfxMessageBox(platform::Format(
            Tr("Receiver position %g m has only one trace: there is nothing to divide it by !",
               "受振点 %g m にはトレースが1本しかなく、割り算できません！"),
            CmToMetres<double>(s.pHeaders[g.front()].i_receiver)));
        return 0;
      }
  }
  // The snapshot comes first: the traces are read from undo level 1.
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(m_pView, static_cast<int>(groups.size()));
  for (std::size_t t = 0; t < groups.size(); ++t) {
    const std::vector<int>& g = groups[t];
    const int last = g.back();
    // Results overwrite the first rows while later groups may still need them. If trace 0 is the
    // divisor, the first quotient already replaces it in ppData, but not in the undo level.
    const float* numerator = s.ppDataUndo1[bySelectedTrace ? last : g[0]];
    const float* denominator = s.ppDataUndo1[bySelectedTrace ? divisor : g[1]];
    if (t + 1 < groups.size()) progress.DrawText(platform::Format("Dividing : trace = %d       ", static_cast<int>(t)));
    float* out = s.ppData[t];
    // A zero denominator gives 0 instead of an infinity or NaN, which would otherwise enter the
    // maxima taken below.
    for (int j = 0; j < n; ++j) out[j] = denominator[j] != 0.0f ? numerator[j] / denominator[j] : 0.0f;
    CHeader h = s.pHeadersUndo1[last];
    h.i_samples = s.pHeadersUndo1[last].i_samples;
    h.i_channel = static_cast<int>(t);
    s.pHeaders[t] = h;
  }
  const int groupCount = static_cast<int>(groups.size());
  HandOverMadeSet(m_pView, parameter, groupCount);
  UpdateMaxAmplitudes();
  parameter.i_traces_shown = groupCount;
  // The new set can be much shorter, and a first trace kept from the old one could lie beyond its
  // end.
  g_iFirstTrace = 0;
  s.bDataModified = 1;
  return 1;
}

// Integrates each trace as a running sum, after an optional band-pass, then removes the linear
// trend and moves the amplitude unit on by one integration.
int CMarlock95Functions::Integration() {
  using namespace spectrum_bodies_detail;
  if (!CheckTracesForProcessing(2)) return 0;
  CSettingsSection settings;
  float lowCut = 0.1f, highCut = 5000.0f;
  const auto exchange = [&](CSettingsExchange& x) {
    x.Float("LPF_Integration", lowCut);
    x.Float("HPF_Integration", highCut);
  };
  ReadSettings(settings, exchange);
  CBpf dlg;
  // A false answer skips only the filter; the integration still runs.
  const bool filter = AskBandPass(dlg, lowCut, highCut);
  const int count = TraceCount();
  if (filter && !CheckBandPassParameters(dlg.m_fLowCut, dlg.m_fHighCut, dlg.m_fLowSlope, dlg.m_fHighSlope,
                                         SmallestSamplingMs(count), true))
    return 0;
  // One snapshot for the band-pass and the integration together.
  CCommandTransaction transaction;
  transaction.Begin();
  if (filter) {
    const int result = BandPassTraces(g_TraceStore.ppData, g_TraceStore.pHeaders, 0.0f, 0.0f, dlg.m_fLowSlope,
                                      dlg.m_fHighSlope, 0, &dlg, 0, dlg.m_fLowCut, dlg.m_fHighCut);
    // The snapshot is already taken and some traces may be filtered, so this exit has to roll
    // back, unlike the ones above.
    if (result != 1) {
      transaction.Rollback();
      return 0;
    }
    // The slopes go to the shared band-pass settings, the cuts to this command's own keys, and
    // both only after the filter has succeeded.
    g_BandPassSettings.fLowSlope = dlg.m_fLowSlope;
    g_BandPassSettings.fHighSlope = dlg.m_fHighSlope;
    lowCut = dlg.m_fLowCut;
    highCut = dlg.m_fHighCut;
  }
  WriteSettings(settings, exchange);
  for (int i = 0; i < count; ++i) {
    const int n = RowSamples(i);
    // Microseconds to seconds: 1000 becomes 0.001.
    const float dt = g_TraceStore.pHeaders[i].f_sampling / 1000000.0f;
    float* x = g_TraceStore.ppData[i];
    float y = 0.0f;
    for (int j = 0; j < n; ++j) {
      // Rectangle rule in place; x[j] is read before it is overwritten. With dt = 0.001 the
      // samples 2, 4, 6 become 0.002, 0.006, 0.012.
      y = j == 0 ? dt * x[0] : y + dt * x[j];
      x[j] = y;
    }
    // A constant offset in the samples integrates to a straight ramp, which this takes out.
    CSeg2File::RemoveLinearTrend(x, n);
  }
  UpdateMaxAmplitudes();
  for (int i = 0; i < count; ++i) parameter.pf_trace_scale[i] = 1.0f;
  std::string& unit = parameter.cs_amplitude_unit;
  // Acceleration becomes velocity, keeping the capital or small initial. Any other text, Kine
  // included, becomes cm, so two runs lead from Gal through Kine to cm.
  if (unit.find("Gal") != std::string::npos)
    unit = "Kine";
  else if (unit.find("gal") != std::string::npos)
    unit = "kine";
  else
    unit = "cm";
  g_TraceStore.bDataModified = 1;
  return 1;
}

// Writes the windowed spectra of the selected traces to an exchange file and starts the display
// program on it. The traces in memory stay unchanged, so there is no transaction, and the result
// is 0 even on success.
int CMarlock95Functions::WindowedFft() {
  using namespace spectrum_bodies_detail;
  const int count = TraceCount();
  std::vector<int> selected(static_cast<std::size_t>(std::max(count, 1)));
  const int T = count > 0 && parameter.pi_selected ? CSeg2File::ListSelectedTraces(selected.data(), parameter.pi_selected) : 0;
  if (T <= 0) {
    platform::AfxMessageBox("No trace is selected !");
    return 0;
  }
  if (!CheckTracesForProcessing(2)) return 0;
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const int nfft = NextPowerOfTwo(n, 1);
  CDlgWfft dlg;
  // A short record still gets the shortest window the dialog takes.
  dlg.m_nWindowSamples = static_cast<unsigned>(std::clamp(nfft / 64, 4, 512));
  dlg.m_iRange = 1;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const int L = static_cast<int>(dlg.m_nWindowSamples);
  // L & (L - 1) clears the lowest set bit, so it is zero only for a power of two: 48 & 47 leaves
  // 32.
  if (L < 4 || L > 512 || (L & (L - 1)) != 0) {
    platform::AfxMessageBox(Tr("The number of window samples must be 4, 8, 16, ... or 512 !",
                               "窓のサンプル数は 4, 8, 16, ... 512 のいずれかにしてください！"));
    return 0;
  }
  // Neighbouring windows share three quarters of their samples: a window of 64 advances by 16.
  const int step = L / 4;
  const int range = std::clamp(dlg.m_iRange, 0, 3);
  // Range 0 keeps all L/2 bins below Nyquist, and each further range halves the band. For L = 64,
  // range 1 keeps 16 bins, 250 Hz at 1 ms.
  const int B = (L / 2) >> range;
  const int W = CountWindows(n, step, L);
  const float dtMs = g_TraceStore.pHeaders[selected[0]].f_sampling / 1000.0f;
  // The file is made only after the dialog: a Cancel leaves an older file as it was.
  // The 2-D display program reads it by this name: it replaces the one made
  // before, never a file of the list.
  const std::string path = platform::MapWindowsPath("c:\\wfft.dat");
  CResultFile file(platform::FolderOf(path), platform::FileNameOf(path), "w", CResultFile::Kind::Exchange);
  std::FILE* f = file.get();
  if (!f) {
    platform::AfxMessageBox(platform::Format("Can not create %s", path.c_str()));
    return 0;
  }
  // The layout is four 32-bit integers, two floats (window advance in ms, bin step in Hz), then
  // for each trace W rows of B floats. For L = 64 at 1 ms the two steps are 16 and 15.625. The
  // reader depends on this order and these sizes.
  const std::int32_t head[4] = {0, T, W, B};
  const float steps[2] = {static_cast<float>(step) * dtMs, 1000.0f / (static_cast<float>(L) * dtMs)};
  bool ok = std::fwrite(head, sizeof head, 1, f) == 1 && std::fwrite(steps, sizeof steps, 1, f) == 1;
  float** out = AllocFloatMatrix(0, W, 0, L / 2);
  // im takes its size from re, so re must stay declared first.
  std::vector<double> re(static_cast<std::size_t>(nfft)), im(re.size());
  // A failed write ends the loops through ok instead of returning, so the matrix is still freed
  // and the file still closed.
  for (int t = 0; t < T && ok; ++t) {
    TraceToComplex(selected[t], n, nfft, g_TraceStore.ppData, re.data(), im.data());
    FillWindowedBlocks(n, L, W, step, re.data(), im.data(), out);
    for (int w = 0; w < W && ok; ++w) ok = std::fwrite(out[w], sizeof(float), static_cast<std::size_t>(B), f) == static_cast<std::size_t>(B);
  }
  FreeFloatMatrix(out, 0, W, 0, L / 2);
  if (!ok) file.Abandon();
  // Buffered data may reach the disk only on closing, so success is judged after it.
  if (!file.Close()) ok = false;
  if (!ok) {
    platform::AfxMessageBox(platform::Format("Error in writing %s", path.c_str()));
    return 0;
  }
  // Started only once the file is closed, so that the program finds it complete.
  if (m_pView) m_pView->LaunchGastrel("WFFT");
  return 0;
}
