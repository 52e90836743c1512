#include "modelling/finite_difference/wave_propagator.h"

#include "modelling/model_grids.h"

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
    ux = CWaveField{};
    uz = CWaveField{};
  }
  if (method == CReverseTimeMigration::kPseudoSpectral) CReverseTimeMigration::PrepareSpectralGrid(nz, nx, m_spectral, h);
}

void CWavePropagator::Step(int s) {
  if (!m_pVelocity) return;
  const int n = NewLevel(s), c = CurrentLevel(s), o = OldLevel(s);
  switch (m_iMethod) {
    case CReverseTimeMigration::kSecondOrder:
      CReverseTimeMigration::StepSecondOrder(p, *m_pVelocity, m_nx, m_nz, n, c, o, m_h, m_dt);
      break;
    case CReverseTimeMigration::kFourthOrder:
      CReverseTimeMigration::StepFourthOrder(p, *m_pVelocity, m_nx, m_nz, n, c, o, m_h, m_dt, 0);
      break;
    case CReverseTimeMigration::kPseudoSpectral:
      CReverseTimeMigration::StepPseudoSpectral(p, m_nz, m_nx, m_spectral, m_dt, *m_pVelocity, n, c, o);
      break;
    case CReverseTimeMigration::kStaggeredGrid:
      if (m_pDensity)
        CReverseTimeMigration::StepStaggeredGrid(p, ux, uz, *m_pVelocity, *m_pDensity, m_nx, m_nz, n, c, o, m_dt / m_h,
                                                 0);
      break;
    default: break;
  }
}
