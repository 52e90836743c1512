#pragma once
// The surface-wave parameters (the one g_SurfaceWaveParams) as picking
// reads and sets them.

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
