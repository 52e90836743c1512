// Whose the surface-wave state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "surfacewave/active/quick_masw_keys.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/surface_wave_params.h"

void CMarlock95View::DeclareSurfacewaveState(CStateRegistry& r) {
  using L = Lifetime;
  // The phase-velocity curve tuned from the SPAC coherences is the job's:
  // the next job's first image is not picked from it.
  r.Declare(
      L::kJob, {"bSpacCurve", "nSpacCurvePoints", "pSpacVelocities", "pSpacFrequencies"},
      [this] {
        bSpacCurve = 0;
        nSpacCurvePoints = 0;
        pSpacVelocities.clear();
        pSpacFrequencies.clear();
      },
      [this] { return bSpacCurve == 0 && nSpacCurvePoints == 0; });
  // The image shown and its picking.
  r.Declare(L::kRecord, "m_bPhaseVelocityCurvePicked", m_bPhaseVelocityCurvePicked, 0);
  r.Declare(L::kRecord, "m_iPhaseVelocityDecimation", m_iPhaseVelocityDecimation, 0);
  r.Declare(L::kRecord, "g_SurfaceWaveParams.iImageMode", g_SurfaceWaveParams.iImageMode, 0);
  r.Declare(L::kCarried, {"m_pfPickValues"});
  r.Declare(L::kSession,
            {"bArrayGeometry", "bFileListSpac", "g_LinearArrayCenter", "g_MaswKeySteps"});
  // The largest spacing of the job's 2-D SPAC of a list, which the picking
  // of its phase velocities takes: the next job's picking starts without it.
  r.Declare(L::kJob, "fMaxSpacing", fMaxSpacing, 0.0f);
  r.Declare(L::kPreference, {"g_SurfaceWaveParams"});
}
