#include "surfacewave/surface_wave_params_services.h"

#include "surfacewave/surface_wave_params.h"

CPhaseVelocityImageRecord PhaseVelocityImageRecord() {
  CPhaseVelocityImageRecord record;
  record.sourceOffset = g_fPhaseVelocitySourceOffset;
  record.gather = g_PhaseVelocityGather.data();
  record.gatherCount = static_cast<int>(g_PhaseVelocityGather.size());
  record.useSourcePosition = g_SurfaceWaveParams.bUseSourcePosition;
  return record;
}

CApparentVelocityMute GetApparentVelocityMute() {
  const CSurfaceWaveParams& p = g_SurfaceWaveParams;
  return {p.fMuteVelocityMin, p.fMuteVelocityMax, p.fMuteThird};
}

void SetApparentVelocityMute(float minVelocity, float maxVelocity) {
  g_SurfaceWaveParams.fMuteVelocityMin = minVelocity;
  g_SurfaceWaveParams.fMuteVelocityMax = maxVelocity;
}

float GetReceiverInterval() { return g_SurfaceWaveParams.ReceiverInterval; }

void SetReceiverInterval(float metres) { g_SurfaceWaveParams.ReceiverInterval = metres; }
