#pragma once
// 15-degree finite-difference (Claerbout) migration of a post-stack section
// with a constant velocity: the section is continued downward in retarded
// time by the 15-degree paraxial wave equation, one depth step per sample.
#include <functional>

// Migrates rows[k][0..nt-1] of nx traces in place: samples 0..nt-2 become
// the image (depth step dtS vh metres), the last sample keeps its value.
// alpha = vh dz dt / (16 dx^2). The edge traces are continued with mirrored
// neighbours, as if the section went on symmetrically. proceed is asked
// after every step; false stops the migration (rows untouched) and returns
// false.
bool ClaerboutMigrate(float* const* rows, int nx, int nt, double alpha, const std::function<bool()>& proceed = nullptr);
