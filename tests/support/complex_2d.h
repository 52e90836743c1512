#pragma once
// The unscaled 2-D complex transform of w[rows][cols] (held row after row,
// the column index fastest) with the kernel of `sign`: every row's 1-D
// transform, then every column's, through the engine's split transforms.
#include <complex>
#include <cstddef>
#include <vector>

#include "processing/fft/fft_engine.h"

namespace testsupport {

inline void Complex2D(std::vector<std::complex<double>>& w, int rows, int cols, int sign) {
  const auto at = [cols](int r, int c) { return static_cast<std::size_t>(r) * cols + c; };
  std::vector<double> re, im;
  auto line = [&](int count, int n, auto index) {
    re.resize(n);
    im.resize(n);
    for (int j = 0; j < count; ++j) {
      for (int k = 0; k < n; ++k) {
        re[k] = w[index(j, k)].real();
        im[k] = w[index(j, k)].imag();
      }
      fft_engine::ComplexSplit(re.data(), im.data(), n, sign);
      for (int k = 0; k < n; ++k) w[index(j, k)] = {re[k], im[k]};
    }
  };
  line(rows, cols, [&](int r, int c) { return at(r, c); });
  line(cols, rows, [&](int c, int r) { return at(r, c); });
}

}  // namespace testsupport
