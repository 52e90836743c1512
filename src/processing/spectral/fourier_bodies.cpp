// The Fourier-analysis bodies of the command-body helper: FFT and DFT of the
// traces and their inverses, DFT power spectra, phase spectra, single
// frequencies and time shifts of complex spectra. A complex spectrum keeps
// its real parts in the current rows and its imaginary parts in the rows of
// the stacking accumulator; the headers hold the frequency step x 1000.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/trace_steps.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/dft.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/frequency_dialog.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_toolbox.h"

namespace fourier_bodies_detail {

// The commands index rows and headers up to this count, so the number of traces is capped by the
// store's row limit and by the capacity too. There is no lower bound: the inverses and
// TimeShiftSpectra test for count <= 0 themselves.
int TraceCount() { return std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity}); }

// Clamped to the row length of the store, so a loop over this many samples cannot run past the end
// of a row.
int SampleCount() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

// The forward transform of one trace (count samples zero-padded to nfft),
// scaled by 1/nfft, as the two-sided spectrum of bins 0..nfft-1 into the
// float rows re and im (im may be null: only the real parts).
class CTraceSpectrum {
 public:
  // The work buffer is sized once for nfft and reused for each trace, so all traces given to one
  // object are transformed at the same length.
  explicit CTraceSpectrum(int nfft) : m_nfft(nfft), m_work(nfft) {}
  // Samples beyond nfft are ignored. The results stay in the work buffer, so the caller may
  // overwrite its own row while reading Re and Im, but they hold only until the next Forward.
  // Before the first Forward the pointers are null and Re and Im must not be called.
  void Forward(const float* samples, int count) {
    const int m = std::clamp(count, 0, m_nfft);
    double* in = m_work.in();
    for (int j = 0; j < m; ++j) in[j] = samples[j];
    // The buffer still holds values from its previous use, so the padding has to be written again
    // for each trace.
    std::fill(in + m, in + m_nfft, 0.0);
    m_work.Forward();
    m_re = m_work.re();
    m_im = m_work.im();
    const double scale = 1.0 / m_nfft;
    // A real transform gives only bins 0..nfft/2, and these are the only ones scaled; Re and Im
    // derive the upper bins from them.
    for (int k = 0; k <= m_nfft / 2; ++k) {
      m_re[k] *= scale;
      m_im[k] *= scale;
    }
  }
  // Bin k of the two-sided spectrum.
  double Re(int k) const { return k <= m_nfft / 2 ? m_re[k] : m_re[m_nfft - k]; }
  // The spectrum of real samples is conjugate symmetric, so an upper bin is its mirror with the
  // imaginary part negated. With nfft = 8, bin 6 reads stored bin 2 and returns -m_im[2].
  double Im(int k) const { return k <= m_nfft / 2 ? m_im[k] : -m_im[m_nfft - k]; }

 private:
  int m_nfft;
  fft_engine::RealBuffer<double> m_work;
  double* m_re = nullptr;
  double* m_im = nullptr;
};

void MessageBoxOfView(const char* text) { platform::AfxMessageBox(text); }

// Headers, maxima and data domain of a complex spectrum of n bins with
// frequency step df made by the FFT (byDft 0) or the DFT (byDft 1).
void FinishComplexSpectrum(int count, int n, float df, int byDft) {
  SetResultHeaders(count, n, df * 1000.0f);
  RefreshSpectralMaxima(count, n, true);
  // While the data is a complex spectrum this field holds the frequency step, not a time step. The
  // inverses and TimeShiftSpectra read it back as df.
  parameter.f_sampling_ms = df;
  parameter.i_data_domain = kDomainFk;
  parameter.i_display_variant = 0;
  // Decides which inverse accepts the data: the FFT inverse refuses a nonzero flag, the DFT
  // inverse requires exactly 1.
  g_TraceStore.bTransformedByDft = byDft;
  parameter.f_time_end = df * static_cast<float>(n);
  g_TraceStore.bDataModified = 1;
}

}  // namespace fourier_bodies_detail

