#pragma once
// A wavefield of the finite-difference kernels: three time levels of a grid
// of nx + 1 columns by nz + 1 rows (one column and one row more than the
// velocity grid it is stepped through; they stay zero). Node (column i,
// row j) of level k is Level(k)[i * Stride() + j]: each column is
// contiguous, rows run down from the surface.
#include <cstddef>
#include <vector>

class CWaveField {
 public:
  int nx = 0;
  int nz = 0;

  // Sets the size for an nx x nz velocity grid; every node of every level 0.
  void Resize(int columns, int rows);
  bool Empty() const { return m_levels[0].empty(); }
  int Stride() const { return nz + 1; }
  std::size_t Nodes() const { return m_levels[0].size(); }
  double* Level(int k) { return m_levels[k].data(); }
  const double* Level(int k) const { return m_levels[k].data(); }
  double& At(int k, int i, int j) { return m_levels[k][static_cast<std::size_t>(i) * Stride() + j]; }
  double At(int k, int i, int j) const { return m_levels[k][static_cast<std::size_t>(i) * Stride() + j]; }

 private:
  std::vector<double> m_levels[3];
};
