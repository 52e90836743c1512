/*
 * Sizes and zeroes the three time levels; negative dimensions count as zero, which still leaves
 * one node per level.
 */
#include "modelling/finite_difference/wave_field.h"

#include <algorithm>

void CWaveField::Resize(int columns, int rows) {
  nx = std::max(columns, 0);
  nz = std::max(rows, 0);
  const std::size_t nodes = static_cast<std::size_t>(nx + 1) * (nz + 1);
  for (std::vector<double>& level : m_levels) level.assign(nodes, 0.0);
}