// Replaces each trace by its two-sided spectrum of nfft bins, real parts in the trace's own row
// and imaginary parts in the accumulator row. The checks come before the transaction begins, so a
// refused command has changed nothing.
int CMarlock95Functions::FourierTransformFft() {
  using namespace fourier_bodies_detail;
  if (parameter.i_data_domain != kDomainTime) {
    MessageBoxOfView("Not time-domain !");
    return 0;
  }
  if (!CheckTracesForProcessing(2)) return 0;
  const int count = TraceCount();
  const int n = SampleCount();
  const int nfft = NextPowerOfTwo(n, 1);
  // The spectrum has nfft values per row, which can be more than the n samples, so the room is
  // checked for nfft.
  if (!ResultFitsRows(nfft) || !g_TraceStore.ppDataStack) return 0;
  const float dt = g_TraceStore.pHeaders[0].f_sampling / 1000.0f;
  CCommandTransaction transaction;
  transaction.Begin();
  parameter.f_sampling_ms = dt;
  parameter.f_max_amplitude = parameter.f_max_amplitude_im = 0.0f;
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
  CTraceSpectrum spectrum(nfft);
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int i, CCommandProgress& progress) {
    if (n > 2048)
      progress.DrawText(platform::Format(" Calculating Fourier spectrum : trace = %d, Data length = %d", i + 1, n));
    // The whole row is copied into the work buffer here, which is why the loop below can write the
    // real parts over the samples.
    spectrum.Forward(g_TraceStore.ppData[i], n);
    float* re = g_TraceStore.ppData[i];
    float* im = g_TraceStore.ppDataStack[i];
    for (int k = 0; k < nfft; ++k) {
      re[k] = static_cast<float>(spectrum.Re(k));
      im[k] = static_cast<float>(spectrum.Im(k));
    }
  });
  // Sample count, headers and data domain are switched only after the last trace, so a run that
  // stops early leaves with the domain still set to time.
  if (!done) return 0;
  parameter.i_max_samples = nfft;
  parameter.i_samples_shown = nfft;
  // With dt in ms the step comes out in Hz: dt = 2 and nfft = 1024 give 1000 / 2048 = 0.488 Hz,
  // and the headers get 488.28.
  FinishComplexSpectrum(count, nfft, 1000.0f / (static_cast<float>(nfft) * dt), 0);
  return 1;
}

// Rebuilds the samples from both sets of rows and writes them over the real parts. Only the
// current rows change; the accumulator rows are read and left as they are, so only the current
// rows need keeping for a Cancel.
int CMarlock95Functions::InverseFourierTransformFft() {
  using namespace fourier_bodies_detail;
  if (parameter.i_data_domain <= kDomainFrequency) {
    platform::AfxMessageBox("Not frequency domain data");
    return 0;
  }
  if (g_TraceStore.bTransformedByDft) {
    platform::AfxMessageBox("The data was not transformed by FFT");
    return 0;
  }
  const int count = TraceCount();
  const float df = parameter.f_sampling_ms;
  const int nfft = NextPowerOfTwo(SampleCount(), 1);
  // Written as !(df > 0) so that a NaN step is refused along with zero and negative ones, before
  // df is used as a divisor.
  if (count <= 0 || !(df > 0.0f) || !ResultFitsRows(nfft) || !g_TraceStore.ppDataStack) return 0;
  // Inverts the forward formula: nfft = 1024 and df = 0.48828125 Hz give back dt = 2 ms.
  const float dt = 1000.0f / (static_cast<float>(nfft) * df);
  // No undo snapshot (an undo returns to the state before the forward
  // transform); a Cancel puts back the rows already transformed.
  CKeptRows kept(nfft);
  fft_engine::ComplexBuffer<double> work(nfft);
  double* re = work.re();
  double* im = work.im();
  const bool done = RunTraceSteps(
      m_pView, count,
      [&](int i, CCommandProgress& progress) {
        if (nfft > 2048)
          progress.DrawText(
              platform::Format(" Calculating Fourier spectrum : trace = %d, Data length = %d", i + 1, nfft));
        float* row = g_TraceStore.ppData[i];
        // Must come before the samples are written into the row, as the Cancel handler restores
        // from this copy.
        kept.Keep(row);
        for (int k = 0; k < nfft; ++k) {
          re[k] = row[k];
          im[k] = g_TraceStore.ppDataStack[i][k];
        }
        Fft(re, im, nfft, 0, 1);
        ComplexRealToSamples(nfft, row, re);
      },
      [&](int i) { kept.Restore(g_TraceStore.ppData, i + 1); });
  if (!done) return 0;
  SetResultHeaders(count, nfft, dt * 1000.0f);
  parameter.i_max_samples = nfft;
  parameter.f_max_amplitude = 0.0f;
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
  RefreshSpectralMaxima(count, nfft, false);
  parameter.f_sampling_ms = dt;
  parameter.i_samples_shown = nfft;
  parameter.i_data_domain = kDomainTime;
  parameter.f_time_end = dt * static_cast<float>(g_TraceStore.pHeaders[0].i_samples);
  return 1;
}

