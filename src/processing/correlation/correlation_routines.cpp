/*
 * Computes circular correlations and convolutions of traces, either by direct O(n^2) loops or
 * through real transforms. The transform routines load zero-padded samples with ForwardPadded,
 * multiply one spectrum by the conjugate of the other and, unless only the phase is wanted,
 * transform back. CPilotCorrelator keeps the pilot's scaled spectrum apart from its single work
 * buffer, which Correlate overwrites for each trace. SetPilot must therefore come before
 * Correlate, while SetLag is optional and holds until it is called again.
 */
#include "processing/correlation/correlation_routines.h"

#include <algorithm>
#include <cmath>

#include "processing/spectral/spectral_toolbox.h"

namespace correlation_routines_detail {

// The unscaled real transform of samples[0..count-1] zero-padded to n.
void ForwardPadded(fft_engine::RealBuffer<double>& work, const float* samples, int count) {
  const int n = work.size();
  const int m = std::clamp(count, 0, n);
  double* in = work.in();
  for (int j = 0; j < m; ++j) in[j] = samples[j];
  // A reused buffer still holds values of the previous transform, so the tail has to be cleared
  // each time.
  std::fill(in + m, in + n, 0.0);
  work.Forward();
}

}  // namespace correlation_routines_detail

// out must not overlap a or b, because every output reads all the inputs again. For n = 4 and i =
// 3, k runs 3, 0, 1, 2.
void CorrelateCircular(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) {
    float sum = 0.0f;
    int k = i;
    for (int j = 0; j < n; ++j) {
      sum += static_cast<float>(a[j] * b[k]);
      if (++k == n) k = 0;
    }
    out[i] = sum;
  }
}

void ConvolveCircular(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) {
    float sum = 0.0f;
    int k = i;
    for (int j = 0; j < n; ++j) {
      sum += static_cast<float>(a[j] * b[k]);
      // Stepping down and wrapping replaces the modulo: for n = 4 and i = 1, k runs 1, 0, 3, 2.
      if (--k < 0) k = n - 1;
    }
    out[i] = sum;
  }
}

int NormalizeCrossSpectrum(int n, const double* re1, const double* im1, const double* re2, const double* im2,
                           float* outRe, float* outIm) {
  for (int i = 0; i < n; ++i) {
    const std::complex<double> z = NormalizedCrossSpectrumBin({re1[i], im1[i]}, {re2[i], im2[i]});
    outRe[i] = static_cast<float>(z.real());
    outIm[i] = static_cast<float>(z.imag());
  }
  return n;
}

// The output row may be one of the input rows: both spectra are formed before anything is written.
void CrossCorrelateTraces(int n, int i, int j, int k, float** out, float** in) {
  if (n < 1) return;
  CPilotCorrelator correlator(NextPowerOfTwo(n, 1));
  correlator.SetPilot(in[i], n);
  correlator.Correlate(in[j], n, out[k], n);
}

void CrossSpectrumPhase(int n, float** traces, int i, int j, double* phaseOut) {
  if (n < 1) return;
  const int nfft = NextPowerOfTwo(n, 1);
  fft_engine::RealBuffer<double> wa(nfft), wb(nfft);
  correlation_routines_detail::ForwardPadded(wa, traces[i], n);
  correlation_routines_detail::ForwardPadded(wb, traces[j], n);
  // phaseOut needs room for nfft values, not just n. With nfft = 8, k = 6 reads bin 2 with its
  // imaginary part negated.
  for (int k = 0; k < nfft; ++k) {
    // Bins above N/2 are the conjugates of their mirror bins.
    const int b = k <= nfft / 2 ? k : nfft - k;
    const double sign = k <= nfft / 2 ? 1.0 : -1.0;
    phaseOut[k] = std::arg(CrossSpectrumBin({wa.re()[b], sign * wa.im()[b]}, {wb.re()[b], sign * wb.im()[b]}));
  }
}

CPilotCorrelator::CPilotCorrelator(int nfft, Scaling scaling)
    : m_n(std::max(nfft, 1)), m_scaling(scaling), m_work(m_n) {}

void CPilotCorrelator::SetPilot(const float* samples, int count) {
  correlation_routines_detail::ForwardPadded(m_work, samples, count);
  const int bins = m_n / 2 + 1;
  // The inverse transform is unscaled: 1/N makes the circular sums, 1/N^2
  // their mean.
  const double scale = m_scaling == kCircularSums ? 1.0 / m_n : 1.0 / (static_cast<double>(m_n) * m_n);
  m_pilotRe.resize(static_cast<std::size_t>(bins));
  m_pilotIm.resize(static_cast<std::size_t>(bins));
  for (int k = 0; k < bins; ++k) {
    m_pilotRe[k] = m_work.re()[k] * scale;
    m_pilotIm[k] = m_work.im()[k] * scale;
  }
}

void CPilotCorrelator::SetLag(float lagMs, float dtMs) {
  m_lagRe.clear();
  m_lagIm.clear();
  // The negated comparison also catches a NaN interval. The vectors are already empty here, so
  // returning leaves the lag switched off.
  if (lagMs == 0.0f || !(dtMs > 0.0f)) return;
  // The phase shift of a negative time shift (a delay) applied to a flat spectrum.
  const int bins = m_n / 2 + 1;
  m_lagRe.assign(static_cast<std::size_t>(bins), 1.0);
  m_lagIm.assign(static_cast<std::size_t>(bins), 0.0);
  ShiftSpectrumPhase(bins, m_lagRe.data(), m_lagIm.data(), FrequencyStepMs(m_n, dtMs), -lagMs);
}

void CPilotCorrelator::Correlate(const float* x, int count, float* out, int outCount) {
  correlation_routines_detail::ForwardPadded(m_work, x, count);
  double* re = m_work.re();
  double* im = m_work.im();
  const int bins = m_n / 2 + 1;
  const bool lag = !m_lagRe.empty();
  for (int k = 0; k < bins; ++k) {
    // The conjugate falls on the pilot, so the peak index is the delay of x. With N = 4, pilot {1,
    // 0, 0, 0} and x {0, 0, 1, 0}, out[2] is 0.25, or 1 with kCircularSums.
    const std::complex<double> z = CrossSpectrumBin({re[k], im[k]}, {m_pilotRe[k], m_pilotIm[k]});
    double zr = z.real(), zi = z.imag();
    if (lag) {
      // zi below still needs the unrotated zr, hence the temporary.
      const double r = zr * m_lagRe[k] - zi * m_lagIm[k];
      zi = zr * m_lagIm[k] + zi * m_lagRe[k];
      zr = r;
    }
    re[k] = zr;
    im[k] = zi;
  }
  m_work.Inverse();
  const double* y = m_work.in();
  const int values = std::clamp(outCount, 0, m_n);
  for (int m = 0; m < values; ++m) out[m] = SampleOf(y[m]);
}
