/*
 * Drives a propagation step by step for whichever scheme was chosen. Start stores the settings and
 * sizes the fields, and must come before Run for the fields to advance. Run shares one loop among
 * the schemes, so the callbacks keep the same order whether a step is done by the team or by the
 * pseudo-spectral routine.
 */
#include "modelling/finite_difference/wave_propagator.h"

#include <algorithm>

#include "core/parallel/parallel_team.h"
#include "display/plots/model_grids.h"
#include "modelling/finite_difference/column_bands.h"

void CWavePropagator::Start(int method, const CModelGrid& velocity, const CModelGrid* density, int nx, int nz, float h,
                            float dt) {
  m_iMethod = method;
  m_nx = nx;
  m_nz = nz;
  m_h = h;
  m_dt = dt;
  m_pVelocity = &velocity;
  m_pDensity = density;
  p.Resize(nx, nz);
  if (method == CReverseTimeMigration::kStaggeredGrid) {
    ux.Resize(nx, nz);
    uz.Resize(nx, nz);
  } else {
    // Releases particle velocities left by an earlier staggered-grid set-up.
    ux = CWaveField{};
    uz = CWaveField{};
  }
  // The lengths must fit this grid, as the spectral step returns without writing when they are
  // shorter than nx or nz; 300 columns give 512.
  if (method == CReverseTimeMigration::kPseudoSpectral) CReverseTimeMigration::PrepareSpectralGrid(nz, nx, m_spectral, h);
}

void CWavePropagator::TeamStep(int s, CParallelTeam& team) {
  // Step 4 reads levels 1 and 2 and writes level 0; step 5 then takes level 2 as old and 0 as
  // current, so no level is copied.
  const int n = NewLevel(s), c = CurrentLevel(s), o = OldLevel(s);
  switch (m_iMethod) {
    case CReverseTimeMigration::kSecondOrder:
      SecondOrderTeamStep(team, p, *m_pVelocity, m_nx, m_nz, n, c, o, m_h, m_dt);
      break;
    case CReverseTimeMigration::kFourthOrder:
      FourthOrderTeamStep(team, p, *m_pVelocity, m_nx, m_nz, n, c, o, m_h, m_dt, 0);
      break;
    case CReverseTimeMigration::kStaggeredGrid:
      if (m_pDensity)
        StaggeredGridTeamStep(team, p, ux, uz, *m_pVelocity, *m_pDensity, m_nx, m_nz, n, c, o, m_dt / m_h, 0);
      break;
    default: break;
  }
}

bool CWavePropagator::Run(int first, int steps, const std::function<void(int)>& before,
                          const std::function<bool(int)>& after) {
  const int end = first + std::max(steps, 0);
  bool completed = true;
  // After step s and before step s + 1, on the calling thread.
  auto between = [&](int s) {
    // Asked first, so a stop leaves the next step's source out of the field.
    if (after && !after(s)) {
      completed = false;
      return false;
    }
    if (s + 1 < end && before) before(s + 1);
    return true;
  };
  // With no steps to do, neither callback is called and the run counts as completed.
  if (first >= end) return true;
  if (before) before(first);
  auto eachStep = [&](const std::function<void(int)>& step) {
    for (int s = first; s < end; ++s) {
      step(s);
      if (!between(s)) break;
    }
  };
  // Without a velocity grid the callbacks still run in order, but the fields stay as they are.
  if (!m_pVelocity) {
    eachStep([](int) {});
  } else if (m_iMethod == CReverseTimeMigration::kPseudoSpectral) {
    // The pseudo-spectral step spreads its transforms over the cores itself.
    eachStep([&](int s) {
      CReverseTimeMigration::StepPseudoSpectral(p, m_nz, m_nx, m_spectral, m_dt, *m_pVelocity, NewLevel(s),
                                                CurrentLevel(s), OldLevel(s), m_nThreads);
    });
  } else {
    ParallelTeam(
        StencilTeamSize(m_nx, m_nz), [&](CParallelTeam& team) { eachStep([&](int s) { TeamStep(s, team); }); },
        m_nThreads);
  }
  return completed;
}
