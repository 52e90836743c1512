#include "modelling/migration/section_spectrum.h"

#include <algorithm>

#include "core/parallel_for.h"
#include "modelling/transform_buffers.h"

namespace section_spectrum_detail {

// Columns transformed together across the rows (one cache line of doubles).
constexpr int kColumnBlock = 8;

}  // namespace section_spectrum_detail

void TransformTracesInTime(CSectionSpectrum& s, const float* const* rows, int traces, int samples, int L) {
  const int H = s.cols;
  samples = std::clamp(samples, 0, L);
  ParallelFor(s.rows, 8, [&](int begin, int end) {
    fft_engine::RealBuffer<double>& b = ThreadRealBuffer(L);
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
  });
}

void TransformColumns(CSectionSpectrum& s, int columns, int sign) {
  using namespace section_spectrum_detail;
  const int m = s.rows;
  ParallelFor(columns, kColumnBlock, [&](int from, int to) {
    for (int begin = from; begin < to; begin += kColumnBlock) {
      const int width = std::min(kColumnBlock, to - begin);
      fft_engine::ComplexBuffer<double>* b[kColumnBlock];
      for (int c = 0; c < width; ++c) b[c] = &ThreadComplexBuffer(m, c);
      for (int r = 0; r < m; ++r) {
        const double* re = s.Re(r) + begin;
        const double* im = s.Im(r) + begin;
        for (int c = 0; c < width; ++c) {
          b[c]->re()[r] = re[c];
          b[c]->im()[r] = im[c];
        }
      }
      for (int c = 0; c < width; ++c) fft_engine::ComplexSplit(b[c]->re(), b[c]->im(), m, sign);
      for (int r = 0; r < m; ++r) {
        double* re = s.Re(r) + begin;
        double* im = s.Im(r) + begin;
        for (int c = 0; c < width; ++c) {
          re[c] = b[c]->re()[r];
          im[c] = b[c]->im()[r];
        }
      }
    }
  });
}
