#pragma once
// The receiver interval of the trace geometry (metres): the surface-wave
// parameters keep it for the whole program.
#include "surfacewave/surface_wave_params.h"

inline float AcquisitionReceiverInterval() { return g_SurfaceWaveParams.ReceiverInterval; }
inline void SetAcquisitionReceiverInterval(float metres) { g_SurfaceWaveParams.ReceiverInterval = metres; }
