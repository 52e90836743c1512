// The correlation and convolution commands: correlation with a pilot trace
// and auto-correlation through the FFT, the circular time-domain
// correlation and convolution, the old-FFT correlation, the FFT convolution
// with a wavelet trace and the source convolution of a spectrum. Each takes
// an undo snapshot before it changes the traces; Cancel in the progress
// window puts everything back. Transforms are padded in work buffers; a
// result longer than a trace row is refused before anything changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "modelling/synthetics/wavelet_services.h"
#include "processing/spectral/real_spectrum.h"
#include "processing/wavelets/wavelet.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "core/commands/trace_steps.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/wavelets/wavelet.h"

namespace correlation_commands_detail {

constexpr const char* kNoReference = "基本波形が指定されていません";

// Bounded by the rows and by the per-trace arrays as well as the current count, so the loops here
// can index all of them.
int Traces() { return std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity}); }
int Samples() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }
// Samples of trace i that hold data (its own length within the set's).
int Length(int i, int n) { return std::clamp(g_TraceStore.pHeaders[i].i_samples, 0, n); }

// Returns -1 when nothing is selected, which ReferenceOrMessage turns into a message. Most
// commands take their reference from here, but OnCrossCorrelation uses LastSelected, so the two
// differ once several traces are selected.
int FirstSelected() {
  for (int i = 0; i < Traces(); ++i)
    if (parameter.pi_selected[i] == 1) return i;
  return -1;
}

int LastSelected() {
  for (int i = Traces() - 1; i >= 0; --i)
    if (parameter.pi_selected[i] == 1) return i;
  return -1;
}

// The first m samples of trace i as doubles, zeros beyond its length.
std::vector<double> Row(int i, int m) {
  std::vector<double> x(static_cast<std::size_t>(std::max(m, 0)), 0.0);
  const int have = std::min(Length(i, g_TraceStore.nMaxSamples), m);
  for (int j = 0; j < have; ++j) x[j] = g_TraceStore.ppData[i][j];
  return x;
}

// The end of a command that leaves n samples per trace in the time domain.
void FinishTimeDomain(int count, int n) {
  // Every header gets the same length, because the commands that end here write n samples into
  // each row whatever its length was before.
  for (int i = 0; i < count; ++i) g_TraceStore.pHeaders[i].i_samples = n;
  RefreshSpectralMaxima(count, n, false);
  parameter.i_data_domain = kDomainTime;
  g_TraceStore.bDataModified = 1;
}

// The end of a command that kept the lengths of the traces.
void FinishKeepingLengths(int count) {
  CTraceStore& s = g_TraceStore;
  RefreshMaxAmplitudes(count);
  parameter.i_data_domain = kDomainTime;
  s.bDataModified = 1;
}

// A reference trace chosen by `index`, or -1 after the message.
int ReferenceOrMessage(int index, const char* message) {
  if (index < 0) platform::AfxMessageBox(message);
  return index;
}

// The time-domain correlation and convolution: every trace <- the negated
// circular sum of `kernel` with the reference over `length` samples.
using CircularKernel = void (*)(const double*, const double*, double*, int);
void RunCircular(CMarlock95View* view, int reference, int length, CircularKernel kernel, const char* text,
                 float range) {
  const int count = Traces();
  // A copy is taken before the loop, because the steps overwrite every row, the reference's own
  // included.
  const std::vector<double> ref = Row(reference, length);
  CCommandTransaction transaction;
  // The snapshot must come before the parameter changes below, so that a cancelled run gets those
  // back along with the samples.
  transaction.Begin();
  parameter.f_max_amplitude = 0.0f;
  parameter.f_first_receiver = range;
  parameter.f_last_receiver = -range;
  parameter.i_max_samples = length;
  LowerShownSamples(length);
  // The kernel writes here rather than into the row; the result reaches the store, with its sign
  // reversed, only after the whole sum is done.
  std::vector<double> out(static_cast<std::size_t>(length));
  const bool done = RunTraceSteps(view, transaction, count, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(text, i + 1));
    const std::vector<double> x = Row(i, length);
    kernel(ref.data(), x.data(), out.data(), length);
    for (int j = 0; j < length; ++j) g_TraceStore.ppData[i][j] = static_cast<float>(-out[j]);
  });
  // The headers take the new length only after a complete run; a cancelled one must keep the old
  // lengths.
  if (done) FinishTimeDomain(count, length);
  view->Invalidate();
}

}  // namespace correlation_commands_detail

