// Random noise on the traces in memory: uniform noise in the time domain
// and on complex spectra, Gaussian white noise, and the two noise commands
// of the menu. Every routine draws one seed per trace from a stream of its
// own and gives each trace the stream of that seed, so the traces are
// independent and the same seed makes the same noise.
#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/noise/noise_dialogs.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetic_record.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/real_spectrum.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "core/commands/command_transaction.h"

namespace random_noise_detail {

constexpr std::uint32_t kTimeNoiseStream = 105;
constexpr std::uint32_t kFrequencyNoiseStream = 106;
constexpr std::uint32_t kGaussianNoiseStream = 107;

int NoiseTraceCount() {
  return std::clamp(parameter.i_number_of_traces, 0, std::min(g_TraceStore.nMaxTraces, parameter.i_capacity));
}

int NoiseSampleCount(int i) { return std::clamp(g_TraceStore.pHeaders[i].i_samples, 0, g_TraceStore.nMaxSamples); }

// The scale of added noise: levelPercent of twice the overall maximum.
double NoiseScale(float levelPercent) {
  return static_cast<double>(levelPercent) / 100.0 * parameter.f_max_amplitude * 2.0;
}

// One uniform draw applied to a sample: replaced by u - 0.5 (mode 1) or
// s (u - 0.5) added.
float ApplyUniform(int mode, double s, float sample, double u) {
  return mode == 1 ? static_cast<float>(u - 0.5) : static_cast<float>(sample + s * (u - 0.5));
}

}  // namespace random_noise_detail

void CMarlock95Functions::AddNoiseTimeDomain(int mode, float levelPercent) {
  using namespace random_noise_detail;
  if (!g_TraceStore.ppData || !g_TraceStore.pHeaders) return;
  const double s = NoiseScale(levelPercent);
  CSyntheticRandom seeds = CSyntheticRandom::Stream(m_pView, kTimeNoiseStream);
  const int n = NoiseTraceCount();
  for (int i = 0; i < n; ++i) {
    CSyntheticRandom random({seeds.NextSeed()});
    float* row = g_TraceStore.ppData[i];
    const int m = NoiseSampleCount(i);
    for (int j = 0; j < m; ++j) row[j] = ApplyUniform(mode, s, row[j], random.Uniform());
  }
}

void CMarlock95Functions::AddNoiseFrequencyDomain(int mode, float levelPercent, float fLow, float fHigh, float df) {
  using namespace random_noise_detail;
  if (!g_TraceStore.ppData || !g_TraceStore.ppDataStack || !g_TraceStore.pHeaders) return;
  const double s = NoiseScale(levelPercent);
  CSyntheticRandom seeds = CSyntheticRandom::Stream(m_pView, kFrequencyNoiseStream);
  const int n = NoiseTraceCount();
  for (int i = 0; i < n; ++i) {
    CSyntheticRandom random({seeds.NextSeed()});
    float* re = g_TraceStore.ppData[i];
    float* im = g_TraceStore.ppDataStack[i];
    const int m = NoiseSampleCount(i);
    for (int j = 0; j < m / 2; ++j) {
      const float f = static_cast<float>(j) * df;
      if (!(f > fLow && f < fHigh)) continue;
      re[j] = ApplyUniform(mode, s, re[j], random.Uniform());
      im[j] = ApplyUniform(mode, s, im[j], random.Uniform());
    }
    // The negative frequencies take the conjugates: the noise of a real trace.
    MirrorConjugates(re, im, m);
  }
}

void CMarlock95Functions::MakeGaussianNoise(int mode, float sigma) {
  using namespace random_noise_detail;
  if (!g_TraceStore.ppData || !g_TraceStore.pHeaders) return;
  CSyntheticRandom seeds = CSyntheticRandom::Stream(m_pView, kGaussianNoiseStream);
  const int n = NoiseTraceCount();
  for (int i = 0; i < n; ++i) {
    CSyntheticRandom random({seeds.NextSeed()});
    float* row = g_TraceStore.ppData[i];
    const int pairs = NoiseSampleCount(i) / 2;
    for (int j = 0; j < pairs; ++j) {
      // u1 in (0, 1]: the logarithm stays finite.
      const double rho = std::sqrt(-2.0 * std::log(random.UniformNonZero()));
      const double theta = 6.28 * random.Uniform();
      const float a = static_cast<float>(sigma * rho * std::cos(theta));
      const float b = static_cast<float>(sigma * rho * std::sin(theta));
      row[2 * j] = mode == 1 ? a : row[2 * j] + a;
      row[2 * j + 1] = mode == 1 ? b : row[2 * j + 1] + b;
    }
  }
}

int CMarlock95Functions::AddRandomNoiseInTimeDomain() {
  using namespace random_noise_detail;
  if (parameter.i_data_domain != kDomainTime) {
    SyntheticInputMessage("Not time-domain !");
    return 0;
  }
  if (!CheckTracesForProcessing(1)) return 0;
  CDlgNoiseTimeDomain dlg;
  if (dlg.DoModal() != platform::IDOK) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  AddNoiseTimeDomain(0, dlg.m_fLevel);
  UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  return 1;
}

int CMarlock95Functions::AddRandomNoiseInFrequencyDomain() {
  using namespace random_noise_detail;
  if ((parameter.i_data_domain != kDomainFk && parameter.i_data_domain != kDomainImaginary) || !g_TraceStore.ppDataStack) {
    SyntheticInputMessage("Not frequency domain data");
    return 0;
  }
  if (NoiseTraceCount() < 1) return 0;
  CDlgNoiseFreqDomain dlg;
  if (dlg.DoModal() != platform::IDOK) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  AddNoiseFrequencyDomain(0, dlg.m_fLevel, dlg.m_fBandLow, dlg.m_fBandHigh, parameter.f_sampling_ms);
  RefreshSpectralMaxima(NoiseTraceCount(), std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples), true);
  g_TraceStore.bDataModified = 1;
  return 1;
}
