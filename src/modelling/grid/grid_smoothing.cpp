/*
 * Smooths a grid in place, first across the columns and then down the rows, with a scratch copy so
 * that no mean reads a value already replaced.
 */
#include "modelling/grid/grid_smoothing.h"

#include <cstddef>
#include <vector>

void SmoothGridThreePoint(float* grid, int nx, int nz) {
  if (!grid || nx < 1 || nz < 1) return;
  const std::size_t cells = static_cast<std::size_t>(nx) * nz;
  std::vector<float> copy(grid, grid + cells);
  for (int i = 1; i + 1 < nx; ++i) {
    const float* left = copy.data() + static_cast<std::size_t>(i - 1) * nz;
    const float* self = left + nz;
    const float* right = self + nz;
    float* out = grid + static_cast<std::size_t>(i) * nz;
    for (int j = 0; j < nz; ++j) out[j] = (left[j] + self[j] + right[j]) / 3.0f;
  }
  // Taken again so the vertical means build on the horizontal ones: a lone 9 amid zeros becomes 3
  // in three columns, then 1 in nine cells.
  copy.assign(grid, grid + cells);
  for (int i = 0; i < nx; ++i) {
    const float* in = copy.data() + static_cast<std::size_t>(i) * nz;
    float* out = grid + static_cast<std::size_t>(i) * nz;
    for (int j = 1; j + 1 < nz; ++j) out[j] = (in[j - 1] + in[j] + in[j + 1]) / 3.0f;
  }
}
