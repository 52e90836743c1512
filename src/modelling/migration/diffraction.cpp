/*
 * Makes a depth image by adding up, for each image point, the trace samples found at the
 * traveltime from source to point to receiver. One route takes straight rays at a single velocity,
 * the other first-arrival times through a velocity grid. Both find the sample with SampleAt,
 * gather it in CPointSums and store the image column after column. Workers share out image
 * columns, so no two add to the same point, and traces are added in index order. Between blocks or
 * batches proceed may end the work, which then returns false.
 */
#include "modelling/migration/diffraction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "modelling/grid/raytracing.h"

namespace diffraction_detail {

// The sums of one image point over the samples that fell inside the records.
struct CPointSums {
  int count = 0;
  float stack = 0.0f;
  float sum = 0.0f;
  float sumsq = 0.0f;

  // Only stack takes the weighted amplitude; the semblance sums use the plain one. A zero
  // amplitude inside the record still counts.
  void Add(float a, float weighted, int mode) {
    stack += weighted;
    ++count;
    if (mode > 0) {
      sum += a;
      sumsq += a * a;
    }
  }
  // The image value of the stacking method.
  float Value(int mode) const {
    if (count == 0) return 0.0f;
    // Semblance is sum squared over count times sumsq, from 0 to 1 apart from rounding, stored
    // negative. Amplitudes 3 and 1 give -(16 / 2 / 10) = -0.8. The sumsq test avoids 0 / 0 when
    // all samples are zero.
    if (mode == CDiffraction::kSemblance) return sumsq > 0.0f ? -(sum * sum / count / sumsq) : 0.0f;
    // The same ratio, positive, scales the stack, so the stack keeps its sign: 3 and 1 unweighted
    // give 0.8 x 4 = 3.2.
    if (mode == CDiffraction::kSemblanceWeighted) return sumsq > 0.0f ? sum * (sum * stack) / count / sumsq : 0.0f;
    return stack;
  }
};

// Sample n of a record when the time t (ms) falls inside it.
inline bool SampleAt(float t, float dt, int nSamples, int* n) {
  const float q = t / dt;
  // Tested before the cast, since converting a float outside the int range is undefined; the
  // negated comparisons also turn away NaN. The index is truncated: 10.7 ms at 0.5 ms is 21.4,
  // sample 21.
  if (!(q >= 0.0f) || !(q < static_cast<float>(nSamples))) return false;
  *n = static_cast<int>(q);
  return true;
}

// Image columns handed out together.
constexpr int kColumnGrain = 2;

}  // namespace diffraction_detail

