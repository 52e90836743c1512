#include "modelling/migration/phase_shift_migration.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/parallel_for.h"
#include "modelling/migration/section_spectrum.h"
#include "modelling/transform_buffers.h"
#include "processing/spectral/spectral_toolbox.h"

namespace phase_shift_migration_detail {

constexpr float kPiPhase = 3.1415927f;
using Complex = std::complex<double>;

// The continuation factor of one depth step for wavenumber k and angular
// frequency w (the wavenumber counted for half the velocity): a phase turn
// where the wave propagates, a decay where it is evanescent.
Complex StepFactor(double k, double w, double v, double dt) {
  if (w == 0.0) return 1.0;
  const double h = (k * v / w) * (k * v / w) - 1.0;
  if (h < 0.0) {
    const double phi = -w * dt * std::sqrt(-h);
    return Complex(std::cos(phi), -std::sin(phi));
  }
  return Complex(std::exp(-w * dt * std::sqrt(h)), 0.0);
}

}  // namespace phase_shift_migration_detail

CPhaseShiftSizes PhaseShiftSizesOf(int traces, int samples) {
  CPhaseShiftSizes z;
  z.N = NextPowerOfTwo(std::max(samples, 1), 1);
  z.depths = std::max(samples, 1);
  z.nx = 256;
  while (z.nx < traces) z.nx *= 2;
  return z;
}

bool PhaseShiftMigrate(const float* const* rows, int traces, int samples, float dxKm, float dtS, float vKmS,
                       float* const* out, const std::function<bool()>& proceed) {
  using namespace phase_shift_migration_detail;
  if (traces < 1 || samples < 1 || !rows || !out) return true;
  const CPhaseShiftSizes z = PhaseShiftSizesOf(traces, samples);
  const int N = z.N, nx = z.nx;
  // Time transforms of 2N points (scaled by 1/2N), then across the traces
  // (scaled by 1/nx): the positive frequencies 0..N-1.
  CSectionSpectrum s(nx, N + 1);
  TransformTracesInTime(s, rows, traces, std::min(samples, N), 2 * N);
  TransformColumns(s, N, -1);
  const double scale = 1.0 / (2.0 * N * nx);

  // The factors of one depth step for each wavenumber magnitude m and
  // frequency j: rows m and nx - m share them.
  const double kStep = kPiPhase / (static_cast<double>(dxKm) * nx);
  const double wStep = kPiPhase / (static_cast<double>(dtS) * N);
  std::vector<Complex> factors(static_cast<std::size_t>(nx / 2 + 1) * N);
  ParallelFor(nx / 2 + 1, 8, [&](int begin, int end) {
    for (int m = begin; m < end; ++m)
      for (int j = 0; j < N; ++j)
        factors[static_cast<std::size_t>(m) * N + j] = StepFactor(m * kStep, j * wStep, vKmS, dtS);
  });
  std::vector<Complex> spectrum(static_cast<std::size_t>(nx) * N);
  for (int r = 0; r < nx; ++r)
    for (int j = 0; j < N; ++j) spectrum[static_cast<std::size_t>(r) * N + j] = Complex(s.Re(r)[j], s.Im(r)[j]) * scale;

  std::vector<float> image(static_cast<std::size_t>(traces) * z.depths);
  fft_engine::ComplexBuffer<double> sum(nx);
  for (int d = 0; d < z.depths; ++d) {
    ParallelFor(nx, 16, [&](int begin, int end) {
      for (int r = begin; r < end; ++r) {
        const int m = r <= nx / 2 ? r : nx - r;
        Complex* y = spectrum.data() + static_cast<std::size_t>(r) * N;
        const Complex* f = factors.data() + static_cast<std::size_t>(m) * N;
        // The image at this depth, then one step further down.
        Complex acc = 0.0;
        for (int j = 0; j < N; ++j) {
          acc += y[j];
          y[j] *= f[j];
        }
        acc /= N;
        sum.re()[r] = acc.real();
        sum.im()[r] = acc.imag();
      }
    });
    fft_engine::ComplexSplit(sum.re(), sum.im(), nx, +1);
    for (int k = 0; k < traces; ++k) image[static_cast<std::size_t>(k) * z.depths + d] = static_cast<float>(sum.re()[k]);
    if (proceed && !proceed()) return false;
  }
  for (int k = 0; k < traces; ++k)
    std::copy_n(image.data() + static_cast<std::size_t>(k) * z.depths, z.depths, out[k]);
  return true;
}
