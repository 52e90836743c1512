#pragma once
// 15-degree finite-difference (Claerbout) migration of a post-stack section
// with a constant velocity. The section is continued downward in retarded
// time by the 15-degree paraxial wave equation, dP/dz = i vh / (2 w) d2P/dx2
// for every frequency w of the traces, with the implicit Crank-Nicolson
// step across the traces (with the one-sixth correction of the second
// difference) and one depth step vh dt per sample. The image at a depth is
// the continued field at zero retarded time: the sum over the frequencies.
#include <functional>

// Migrates rows[k][0..nt-1] of nx traces dxM metres apart (samples dtS
// seconds apart, half velocity vhMS m/s) in place: sample d becomes the
// image at depth d vhMS dtS. The edge traces are continued with mirrored
// neighbours, as if the section went on symmetrically. proceed is asked
// after every depth step; false stops the migration (rows untouched) and
// returns false.
bool ClaerboutMigrate(float* const* rows, int nx, int nt, double dtS, double dxM, double vhMS,
                      const std::function<bool()>& proceed = nullptr);