// Takes no snapshot of its own: the caller must have begun a transaction and must roll it back on
// -1, since the parameters and some rows may have changed by then. On success every trace, the
// pilot included, holds nfft samples and 1 is returned.
int CrossCorrelateWithPilot(CMarlock95View* view, int pilot, float** traces, CHeader* headers) {
  using namespace correlation_commands_detail;
  const int count = Traces();
  // Read before i_max_samples becomes nfft, because Samples() would give the new length
  // afterwards. The steps still need the old one to limit how much of each trace is input.
  const int n = Samples();
  const int nfft = NextPowerOfTwo(n, 1);
  parameter.i_max_samples = nfft;
  CPilotCorrelator correlator(nfft);
  correlator.SetPilot(traces[pilot], Length(pilot, n));
  correlator.SetLag(parameter.f_correlation_lag_time, parameter.f_sampling_ms);
  parameter.f_max_amplitude = 0.0f;
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
  LowerShownSamples(nfft);
  std::vector<float> out(static_cast<std::size_t>(nfft));
  const bool done = RunTraceSteps(view, count, [&](int h, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" Correlation : trace = %d ", h + 1));
    correlator.Correlate(traces[h], std::clamp(headers[h].i_samples, 0, n), out.data());
    SamplesToTrace(h, nfft, traces, out.data());
  }, [](int) {});
  if (!done) return -1;
  FinishTimeDomain(count, nfft);
  return 1;
}

void CMarlock95View::OnCrossCorrelation() {
  using namespace correlation_commands_detail;
  const int pilot = ReferenceOrMessage(Traces() > 0 ? LastSelected() : -1, kNoReference);
  if (pilot < 0) return;
  // Both checks stand before the snapshot, so a refused command leaves traces and parameters as
  // they were.
  if (!CheckTracesForProcessing(2) || !ResultFitsRows(NextPowerOfTwo(Samples(), 1))) return;
  CCommandTransaction transaction;
  transaction.Begin();
  parameter.i_data_domain = kDomainTime;
  if (CrossCorrelateWithPilot(this, pilot, g_TraceStore.ppData, g_TraceStore.pHeaders) != 1) transaction.Rollback();
  Invalidate();
}

// Builds each auto-correlation from the trace's spectrum: transform, replace every bin by its
// power with zero phase, transform back. With the square-root option the amplitude takes the place
// of the power. The reference-free method needs no selected trace.
void CMarlock95View::OnAutoCorrelation() {
  using namespace correlation_commands_detail;
  if (!CheckTracesForProcessing(2)) return;
  const int count = Traces();
  const int n = Samples();
  const int nfft = NextPowerOfTwo(n, 1);
  const bool root = bSQRT_in_AutoCorrelation == 1;
  CCommandTransaction transaction;
  transaction.Begin();
  fft_engine::RealBuffer<double> work(nfft);
  // Under the square root this factor becomes 1/nfft: for nfft 1024 the power is divided by
  // 1048576 and the amplitude by 1024.
  const double scale = 1.0 / (static_cast<double>(nfft) * nfft);
  const bool done = RunTraceSteps(this, transaction, count, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" Correlation : trace = %d ", i + 1));
    float* row = g_TraceStore.ppData[i];
    const int m = Length(i, n);
    // The buffer is shared by all traces and still holds the previous result, so it must be
    // cleared before a shorter trace is copied in.
    std::fill(work.in(), work.in() + nfft, 0.0);
    std::copy_n(row, m, work.in());
    work.Forward();
    // A real signal's spectrum is fixed by bins 0 to nfft/2, so nfft/2 + 1 bins are enough for the
    // inverse.
    for (int k = 0; k <= nfft / 2; ++k) {
      const double power = (work.re()[k] * work.re()[k] + work.im()[k] * work.im()[k]) * scale;
      work.re()[k] = root ? std::sqrt(power) : power;
      // Without an imaginary part the result is symmetric about lag 0, which falls on the first
      // sample.
      work.im()[k] = 0.0;
    }
    work.Inverse();
    // Only the first n lags fit the set's length; the rest of the padded result is dropped.
    for (int j = 0; j < n; ++j) row[j] = SampleOf(work.in()[j]);
  });
  if (done) FinishKeepingLengths(count);
  Invalidate();
}