// Transforms at the trace's own length without padding, so the result has n bins, the sample count
// stays as it is, and the frequency step follows from n rather than from a padded length.
int CMarlock95Functions::FourierTransformDft() {
  using namespace fourier_bodies_detail;
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox("時間領域の波形ではありません");
    return 0;
  }
  if (!CheckTracesForProcessing(2) || !g_TraceStore.ppDataStack) return 0;
  const int count = TraceCount();
  const int n = SampleCount();
  const float dt = g_TraceStore.pHeaders[0].f_sampling / 1000.0f;
  const float df = 1000.0f / (static_cast<float>(n) * dt);
  CCommandTransaction transaction;
  transaction.Begin();
  parameter.f_max_amplitude = parameter.f_max_amplitude_im = 0.0f;
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
  // CDft works on arrays counted from 1: sample 0 goes to x[1] and bin k is read from re[k + 1],
  // hence the extra element.
  std::vector<double> x(static_cast<std::size_t>(n) + 1), re(x.size()), im(x.size());
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" DFT calculation : trace = %d ", i));
    float* row = g_TraceStore.ppData[i];
    for (int j = 0; j < n; ++j) x[j + 1] = row[j];
    CDft::Dft(x.data(), re.data(), im.data(), n);
    // Both parts are stored negated; the inverse negates them back.
    for (int k = 0; k < n; ++k) {
      row[k] = static_cast<float>(-re[k + 1]);
      g_TraceStore.ppDataStack[i][k] = static_cast<float>(-im[k + 1]);
    }
  });
  if (!done) return 0;
  FinishComplexSpectrum(count, n, df, 1);
  return 1;
}

// Takes only spectra made by FourierTransformDft, whose length and sign convention it relies on.
int CMarlock95Functions::InverseFourierTransformDft() {
  using namespace fourier_bodies_detail;
  if (parameter.i_data_domain <= kDomainFrequency) {
    platform::AfxMessageBox("周波数領域の波形ではありません");
    return 0;
  }
  if (g_TraceStore.bTransformedByDft != 1) {
    platform::AfxMessageBox("DFTで変換されていません");
    return 0;
  }
  const int count = TraceCount();
  const int n = SampleCount();
  const float df = parameter.f_sampling_ms;
  if (count <= 0 || n <= 0 || !(df > 0.0f) || !g_TraceStore.ppDataStack) return 0;
  std::vector<double> out(static_cast<std::size_t>(n) + 1), re(out.size()), im(out.size());
  CKeptRows kept(n);
  const bool done = RunTraceSteps(
      m_pView, count,
      [&](int i, CCommandProgress& progress) {
        progress.DrawText(platform::Format(" DFT calculation : trace = %d ", i));
        float* row = g_TraceStore.ppData[i];
        kept.Keep(row);
        for (int k = 0; k < n; ++k) {
          re[k + 1] = row[k];
          im[k + 1] = g_TraceStore.ppDataStack[i][k];
        }
        CDft::InverseDftReal(out.data(), re.data(), im.data(), n);
        // The parts went in negated, as stored. The transform is linear, so its samples come out
        // negated as well, and this one change of sign undoes both.
        for (int j = 0; j < n; ++j) row[j] = static_cast<float>(-out[j + 1]);
      },
      [&](int i) { kept.Restore(g_TraceStore.ppData, i + 1); });
  if (!done) return 0;
  const float dt = 1000.0f / (static_cast<float>(n) * df);
  SetResultHeaders(count, n, dt * 1000.0f);
  RefreshSpectralMaxima(count, n, false);
  parameter.f_sampling_ms = dt;
  parameter.i_data_domain = kDomainTime;
  return 1;
}

