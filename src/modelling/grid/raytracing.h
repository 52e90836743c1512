#pragma once
// First-arrival traveltimes from a point source to every cell of a velocity
// grid by Vidale's expanding squares: times are carried outward ring by
// ring, each side of a ring solved from the ring inside it, then the ring's
// corners. `CRaytracing` is also the "Modeling" dialog that asks for the
// source of the Raytracing command.
//
// Grids are kept column after column: cell (column ix, row iz) of a grid of
// nz rows at index ix * nz + iz. Arithmetic is single precision; times are
// in milliseconds (slowness in s/km times the cell size in m).
#include <vector>

#include "core/parallel/parallel_for.h"
#include "platform/dialog.h"

class CRaytracing : public platform::CDialog {
 public:
  enum { IDD = 200, IDC_SOURCE_DEPTH = 1121, IDC_SOURCE_LOCATION = 1152 };
  CRaytracing();

  float m_fSourceLocation = 0.0f;  // m along the surface
  float m_fSourceDepth = 0.0f;     // m

  // Fills times[nx * nz] (ms) from a point source in cell (ixs, izs) through
  // velocity[nx * nz] (m/s) with cells of h metres. The source cell must lie
  // in the grid; the velocity grid is not changed. The sides of a large ring
  // are solved on `threads` threads (every core by default).
  void ComputeTraveltimes(float* times, const float* velocity, int nz, int nx, float h, int ixs, int izs,
                          int threads = kEveryCore);
  // One three-point smoothing pass over the working slowness grid.
  void SmoothSlowness(int nx, int nz);
  // New times of one ring side of n points (in side order) from the inner
  // times and the slownesses of the inner cells (sIn) and of the side's own
  // cells (sNew); points not reached stay at 10000.
  static void UpdateSide(int n, const float* sIn, const float* sNew, const float* tIn, float* tNew, float h);

  // The source cell of a position (m) on a grid of cell h: truncated, at
  // least 1 and at most the last cell (count - 1).
  static int SourceCell(float position, float h, int count);

 private:
  // The side of one ring: gathers, solves and writes back `n` points.
  struct CSide {
    std::vector<float> sIn, sNew, tIn, tNew;
    void Resize(int n);
  };
  void SolveSide(CSide& side, float* times, int nz, int n, int firstCell, int cellStep, int innerOffset, float h);

  std::vector<float> m_slowness;
  CSide m_sides[4];
};
