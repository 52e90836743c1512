/*
 * Filters a trace by multiplying its half spectrum with one real gain per bin, either in double
 * precision or through a faster single-precision path. SetResponse has to come first: it fixes the
 * transform length, both gain tables and the double work buffer, and while the length is 0 the
 * public filters return without touching their arguments. Samples go into a work buffer's in(),
 * are padded with zeros and transformed, and the filtered trace is read back from the same in().
 * The single path may take out a mean and restore it through a box filtered in the double buffer,
 * so it uses both buffers.
 */
#include "processing/spectral/response_filter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace response_filter_detail {

// Sum and sum of squares of x[0..n-1] (in float lanes: near enough for the
// use made of them), four values at a time.
void SumAndSquares(const float* x, int n, double* sum, double* squares) {
  // With SSE2 eight values go through per round in two pairs of accumulators, and the last loop
  // adds the rest in double precision: n = 21 gives two rounds and five single values.
  int j = 0;
  double s = 0.0, q = 0.0;
#if defined(__SSE2__)
  __m128 s0 = _mm_setzero_ps(), s1 = s0, q0 = s0, q1 = s0;
  for (; j + 8 <= n; j += 8) {
    const __m128 a = _mm_loadu_ps(x + j), b = _mm_loadu_ps(x + j + 4);
    s0 = _mm_add_ps(s0, a);
    s1 = _mm_add_ps(s1, b);
    q0 = _mm_add_ps(q0, _mm_mul_ps(a, a));
    q1 = _mm_add_ps(q1, _mm_mul_ps(b, b));
  }
  alignas(16) float lanes[4], squareLanes[4];
  _mm_store_ps(lanes, _mm_add_ps(s0, s1));
  _mm_store_ps(squareLanes, _mm_add_ps(q0, q1));
  for (int l = 0; l < 4; ++l) {
    s += lanes[l];
    q += squareLanes[l];
  }
#endif
  for (; j < n; ++j) {
    s += x[j];
    q += static_cast<double>(x[j]) * x[j];
  }
  *sum = s;
  *squares = q;
}

// out[j] = x[j] - m for j < n.
void SubtractInto(float* out, const float* x, int n, float m) {
  int j = 0;
#if defined(__SSE2__)
  const __m128 mm = _mm_set1_ps(m);
  for (; j + 4 <= n; j += 4) _mm_storeu_ps(out + j, _mm_sub_ps(_mm_loadu_ps(x + j), mm));
#endif
  for (; j < n; ++j) out[j] = x[j] - m;
}

// re[k] and im[k] times g[k] for k < n.
void MultiplyBins(float* re, float* im, const float* g, int n) {
  int k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= n; k += 4) {
    const __m128 gain = _mm_loadu_ps(g + k);
    _mm_storeu_ps(re + k, _mm_mul_ps(_mm_loadu_ps(re + k), gain));
    _mm_storeu_ps(im + k, _mm_mul_ps(_mm_loadu_ps(im + k), gain));
  }
#endif
  for (; k < n; ++k) {
    re[k] *= g[k];
    im[k] *= g[k];
  }
}

}  // namespace response_filter_detail

void CResponseFilter::SetResponse(const double* response, int nfft) {
  // An odd length is rounded down to an even one (1025 becomes 1024), and a length below 2 becomes
  // 0, which turns the filter calls into no-ops.
  m_nfft = nfft >= 2 ? nfft & ~1 : 0;
  const int half = m_nfft / 2;
  m_gain.assign(static_cast<std::size_t>(half) + 1, 0.0);
  if (m_nfft == 0) return;
  const double scale = 1.0 / m_nfft;
  // The response is narrowed to float before the scaling, so that both precisions apply the same
  // gains.
  for (int k = 0; k <= half; ++k) m_gain[k] = static_cast<float>(response[k]) * scale;
  if (!m_work || m_work->size() != m_nfft) m_work = std::make_unique<fft_engine::RealBuffer<double>>(m_nfft);
  // Single precision takes its 1/nfft inside the forward transform, so
  // that a record near the float's largest stays finite.
  m_gainSingle.resize(m_gain.size());
  for (int k = 0; k <= half; ++k) m_gainSingle[k] = static_cast<float>(response[k]);
  // The kept box was filtered with the previous response; -1 matches no count the filters ask for,
  // so the next use computes it again.
  m_boxLength = -1;
}

void CResponseFilter::Run() {
  const int half = m_nfft / 2;
  // Forward reads in() and Inverse writes the result back there. The 1/nfft is already in the
  // gains, so nothing is scaled here.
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
  // The padding has to be cleared on every call, because in() still holds the previous result.
  std::fill(in + n, in + m_nfft, 0.0);
  Run();
  // m may exceed n: the values past the input are the filter's response running on into the
  // padding, and samples needs room for them.
  for (int j = 0; j < m; ++j) samples[j] = static_cast<float>(in[j]);
}

float CResponseFilter::RunSingle(const float* samples, int count) {
  if (!m_workSingle || m_workSingle->size() != m_nfft)
    m_workSingle = std::make_unique<fft_engine::RealBuffer<float>>(m_nfft);
  const int n = std::clamp(count, 0, m_nfft);
  // The mean and the mean square. Any value near the mean serves (what is
  // taken out is put back exactly); a mean below the spread costs the
  // transforms no precision and stays in.
  using namespace response_filter_detail;
  double sum = 0.0, sumOfSquares = 0.0;
  SumAndSquares(samples, n, &sum, &sumOfSquares);
  const double average = n > 0 ? sum / n : 0.0;
  const double meanSquare = n > 0 ? sumOfSquares / n : 0.0;
  // mean^2 > variance = meanSquare - mean^2
  const float mean = 2.0 * average * average > meanSquare ? static_cast<float>(average) : 0.0f;
  float* in = m_workSingle->in();
  // The mean leaves only the n samples, not the padding, so the part taken out is a box of n
  // values and not a constant over nfft.
  SubtractInto(in, samples, n, mean);
  std::fill(in + n, in + m_nfft, 0.0f);
  m_workSingle->Forward(1.0f / static_cast<float>(m_nfft));
  MultiplyBins(m_workSingle->re(), m_workSingle->im(), m_gainSingle.data(), m_nfft / 2 + 1);
  m_workSingle->Inverse();
  return mean;
}

const double* CResponseFilter::FilteredBox(int count) {
  // This overwrites the double work buffer but not the single one, so callers may hold a pointer
  // to the single result across the call.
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
  if (mean == 0.0) {
    std::copy(in, in + n, out);
    return;
  }
  const double* box = FilteredBox(n);
  // The filter is linear: filtering the samples equals filtering them less their mean, plus the
  // mean times the filtered ones.
  for (int j = 0; j < n; ++j) out[j] = in[j] + mean * box[j];
}

void CResponseFilter::FilterSingle(float* samples, int inCount, int outCount) {
  if (m_nfft == 0 || !samples) return;
  const int n = std::clamp(inCount, 0, m_nfft);
  const int m = std::clamp(outCount, 0, m_nfft);
  const double mean = RunSingle(samples, n);
  const float* in = m_workSingle->in();
  // An empty input also gives mean 0 and leaves here, before a box of length 0 is asked for.
  if (mean == 0.0) {
    std::copy(in, in + m, samples);
    return;
  }
  // The box is as long as the input, n, but holds nfft filtered values, so reading m > n of them
  // stays in range.
  const double* box = FilteredBox(n);
  for (int j = 0; j < m; ++j) samples[j] = static_cast<float>(in[j] + mean * box[j]);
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
