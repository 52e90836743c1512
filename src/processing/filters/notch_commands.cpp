// The hum-removal commands: the frequency-domain notch, the
// least-squares notch and the dominant-frequency cut. Every sample they
// read lies inside its trace: transforms of more points than a trace holds
// take zeros beyond its end.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/result_file.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/filters/hum_fits.h"
#include "processing/filters/notch_commands.h"
#include "processing/filters/notch_filter.h"
#include "processing/spectral/spectral_toolbox.h"

namespace notch_commands_detail {

// The clamp keeps loops over n within the store's sample limit, whatever the set claims.
int NotchSamples() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

// The first `count` samples of a trace of n samples into a zero-padded
// complex array of `size` points (the imaginary parts 0).
void LeadingSamples(const float* row, int n, int size, std::vector<double>& re, std::vector<double>& im) {
  // The arrays are reused from trace to trace; assign clears what the last one left. 100 samples
  // in 256 points leave 156 zeros.
  re.assign(static_cast<std::size_t>(size), 0.0);
  im.assign(static_cast<std::size_t>(size), 0.0);
  for (int j = 0; j < std::min(n, size); ++j) re[j] = row[j];
}

int Log2(int n) {
  // The smallest e with 2^e >= n: 256 gives 8, 1 gives 0. Fft gets it beside the size, so the size
  // must be a power of two for the two to agree.
  int e = 0;
  while ((1 << e) < n) ++e;
  return e;
}

// The bin in [0, limit) with the largest magnitude (strictly larger than
// the previous largest, starting at 0); `fallback` when there is none.
int LargestBin(const std::vector<double>& re, const std::vector<double>& im, int limit, int fallback) {
  // The strict comparison keeps the lowest bin of equal peaks, and a trace of zeros returns the
  // fallback.
  double best = 0.0;
  int bin = fallback;
  for (int k = 0; k < limit; ++k) {
    const double a = std::hypot(re[k], im[k]);
    if (a > best) {
      best = a;
      bin = k;
    }
  }
  return bin;
}

void SubtractSinusoid(float* row, int n, float dtMs, float amplitude, float phase, float frequency, int harmonic = 1) {
  // Divides by the frequency, so it must not be 0. Time counts from the trace's first sample,
  // where the fitted windows start too; the phase is not multiplied by the harmonic, matching
  // HumFitHarmonics.
  const float period = 1000.0f / frequency;
  for (int k = 0; k < n; ++k)
    row[k] -= amplitude * std::sin(static_cast<float>(k) * dtMs / period * static_cast<float>(harmonic) * 6.2831855f + phase);
}

// The hum frequency the least-squares notch starts from: the mean over the
// traces of the strongest bin of each trace's spectrum of at most
// maxSamples samples; `previous` without traces.
float EstimateHumFrequency(int count, int n, float dt, int maxSamples, float previous) {
  const int l = std::min(maxSamples, n);
  // m can exceed l: 1000 samples give 1024 points, filled from the trace as far as it reaches. At
  // 1 ms the bins are then 0.977 Hz apart.
  const int m = NextPowerOfTwo(l, 1);
  const float df = 1000.0f / (static_cast<float>(m) * dt);
  std::vector<double> re, im;
  double sum = 0.0;
  int bin = 0;
  for (int t = 0; t < count; ++t) {
    LeadingSamples(g_TraceStore.ppData[t], n, m, re, im);
    Fft(re.data(), im.data(), m, Log2(m), 0);
    // The spectrum of real samples mirrors above m / 2, so the lower half is enough. A silent
    // trace repeats the bin of the trace before it (0 for the first) and so does not pull the mean
    // towards 0.
    bin = LargestBin(re, im, m / 2, bin);
    sum += bin * df;
  }
  return count > 0 ? static_cast<float>(sum / count) : previous;
}

// What is wrong with the values of the least-squares notch's dialog (null
// when nothing is).
const char* NotchLsmProblem(const CDlgNotchFilter& dlg, float nyquist) {
  // Mode 0 fits a free frequency, 1 is 50 Hz, 2 is 60 Hz, 3 the fixed frequency typed in. The
  // first problem found is the one returned.
  if (dlg.m_iNotch < 0 || dlg.m_iNotch > 3) return Tr("Choose a notch mode !", "ノッチの種類を選んでください！");
  if (dlg.m_nIteration < 1 || dlg.m_nIteration > 500)
    return Tr("The iterations must be 1 to 500 !", "反復回数は1から500にしてください！");
  if (dlg.m_nPhase < 1 || dlg.m_nPhase > 1000)
    return Tr("The number of phases must be 1 to 1000 !", "位相の数は1から1000にしてください！");
  // Each frequency is checked only in the mode that uses it; the negated range also fails NaN.
  if (dlg.m_iNotch == 3 && !(dlg.m_fFixedFrequency > 0.0f && dlg.m_fFixedFrequency < nyquist))
    return Tr("The frequency must lie between 0 Hz and the Nyquist frequency !",
              "周波数は0 Hzからナイキスト周波数の間にしてください！");
  if (dlg.m_iNotch == 0 && !(dlg.m_fFrequency > 0.0f && dlg.m_fFrequency < nyquist))
    return Tr("The initial frequency must lie between 0 Hz and the Nyquist frequency !",
              "初期周波数は0 Hzからナイキスト周波数の間にしてください！");
  return nullptr;
}

// The harmonics of the hum fitted to the window y (k samples fitDt apart),
// starting from the spectrum of the trace's first 64 or 128 samples, and
// subtracted from the trace's samples. False when the fit failed.
bool SubtractFittedHarmonics(float* row, int samples, const std::vector<float>& y, int k, float fitDt, float dt,
                             float frequency, int harmonics, std::string& lsmTrace) {
  std::vector<double> re, im;
  const int size = k > 63 ? 128 : 64;
  LeadingSamples(row, samples, size, re, im);
  Fft(re.data(), im.data(), size, Log2(size), 0);
  // Uses dt, not fitDt, because the spectrum comes from the trace itself and not from the thinned
  // window. 128 points at 0.25 ms give 31.25 Hz, so the second harmonic of 50 Hz falls in bin
  // int(3.2) = 3.
  const float dfStart = 1000.0f / (static_cast<float>(size) * dt);
  std::vector<float> amplitudes(static_cast<std::size_t>(harmonics)), phases(amplitudes.size());
  for (int h = 1; h <= harmonics; ++h) {
    const int b = static_cast<int>(static_cast<float>(h) * frequency / dfStart);
    // A harmonic beyond the spectrum starts from amplitude and phase 0.
    if (b < 0 || b >= size) continue;
    re[b] /= size;
    im[b] /= size;
    amplitudes[h - 1] = static_cast<float>(std::hypot(re[b], im[b]));
    phases[h - 1] = static_cast<float>(std::atan2(im[b], re[b]));
  }
  float rms = 0.0f;
  // A failed fit returns before the row is touched.
  if (HumFitHarmonics(amplitudes.data(), phases.data(), frequency, y.data(), k, fitDt, &rms, harmonics, &lsmTrace) !=
      0)
    return false;
  // Fitted on the window, taken off the whole trace.
  for (int h = 1; h <= harmonics; ++h)
    SubtractSinusoid(row, samples, dt, amplitudes[h - 1], phases[h - 1], frequency, h);
  return true;
}

// The sinusoid of free frequency fitted to the window y from nPhase
// starting phases (0.3 rad apart), the best by its last rms; 0 when one
// fit succeeded (amplitude, phase and frequency then set).
int FitSinusoidOverPhases(const CHumRemovalSettings& settings, int t, const std::vector<float>& y, int k, float fitDt, float a0,
                          float frequency, int nPhase, CResultFile& log, float& amplitude, float& phase, float& f) {
  int result = 1;
  // Only an rms below this bound can count as a success, and of equal ones the first stays.
  float best = 10000000.0f;
  for (int s = 0; s < nPhase; ++s) {
    float a = 0.0f, b = 0.0f, g = 0.0f, first = 0.0f, last = 0.0f;
    // 12 starts run from 0 to 3.3 rad, just over half a turn; 21 reach 6.0 rad.
    const float start = 0.3f * static_cast<float>(s);
    // restrict is 0, so the frequency may leave 48..62 Hz. A failed start is passed over and not
    // logged.
    if (HumFitSinusoid(&a, &b, &g, a0, start, frequency, y.data(), k, fitDt, &first, &last, settings.nIteration,
                       settings.dAlpha, settings.dBeta, 0) != 0)
      continue;
    if (last < best) {
      best = last;
      amplitude = a;
      phase = b;
      f = g;
      result = 0;
    }
    log.Print("%d %d a= %f b_ini=%f b= %f freq=%f rms=%f \n", t, s, static_cast<double>(a),
              static_cast<double>(start), static_cast<double>(b), static_cast<double>(g), static_cast<double>(last));
  }
  if (result == 0)
    log.Print("%d Final a= %f b= %f freq=%f rms=%f \n", t, static_cast<double>(amplitude), static_cast<double>(phase),
              static_cast<double>(f), static_cast<double>(best));
  return result;
}

// The least-squares notch's choices kept between runs.
void ExchangeNotchSettings(CSettingsExchange& x, int& notch, int& harmonics, int& coarse, int& useFirstArrival,
                           float& fixedFrequency, int& phases) {
  // Reading and writing share this list, so a key cannot differ between the two. Alpha, beta, the
  // iterations and the common-frequency choice are not in it; NotchFilterLsm keeps them in
  // g_HumRemoval.
  x.Int("Notch_i_notch", notch);
  x.Int("Notch_n_harmonic", harmonics);
  x.Int("Notch_i_notch_coarse", coarse);
  x.Int("Notch_bUseFirstArrival", useFirstArrival);
  x.Float("Notch_FixedFrequency", fixedFrequency);
  x.Int("Notch_nPhase", phases);
}

}  // namespace notch_commands_detail

