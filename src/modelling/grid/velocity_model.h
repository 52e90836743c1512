#pragma once
// The program-wide two-dimensional velocity model: a square grid of cells
// with a velocity, a density and a first-arrival traveltime per cell. No
// model exists at start; "New model(Homogeneous)" and "New model(2 layers)"
// make one of 201 x 201 cells of 1 m. Nothing of it is stored.
//
// The grids are those the velocity-model plot shows (model_grids.h): cell
// (column ix, row iz) lies at x = ix fCellSize, depth iz fCellSize, row 0 at
// the surface, and is kept at index ix * nModelZ + iz. The colour ranges of
// the velocity and traveltime contours are the vmin/vmax of their grids;
// what the contour display shows is g_nContourSource (0 waveform data,
// 1 velocity model, 2 traveltime, 3 the wavefield of a finite-difference run).
#include "display/plots/model_grids.h"

class CVelocityModel {
 public:
  int nModelX = 0;         // grid columns (x)
  int nModelZ = 0;         // grid rows (depth)
  float fCellSize = 0.0f;  // m, the same in x and z
  CModelGrid& velocity = g_ModelGrids.velocity;      // m/s
  CModelGrid density;                                // kg/m3
  CModelGrid& traveltime = g_ModelGrids.traveltime;  // ms, from the last "Raytracing"
  int bModelExists = 0;
  int bTraveltimesExist = 0;
  // Default source of the finite-difference modelling (m).
  float fSourceX = 0.0f;
  float fSourceDepth = 0.0f;

  // Velocity of cell (ix, iz), m/s.
  float Velocity(int ix, int iz) const { return velocity.values[static_cast<std::size_t>(ix) * nModelZ + iz]; }

  // "New model(Homogeneous)": 201 x 201 cells of 1 m at 3000 m/s, density
  // 2000, colour range 2000..4000 m/s, source default (100 m, 100 m). The
  // traveltimes stay as they were.
  void MakeHomogeneous();
  // "New model(2 layers)": as the homogeneous model with 2000 m/s in rows
  // 0..99 and 4000 m/s below (interface at 100 m), source default (100 m, 50 m).
  void MakeTwoLayers();
  // Every cell of positive velocity gets density 6,000,000 / velocity, so
  // that the impedance is the same everywhere; other cells keep theirs.
  void MakeNonReflectingDensity();

 private:
  void Build(float upperVelocity, float lowerVelocity, int interfaceRow, float sourceDepth);
};

extern CVelocityModel g_VelocityModel;