void CMarlock95View::OnCorrelationTimeDomain() {
  using namespace correlation_commands_detail;
  const int reference = ReferenceOrMessage(FirstSelected(), kNoReference);
  if (reference < 0 || !CheckTracesForProcessing(2)) return;
  const int n = Samples();
  // The length is stepped, not rounded up: 1023 samples use the first 512, 1024 use 1024, and
  // anything from 2048 on uses 2048. Traces shorter than the chosen length are filled with zeros
  // by Row.
  const int length = n <= 1023 ? 512 : n <= 2047 ? 1024 : 2048;
  if (!ResultFitsRows(length)) return;
  RunCircular(this, reference, length, CorrelateCircular, " Correlation : trace = %d ", 1.0e7f);
}

// Returns 1 when all traces were correlated and 0 when the command was refused or cancelled. It
// correlates with the first selected trace and leaves half the transform length in every row.
int CMarlock95Functions::CrossCorrelateOldFft() {
  using namespace correlation_commands_detail;
  const int reference = ReferenceOrMessage(FirstSelected(), "No trace is selected !");
  if (reference < 0 || !CheckTracesForProcessing(2)) return 0;
  const int count = Traces();
  const int half = NextPowerOfTwo(Samples(), 1) / 2;
  // A half of 2048 belongs to a transform of 4096, the largest accepted.
  if (half > 2048) {
    platform::AfxMessageBox(platform::Format(
        Tr("The old FFT takes traces of up to 4096 samples (%d samples in memory) !",
           "旧FFTは 4096 サンプルまでのトレースしか扱えません(現在 %d サンプル)！"),
        parameter.i_max_samples));
    return 0;
  }
  CPilotCorrelator correlator(half, CPilotCorrelator::kCircularSums);
  // Lengths are limited by the row capacity and by half, not by Samples(), whose value changes
  // once i_max_samples is set below.
  correlator.SetPilot(g_TraceStore.ppData[reference], std::min(Length(reference, g_TraceStore.nMaxSamples), half));
  CCommandTransaction transaction;
  transaction.Begin();
  parameter.i_max_samples = half;
  parameter.f_max_amplitude = 0.0f;
  parameter.f_first_receiver = 1.0e7f;
  parameter.f_last_receiver = -1.0e7f;
  LowerShownSamples(half);
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" Correlation : trace = %d ", i + 1));
    float* row = g_TraceStore.ppData[i];
    // The row is both input and output, so the original samples are gone after this call.
    correlator.Correlate(row, std::min(Length(i, g_TraceStore.nMaxSamples), half), row, half);
    // Same sign convention as in RunCircular.
    for (int j = 0; j < half; ++j) row[j] = -row[j];
  });
  if (!done) return 0;
  FinishTimeDomain(count, half);
  return 1;
}

