// The pseudo-spectral step: second derivatives by transforms of every row
// and column, with a damping sponge on the four sides.
#include <algorithm>
#include <cstddef>
#include <numbers>

#include "core/parallel/parallel_for.h"
#include "display/plots/model_grids.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/wave_field.h"
#include "processing/fft/fft_engine.h"

namespace pseudo_spectral_detail {

// Smallest power of two of at least 32 that is not below n; its exponent.
int SpectralLength(int n, int* log2n) {
  int length = 32, e = 5;
  while (length < n) {
    length *= 2;
    ++e;
  }
  *log2n = e;
  return length;
}

// d2/ds2 of the real sequence in buffer.in()[0..count-1] (zeros after it up
// to the transform length), left in buffer.in(): each bin j times -(j dk)^2.
void SecondDerivative(fft_engine::RealBuffer<double>& buffer, int count, double dk) {
  const int n = buffer.size();
  std::fill(buffer.in() + count, buffer.in() + n, 0.0);
  buffer.Forward();
  double* re = buffer.re();
  double* im = buffer.im();
  const double scale = 1.0 / n;
  for (int j = 0; j <= n / 2; ++j) {
    const double k = j * dk;
    const double f = -k * k * scale;
    re[j] *= f;
    im[j] *= f;
  }
  buffer.Inverse();
}

int SpectralGrain(int lineLength) { return std::max(1, 8192 / std::max(lineLength, 1)); }

}  // namespace pseudo_spectral_detail

void CReverseTimeMigration::PrepareSpectralGrid(int nz, int nx, CSpectralGrid& grid, float h) {
  using namespace pseudo_spectral_detail;
  grid.nNz = SpectralLength(nz, &grid.log2Nz);
  grid.nNx = SpectralLength(nx, &grid.log2Nx);
  grid.dkz = 2.0 * std::numbers::pi / (static_cast<double>(h) * grid.nNz);
  grid.dkx = 2.0 * std::numbers::pi / (static_cast<double>(h) * grid.nNx);
  grid.dxx.assign(static_cast<std::size_t>(std::max(nx, 0)) * std::max(nz, 0), 0.0f);
}

void CReverseTimeMigration::StepPseudoSpectral(CWaveField& p, int nz, int nx, CSpectralGrid& grid, float dt,
                                               const CModelGrid& velocity, int newLevel, int current, int old,
                                               int threads) {
  using namespace pseudo_spectral_detail;
  if (nx < 1 || nz < 1 || p.nz != nz || p.nx < nx || grid.nNx < nx || grid.nNz < nz || velocity.nx < nx ||
      velocity.nz < nz || grid.dxx.size() < static_cast<std::size_t>(nx) * nz)
    return;
  const int S = p.Stride();
  const double* cur = p.Level(current);
  // 1. d2p/dx2 along every row.
  ParallelFor(nz, SpectralGrain(nx), [&](int begin, int end) {
    fft_engine::RealBuffer<double>& b = fft_engine::ThreadRealBuffer<double>(grid.nNx);
    double* line = b.in();
    float* dxx = grid.dxx.data();
    for (int j = begin; j < end; ++j) {
      for (int i = 0; i < nx; ++i) line[i] = cur[static_cast<std::size_t>(i) * S + j];
      SecondDerivative(b, nx, grid.dkx);
      for (int i = 0; i < nx; ++i) dxx[static_cast<std::size_t>(i) * nz + j] = static_cast<float>(line[i]);
    }
  }, threads);
  // 2. and 3. d2p/dz2 down every column, and the new level.
  double* out = p.Level(newLevel);
  const double* prev = p.Level(old);
  const double dt2 = static_cast<double>(dt) * dt;
  ParallelFor(nx, SpectralGrain(nz), [&](int begin, int end) {
    fft_engine::RealBuffer<double>& b = fft_engine::ThreadRealBuffer<double>(grid.nNz);
    double* line = b.in();
    for (int i = begin; i < end; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * S;
      std::copy(cur + at, cur + at + nz, line);
      SecondDerivative(b, nz, grid.dkz);
      const float* v = velocity.values.data() + static_cast<std::size_t>(i) * velocity.nz;
      const float* dxx = grid.dxx.data() + static_cast<std::size_t>(i) * nz;
      for (int j = 0; j < nz; ++j) {
        const double vv = static_cast<double>(v[j]) * v[j] * dt2;
        out[at + j] = 2.0 * cur[at + j] - prev[at + j] + vv * (dxx[j] + line[j]);
      }
    }
  }, threads);
  // 4. The sponge on the new and the current level.
  for (int side = 1; side <= 4; ++side) ApplySpongeEdge(p, side, 1, nx, nz, newLevel, current);
}
