// "Generate in time domain": linear events of sine waves, wavelets, noise
// or spikes crossing the traces with an apparent velocity, for trying the
// filters, transforms and velocity filters.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/domains/domain_dialogs.h"
#include "modelling/synthetics/synthetic_record.h"
#include "core/commands/marlock95_functions.h"
#include "processing/wavelets/wavelet.h"
#include "processing/wavelets/wavelet.h"

namespace time_domain_generator_detail {

using Waveform = CDlgTimeDomain::Waveform;

// Onset time (ms) of trace i (of n) for events at the apparent velocity va
// (km/s) and trace interval dx (m): later with distance for va > 0, with
// the reversed distance for va < 0; `opposite` gives the onset of the
// event dipping the other way.
double TraceOnsetMs(int i, int n, float dx, float va, bool opposite) {
  const bool forward = (va > 0.0f) != opposite;
  const int distanceIndex = forward ? i : n - i - 1;
  return static_cast<double>(distanceIndex) * dx / std::fabs(va);
}

// The onset sample of TraceOnsetMs; -1 beyond the record.
int TraceOnset(int i, int n, float dx, float va, float dt, int m, bool opposite) {
  return OnsetIndex(TraceOnsetMs(i, n, dx, va, opposite), dt, m);
}

int WaveletTypeOf(int waveform) {
  switch (waveform) {
    case CDlgTimeDomain::kRicker: return kWaveletRicker;
    case CDlgTimeDomain::kChanTsan: return kWaveletChanTsan;
    case CDlgTimeDomain::kTsangRader: return kWaveletTsangRader;
    default: return kWaveletGaborDerivative;
  }
}

bool UsesWavelet(int waveform) {
  return waveform == CDlgTimeDomain::kRicker || waveform == CDlgTimeDomain::kGabor ||
         waveform == CDlgTimeDomain::kVelocityFilterTest || waveform == CDlgTimeDomain::kChanTsan ||
         waveform == CDlgTimeDomain::kTsangRader;
}

// The traces of "Noise(for correlation)": trace K becomes trace 0 reversed
// and shifted cyclically by trunc(m K / n) samples.
void ShiftedNoiseCopy(float* row, const std::vector<float>& first, int k, int n, int m) {
  const long long shift = static_cast<long long>(m) * k / n;
  for (int j = 0; j < m; ++j) {
    const long long index = ((shift - j + 1) % m + m) % m;
    row[j] = first[static_cast<std::size_t>(index)];
  }
}

}  // namespace time_domain_generator_detail

int CMarlock95Functions::GenerateInTimeDomain() {
  using namespace time_domain_generator_detail;
  CDlgTimeDomain dlg(g_TraceStore.nMaxSamples);
  dlg.m_fFrequency = g_fWaveletFrequency;
  const bool loaded = parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders;
  dlg.m_nSamples = loaded ? g_TraceStore.pHeaders[0].i_samples : 1024;
  dlg.m_nTraces = loaded ? std::min(parameter.i_number_of_traces, static_cast<int>(CDlgTimeDomain::kMaxTraces)) : 24;
  dlg.m_fSamplingTime = parameter.f_sampling_ms > 0.0f ? parameter.f_sampling_ms : 0.1f;
  if (dlg.DoModal() != platform::IDOK) return 0;
  const int waveform = dlg.m_iWaveform;
  const int n = waveform == CDlgTimeDomain::kShowWavelets ? kWaveletTypes - 1 : dlg.m_nTraces;
  const int m = dlg.m_nSamples;
  const float dt = dlg.m_fSamplingTime, dx = dlg.m_fInterval, va = dlg.m_fVelocity, f = dlg.m_fFrequency;
  if (!CheckSyntheticRecord(n, m, dt) || !CheckFinite({va, f})) return 0;
  if (va == 0.0f) {
    SyntheticInputMessage(Tr("The apparent velocity must not be 0 !", "見かけ速度を 0 にはできません！"));
    return 0;
  }
  if ((UsesWavelet(waveform) || waveform == CDlgTimeDomain::kSinWaves || waveform == CDlgTimeDomain::kShowWavelets) &&
      !CheckPositive(f, Tr("Frequency", "周波数")))
    return 0;

  const CSyntheticWavelet w(WaveletTypeOf(waveform), m + 1, f, dt);
  const bool noise = waveform == CDlgTimeDomain::kNoise || waveform == CDlgTimeDomain::kNoiseForCorrelation;
  std::vector<float> firstNoise;
  CCommandTransaction transaction;
  transaction.Begin();
  const int dxCm = static_cast<int>(MetresToCm(dx));
  for (int i = 0; i < n; ++i) g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, i * dxCm, 0, dt, m);
  if (noise) {
    parameter.i_number_of_traces = n;
    AddNoiseTimeDomain(1, 0.0f);
    firstNoise.assign(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + m);
  }
  const bool done = RunTraceSteps(m_pView, transaction, n, [&](int i, CCommandProgress&) {
    float* row = g_TraceStore.ppData[i];
    const int onset = TraceOnset(i, n, dx, va, dt, m, false);
    switch (waveform) {
      case CDlgTimeDomain::kSinWaves: {
        const double period = 1000.0 / f;
        // The sine with phase 0 at the onset sample, continued backwards.
        const double d = std::trunc(TraceOnsetMs(i, n, dx, va, false) / dt);
        for (int j = 0; j < m; ++j) row[j] = static_cast<float>(std::sin(6.283185307 * (j - d) * dt / period));
        break;
      }
      case CDlgTimeDomain::kRicker:
      case CDlgTimeDomain::kGabor: PutFirstEvent(row, m, w, onset, 1.0f); break;
      case CDlgTimeDomain::kVelocityFilterTest:
        PutFirstEvent(row, m, w, onset, 1.0f);
        AddEvent(row, m, w, TraceOnset(i, n, dx, va, dt, m, true), 1.0f);
        break;
      case CDlgTimeDomain::kChanTsan:
      case CDlgTimeDomain::kTsangRader: PutFirstEvent(row, m, w, onset, 1.0f, 1.0f); break;
      case CDlgTimeDomain::kDelta:
        ClearRow(row, m);
        if (onset >= 0) row[onset] = 1.0f;
        break;
      case CDlgTimeDomain::kShowWavelets: {
        const CSyntheticWavelet own(i, m, f, dt);
        for (int j = 0; j < m; ++j) row[j] = own.At(j + 1);
        break;
      }
      case CDlgTimeDomain::kNoiseForCorrelation: ShiftedNoiseCopy(row, firstNoise, i, n, m); break;
      default: break;  // kNoise: the noise as drawn
    }
    const float divisor = static_cast<float>(i + 1);
    for (int j = 0; j < m; ++j) row[j] /= divisor;
  });
  if (!done) return 0;
  FinishSyntheticRecord(m_pView, n, m, dt, 0.0f, static_cast<float>(n) * dx);
  g_fWaveletFrequency = f;
  return 1;
}
