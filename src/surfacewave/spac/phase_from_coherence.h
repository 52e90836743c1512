#pragma once
// Phase velocities from one SPAC coherence trace: for every frequency the
// argument x of J0(x) = coherence on J0's first descending branch gives
// c = 2 pi f r / x.

// Writes "PhaseVelocities.txt" in the data folder: one line "%f %f %f \n"
// (frequency, coherence, phase velocity) for i = 1 .. n/2 - 1, f = i * df;
// coherences below -0.4 count as -0.4. A coherence with no such x (1 or
// more: the pair sees no phase difference) gets the velocity 0. Returns 1,
// or 0 when the file cannot be created.
int SavePhaseVelocitiesFromCoherence(float distance, int n, float df, const float* coherence);
