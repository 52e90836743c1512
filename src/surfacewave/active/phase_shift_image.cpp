#include "surfacewave/active/phase_shift_image.h"

#include <algorithm>
#include <cmath>

#include "core/parallel/parallel_for.h"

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

namespace phase_shift_image_detail {

// Velocities stacked together: one lane each.
constexpr int kBlock = 64;

template <int kLanes>
struct Lanes {
  typedef double V __attribute__((vector_size(8 * kLanes)));
  // The same lanes where they lie in the carried factors (aligned as a
  // double), loaded and stored in place.
  typedef double At __attribute__((vector_size(8 * kLanes), aligned(8), may_alias));
};

// The stack of one block of kBlock velocities over every frequency. The
// phase factor of trace m at velocity i turns by the same angle from one
// image frequency to the next (the frequencies are evenly spaced), so it
// is carried from frequency to frequency by one complex product, from its
// value at the first frequency (zr, zi) by its turn per frequency (wr, wi):
// no cos or sin in the loop. In double precision the carried factor stays
// within 1e-13 of cos and sin after a hundred thousand frequencies. The
// lanes of a block hold kLanes velocities, and each sum runs over the
// traces in order.
template <int kLanes>
__attribute__((always_inline)) inline void StackBlock(int M, int F, const std::complex<double>* spectra, double* zr,
                                                     double* zi, const double* wr, const double* wi, float* image,
                                                     int V, int i0, int count) {
  using V4 = typename Lanes<kLanes>::V;
  using At = typename Lanes<kLanes>::At;
  constexpr int kVectors = kBlock / kLanes;
  for (int k = 0; k < F; ++k) {
    V4 sr[kVectors] = {}, si[kVectors] = {};
    for (int m = 0; m < M; ++m) {
      const std::complex<double> u = spectra[static_cast<long long>(m) * F + k];
      const V4 ur = V4{} + u.real(), ui = V4{} + u.imag();
      double* pr = zr + static_cast<long long>(m) * kBlock;
      double* pi = zi + static_cast<long long>(m) * kBlock;
      const double* qr = wr + static_cast<long long>(m) * kBlock;
      const double* qi = wi + static_cast<long long>(m) * kBlock;
      for (int v = 0; v < kVectors; ++v) {
        At* rAt = reinterpret_cast<At*>(pr + v * kLanes);
        At* iAt = reinterpret_cast<At*>(pi + v * kLanes);
        const V4 r = *rAt, i = *iAt;
        const V4 a = *reinterpret_cast<const At*>(qr + v * kLanes), b = *reinterpret_cast<const At*>(qi + v * kLanes);
        sr[v] += ur * r - ui * i;
        si[v] += ur * i + ui * r;
        *rAt = r * a - i * b;
        *iAt = r * b + i * a;
      }
    }
    float* row = image + static_cast<long long>(k) * V + i0;
    for (int v = 0; v < kVectors; ++v)
      for (int l = 0; l < kLanes; ++l) {
        const int i = v * kLanes + l;
        if (i < count) row[i] = static_cast<float>(std::hypot(sr[v][l], si[v][l]) / M);
      }
  }
}

__attribute__((target("avx2"))) void StackBlockWide(int M, int F, const std::complex<double>* spectra, double* zr,
                                                      double* zi, const double* wr, const double* wi, float* image,
                                                      int V, int i0, int count) {
  StackBlock<4>(M, F, spectra, zr, zi, wr, wi, image, V, i0, count);
}

void StackBlockNarrow(int M, int F, const std::complex<double>* spectra, double* zr, double* zi, const double* wr,
                      const double* wi, float* image, int V, int i0, int count) {
  StackBlock<2>(M, F, spectra, zr, zi, wr, wi, image, V, i0, count);
}

bool HasWideVectors() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}

}  // namespace phase_shift_image_detail

void StackPhaseShift(int M, const double* distances, const std::complex<double>* spectra, const CPhaseShiftGrid& grid,
                     float* image, int threads) {
  using namespace phase_shift_image_detail;
  const int V = std::max(grid.nVelocities, 0);
  const int F = std::max(grid.nFrequencies, 0);
  if (V == 0 || F == 0) return;
  if (M <= 0) {
    std::fill(image, image + static_cast<long long>(V) * F, 0.0f);
    return;
  }
  const double twoPi = 2.0 * 3.14159265358979323846;
  const double omega0 = twoPi * grid.frequencyStart, step = twoPi * grid.frequencyStep;
  ParallelFor((V + kBlock - 1) / kBlock, 1, [&](int begin, int end) {
    const std::size_t values = static_cast<std::size_t>(M) * kBlock;
    std::vector<double> zr(values), zi(values), wr(values), wi(values);
    for (int b = begin; b < end; ++b) {
      const int i0 = b * kBlock, count = std::min(kBlock, V - i0);
      // The factor of every trace and velocity at the first frequency, and
      // its turn per frequency (lanes beyond the last velocity stay at 1).
      for (int m = 0; m < M; ++m)
        for (int l = 0; l < kBlock; ++l) {
          const double delay = l < count ? distances[m] / PhaseShiftVelocity(grid, i0 + l) : 0.0;
          const std::size_t at = static_cast<std::size_t>(m) * kBlock + l;
          zr[at] = std::cos(omega0 * delay);
          zi[at] = std::sin(omega0 * delay);
          wr[at] = std::cos(step * delay);
          wi[at] = std::sin(step * delay);
        }
      if (HasWideVectors())
        StackBlockWide(M, F, spectra, zr.data(), zi.data(), wr.data(), wi.data(), image, V, i0, count);
      else
        StackBlockNarrow(M, F, spectra, zr.data(), zi.data(), wr.data(), wi.data(), image, V, i0, count);
    }
  }, threads);
}
