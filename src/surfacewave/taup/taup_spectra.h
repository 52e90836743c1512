#pragma once
// Tau-p velocity spectra: every shot of the file list slant-stacked over a
// range of apparent velocities (or slownesses), the energy of each tau-p
// trace normalised to the largest becoming one sample of the shot's trace.
// The section (one trace per source, samples along velocity or slowness)
// shows how the apparent velocity of the dominant energy changes along the
// line.
#include <functional>
#include <vector>

#include "surfacewave/surface_wave_params.h"

class CHeader;

// The spectrum of one gather (count traces of up to `samples` values, each
// its own header count). With constantVelocity 1 the axis runs over the
// velocities start + pitch r (km/s), otherwise over the slownesses (s/km),
// r < TaupCount(start, end, pitch). out[r] = the energy of row r divided by
// the largest energy (all 0 when every energy is 0); axis[r] = the velocity
// of row r (the reciprocal of the slowness with constantVelocity 0). The
// traces are divided by their own peaks first (in the record's own copy).
// Returns the number of rows.
int TaupSpectrumOfGather(const float* const* rows, const CHeader* headers, int count, int samples,
                         const CTaupSettings& settings, std::vector<float>& out, std::vector<float>& axis,
                         int constantVelocity);

// The spectra of every source of the file list's trace table (the traces
// whose offset lies within the settings' offsets) into result rows
// 0..sources-1 with their headers; `progress` (may be empty) is called
// before each source with its index and false from it stops the run.
// Returns the number of sources, or -1 after a stop.
int TaupSpectraOfFileList(const CTaupSettings& settings, float** rows, CHeader* headers,
                          int constantVelocity, const std::function<bool(int source)>& progress);

// The pitch (km/s) of the constant-velocity analysis up to `end` from 0:
// 0.0025, or 0.005 when the trace capacity holds fewer values than that
// pitch gives, then doubled once more when it still does.
float TaupVelocityPitch(float end, int capacity);