// Shared by the three commands: CutDominantFrequency leaves its start frequency in fFrequency,
// which NotchFilterFft then offers and NotchFilterLsm falls back on without traces.
CHumRemovalSettings g_HumRemoval;

void NotchFilterFft(CMarlock95View& view) {
  using namespace notch_commands_detail;
  CHumRemovalSettings& s = g_HumRemoval;
  if (!CheckTracesForProcessing(2)) return;
  CDlgNotchFilter2 dlg;
  dlg.m_iChoice = s.iFftChoice;
  dlg.m_fFrequency = s.fFrequency;
  dlg.m_iHarmonics = s.iFftHarmonics;
  if (dlg.DoModal() != platform::IDOK) return;
  const float f = dlg.m_iChoice == 0 ? 50.0f : dlg.m_iChoice == 1 ? 60.0f : dlg.m_fFrequency;
  const int n = NotchSamples();
  const int nfft = NextPowerOfTwo(n, 1);
  const float dt = parameter.f_sampling_ms;
  // The Nyquist frequency over half the points: at 1 ms and 1024 points 500 / 512 = 0.977 Hz.
  const float df = 500.0f / dt / static_cast<float>(nfft / 2);
  // Found before Begin, so an impossible frequency is refused with the traces and the settings as
  // they were.
  const std::vector<int> bins = NotchBins(f, df, nfft, dlg.m_iHarmonics == 1);
  if (bins.empty()) {
    platform::AfxMessageBox(platform::Format(
        Tr("The notch frequency must lie between %g Hz (one frequency step) and %g Hz (the Nyquist frequency) !",
           "ノッチ周波数は %g Hz(周波数間隔)から %g Hz(ナイキスト周波数)の間にしてください！"),
        static_cast<double>(df), static_cast<double>(500.0f / dt - df)));
    return;
  }
  s.iFftChoice = dlg.m_iChoice;
  s.iFftHarmonics = dlg.m_iHarmonics;
  if (dlg.m_iChoice == 2) s.fFrequency = dlg.m_fFrequency;
  // One buffer serves all the traces, so the calls of the loop body must not overlap.
  fft_engine::RealBuffer<double> work(nfft);
  CTraceTransformation transformation(&view);
  transformation.Begin();
  const bool done = transformation.Run(ProcessedTraceCount(), [&](int i, CCommandProgress&) {
    NotchTrace(g_TraceStore.ppData[i], n, work, bins);
    return true;
  });
  if (done) transformation.Finish();
}

