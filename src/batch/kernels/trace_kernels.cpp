/*
 * Correlates traces with a stored reference in the frequency domain, and adds two sample routines:
 * a time derivative and a search for the peak's lag. SetReference has to come before Correlate,
 * which multiplies by the spectrum kept there. Both transform in the same work buffer, so one
 * object cannot serve two calls at once.
 */
#include "batch/kernels/trace_kernels.h"

#include <algorithm>
#include <cmath>

CCircularCorrelator::CCircularCorrelator(int nfft)
    : m_n(std::max(nfft, 2)), m_work(m_n), m_refRe(static_cast<std::size_t>(m_n / 2 + 1)),
      m_refIm(static_cast<std::size_t>(m_n / 2 + 1)) {}

void CCircularCorrelator::SetReference(const float* samples, int count) {
  count = std::clamp(count, 0, m_n);
  double* in = m_work.in();
  for (int j = 0; j < m_n; ++j) in[j] = j < count ? samples[j] : 0.0;
  m_work.Forward();
  // One factor 1/N offsets the unscaled inverse transform; the other is the 1/N of the correlation
  // itself.
  const double scale = 1.0 / (static_cast<double>(m_n) * m_n);
  for (int k = 0; k <= m_n / 2; ++k) {
    m_refRe[static_cast<std::size_t>(k)] = m_work.re()[k] * scale;
    m_refIm[static_cast<std::size_t>(k)] = -m_work.im()[k] * scale;
  }
}

void CCircularCorrelator::Correlate(const float* x, int count, float* out, int outCount) {
  count = std::clamp(count, 0, m_n);
  double* in = m_work.in();
  for (int j = 0; j < m_n; ++j) in[j] = j < count ? x[j] : 0.0;
  m_work.Forward();
  // X conj(R): its inverse transform is sum_j r(j) x(j + m), times N.
  double* re = m_work.re();
  double* im = m_work.im();
  for (int k = 0; k <= m_n / 2; ++k) {
    const double a = re[k], b = im[k];
    const double c = m_refRe[static_cast<std::size_t>(k)], d = m_refIm[static_cast<std::size_t>(k)];
    re[k] = a * c - b * d;
    im[k] = a * d + b * c;
  }
  m_work.Inverse();
  outCount = std::clamp(outCount, 0, m_n);
  for (int m = 0; m < outCount; ++m) out[m] = static_cast<float>(in[m]);
}

void DifferentiateSamples(float* x, int n, float dtSeconds) {
  if (!x || n < 1 || !(dtSeconds > 0.0f)) return;
  if (n == 1) {
    x[0] = 0.0f;
    return;
  }
  // Working upward allows the result to overwrite the input: x[j + 1] is still the original sample
  // when x[j] is replaced.
  for (int j = 0; j < n - 1; ++j) x[j] = (x[j + 1] - x[j]) / dtSeconds;
  x[n - 1] = x[n - 2];
}

int LagOfLargestSample(const float* x, int n) {
  if (!x || n < 1) return 0;
  int best = 0;
  for (int j = 1; j < n; ++j)
    if (std::fabs(x[j]) > std::fabs(x[best])) best = j;
  // With n = 8, index 5 becomes lag -3, while index 4 stays 4.
  return best > n / 2 ? best - n : best;
}
