/*
 * Fills the single model the program works on. Both presets run through Build, which sizes the
 * grids, sets the cells and only then marks the model as existing. The density rewrite is a
 * separate step on the velocities of that moment, and a later preset puts the constant density
 * back.
 */
#include "modelling/grid/velocity_model.h"

#include <cstddef>

// The velocity and traveltime members refer to grids in g_ModelGrids, so Build changes the plotted
// velocities directly; only the density grid belongs to this object.
CVelocityModel g_VelocityModel;

namespace velocity_model_detail {

constexpr int kModelCells = 201;
constexpr float kModelCellSize = 1.0f;
constexpr float kModelDensity = 2000.0f;
constexpr float kContourVelocityMin = 2000.0f;
constexpr float kContourVelocityMax = 4000.0f;
constexpr float kModelSourceX = 100.0f;
// Density x velocity of a model without reflections.
constexpr float kNonReflectingImpedance = 6000000.0f;

}  // namespace velocity_model_detail

void CVelocityModel::Build(float upperVelocity, float lowerVelocity, int interfaceRow, float sourceDepth) {
  using namespace velocity_model_detail;
  nModelX = nModelZ = kModelCells;
  fCellSize = kModelCellSize;
  velocity.Resize(nModelX, nModelZ, fCellSize);
  density.Resize(nModelX, nModelZ, fCellSize);
  for (int ix = 0; ix < nModelX; ++ix)
    for (int iz = 0; iz < nModelZ; ++iz) {
      const std::size_t k = static_cast<std::size_t>(ix) * nModelZ + iz;
      // interfaceRow is the first row with the lower velocity: 100 leaves rows 0..99 to the upper
      // one, and 0 leaves it none.
      velocity.values[k] = iz < interfaceRow ? upperVelocity : lowerVelocity;
      density.values[k] = kModelDensity;
    }
  velocity.vmin = kContourVelocityMin;
  velocity.vmax = kContourVelocityMax;
  fSourceX = kModelSourceX;
  fSourceDepth = sourceDepth;
  bModelExists = 1;
}

void CVelocityModel::MakeHomogeneous() { Build(3000.0f, 3000.0f, 0, 100.0f); }

void CVelocityModel::MakeTwoLayers() { Build(2000.0f, 4000.0f, 100, 50.0f); }

void CVelocityModel::MakeNonReflectingDensity() {
  const std::size_t cells = static_cast<std::size_t>(nModelX) * nModelZ;
  // Without a model both dimensions are 0 and nothing happens; otherwise a grid smaller than the
  // dimensions would be indexed past its end.
  if (velocity.values.size() < cells || density.values.size() < cells) return;
  for (std::size_t k = 0; k < cells; ++k)
    if (velocity.values[k] > 0.0f) density.values[k] = velocity_model_detail::kNonReflectingImpedance / velocity.values[k];
}
