#include "surfacewave/active/phase_shift_image.h"

#include <algorithm>
#include <cmath>

#include "core/parallel_for.h"

int PhaseShiftFftLength(int samples, int resolution) {
  const long long wanted = static_cast<long long>(std::max(samples, 1)) * std::clamp(resolution, 1, 10);
  long long n = 8;
  while (n < wanted && n < (1LL << 29)) n *= 2;
  return static_cast<int>(n);
}

double PhaseShiftVelocity(const CPhaseShiftGrid& grid, int i) {
  const double v = grid.velocityStart + i * grid.velocityStep;
  return v == 0.0 ? 0.1 : v;
}

void StackPhaseShift(int M, const double* distances, const std::complex<double>* spectra, const CPhaseShiftGrid& grid,
                     float* image) {
  const int V = std::max(grid.nVelocities, 0);
  const int F = std::max(grid.nFrequencies, 0);
  if (V == 0 || F == 0) return;
  if (M <= 0) {
    std::fill(image, image + static_cast<long long>(V) * F, 0.0f);
    return;
  }
  std::vector<double> slowness(static_cast<std::size_t>(V));
  for (int i = 0; i < V; ++i) slowness[static_cast<std::size_t>(i)] = 1.0 / PhaseShiftVelocity(grid, i);
  const double twoPi = 2.0 * 3.14159265358979323846;
  ParallelFor(F, 1, [&](int begin, int end) {
    std::vector<double> re(static_cast<std::size_t>(V)), im(static_cast<std::size_t>(V));
    for (int k = begin; k < end; ++k) {
      std::fill(re.begin(), re.end(), 0.0);
      std::fill(im.begin(), im.end(), 0.0);
      const double omega = twoPi * (grid.frequencyStart + k * grid.frequencyStep);
      for (int m = 0; m < M; ++m) {
        const std::complex<double> u = spectra[static_cast<long long>(m) * F + k];
        if (u == 0.0) continue;
        const double ur = u.real(), ui = u.imag();
        const double wd = omega * distances[m];
        for (int i = 0; i < V; ++i) {
          const double phase = wd * slowness[static_cast<std::size_t>(i)];
          const double c = std::cos(phase), s = std::sin(phase);
          re[static_cast<std::size_t>(i)] += ur * c - ui * s;
          im[static_cast<std::size_t>(i)] += ur * s + ui * c;
        }
      }
      float* row = image + static_cast<long long>(k) * V;
      for (int i = 0; i < V; ++i)
        row[i] = static_cast<float>(std::hypot(re[static_cast<std::size_t>(i)], im[static_cast<std::size_t>(i)]) / M);
    }
  });
}
