// Spectral analyses and frequency-domain commands of the view: octave and
// one-third-octave band analyses written to a table, the cosine components
// of a trace, the coherence with a reference trace, the old-FFT amplitude
// spectrum, the time derivative of complex spectra, the convolution with a
// wavelet and the refraction convolution of forward and reverse records.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "core/result_folder.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "modelling/synthetics/wavelet_services.h"
#include "processing/wavelets/wavelet.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/frequency_domain.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/wavelets/wavelet.h"
#include "core/result_file.h"

namespace frequency_domain_commands_detail {

// Takes the smallest of the set's own count and the two capacities, so a count that is too large
// cannot lead the loops past the rows.
int CountInMemory() { return std::min({parameter.i_number_of_traces, parameter.i_capacity, g_TraceStore.nMaxTraces}); }

int SamplesInMemory() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

int FirstSelected(int count) {
  for (int i = 0; i < count; ++i)
    if (parameter.pi_selected[i] == 1) return i;
  return -1;
}


// The largest |sample| of each trace band-passed to each band (column 0:
// unfiltered); false after Cancel.
bool OctaveMaxima(const std::vector<COctaveBand>& bands, int count, CCommandProgress& progress,
                  std::vector<std::vector<float>>& table) {
  const CTraceStore& s = g_TraceStore;
  table.assign(static_cast<std::size_t>(count), std::vector<float>(bands.size() + 1, 0.0f));
  const int n = SamplesInMemory();
  const int nfft = NextPowerOfTwo(n, 1);
  std::vector<float> work(static_cast<std::size_t>(n));
  std::vector<double> response(static_cast<std::size_t>(nfft / 2 + 1));
  for (int i = 0; i < count; ++i) {
    const int m = std::clamp(s.pHeaders[i].i_samples, 0, n);
    table[i][0] = PeakAbsolute(s.ppData[i], m);
  }
  for (std::size_t b = 0; b < bands.size(); ++b) {
    CResponseFilter filter;
    // -1 matches no valid interval, so the first trace of a band builds the response; later traces
    // reuse it while their interval stays the same.
    float responseDt = -1.0f;
    for (int i = 0; i < count; ++i) {
      const float dt = s.pHeaders[i].f_sampling / 1000.0f;
      if (dt != responseDt) {
        MakeBandPassResponse(nfft / 2 + 1, dt, bands[b].lower, bands[b].upper, 20.0f, 20.0f, response.data());
        filter.SetResponse(response.data(), nfft);
        responseDt = dt;
      }
      const int m = std::clamp(s.pHeaders[i].i_samples, 0, n);
      // Filtering works on a copy because the analysis only measures the traces. Past m the buffer
      // may still hold values of an earlier trace, so the filter and the peak are limited to m.
      std::copy(s.ppData[i], s.ppData[i] + m, work.begin());
      filter.Filter(work.data(), m, m);
      table[i][b + 1] = PeakAbsolute(work.data(), m);
    }
    if (!progress.Step()) return false;
  }
  return true;
}

// The maxima, flags and headers of the traces after a spectrum of n values.
void FinishSpectrum(int count, int samples, float df, int domain, int axisKind) {
  // The headers are given the step times 1000 while the set keeps it as it is: 0.5 Hz becomes 500
  // here and 0.5 in f_sampling_ms. Callers must compute df before this call, as it replaces the
  // time interval, and set the shown range themselves.
  SetResultHeaders(count, samples, df * 1000.0f);
  RefreshSpectralMaxima(count, samples, domain >= kDomainFk);
  parameter.i_max_samples = samples;
  parameter.f_sampling_ms = df;
  parameter.i_data_domain = domain;
  parameter.i_display_variant = axisKind;
  parameter.f_time_start = 0.0f;
  g_TraceStore.bDataModified = 1;
}

}  // namespace frequency_domain_commands_detail

// ---------------------------------------------------------------- bodies

