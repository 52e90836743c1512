// Phase-shift migration. The spectrum is held in single precision. Each
// wavenumber row is continued through every depth on its own, its
// frequencies and their factors kept in split arrays that stay in the
// core's cache, eight bins at a time where the processor allows; the rows
// are shared out among the cores, each row on one thread, so the image does
// not depend on the number of cores. The depth images of all rows then go
// back across the wavenumbers a block of depths at a time.
#include "modelling/migration/phase_shift_migration.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "modelling/migration/section_spectrum.h"
#include "processing/spectral/spectral_toolbox.h"

namespace phase_shift_migration_detail {

constexpr float kPiPhase = 3.1415927f;
using Complex = std::complex<double>;

// A bin whose evanescent decay has brought it below this share of its
// value adds nothing a float could hold: it leaves the sums.
constexpr double kSpent = 1.0 / 16777216.0;

// Depths of the image transformed together across the wavenumbers.
constexpr int kDepthBlock = 16;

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

// The split frequencies (yr, yi) and factors (fr, fi) of bins [lo, hi) of
// one row: sr, si get the sum of the bins, then every bin is continued one
// step. Eight bins at a time in vector registers; the sums of the eight
// lanes are added in a fixed order.
template <int kLanes>
struct Lanes {
  typedef float V __attribute__((vector_size(4 * kLanes)));
  // The same lanes where they lie in the split arrays (aligned as a float),
  // loaded and stored in place.
  typedef float At __attribute__((vector_size(4 * kLanes), aligned(4), may_alias));
};

template <int kLanes>
__attribute__((always_inline)) inline void StepBins(float* __restrict yr, float* __restrict yi,
                                                    const float* __restrict fr, const float* __restrict fi, int lo,
                                                    int hi, float& sr, float& si) {
  using V = typename Lanes<kLanes>::V;
  using At = typename Lanes<kLanes>::At;
  V ar = {}, ai = {};
  int j = lo;
  for (; j + kLanes <= hi; j += kLanes) {
    const V r = *reinterpret_cast<const At*>(yr + j), i = *reinterpret_cast<const At*>(yi + j);
    const V a = *reinterpret_cast<const At*>(fr + j), b = *reinterpret_cast<const At*>(fi + j);
    ar += r;
    ai += i;
    *reinterpret_cast<At*>(yr + j) = r * a - i * b;
    *reinterpret_cast<At*>(yi + j) = r * b + i * a;
  }
  float tr = 0.0f, ti = 0.0f;
  for (int l = 0; l < kLanes; ++l) {
    tr += ar[l];
    ti += ai[l];
  }
  for (; j < hi; ++j) {
    const float r = yr[j], i = yi[j];
    tr += r;
    ti += i;
    yr[j] = r * fr[j] - i * fi[j];
    yi[j] = r * fi[j] + i * fr[j];
  }
  sr = tr;
  si = ti;
}

// One row through `depths` steps: image[d] = the sum of the live bins at
// depth d, where bin j is live from `from[d]` on (the propagating bins and
// the evanescent ones not yet spent).
// Bin 0 (no frequency) keeps its value at every depth: it is added as is.
template <int kLanes>
__attribute__((always_inline)) inline void ContinueRow(float* yr, float* yi, const float* fr, const float* fi,
                                                       int bins, const int* from, int depths,
                                                       std::complex<float>* image) {
  for (int d = 0; d < depths; ++d) {
    float sr, si;
    StepBins<kLanes>(yr, yi, fr, fi, from[d], bins, sr, si);
    image[d] = std::complex<float>(sr + yr[0], si + yi[0]);
  }
}

__attribute__((target("avx2,fma"))) void ContinueRowWide(float* yr, float* yi, const float* fr, const float* fi,
                                                          int bins, const int* from, int depths,
                                                          std::complex<float>* image) {
  ContinueRow<8>(yr, yi, fr, fi, bins, from, depths, image);
}

void ContinueRowNarrow(float* yr, float* yi, const float* fr, const float* fi, int bins, const int* from, int depths,
                       std::complex<float>* image) {
  ContinueRow<4>(yr, yi, fr, fi, bins, from, depths, image);
}

bool HasWideVectors() {
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return wide;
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
                       float* const* out, const std::function<bool()>& proceed, int threads) {
  using namespace phase_shift_migration_detail;
  if (traces < 1 || samples < 1 || !rows || !out) return true;
  const CPhaseShiftSizes z = PhaseShiftSizesOf(traces, samples);
  const int N = z.N, nx = z.nx, depths = z.depths, bins = N + 1;
  // Time transforms of 2N points, then across the traces (nx points).
  CSectionSpectrumF s(threads);
  s.Forward(rows, traces, std::min(samples, N), 2 * N, nx);
  if (proceed && !proceed()) return false;
  // The image at depth 0 is the field at time 0: the inverse transforms of
  // the non-negative frequencies, each but the first and the last standing
  // for its negative frequency too (the real part after the wavenumbers'
  // inverse); the spectrum holds the 1/(2N nx) already, and the inverse
  // across the wavenumbers gives the section's own magnitude back.
  const double kStep = kPiPhase / (static_cast<double>(dxKm) * nx);
  const double wStep = kPiPhase / (static_cast<double>(dtS) * N);

  // The depth images of every row, depth after depth, the rows a few values
  // more than the depths apart (a column's values, read together, do not
  // meet the same few cache sets again and again when depths is a power of
  // two).
  const std::size_t imageRow = static_cast<std::size_t>(fft_engine::ComplexRowDistance(depths));
  fft_engine::Buffer<std::complex<float>> images(static_cast<int>(nx * imageRow));
  ParallelFor(nx / 2 + 1, 1, [&](int begin, int end) {
    thread_local std::vector<float> yr, yi, fr, fi;
    thread_local std::vector<int> from;
    for (std::vector<float>* v : {&yr, &yi, &fr, &fi}) v->resize(static_cast<std::size_t>(bins));
    from.resize(static_cast<std::size_t>(depths));
    for (int m = begin; m < end; ++m) {
      // The factors of this wavenumber magnitude (rows m and nx - m share
      // them) and the depth from which each evanescent bin is spent.
      const double k = m * kStep;
      // The evanescent bins (frequencies below k v) come first.
      int propagating = bins;
      for (int j = bins - 1; j >= 1; --j) {
        const Complex f = StepFactor(k, j * wStep, vKmS, dtS);
        fr[j] = static_cast<float>(f.real());
        fi[j] = static_cast<float>(f.imag());
        if (k * vKmS < j * wStep) propagating = j;
      }
      fr[0] = 1.0f;
      fi[0] = 0.0f;
      // Evanescent bins decay the faster the lower their frequency: bin j
      // is live while fr[j]^d is above kSpent, so the live bins of depth d
      // are those from from[d] on (every bin at depth 0).
      for (int d = 0, j = 1; d < depths; ++d) {
        while (j < propagating) {
          const double decay = fr[j];
          if (decay > 0.0 && d * std::log(decay) >= std::log(kSpent)) break;
          ++j;
        }
        from[d] = j;
      }
      // Rows 0 and nx/2 stand alone.
      const int opposite = (nx - m) % nx;
      for (int side = 0; side < (opposite == m ? 1 : 2); ++side) {
        const int r = side == 0 ? m : opposite;
        const std::complex<float>* row = s.Row(r);
        for (int c = 0; c < bins; ++c) {
          const double w = c == 0 || c == N ? 1.0 : 2.0;
          yr[c] = static_cast<float>(row[c].real() * w);
          yi[c] = static_cast<float>(row[c].imag() * w);
        }
        std::complex<float>* image = images.data() + r * imageRow;
        if (HasWideVectors())
          ContinueRowWide(yr.data(), yi.data(), fr.data(), fi.data(), bins, from.data(), depths, image);
        else
          ContinueRowNarrow(yr.data(), yi.data(), fr.data(), fi.data(), bins, from.data(), depths, image);
      }
    }
  }, threads);
  if (proceed && !proceed()) return false;
  // Back across the wavenumbers, a block of depths at a time, each depth's
  // wavenumbers one after another: the real part is the image.
  const std::size_t distance = static_cast<std::size_t>(fft_engine::ComplexRowDistance(nx));
  ParallelFor((depths + kDepthBlock - 1) / kDepthBlock, 1, [&](int begin, int end) {
    std::complex<float>* block = fft_engine::ThreadWork<std::complex<float>>(distance * kDepthBlock, 1);
    for (int b = begin; b < end; ++b) {
      const int d0 = b * kDepthBlock, width = std::min(kDepthBlock, depths - d0);
      fft_engine::ColumnsToRows(images.data() + d0, imageRow, nx, width, block, nx, kDepthBlock);
      fft_engine::ComplexRows(block, kDepthBlock, nx, +1, s.Restore());
      for (int k = 0; k < traces; ++k)
        for (int j = 0; j < width; ++j) out[k][d0 + j] = block[j * distance + k].real();
    }
  }, threads);
  return true;
}