CDiffraction::CDiffraction() : CDialog(IDD, "Diffraction Stacking") {
  using platform::ControlKind;
  BindEdit(IDC_VELOCITY, "Velocity (km/sec)", m_fVelocity);
  BindEdit(IDC_X_FROM, "X from (m)", m_fXFrom);
  BindEdit(IDC_X_TO, "X to (m)", m_fXTo);
  BindEdit(IDC_X_INTERVAL, "X interval (m)", m_fXInterval);
  BindEdit(IDC_Y_FROM, "Y from (m)", m_fYFrom);
  BindEdit(IDC_Y_TO, "Y to (m)", m_fYTo);
  BindEdit(IDC_Y_INTERVAL, "Y interval (m)", m_fYInterval);
  BindRadio(IDC_METHOD, {"Normal", "Semblance", "Semblance weighted stacking"}, m_iMethod);
  BindEdit(IDC_SOURCE_X, "Source X (m)", m_fSourceX);
  BindEdit(IDC_SOURCE_Y, "Source Y (m)", m_fSourceY);
  BindCheck(IDC_CREATE_VELOCITY_MODEL, "Create velocity model", m_bCreateVelocityModel);
  BindCheck(IDC_TRAVELTIME_WEIGHTING, "Traveltime weighting", m_bTraveltimeWeighting);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

bool CDiffraction::StackStraightRay(const float* const* traces, float* image, float x0, float dx, float z0, float dz,
                                    int nx, int nz, float v, float srcX, float srcZ, const float* receiverX,
                                    int nTraces, int nSamples, float dt, int mode, int weightByTime,
                                    const std::function<bool()>& proceed, int threads) {
  using namespace diffraction_detail;
  if (!image || nx < 1 || nz < 1) return true;
  // Columns in blocks, so that Cancel is looked at between blocks.
  const int block = std::max(kColumnGrain, 4 * ParallelThreads(threads) * kColumnGrain);
  for (int first = 0; first < nx; first += block) {
    const int columns = std::min(block, nx - first);
    ParallelFor(columns, kColumnGrain, [&](int begin, int end) {
      std::vector<CPointSums> sums(static_cast<std::size_t>(nz));
      for (int i = first + begin; i < first + end; ++i) {
        // The sums are reused from column to column and must start from zero each time.
        std::fill(sums.begin(), sums.end(), CPointSums{});
        const float x = x0 + i * dx;
        for (int k = 0; k < nTraces; ++k) {
          const float* row = traces[k];
          const float ex = receiverX[k] - x, sx = srcX - x;
          for (int j = 0; j < nz; ++j) {
            const float z = z0 + j * dz;
            const float rs = std::sqrt(sx * sx + (srcZ - z) * (srcZ - z));
            const float rk = std::sqrt(ex * ex + z * z);
            // Receivers lie at depth 0, the source at srcZ. With metres and ms, v is in km/s: two
            // legs of 50 m at 2 km/s take 50 ms, sample 100 at 0.5 ms.
            const float t = (rk + rs) / v;
            int n = 0;
            if (!SampleAt(t, dt, nSamples, &n)) continue;
            const float a = row[n];
            sums[static_cast<std::size_t>(j)].Add(a, weightByTime == 1 ? t * a : a, mode);
          }
        }
        float* out = image + static_cast<std::size_t>(i) * nz;
        for (int j = 0; j < nz; ++j) out[j] = sums[static_cast<std::size_t>(j)].Value(mode);
      }
    }, threads);
    // Columns of the finished blocks are already in the image when this stops the work.
    if (proceed && !proceed()) return false;
  }
  return true;
}

bool CDiffraction::StackRaytraced(const float* const* traces, float* image, float h, int nx, int nz,
                                  const float* velocity, int ixs, int izs, const float* receiverX, int nTraces,
                                  int nSamples, float dt, int mode, const std::function<bool()>& proceed,
                                  int threads) {
  using namespace diffraction_detail;
  // Receivers go in row 1 and in column 1 or beyond, so the grid needs two of each.
  if (!image || !velocity || nx < 2 || nz < 2) return true;
  const std::size_t cells = static_cast<std::size_t>(nx) * nz;
  ixs = std::clamp(ixs, 0, nx - 1);
  izs = std::clamp(izs, 0, nz - 1);
  std::vector<float> source(cells);
  CRaytracing sourceRays;
  sourceRays.ComputeTraveltimes(source.data(), velocity, nz, nx, h, ixs, izs, threads);

  // The receivers' traveltime grids are computed a batch at a time, one per
  // core, then added into the image in trace order.
  const int batch = std::max(1, ParallelThreads(threads));
  std::vector<std::unique_ptr<CRaytracing>> rays;
  // ComputeTraveltimes works in buffers of its object, so receivers solved at the same time each
  // need their own.
  for (int b = 0; b < batch; ++b) rays.push_back(std::make_unique<CRaytracing>());
  // One whole grid per batch slot: 201 x 201 cells and 8 slots take 323208 floats.
  std::vector<float> receivers(cells * batch);
  std::vector<CPointSums> sums(cells);
  for (int first = 0; first < nTraces; first += batch) {
    const int count = std::min(batch, nTraces - first);
    ParallelFor(count, 1, [&](int begin, int end) {
      for (int b = begin; b < end; ++b) {
        const int g = CRaytracing::SourceCell(receiverX[first + b], h, nx);
        rays[b]->ComputeTraveltimes(receivers.data() + cells * b, velocity, nz, nx, h, g, 1);
      }
    }, threads);
    ParallelFor(nx, kColumnGrain, [&](int begin, int end) {
      for (int b = 0; b < count; ++b) {
        const float* row = traces[first + b];
        const float* tr = receivers.data() + cells * b;
        for (std::size_t c = static_cast<std::size_t>(begin) * nz; c < static_cast<std::size_t>(end) * nz; ++c) {
          int n = 0;
          // A path takes the same time in both directions, so one grid from the receiver serves
          // all image points. For 40 ms + 35 ms at 0.5 ms the sample is 150.
          if (!SampleAt(source[c] + tr[c], dt, nSamples, &n)) continue;
          sums[c].Add(row[n], row[n], mode);
        }
      }
    }, threads);
    if (proceed && !proceed()) return false;
  }
  // Written only after the last batch, so a stopped run leaves the image as it was.
  for (std::size_t c = 0; c < cells; ++c) image[c] = sums[c].Value(mode);
  return true;
}