int CMarlock95Functions::OctaveAnalysis(int oneThird) {
  using namespace frequency_domain_commands_detail;
  // Each path returns 0, success included: the traces stay as they are, so there is nothing to
  // redraw.
  if (!CheckTracesForProcessing(2)) return 0;
  CSettingsSection settings;
  float f0 = 1.0f;
  const auto exchange = [&](CSettingsExchange& x) { x.Float("OctaveMinimum frequency", f0); };
  ReadSettings(settings, exchange);
  CDlgFloatInput dlg;
  dlg.m_csPrompt = "Minimum frequency";
  dlg.m_fValue = f0;
  if (dlg.DoModal() != platform::IDOK) return 0;
  f0 = dlg.m_fValue;
  if (!std::isfinite(f0) || !(f0 > 0.0f)) {
    platform::AfxMessageBox(Tr("The minimum frequency must be a number above 0 !",
                               "最小周波数は 0 より大きい数値にしてください！"));
    return 0;
  }
  WriteSettings(settings, exchange);
  const std::vector<COctaveBand> bands = OctaveBands(f0, oneThird);
  const int count = CountInMemory();
  std::vector<std::vector<float>> table;
  {
    // The progress object ends with this block, before the file is opened. A cancelled run returns
    // from here, so an earlier result file is not overwritten.
    CCommandProgress progress(m_pView, static_cast<int>(bands.size()));
    if (!OctaveMaxima(bands, count, progress, table)) return 0;
  }
  CResultFile file(ResultFolderOfShownFile(), oneThird == 1 ? "OneThirdOctaveAnalysis.txt" : "OctaveAnalysis.txt", "w");
  bool written = static_cast<bool>(file);
  if (written) {
    // The three zeros stand where the other rows have centre, lower and upper frequency, so each
    // row has 3 + count columns and the first holds the unfiltered peaks. An octave table has 8
    // rows, a one-third-octave table 31.
    std::fprintf(file.get(), "0. 0. 0. ");
    for (int i = 0; i < count; ++i) std::fprintf(file.get(), " %f ", table[i][0]);
    std::fprintf(file.get(), "\n");
    for (std::size_t b = 0; b < bands.size(); ++b) {
      std::fprintf(file.get(), "%f %f %f  ", bands[b].centre, bands[b].lower, bands[b].upper);
      for (int i = 0; i < count; ++i) std::fprintf(file.get(), " %.8f ", table[i][b + 1]);
      std::fprintf(file.get(), "\n");
    }
    written = file.Close();
  } else {
    file.Close();
  }
  if (!written) return 0;
  platform::AfxMessageBox(platform::Format("Octave analysis result saved into %s", file.Path().c_str()));
  return 0;
}

int CMarlock95Functions::FourierDecompose() {
  using namespace frequency_domain_commands_detail;
  CTraceStore& st = g_TraceStore;
  const int count = CountInMemory();
  const int s = FirstSelected(count);
  if (s < 0) {
    platform::AfxMessageBox("Error ! No trace is selected !");
    return 0;
  }
  // A copy, not a reference: the loop below overwrites headers from index 0 on, which can include
  // that of trace s, and still needs its interval.
  const CHeader reference = st.pHeaders[s];
  const int n = std::clamp(reference.i_samples, 0, st.nMaxSamples);
  const float dtMs = reference.f_sampling / 1000.0f;
  if (n < 2 || !(dtMs > 0.0f)) {
    platform::AfxMessageBox(platform::Format(Tr("Trace %d cannot be transformed !", "トレース %d は変換できません！"), s + 1));
    return 0;
  }
  const int N = NextPowerOfTwo(n, 1);
  const float df = 1000.0f / (static_cast<float>(N) * dtMs);
  // One output row for each component, limited by the rows there are. At least one remains: n >= 2
  // gives N >= 2, and a selected trace shows that a row exists.
  const int K = std::min(N / 2, std::min(st.nMaxTraces, parameter.i_capacity));
  CCommandTransaction transaction;
  transaction.Begin();
  std::vector<float> samples(st.ppData[s], st.ppData[s] + n);
  FourierComponents(samples.data(), n, K, st.ppData);
  for (int k = 0; k < K; ++k) {
    CHeader h;
    h.i_channel = k;
    // The frequency is stored as a receiver position in hundredths of a hertz, cut to an integer,
    // so that its conversion from cm to metres reads in Hz. N = 1024 at 2 ms gives df = 0.488, and
    // k = 10 then gives 488, shown as 4.88.
    h.i_receiver = static_cast<int>(static_cast<float>(k) * df * 100.0f);
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
    h.i_gain = 10;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.f_sampling = reference.f_sampling;
    h.i_samples = n;
    st.pHeaders[k] = h;
  }
  // The K components replace the input set. Maxima and display range are left to
  // OnFourierDecomposition, which sets them when 1 is returned.
  HandOverMadeSet(m_pView, parameter, K);
  parameter.i_max_samples = n;
  return 1;
}

