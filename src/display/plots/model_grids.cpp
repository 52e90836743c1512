/*
 * Defines the shared plot grids and the contour source, and resizes a grid to zeros.
 */
#include "display/plots/model_grids.h"

ModelGrids g_ModelGrids;
int g_nContourSource = 0;

void CModelGrid::Resize(int columns, int rows, float dx) {
  nx = columns > 0 ? columns : 0;
  nz = rows > 0 ? rows : 0;
  spacing = dx;
  values.assign(static_cast<std::size_t>(nx) * nz, 0.0f);
}
