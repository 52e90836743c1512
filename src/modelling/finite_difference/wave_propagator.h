#pragma once
// One finite-difference propagation through a velocity grid: the scheme,
// its wavefields (pressure, and for the staggered grid the two particle
// velocities) and the pseudo-spectral set-up, stepped with rotating time
// levels. Step s reads levels s mod 3 (old) and (s + 1) mod 3 (current) and
// writes (s + 2) mod 3 (new): a source is added to the current level of a
// step before it, and a receiver reads its new level after it.
#include <functional>

#include "core/parallel/parallel_for.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/finite_difference/wave_field.h"

struct CModelGrid;
class CParallelTeam;

class CWavePropagator {
 public:
  // A propagation run on every core, or on `threads` threads.
  CWavePropagator() = default;
  explicit CWavePropagator(int threads) : m_nThreads(threads) {}

  // Sets up the scheme (CReverseTimeMigration::kSecondOrder ..
  // kStaggeredGrid) on a grid of nx columns by nz rows of h metres, steps of
  // dt seconds; every field zero. The grids are not copied: they must
  // outlive the propagation. The density is read by the staggered grid only.
  void Start(int method, const CModelGrid& velocity, const CModelGrid* density, int nx, int nz, float h, float dt);
  // Time steps first .. first + steps - 1 on a team of threads kept for the
  // whole run (core/parallel/parallel_team.h), each thread keeping its band of
  // columns from step to step. before(s) runs before step s and after(s)
  // after it, on the calling thread between the steps (a source, the
  // receivers, the progress window); either may be empty. The run stops
  // when after() returns false; returns false then. The field is the same
  // as from one step per call, on any number of cores.
  bool Run(int first, int steps, const std::function<void(int s)>& before, const std::function<bool(int s)>& after);

  static int OldLevel(int s) { return s % 3; }
  static int CurrentLevel(int s) { return (s + 1) % 3; }
  static int NewLevel(int s) { return (s + 2) % 3; }

  int Method() const { return m_iMethod; }
  CWaveField p, ux, uz;  // pressure; particle velocities of the staggered grid

 private:
  // Step s by a team.
  void TeamStep(int s, CParallelTeam& team);

  int m_nThreads = kEveryCore;
  int m_iMethod = CReverseTimeMigration::kFourthOrder;
  int m_nx = 0, m_nz = 0;
  float m_h = 1.0f, m_dt = 0.0f;
  const CModelGrid* m_pVelocity = nullptr;
  const CModelGrid* m_pDensity = nullptr;
  CSpectralGrid m_spectral;
};