int CMarlock95Functions::Coherence() {
  using namespace frequency_domain_commands_detail;
  CTraceStore& st = g_TraceStore;
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox("Not time domain data");
    return 0;
  }
  const int count = CountInMemory();
  const int s = FirstSelected(count);
  if (s < 0) {
    platform::AfxMessageBox("No trace is selected !");
    return 0;
  }
  if (!CheckTracesForProcessing(2) || !st.ppDataStack) return 0;
  // The selected trace fixes the length: longer traces are cut to N samples and shorter ones
  // padded with zeros, so that the bins match.
  const int N = NextPowerOfTwo(st.pHeaders[s].i_samples, 1);
  if (!ResultFitsRows(N)) return 0;
  const float df = 1000.0f / (static_cast<float>(N) * parameter.f_sampling_ms);
  CCommandTransaction transaction;
  transaction.Begin();
  // Transformed before the loop, because the loop overwrites row s too when its turn comes.
  const std::vector<std::complex<double>> reference = TwoSidedSpectrum(st.ppData[s], st.pHeaders[s].i_samples, N);
  std::vector<float> samples(static_cast<std::size_t>(N));
  for (int j = 0; j < count; ++j) {
    const int m = std::clamp(st.pHeaders[j].i_samples, 0, N);
    std::copy(st.ppData[j], st.ppData[j] + m, samples.begin());
    // The real part replaces the samples and the imaginary part goes into the stack row of the
    // same index. The input is limited to m, as the buffer may keep the tail of an earlier trace.
    CoherenceWithReference(reference, samples.data(), m, N, st.ppData[j], st.ppDataStack[j]);
  }
  // Bins above N / 2 mirror the lower ones, so N / 2 are declared and an eighth of these shown.
  // With N = 1024 at 2 ms, 512 bins cover 250 Hz and the 64 shown end at 31.25 Hz.
  FinishSpectrum(count, N / 2, df, 2, 0);
  parameter.i_samples_shown = N / 16;
  parameter.i_data_kind = kDataCoherence;
  parameter.f_time_end = df * static_cast<float>(N / 16);
  return 1;
}

int CMarlock95Functions::OldFftAmplitudeSpectrum() {
  using namespace frequency_domain_commands_detail;
  CTraceStore& st = g_TraceStore;
  if (!CheckTracesForProcessing(2)) return 0;
  const int count = CountInMemory();
  // The transform length is half the power of two: from 1024, n is 512 and the first 512 samples
  // of each trace enter the spectrum.
  const int n = NextPowerOfTwo(SamplesInMemory(), 1) / 2;
  if (n < 16) {
    platform::AfxMessageBox(Tr("The traces are too short for a spectrum !", "トレースが短すぎてスペクトルを計算できません！"));
    return 0;
  }
  if (n > 2048) {
    platform::AfxMessageBox(Tr("The old FFT takes traces of up to 4096 samples !",
                               "旧FFTで扱えるのは 4096 サンプルまでのトレースです！"));
    return 0;
  }
  // The Nyquist frequency, 500 / interval in ms, is spread over n / 2 bins: at 2 ms and n = 512
  // this is 250 / 256 = 0.977 Hz.
  const float df = (500.0f / parameter.f_sampling_ms) / static_cast<float>(n / 2);
  CCommandTransaction transaction;
  transaction.Begin();
  fft_engine::RealBuffer<double> work(n);
  for (int i = 0; i < count; ++i) {
    const int m = std::clamp(st.pHeaders[i].i_samples, 0, n);
    std::copy(st.ppData[i], st.ppData[i] + m, work.in());
    std::fill(work.in() + m, work.in() + n, 0.0);
    work.Forward();
    float* row = st.ppData[i];
    for (int j = 0; j < n; ++j) {
      // The transform is read up to bin n / 2 and the upper part of the row mirrors it: with n =
      // 512, j = 500 takes bin 12. Amplitudes are stored negative and without a 1/n factor.
      const int k = j <= n / 2 ? j : n - j;
      row[j] = -static_cast<float>(std::hypot(work.re()[k], work.im()[k]));
    }
  }
  // At least 1, because n below 16 was turned away above. From n = 512 it is 32 values, which end
  // at 31.25 Hz for a 2 ms interval.
  const int m = n / 16;
  FinishSpectrum(count, m, df, 1, 0);
  parameter.i_samples_shown = m;
  parameter.f_time_end = df * static_cast<float>(m);
  g_bFillSpectra = 1;
  return 1;
}