void NotchFilterLsm(CMarlock95View& view) {
  using namespace notch_commands_detail;
  CHumRemovalSettings& s = g_HumRemoval;
  if (!CheckTracesForProcessing(2)) return;
  int useFirstArrival = 0, nPhase = 12;
  float fixedFrequency = 60.0f;
  CSettingsSection settings;
  CSettingsExchange read(settings, CSettingsExchange::Direction::Read);
  ExchangeNotchSettings(read, s.iNotch, s.nHarmonics, s.iCoarse, useFirstArrival, fixedFrequency, nPhase);
  const int count = ProcessedTraceCount(), n = NotchSamples();
  const float dt = parameter.f_sampling_ms;
  // 0 or less means not set yet; the window may then be as long as the store allows.
  if (s.nMaxSamples <= 0) s.nMaxSamples = g_TraceStore.nMaxSamples;

  CDlgNotchFilter dlg;
  dlg.m_iNotch = s.iNotch;
  dlg.m_nHarmonics = s.nHarmonics;
  dlg.m_iCoarse = s.iCoarse;
  dlg.m_dAlpha = s.dAlpha;
  dlg.m_dBeta = s.dBeta;
  dlg.m_nIteration = s.nIteration;
  dlg.m_iCommonFrequency = s.iCommonFrequency;
  // The hum of the record shown is offered; the remembered frequency takes
  // it only with OK.
  dlg.m_fFrequency = EstimateHumFrequency(count, n, dt, s.nMaxSamples, s.fFrequency);
  dlg.m_iUseFirstArrival = useFirstArrival;
  dlg.m_fFixedFrequency = fixedFrequency;
  dlg.m_nPhase = nPhase;
  if (dlg.DoModal() != platform::IDOK) return;
  // Nothing typed in the dialog reaches s or the settings until the values pass.
  if (const char* problem = NotchLsmProblem(dlg, 500.0f / dt)) {
    platform::AfxMessageBox(problem);
    return;
  }
  s.iNotch = dlg.m_iNotch;
  s.nHarmonics = dlg.m_nHarmonics;
  s.iCoarse = dlg.m_iCoarse;
  s.dAlpha = dlg.m_dAlpha;
  s.dBeta = dlg.m_dBeta;
  s.nIteration = dlg.m_nIteration;
  s.iCommonFrequency = dlg.m_iCommonFrequency;
  s.fFrequency = dlg.m_fFrequency;
  useFirstArrival = dlg.m_iUseFirstArrival;
  fixedFrequency = dlg.m_fFixedFrequency;
  nPhase = dlg.m_nPhase;
  CSettingsExchange write(settings, CSettingsExchange::Direction::Write);
  ExchangeNotchSettings(write, s.iNotch, s.nHarmonics, s.iCoarse, useFirstArrival, fixedFrequency, nPhase);
  float frequency = s.iNotch == 1 ? 50.0f : s.iNotch == 2 ? 60.0f : s.iNotch == 3 ? fixedFrequency : s.fFrequency;
  const int harmonics = s.nHarmonics;

  CTraceTransformation transformation(&view);
  transformation.Begin();
  CResultFile log("", "notch_lsm.txt", "w", CResultFile::Kind::Log);  // among the program's logs
  // The iterations of the last harmonic fit, written as "lsm.txt".
  std::string lsmTrace;
  bool harmonicFit = false;
  std::vector<float> y;
  int fitted = 0;
  // Mode 0 with a common frequency takes eleven passes: 0 to 9 fit and average, each after the
  // first starting from the mean before it, and pass 10 fits again and subtracts. Every other
  // choice subtracts in pass 0 and ends.
  for (int pass = 0;; ++pass) {
    log.Print("i_notch = %d. Initial frequency = %f Hz\n", s.iNotch, static_cast<double>(frequency));
    double frequencySum = 0.0;
    int frequencyCount = 0;
    fitted = 0;
    const bool subtract = s.iNotch != 0 || s.iCommonFrequency == 0 || pass >= 10;
    const bool done = transformation.Run(count, [&](int t, CCommandProgress& progress) {
      progress.DrawText(platform::Format(" Calculating notch filter : trace = %d ", t + 1));
      float* row = g_TraceStore.ppData[t];
      const int samples = std::min(g_TraceStore.pHeaders[t].i_samples, n);
      const float pick = parameter.pf_pick[t];
      const int pickSamples = pick > 0.0f ? static_cast<int>(std::min(pick / dt, 1e9f)) : 0;
      // With first arrivals the window ends at the pick, ahead of the signal; a trace without a
      // pick gets 0 samples and is left out below.
      const int e = useFirstArrival == 1 ? pickSamples : samples;
      int k = std::min(e, s.nMaxSamples);
      if (k <= 9) return true;
      int c = 1;
      // Coarse fitting spreads the k samples over the time before the pick: a pick at sample 1000
      // with k = 256 gives c = 3 and a last index of 765.
      if (s.iCoarse == 1 && useFirstArrival == 1) c = std::max(pickSamples / k, 1);
      k = std::min(k, (samples - 1) / c + 1);  // every sample read lies inside the trace
      if (k <= 9) return true;
      y.assign(static_cast<std::size_t>(k), 0.0f);
      for (int j = 0; j < k; ++j) y[j] = row[static_cast<std::size_t>(j) * c];
      float a0 = PeakAbsolute(y.data(), k);
      // An amplitude of 0 would make the derivatives by phase and frequency vanish and the normal
      // equations singular, which ends a fit with failure.
      a0 = std::max(a0, 0.1f);
      const float fitDt = static_cast<float>(c) * dt;
      // Mode 0 takes the path below whatever the number of harmonics.
      if (s.iNotch != 0 && harmonics > 1) {
        harmonicFit = true;
        if (!SubtractFittedHarmonics(row, samples, y, k, fitDt, dt, frequency, harmonics, lsmTrace)) {
          log.Print("Trace=%d error\n", t);
          return true;
        }
        ++fitted;
        return true;
      }
      float amplitude = 0.0f, phase = 0.0f, f = frequency;
      int result = 1;
      if (s.iNotch != 0) {
        float rms = 0.0f;
        result = HumFitSinusoidAtFrequency(&amplitude, &phase, a0, 0.0f, frequency, y.data(), k, fitDt, &rms);
      } else {
        result = FitSinusoidOverPhases(s, t, y, k, fitDt, a0, frequency, nPhase, log, amplitude, phase, f);
        if (result == 0) {
          frequencySum += f;
          ++frequencyCount;
        }
      }
      // The averaging passes leave the traces alone, so each fits the same samples.
      if (!subtract) return true;
      // The free fit is not held to a range, and SubtractSinusoid divides by f.
      if (result != 0 || !(f > 0.0f)) {
        log.Print("Trace=%d error\n", t);
        return true;
      }
      SubtractSinusoid(row, samples, dt, amplitude, phase, f);
      log.Print("Trace=%d n=%d a=%f b=%f f=%fHz\n", t, k, static_cast<double>(amplitude), static_cast<double>(phase),
                static_cast<double>(f));
      ++fitted;
      return true;
    });
    if (!done) return;  // cancelled: everything is back
    if (subtract) break;
    // Without one successful fit the frequency stays.
    if (frequencyCount > 0) frequency = static_cast<float>(frequencySum / frequencyCount);
  }
  log.Close();
  if (harmonicFit) WriteResultFile("", "lsm.txt", lsmTrace, CResultFile::Kind::Log);
  // Counts the traces subtracted in the last pass; with none, the transformation is cancelled and
  // the message asks for first-arrival picks.
  if (fitted == 0) {
    transformation.Cancel();
    platform::AfxMessageBox("初動を読み取って下さい");
    return;
  }
  transformation.Finish();
}

