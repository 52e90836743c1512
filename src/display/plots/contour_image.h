#pragma once
// The banded colour cells of the fine colour contour plot painted as one
// image at the canvas's own resolution: every pixel takes the band of the
// value interpolated (bilinearly) between the four samples of its cell, and
// with contour lines, pixels where the band changes to the next pixel are
// black. For canvases that do not want every point: the cells of a record
// are often smaller than a pixel, and one polygon per cell and band would
// cost the paint a second; the picture at the canvas's pixels is the same.
#include <vector>

#include "display/plots/density_plot.h"
#include "platform/drawing/canvas.h"

struct CBandedCellsSpec {
  // rows[i] + firstSample: the samples of shown trace i; `samples` of them
  // (at least 2) form the cells along the time axis.
  std::vector<const float*> rows;
  int samples = 0;
  // Per shown trace: its position across (logical units, all increasing or
  // all decreasing) and the factor (display gain times vertical scale) of
  // its samples.
  std::vector<int> positions;
  std::vector<float> factors;
  // Sample j lies at timeBase + j * timePitch (logical units).
  int timeBase = 0;
  float timePitch = 0.0f;
  // false: time to the right, positions downward (y = -position); true:
  // positions to the right, time downward.
  bool transposed = false;
  bool lines = false;
};

// Paints the cells on dc; false (nothing painted) when the positions are
// not all increasing or all decreasing, or there is no cell.
bool PaintBandedCells(platform::Canvas& dc, const CBandedCellsSpec& spec, const CBandColors& colors,
                      platform::Color background);
