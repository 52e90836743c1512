#include "processing/spectral/response_filter.h"

#include <algorithm>

void CResponseFilter::SetResponse(const double* response, int nfft) {
  m_nfft = nfft >= 2 ? nfft & ~1 : 0;
  const int half = m_nfft / 2;
  m_gain.assign(static_cast<std::size_t>(half) + 1, 0.0);
  if (m_nfft == 0) return;
  const double scale = 1.0 / m_nfft;
  for (int k = 0; k <= half; ++k) m_gain[k] = static_cast<float>(response[k]) * scale;
  if (!m_work || m_work->size() != m_nfft) m_work = std::make_unique<fft_engine::RealBuffer<double>>(m_nfft);
  m_gainSingle.assign(m_gain.begin(), m_gain.end());
  m_boxLength = -1;
}

void CResponseFilter::Run() {
  const int half = m_nfft / 2;
  m_work->Forward();
  double* re = m_work->re();
  double* im = m_work->im();
  const double* g = m_gain.data();
  for (int k = 0; k <= half; ++k) {
    re[k] *= g[k];
    im[k] *= g[k];
  }
  m_work->Inverse();
}

void CResponseFilter::Filter(float* samples, int inCount, int outCount) {
  if (m_nfft == 0 || !samples) return;
  const int n = std::clamp(inCount, 0, m_nfft);
  const int m = std::clamp(outCount, 0, m_nfft);
  double* in = m_work->in();
  for (int j = 0; j < n; ++j) in[j] = samples[j];
  std::fill(in + n, in + m_nfft, 0.0);
  Run();
  for (int j = 0; j < m; ++j) samples[j] = static_cast<float>(in[j]);
}

double CResponseFilter::RunSingle(const float* samples, int count) {
  if (!m_workSingle || m_workSingle->size() != m_nfft)
    m_workSingle = std::make_unique<fft_engine::RealBuffer<float>>(m_nfft);
  const int n = std::clamp(count, 0, m_nfft);
  double sum = 0.0;
  for (int j = 0; j < n; ++j) sum += samples[j];
  const double mean = n > 0 ? sum / n : 0.0;
  float* in = m_workSingle->in();
  for (int j = 0; j < n; ++j) in[j] = static_cast<float>(samples[j] - mean);
  std::fill(in + n, in + m_nfft, 0.0f);
  m_workSingle->Forward();
  float* re = m_workSingle->re();
  float* im = m_workSingle->im();
  const float* g = m_gainSingle.data();
  for (int k = 0; k <= m_nfft / 2; ++k) {
    re[k] *= g[k];
    im[k] *= g[k];
  }
  m_workSingle->Inverse();
  return mean;
}

const double* CResponseFilter::FilteredBox(int count) {
  if (m_boxLength != count) {
    double* in = m_work->in();
    std::fill(in, in + count, 1.0);
    std::fill(in + count, in + m_nfft, 0.0);
    Run();
    m_box.assign(in, in + m_nfft);
    m_boxLength = count;
  }
  return m_box.data();
}

void CResponseFilter::FilterSingle(const float* samples, int count, double* out) {
  if (m_nfft == 0 || !samples || !out || count <= 0) return;
  const int n = std::min(count, m_nfft);
  const double mean = RunSingle(samples, n);
  const float* in = m_workSingle->in();
  const double* box = mean != 0.0 ? FilteredBox(n) : nullptr;
  for (int j = 0; j < n; ++j) out[j] = in[j] + (box ? mean * box[j] : 0.0);
}

void CResponseFilter::FilterSingle(float* samples, int inCount, int outCount) {
  if (m_nfft == 0 || !samples) return;
  const int n = std::clamp(inCount, 0, m_nfft);
  const int m = std::clamp(outCount, 0, m_nfft);
  const double mean = RunSingle(samples, n);
  const float* in = m_workSingle->in();
  const double* box = mean != 0.0 ? FilteredBox(n) : nullptr;
  for (int j = 0; j < m; ++j) samples[j] = static_cast<float>(in[j] + (box ? mean * box[j] : 0.0));
}

void CResponseFilter::Filter(double* samples, int count) {
  if (m_nfft == 0 || !samples || count <= 0) return;
  const int n = std::min(count, m_nfft);
  double* in = m_work->in();
  std::copy(samples, samples + n, in);
  std::fill(in + n, in + m_nfft, 0.0);
  Run();
  std::copy(in, in + n, samples);
}