void CutDominantFrequency(CMarlock95View& view) {
  using namespace notch_commands_detail;
  CHumRemovalSettings& s = g_HumRemoval;
  if (!CheckTracesForProcessing(2)) return;
  const int count = ProcessedTraceCount(), n = NotchSamples();
  const float dt = parameter.f_sampling_ms;
  CTraceTransformation transformation(&view);
  transformation.Begin();
  std::vector<double> re, im;
  const bool done = transformation.Run(count, [&](int t, CCommandProgress&) {
    float* row = g_TraceStore.ppData[t];
    const int samples = std::min(g_TraceStore.pHeaders[t].i_samples, n);
    LeadingSamples(row, samples, 256, re, im);
    float a0 = 0.0f;
    for (int j = 0; j < std::min(samples, 256); ++j) a0 = std::max(a0, row[j]);
    Fft(re.data(), im.data(), 256, 8, 0);
    const int bin = LargestBin(re, im, 128, 0);
    const float phi0 = static_cast<float>(std::atan2(im[bin], re[bin]));
    // At 1 ms the bins are 3.906 Hz apart, so bin 13 gives 50.78 Hz. That is only a start value;
    // the fit refines it.
    const float f0 = static_cast<float>(bin) * 1000.0f / (dt * 256.0f);
    // Each trace overwrites it, so the last one's frequency remains.
    s.fFrequency = f0;
    float amplitude = 0.0f, phase = 0.0f, f = 0.0f, first = 0.0f, last = 0.0f;
    // Fits at most the first 100 samples; restrict 1 holds new frequencies to 48..62 Hz. On
    // failure the trace keeps its samples and the run goes on.
    if (HumFitSinusoid(&amplitude, &phase, &f, a0, phi0, f0, row, std::min(samples, 100), dt, &first, &last,
                       s.nIteration, s.dAlpha, s.dBeta, 1) == 0 &&
        f > 0.0f)
      SubtractSinusoid(row, samples, dt, amplitude, phase, f);
    return true;
  });
  if (done) transformation.Finish();
}
