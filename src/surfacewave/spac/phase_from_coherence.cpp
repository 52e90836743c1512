/*
 * Turns one coherence trace into phase velocities, frequency by frequency, by inverting J0 and
 * writing the results as text; success is reported only once the file has closed without error.
 */
#include "surfacewave/spac/phase_from_coherence.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/spac/spac_kernels.h"
#include "core/result_file.h"

int SavePhaseVelocitiesFromCoherence(float distance, int n, float df, const float* coherence) {
  CResultFile fp(SurfaceWaveDataFolder(), "PhaseVelocities.txt", "w");  // never over a file that is there
  if (!fp) return 0;
  for (int i = 1; i < n / 2; ++i) {
    const float f = static_cast<float>(i) * df;
    // The limit only feeds the root search; the line written keeps the coherence as given.
    const float rho = std::max(coherence[i], -0.4f);
    int iterations = 0;
    const double x = J0FirstBranchRoot(rho, &iterations);
    // With f = 5, distance = 10 and x = 1.5708, c is 314.16 / 1.5708 = 200.
    const double c = x > 0.0 ? 6.283185308 * f * distance / x : 0.0;
    std::fprintf(fp.get(), "%f %f %f \n", static_cast<double>(f), static_cast<double>(coherence[i]), c);
  }
  if (!fp.Close()) return 0;
  platform::AfxMessageBox(platform::Format("Phase velocities were saved in %s", fp.Path().c_str()));
  return 1;
}
