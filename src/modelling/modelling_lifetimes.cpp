// Whose the modelling state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "modelling/grid/velocity_model.h"

void CMarlock95View::DeclareModellingState(CStateRegistry& r) {
  using L = Lifetime;
  // The seeds of the last runs, a running finite-difference model, the
  // velocity model in memory and the absorbing edges' reports.
  r.Declare(L::kSession, {"m_SyntheticSeeds", "m_pFiniteDifferenceRun", "g_VelocityModel", "g_edgeReports"});
  r.Declare(L::kPreference, {"m_fHumAmplitude", "m_nRandomLinearEvents", "m_fVspDistance", "m_fVspAngle",
                             "m_ReverseTimeMigrationDefaults", "m_diffractionArea"});
}