// Replaces each trace by its power spectrum, or with decibels nonzero by its amplitudes in dB.
// Both are stored with their sign reversed, so the strongest bin has the most negative value.
int CMarlock95Functions::SpectrumDft(int decibels) {
  using namespace fourier_bodies_detail;
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox(decibels ? "時間領域の波形ではありません" : "Not the waveform in time domain");
    return 0;
  }
  if (!CheckTracesForProcessing(2)) return 0;
  const int count = TraceCount();
  const int n = SampleCount();
  const float dt = g_TraceStore.pHeaders[0].f_sampling / 1000.0f;
  const float df = 1000.0f / (static_cast<float>(n) * dt);
  CCommandTransaction transaction;
  transaction.Begin();
  std::vector<double> x(static_cast<std::size_t>(n) + 1), re(x.size()), im(x.size());
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" DFT calculation : trace = %d ", i));
    float* row = g_TraceStore.ppData[i];
    for (int j = 0; j < n; ++j) x[j + 1] = row[j];
    CDft::Dft(x.data(), re.data(), im.data(), n);
    if (!decibels) {
      for (int k = 1; k <= n; ++k) row[k - 1] = static_cast<float>(-(re[k] * re[k] + im[k] * im[k]));
    } else {
      // Decibels above the trace's smallest value; a zero amplitude counts
      // as 1e-30 (-600 dB) instead of minus infinity.
      float smallest = 10000.0f;
      for (int k = 1; k <= n; ++k) {
        const double a = std::max(std::sqrt(re[k] * re[k] + im[k] * im[k]), 1e-30);
        const float v = static_cast<float>(20.0 * std::log10(a));
        row[k - 1] = v;
        // The starting value of 10000 lies above the level of any finite double (about 6165 dB),
        // so the first bin replaces it.
        smallest = std::min(smallest, v);
      }
      // Needs a second pass, since the smallest value is known only after all bins are seen.
      // Amplitudes 1 and 100 give 0 and 40 dB, stored as 0 and -40.
      for (int k = 0; k < n; ++k) row[k] = -(row[k] - smallest);
    }
  });
  if (!done) return 0;
  // Up to 256 samples the lower half of the bins is kept, from 257 on only the first sixteenth: n
  // = 256 keeps 128, n = 1024 keeps 64.
  const int kept = n < 257 ? n / 2 : n / 16;
  SetResultHeaders(count, kept, df * 1000.0f);
  parameter.i_max_samples = kept;
  RefreshSpectralMaxima(count, kept, false);
  // The phases are gone, so the domain is set to one that both inverses and TimeShiftSpectra
  // refuse.
  parameter.i_data_domain = kDomainFrequency;
  parameter.i_display_variant = 0;
  parameter.f_sampling_ms = df;
  parameter.i_samples_shown = kept;
  g_TraceStore.bDataModified = 1;
  return 1;
}

int CMarlock95Functions::PhaseSpectrumFft() {
  using namespace fourier_bodies_detail;
  if (!CheckTracesForProcessing(2)) return 0;
  const int count = TraceCount();
  const int n = SampleCount();
  const int nfft = NextPowerOfTwo(n, 1);
  const int kept = nfft / 8;
  const float dt = g_TraceStore.pHeaders[0].f_sampling / 1000.0f;
  const float df = 1000.0f / (static_cast<float>(nfft) * dt);
  CCommandTransaction transaction;
  transaction.Begin();
  CTraceSpectrum spectrum(nfft);
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int i, CCommandProgress&) {
    spectrum.Forward(g_TraceStore.ppData[i], n);
    // The phases of the bins kept (the first eighth of the spectrum).
    float* row = g_TraceStore.ppData[i];
    // Phases are in radians from -pi to pi. The 1/nfft scaling is positive and does not alter
    // them, and a bin with both parts zero gives 0.
    for (int k = 0; k < kept; ++k) row[k] = static_cast<float>(std::atan2(spectrum.Im(k), spectrum.Re(k)));
  });
  if (!done) return 0;
  SetResultHeaders(count, kept, df * 1000.0f);
  parameter.i_max_samples = kept;
  // Fewer samples are shown than kept: nfft = 1024 keeps 128 phases and shows 16.
  parameter.i_samples_shown = kept / 8;
  RefreshSpectralMaxima(count, kept, false);
  parameter.f_sampling_ms = df;
  parameter.i_data_domain = kDomainFrequency;
  parameter.i_display_variant = 0;
  parameter.f_time_end = df * static_cast<float>(parameter.i_samples_shown);
  g_TraceStore.bDataModified = 1;
  return 1;
}

