/*
 * Accessors that pass values to and from g_SurfaceWaveParams as they are; the mute is returned as
 * a copy, so changing it leaves the parameters alone.
 */
#include "surfacewave/surface_wave_params_services.h"

#include "surfacewave/surface_wave_params.h"

CApparentVelocityMute GetApparentVelocityMute() {
  const CSurfaceWaveParams& p = g_SurfaceWaveParams;
  // Order follows the members of CApparentVelocityMute.
  return {p.fMuteVelocityMin, p.fMuteVelocityMax, p.fMuteThird};
}

void SetApparentVelocityMute(float minVelocity, float maxVelocity) {
  g_SurfaceWaveParams.fMuteVelocityMin = minVelocity;
  g_SurfaceWaveParams.fMuteVelocityMax = maxVelocity;
}

float GetReceiverInterval() { return g_SurfaceWaveParams.ReceiverInterval; }

void SetReceiverInterval(float metres) { g_SurfaceWaveParams.ReceiverInterval = metres; }
