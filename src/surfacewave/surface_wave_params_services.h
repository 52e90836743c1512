#pragma once
// The surface-wave parameters (the one g_SurfaceWaveParams and the record
// the phase-velocity image in memory was computed from) as picking reads and
// sets them.

class CHeader;

// The record the phase-velocity image in memory was computed from: its
// first receiver position (m), its headers (valid until the next
// transformation) and the switch that places the image's picks at the
// record's source position (1) instead of the spread centre (0).
struct CPhaseVelocityImageRecord {
  float sourceOffset = 0.0f;
  const CHeader* gather = nullptr;
  int gatherCount = 0;
  int useSourcePosition = 0;
};
CPhaseVelocityImageRecord PhaseVelocityImageRecord();

// The apparent-velocity mute: the slowest and fastest velocity (km/s) and
// the taper (ms).
struct CApparentVelocityMute {
  float minVelocity = 0.0f;
  float maxVelocity = 0.0f;
  float taper = 0.0f;
};
CApparentVelocityMute GetApparentVelocityMute();
// Sets the two velocities; the taper stays.
void SetApparentVelocityMute(float minVelocity, float maxVelocity);

// The receiver interval (m) kept with the surface-wave parameters.
float GetReceiverInterval();
void SetReceiverInterval(float metres);