// ---------------------------------------------------------------- handlers

void CMarlock95View::OnOctaveAnalysis() { CMarlock95Functions(this).OctaveAnalysis(0); }

void CMarlock95View::OnThirdOctaveAnalysis() { CMarlock95Functions(this).OctaveAnalysis(1); }

void CMarlock95View::OnFourierDecomposition() {
  if (CMarlock95Functions(this).FourierDecompose() != 1) return;
  const int count = parameter.i_number_of_traces;
  RefreshSpectralMaxima(count, parameter.i_max_samples, false);
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_end = parameter.f_sampling_ms * static_cast<float>(parameter.i_max_samples);
  parameter.f_first_receiver = CmToMetres(g_TraceStore.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(g_TraceStore.pHeaders[count - 1].i_receiver);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnCoherence() {
  if (CMarlock95Functions(this).Coherence() == 1) Invalidate();
}

void CMarlock95View::OnOldFftPowerSpectrum() {
  if (CMarlock95Functions(this).OldFftAmplitudeSpectrum() == 1) Invalidate();
}

void CMarlock95View::OnSpectrumDifferential() {
  using namespace frequency_domain_commands_detail;
  CTraceStore& st = g_TraceStore;
  if (parameter.i_data_domain < kDomainFk || !st.ppDataStack) {
    platform::AfxMessageBox("Not frequency domain data");
    return;
  }
  const int count = CountInMemory();
  const int N = SamplesInMemory();
  CCommandTransaction transaction;
  transaction.Begin();
  // In a spectrum f_sampling_ms holds the step in Hz, so step * j is the angular frequency of bin
  // j, and multiplying by i times this differentiates in time. With 0.5 Hz, bin 4 lies at 2 Hz and
  // 1 + 0i becomes 0 + 12.57i.
  const double step = 2.0 * 3.1415926535 * parameter.f_sampling_ms;
  for (int i = 0; i < count; ++i) {
    float* re = st.ppData[i];
    float* im = st.ppDataStack[i];
    // The test j < N matters for N = 0, where j <= N / 2 alone would still let bin 0 be written.
    for (int j = 0; j <= N / 2 && j < N; ++j) {
      const std::complex<float> v = std::complex<float>(re[j], im[j]) * std::complex<float>(0.0f, static_cast<float>(step * j));
      re[j] = v.real();
      im[j] = v.imag();
      // Bins 0 and N / 2 are their own mirror. The others write their conjugate to N - j, as the
      // spectrum of a real trace requires; this takes N as the full two-sided length.
      if (j > 0 && j < N / 2) {
        re[N - j] = v.real();
        im[N - j] = -v.imag();
      }
    }
  }
  RefreshSpectralMaxima(count, N, true);
  st.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnWaveletConvolution() {
  using namespace frequency_domain_commands_detail;
  if (!CheckTracesForProcessing(2)) return;
  CSettingsSection settings;
  // The globals are the starting values for the stored settings and the dialog. Both are changed
  // only after the dialog is accepted and the result is known to fit.
  int type = g_sourceWaveletType;
  float frequency = g_sourceWaveletFrequency;
  const auto exchange = [&](CSettingsExchange& x) {
    x.Int("i_wavelet", type);
    x.Float("wavelet_freq", frequency);
  };
  ReadSettings(settings, exchange);
  if (!AskWavelet(&type, &frequency)) {
    Invalidate();
    return;
  }
  const int nfft = NextPowerOfTwo(SamplesInMemory(), 1);
  if (!ResultFitsRows(nfft)) return;
  CCommandTransaction transaction;
  transaction.Begin();
  WriteSettings(settings, exchange);
  g_sourceWaveletType = type;
  g_sourceWaveletFrequency = frequency;
  // nfft + 1 values: most wavelets start at index 1.
  std::vector<float> wavelet(static_cast<std::size_t>(nfft) + 1, 0.0f);
  GenerateWavelet(type, 0, nfft, wavelet.data(), frequency, 0.0f, 1.0f, 0.0f, parameter.f_sampling_ms / 1000.0f);
  CTraceStore& st = g_TraceStore;
  const int count = CountInMemory();
  std::vector<float> samples(static_cast<std::size_t>(nfft));
  for (int i = 0; i < count; ++i) {
    const int m = std::clamp(st.pHeaders[i].i_samples, 0, nfft);
    std::copy(st.ppData[i], st.ppData[i] + m, samples.begin());
    // All nfft values of the row are written, so the header below takes the padded length. Only m
    // samples are read, because the buffer may keep the tail of a longer earlier trace.
    ConvolveByFft(wavelet.data(), nfft, samples.data(), m, nfft, st.ppData[i], nfft);
    st.pHeaders[i].i_samples = nfft;
  }
  parameter.i_max_samples = nfft;
  LowerShownSamples(nfft);
  RefreshSpectralMaxima(count, nfft, false);
  parameter.f_time_end = parameter.f_sampling_ms * static_cast<float>(nfft);
  parameter.i_data_domain = kDomainTime;
  st.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnRefractionConvolution(int reversed) {
  using namespace frequency_domain_commands_detail;
  if (!CheckTracesForProcessing(2)) return;
  CTraceStore& st = g_TraceStore;
  const int count = CountInMemory();
  const int N = SamplesInMemory();
  const int nfft = NextPowerOfTwo(N, 1);
  const int capacity = std::min(st.nMaxTraces, parameter.i_capacity);
  // The pairs of a forward (component 1) and a reverse (component 2) trace
  // at one receiver, in the order of the forward traces.
  std::vector<std::pair<int, int>> pairs;
  // Each forward trace is paired with every reverse trace at its receiver, so the results can
  // outnumber the inputs: 3 forward and 3 reverse traces at one receiver make 9 pairs from 6
  // traces. Hence the capacity test below.
  for (int j = 0; j < count; ++j) {
    if (st.pHeaders[j].i_component != 1) continue;
    for (int k = 0; k < count; ++k)
      if (st.pHeaders[k].i_component == 2 && st.pHeaders[k].i_receiver == st.pHeaders[j].i_receiver)
        pairs.emplace_back(j, k);
  }
  if (pairs.empty()) {
    platform::AfxMessageBox(Tr("No forward (component 1) and reverse (component 2) traces share a receiver !",
                               "同じ受振点の順方向(成分1)と逆方向(成分2)のトレースがありません！"));
    return;
  }
  if (static_cast<int>(pairs.size()) > capacity) {
    platform::AfxMessageBox(platform::Format(
        Tr("The convolution makes %d traces, more than the memory holds (%d) !",
           "コンボリューションで %d トレースになり、トレースの容量 %d を超えます！"),
        static_cast<int>(pairs.size()), capacity));
    return;
  }
  // The inputs are the traces as they are now (the outputs overwrite them).
  std::vector<std::vector<float>> input(static_cast<std::size_t>(count));
  std::vector<CHeader> headers(st.pHeaders, st.pHeaders + count);
  for (int i = 0; i < count; ++i) input[i].assign(st.ppData[i], st.ppData[i] + N);
  CCommandTransaction transaction;
  transaction.Begin();
  std::vector<float> b(static_cast<std::size_t>(nfft));
  parameter.f_max_amplitude = 0.0f;
  int c = 0;
  for (const auto& [j, k] : pairs) {
    std::fill(b.begin(), b.end(), 0.0f);
    // Reversing the second trace in time turns the convolution into a correlation. With nfft =
    // 1024, spikes at sample 300 of the forward and 100 of the reverse trace give one at 300 + 923
    // - 1024 = 199; without reversal it is at 400.
    if (reversed == 1)
      for (int m = 0; m < N; ++m) b[nfft - 1 - m] = input[k][m];
    else
      std::copy(input[k].begin(), input[k].end(), b.begin());
    ConvolveByFft(input[j].data(), N, b.data(), nfft, nfft, st.ppData[c], N);
    // Taken from the copy, since slot j may already hold the header of an earlier result.
    st.pHeaders[c] = headers[j];
    ++c;
  }
  HandOverMadeSet(this, parameter, c);
  RefreshSpectralMaxima(c, N, false);
  st.bDataModified = 1;
  Invalidate();
}
