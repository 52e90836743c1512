// "Random noise with correlation functions" and its older form: Gaussian
// white noise shaped in the frequency domain so that its autocorrelation
// follows a Gaussian or exponential function of a given length. The record
// is fixed: 24 traces of 1024 samples every 1.0 ms.
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/noise/noise_dialogs.h"
#include "modelling/synthetics/synthetic_record.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/complex.h"
#include "processing/spectral/spectral_toolbox.h"

namespace correlated_noise_detail {

constexpr int kNoiseTraces = 24;
constexpr int kNoiseSamples = 1024;
constexpr float kNoiseSamplingMs = 1.0f;

// The correlation function or spectrum, one line " %d %f \n" per value, in
// the log "correlation_function.txt" among the program's logs (skipped
// when the file cannot be made).
void WriteCorrelationFunction(const std::vector<double>& values, int count) {
  platform::SafeStream stream(platform::LogPath("correlation_function.txt"));
  std::FILE* fp = stream.get();
  if (!fp) return;
  for (int k = 0; k < count; ++k) std::fprintf(fp, " %d %f \n", k, values[k]);
  stream.Commit();
}

// Filters one trace: forward transform (scaled by 1/n), bins 0..n/2 times
// the response (complex, single-precision products), the negative
// frequencies the conjugates, the unscaled inverse.
void ShapeTrace(float* row, int n, const std::vector<double>& responseRe, const std::vector<double>& responseIm) {
  std::vector<double> re(row, row + n), im(static_cast<std::size_t>(n), 0.0);
  Fft(re.data(), im.data(), n, 0, 0);
  const CComplex complex;
  for (int i = 0; i <= n / 2; ++i) {
    float a = 0.0f, b = 0.0f;
    complex.MultiplyParts(static_cast<float>(re[i]), static_cast<float>(im[i]), static_cast<float>(responseRe[i]),
                          static_cast<float>(responseIm[i]), &a, &b);
    re[i] = a;
    im[i] = b;
  }
  for (int i = 1; i < n / 2; ++i) {
    re[n - i] = re[i];
    im[n - i] = -im[i];
  }
  Fft(re.data(), im.data(), n, 0, 1);
  ComplexRealToSamples(n, row, re.data());
}

// Each trace scaled to the standard deviation sigma (rms over its samples).
void NormalizeTrace(float* row, int n, float sigma) {
  double sum = 0.0;
  for (int j = 0; j < n; ++j) sum += static_cast<double>(row[j]) * row[j];
  const double rms = std::sqrt(sum / n);
  if (!(rms > 0.0)) return;
  const double factor = sigma / rms;
  for (int j = 0; j < n; ++j) row[j] = static_cast<float>(row[j] * factor);
}

}  // namespace correlated_noise_detail

int CMarlock95Functions::MakeCorrelatedNoise(int oldVariant) {
  using namespace correlated_noise_detail;
  CDlgCorrelation dlg;
  if (dlg.DoModal() != platform::IDOK) return 0;
  constexpr int n = kNoiseTraces, m = kNoiseSamples;
  constexpr float dt = kNoiseSamplingMs;
  const double length = dlg.m_fLength;
  if (!CheckSyntheticRecord(n, m, dt) || !CheckPositive(dlg.m_fLength, Tr("Correlation length", "相関長")) ||
      !CheckFinite({dlg.m_fDeviation}))
    return 0;

  // The response that shapes the white noise: bins 0..m/2.
  std::vector<double> responseRe(m / 2 + 1, 0.0), responseIm(m / 2 + 1, 0.0);
  if (oldVariant) {
    const double pi = static_cast<double>(3.1415927f);
    const double norm = dlg.m_bNormalize ? std::sqrt(pi) * length : 1.0;
    for (int k = 0; k <= m / 2; ++k) {
      const double omega = 2.0 * pi * k * dt / m;
      responseRe[k] = std::exp(-omega * omega * length * length / 4.0) * std::sqrt(pi) * length / norm;
    }
    WriteCorrelationFunction(responseRe, m / 2);
  } else {
    std::vector<double> c(m), im(m, 0.0);
    for (int k = 0; k < m; ++k) {
      const double tau = (k - m / 2) * static_cast<double>(dt);
      switch (dlg.m_iFunction) {
        case CDlgCorrelation::kGaussian: c[k] = std::exp(-tau * tau / (length * length)); break;
        case CDlgCorrelation::kExponential: c[k] = std::exp(-std::fabs(tau) / length); break;
        default: c[k] = std::exp(std::fabs(tau) / length); break;
      }
    }
    WriteCorrelationFunction(c, m);
    Fft(c.data(), im.data(), m, 0, 0);
    for (int k = 0; k <= m / 2; ++k) {
      responseRe[k] = c[k];
      responseIm[k] = im[k];
    }
  }

  for (int k = 0; k <= m / 2; ++k)
    if (!std::isfinite(responseRe[k]) || !std::isfinite(responseIm[k])) {
      SyntheticInputMessage(Tr("The correlation function overflows: use a longer correlation length !",
                               "相関関数が大きすぎます。相関長を長くして下さい！"));
      return 0;
    }

  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < n; ++i) g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, 100 * i, 0, dt, m);
  parameter.i_number_of_traces = n;
  parameter.i_max_samples = m;
  MakeGaussianNoise(1, dlg.m_fDeviation);
  const bool done = RunTraceSteps(m_pView, transaction, n, [&](int i, CCommandProgress&) {
    float* row = g_TraceStore.ppData[i];
    if (dlg.m_bUse) ShapeTrace(row, m, responseRe, responseIm);
    if (!oldVariant && dlg.m_bNormalize) NormalizeTrace(row, m, dlg.m_fDeviation);
  });
  if (!done) return 0;
  FinishSyntheticRecord(m_pView, n, m, dt, 0.0f, static_cast<float>(n - 1));
  parameter.hscale = 5.0f;
  parameter.plotscale = 50.0f;
  return 1;
}
