#pragma once
// Phase-shift (Gazdag) migration of a post-stack section with a constant
// velocity: the section's frequency-wavenumber spectrum is continued
// downward step by step, every positive-frequency bin by its own phase
// factor, and each depth image is the sum over the frequencies.
#include <functional>

#include "core/parallel/parallel_for.h"

// Sizes of a section of `samples` samples and `traces` traces: every sample
// is used, N = NextPowerOfTwo(samples, 1) (a time transform of 2N, the
// record zero-padded), one depth sample per time sample, nx = 256, 512,
// 1024 (and on by powers of two) wavenumbers.
struct CPhaseShiftSizes {
  int N = 0, depths = 0, nx = 0;
};
CPhaseShiftSizes PhaseShiftSizesOf(int traces, int samples);

// Migrates the `samples` samples of `traces` rows (receivers dxKm km
// apart, samples dtS seconds apart, velocity vKmS) into
// out[k][0..samples-1], depth step dtS v / 2 km; image sample d is the field
// continued d steps down. proceed is asked after every depth step; when it
// answers false the migration stops and returns false (out untouched). Runs
// on `threads` threads (every core by default), with the same result on one.
bool PhaseShiftMigrate(const float* const* rows, int traces, int samples, float dxKm, float dtS, float vKmS,
                       float* const* out, const std::function<bool()>& proceed = nullptr, int threads = kEveryCore);