// Filters each trace down to the one bin nearest the chosen frequency and returns it to the time
// domain, so headers, length and data domain stay as they were.
int CMarlock95Functions::ExtractSingleFrequency() {
  using namespace fourier_bodies_detail;
  if (!CheckTracesForProcessing(2)) return 0;
  if (!m_pView) return 0;
  CDlgGetFrequency dlg;
  dlg.m_fFrequency = m_pView->m_fSingleFrequency;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const float f = dlg.m_fFrequency;
  // The finiteness test is needed besides the comparison, because NaN < 0 is false and would pass.
  if (!std::isfinite(f) || f < 0.0f) {
    platform::AfxMessageBox(Tr("The frequency must be a number not below 0 Hz !", "周波数は 0 Hz 以上の数値にしてください！"));
    return 0;
  }
  const int count = TraceCount();
  CCommandTransaction transaction;
  transaction.Begin();
  // Remembered in the view, where the dialog takes its starting value next time.
  m_pView->m_fSingleFrequency = f;
  const bool done = RunTraceSteps(m_pView, transaction, count, [&](int i, CCommandProgress&) {
    const CHeader& h = g_TraceStore.pHeaders[i];
    const int n = std::clamp(h.i_samples, 0, g_TraceStore.nMaxSamples);
    // Length and step come from the trace's own header, so traces of different lengths or sampling
    // each get their own bin for the same frequency.
    const int nfft = NextPowerOfTwo(n, 1);
    const float df = 1000.0f / ((h.f_sampling / 1000.0f) * static_cast<float>(nfft));
    int kept = 0;
    float best = 1e6f;
    // Finds the nearest bin; the strict comparison gives a tie to the lower one. With df = 0.5 and
    // f = 10.2, bin 20 (10.0 Hz) is 0.2 away and bin 21 is 0.3 away, so 20 is kept.
    for (int k = 0; k <= nfft / 2; ++k) {
      const float d = std::fabs(static_cast<float>(k) * df - f);
      if (d < best) {
        best = d;
        kept = k;
      }
    }
    fft_engine::RealBuffer<double> work(nfft);
    double* x = work.in();
    for (int j = 0; j < n; ++j) x[j] = g_TraceStore.ppData[i][j];
    std::fill(x + n, x + nfft, 0.0);
    work.Forward();
    for (int k = 0; k <= nfft / 2; ++k)
      if (k != kept) work.re()[k] = work.im()[k] = 0.0;
    work.Inverse();
    // Inverse has written the samples back into the input array x. The transform pair is unscaled
    // and returns nfft times the signal, hence the division. The padding is dropped.
    for (int j = 0; j < n; ++j) g_TraceStore.ppData[i][j] = static_cast<float>(x[j] / nfft);
  });
  if (!done) return 0;
  UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  return 1;
}

// Shifts the traces in time by changing the phases of their spectra in place; no inverse transform
// is run here.
int CMarlock95Functions::TimeShiftSpectra(float shiftMs) {
  using namespace fourier_bodies_detail;
  if (parameter.i_data_domain <= kDomainFrequency || !g_TraceStore.ppDataStack) {
    platform::AfxMessageBox("Not frequency domain data");
    return 0;
  }
  const int count = TraceCount();
  const int n = SampleCount();
  const float df = parameter.f_sampling_ms;
  if (count <= 0 || n < 2 || !std::isfinite(shiftMs) || !(df > 0.0f)) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < count; ++i) {
    float* re = g_TraceStore.ppData[i];
    float* im = g_TraceStore.ppDataStack[i];
    ShiftSpectrumPhase(n / 2 + 1, re, im, df, shiftMs);
    // Only bins 0..n/2 were shifted, so the upper half is rebuilt as their conjugate mirror,
    // without which the spectrum would no longer belong to real samples. With n = 8, bins 1, 2, 3
    // go to 7, 6, 5, while 0 and 4 have no partner.
    for (int j = 1; j < n / 2; ++j) {
      re[n - j] = re[j];
      im[n - j] = -im[j];
    }
  }
  RefreshSpectralMaxima(count, n, true);
  g_TraceStore.bDataModified = 1;
  return 1;
}
