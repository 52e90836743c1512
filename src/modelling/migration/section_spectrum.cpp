#include "modelling/migration/section_spectrum.h"

#include <algorithm>
#include <cmath>

#include "core/parallel/parallel_for.h"
#include "processing/fft/fft_engine.h"

namespace section_spectrum_detail {

// Traces transformed in time together, and columns of the single-precision
// spectrum transformed together across the rows.
constexpr int kTraceBlock = 16;
constexpr int kColumnBlockF = 16;

}  // namespace section_spectrum_detail

std::size_t CSectionSpectrumF::BlockValues() const {
  return static_cast<std::size_t>(fft_engine::ComplexRowDistance(m_rows)) * section_spectrum_detail::kColumnBlockF;
}

void TransformTracesInTime(CSectionSpectrum& s, const float* const* rows, int traces, int samples, int L, int threads) {
  const int H = s.cols;
  samples = std::clamp(samples, 0, L);
  ParallelFor(s.rows, 8, [&](int begin, int end) {
    fft_engine::RealBuffer<double>& b = fft_engine::ThreadRealBuffer<double>(L);
    for (int k = begin; k < end; ++k) {
      if (k >= traces) {
        std::fill_n(s.Re(k), H, 0.0);
        std::fill_n(s.Im(k), H, 0.0);
        continue;
      }
      double* in = b.in();
      for (int j = 0; j < samples; ++j) in[j] = rows[k][j];
      std::fill(in + samples, in + L, 0.0);
      b.Forward();
      std::copy_n(b.re(), H, s.Re(k));
      std::copy_n(b.im(), H, s.Im(k));
    }
  }, threads);
}

void CSectionSpectrumF::Forward(const float* const* rows, int traces, int samples, int L, int M) {
  using namespace section_spectrum_detail;
  using Cx = std::complex<float>;
  m_rows = std::max(M, 1);
  m_L = std::max(L, 2);
  m_cols = m_L / 2 + 1;
  traces = std::clamp(traces, 0, m_rows);
  samples = std::clamp(samples, 0, m_L);
  m_data = fft_engine::Buffer<Cx>();
  m_data.Resize(m_rows * m_cols);
  const int H = m_cols;
  // The section brought to a peak in [1, 2) by a power of two (exact), so
  // that a section of denormal values keeps its precision in the spectrum
  // and one near the float's largest overflows no sum.
  float peak = 0.0f;
  for (int k = 0; k < traces; ++k)
    for (int j = 0; j < samples; ++j) peak = std::max(peak, std::fabs(rows[k][j]));
  const int e = peak > 0.0f && std::isfinite(peak) ? std::ilogb(peak) : 0;
  const double level = std::ldexp(1.0, -e);
  m_restore = std::ldexp(1.0f, e);
  // Time transforms of the traces, a few at a time from a padded block.
  ParallelFor((traces + kTraceBlock - 1) / kTraceBlock, 1, [&](int begin, int end) {
    float* block = fft_engine::ThreadWork<float>(static_cast<std::size_t>(kTraceBlock) * m_L, 0);
    for (int b = begin; b < end; ++b) {
      const int first = b * kTraceBlock, count = std::min(kTraceBlock, traces - first);
      for (int k = 0; k < count; ++k) {
        float* to = block + static_cast<std::size_t>(k) * m_L;
        const float* from = rows[first + k];
        for (int j = 0; j < samples; ++j) to[j] = static_cast<float>(from[j] * level);
        std::fill(to + samples, to + m_L, 0.0f);
      }
      fft_engine::RealRowsForward(block, Row(first), count, m_L, 1.0f / static_cast<float>(m_L));
    }
  }, m_nThreads);
  // Across the rows, a block of columns at a time: the zero traces are
  // zeros of the block and never read from the spectrum.
  ParallelFor((H + kColumnBlockF - 1) / kColumnBlockF, 1, [&](int begin, int end) {
    Cx* block = fft_engine::ThreadWork<Cx>(BlockValues(), 1);
    for (int b = begin; b < end; ++b) {
      const int c0 = b * kColumnBlockF, width = std::min(kColumnBlockF, H - c0);
      fft_engine::ColumnsToRows(Row(0) + c0, H, traces, width, block, m_rows, kColumnBlockF);
      fft_engine::ComplexRows(block, kColumnBlockF, m_rows, -1, 1.0f / static_cast<float>(m_rows));
      fft_engine::RowsToColumns(block, m_rows, m_rows, width, Row(0) + c0, H);
    }
  }, m_nThreads);
}

void CSectionSpectrumF::Inverse(int traces, int count, float* const* out) {
  using namespace section_spectrum_detail;
  using Cx = std::complex<float>;
  if (m_rows < 1 || !out) return;
  traces = std::clamp(traces, 0, m_rows);
  count = std::clamp(count, 0, m_L);
  const int H = m_cols;
  // Across the rows, keeping the rows of the traces only.
  ParallelFor((H + kColumnBlockF - 1) / kColumnBlockF, 1, [&](int begin, int end) {
    Cx* block = fft_engine::ThreadWork<Cx>(BlockValues(), 1);
    for (int b = begin; b < end; ++b) {
      const int c0 = b * kColumnBlockF, width = std::min(kColumnBlockF, H - c0);
      fft_engine::ColumnsToRows(Row(0) + c0, H, m_rows, width, block, m_rows, kColumnBlockF);
      fft_engine::ComplexRows(block, kColumnBlockF, m_rows, 1);
      fft_engine::RowsToColumns(block, m_rows, traces, width, Row(0) + c0, H);
    }
  }, m_nThreads);
  // Back in time, a few traces at a time through a block.
  ParallelFor((traces + kTraceBlock - 1) / kTraceBlock, 1, [&](int begin, int end) {
    float* block = fft_engine::ThreadWork<float>(static_cast<std::size_t>(kTraceBlock) * m_L, 0);
    for (int b = begin; b < end; ++b) {
      const int first = b * kTraceBlock, rows = std::min(kTraceBlock, traces - first);
      fft_engine::RealRowsInverse(Row(first), block, rows, m_L, m_restore);
      for (int k = 0; k < rows; ++k) {
        std::copy_n(block + static_cast<std::size_t>(k) * m_L, count, out[first + k]);
      }
    }
  }, m_nThreads);
}
