#pragma once
// The grids that the velocity-model plot shows, filled by the modelling
// commands: the velocity model, the traveltime grid and the wavefield of the
// acoustic finite-difference modelling, and the contour source that chooses
// among them and the waveform data.
#include <cstddef>
#include <vector>

// nx nodes along the distance axis by nz along the depth axis, one spacing
// (metres) for both, a value per node (i, j) and, where the grid keeps one,
// its value range.
struct CModelGrid {
  int nx = 0;
  int nz = 0;
  float spacing = 0.0f;
  std::vector<float> values;  // node (i, j) at i * nz + j
  float vmin = 0.0f;
  float vmax = 0.0f;

  bool Empty() const { return nx <= 0 || nz <= 0 || values.size() < static_cast<std::size_t>(nx) * nz; }
  float Value(int i, int j) const { return values[static_cast<std::size_t>(i) * nz + j]; }
  // Sets the node counts and spacing; every node 0.
  void Resize(int columns, int rows, float dx);
};

struct ModelGrids {
  CModelGrid velocity;
  CModelGrid traveltime;
  CModelGrid wavefield;
};

extern ModelGrids g_ModelGrids;

// Contour source of the velocity-model plot: 0 waveform data, 1 velocity
// model, 2 traveltime grid, 3 wavefield of the finite-difference modelling.
extern int g_nContourSource;