// Convolves the unselected traces with the first selected one by multiplying spectra. Selected
// traces keep their samples, and no trace changes its length.
void CMarlock95View::OnConvolution() {
  using namespace correlation_commands_detail;
  const int wavelet = ReferenceOrMessage(FirstSelected(), "Select a trace !");
  if (wavelet < 0 || !CheckTracesForProcessing(2)) return;
  const int count = Traces();
  const int n = Samples();
  const int nfft = NextPowerOfTwo(n, 1);
  fft_engine::RealBuffer<double> w(nfft), work(nfft);
  std::fill(w.in(), w.in() + nfft, 0.0);
  std::copy_n(g_TraceStore.ppData[wavelet], Length(wavelet, n), w.in());
  // The wavelet's spectrum is computed once and only read in the loop; work is refilled for each
  // trace.
  w.Forward();
  const double scale = 1.0 / (static_cast<double>(nfft) * nfft);
  CCommandTransaction transaction;
  transaction.Begin();
  const bool done = RunTraceSteps(this, transaction, count, [&](int i, CCommandProgress& progress) {
    // Skips every selected trace, not just the wavelet; the return ends this step only, and the
    // run goes on.
    if (parameter.pi_selected[i] == 1) return;
    progress.DrawText(platform::Format(" Convolution : trace = %d ", i + 1));
    float* row = g_TraceStore.ppData[i];
    std::fill(work.in(), work.in() + nfft, 0.0);
    std::copy_n(row, Length(i, n), work.in());
    work.Forward();
    for (int k = 0; k <= nfft / 2; ++k) {
      // Complex product without a conjugate, which is what makes this a convolution and not a
      // correlation. For 1+2i and 3+4i it gives -5+10i. Both parts are computed before either is
      // stored, because each needs the old values of work.
      const double re = w.re()[k] * work.re()[k] - w.im()[k] * work.im()[k];
      const double im = w.re()[k] * work.im()[k] + w.im()[k] * work.re()[k];
      work.re()[k] = re * scale;
      work.im()[k] = im * scale;
    }
    work.Inverse();
    for (int j = 0; j < n; ++j) row[j] = SampleOf(work.in()[j]);
  });
  if (done) FinishKeepingLengths(count);
  Invalidate();
}

void CMarlock95View::OnConvolutionTimeDomain() {
  using namespace correlation_commands_detail;
  const int reference = ReferenceOrMessage(FirstSelected(), kNoReference);
  if (reference < 0 || !CheckTracesForProcessing(2)) return;
  // No check of the row size is needed, since Samples() is already limited to it. Unlike
  // OnConvolution, this replaces the selected traces too.
  RunCircular(this, reference, Samples(), ConvolveCircular, " Convolution : trace = %d ", 100000.0f);
}

// Multiplies spectra already in memory by a wavelet's spectrum, so no transform is run. The real
// parts are in ppData and the imaginary parts in ppDataStack. It runs without a progress window,
// so there is no cancelling and no rollback.
void CMarlock95View::OnSourceConvolution() {
  using namespace correlation_commands_detail;
  if (parameter.i_data_domain < kDomainFk || !g_TraceStore.ppDataStack) {
    platform::AfxMessageBox("Not frequency domain data");
    return;
  }
  const int count = Traces();
  const int n = Samples();
  if (count < 1 || n < 2) return;
  int type = g_sourceWaveletType;
  float frequency = g_sourceWaveletFrequency;
  // The globals are updated only after this succeeds, so a dismissed question keeps the previous
  // wavelet type and frequency.
  if (!AskWavelet(&type, &frequency)) return;
  g_sourceWaveletFrequency = frequency;
  g_sourceWaveletType = type;
  std::vector<float> s(static_cast<std::size_t>(n) + 1, 1.0f);
  MakeSourceSpectrum(type, 0, n + 1, s.data(), frequency, 0.0f, 1.0f, 0.0f, parameter.f_sampling_ms);
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < count; ++i) {
    float* re = g_TraceStore.ppData[i];
    float* im = g_TraceStore.ppDataStack[i];
    // Both parts get the same real factor, which scales a bin without turning its phase by
    // anything but a sign. Only bins 0 to n/2 are scaled here.
    for (int k = 0; k <= n / 2; ++k) {
      re[k] *= s[k];
      im[k] *= s[k];
    }
    // Must follow the scaling: it rebuilds the upper bins from the lower ones, so that the
    // spectrum still belongs to a real signal.
    MirrorConjugates(re, im, n);
  }
  RefreshSpectralMaxima(count, n, true);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}
