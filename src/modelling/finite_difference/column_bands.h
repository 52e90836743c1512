#pragma once
// The schemes' steps by a team of threads that stays together over every
// step of a propagation (core/parallel/parallel_team.h). The nx + 1 columns of the
// wavefield are cut into bands; a band updates its interior columns and
// then its share of the absorbing edges: the top and bottom nodes of its
// own columns, the left edge in the first band and the right edge in the
// last. These read nothing of another band's new level, so the bands of a
// step (or of a half step of the staggered grid) may run in any order and
// at the same time, and the edges are computed in the order of a single
// band (top, left, bottom, right): the same field on one core and on many.
#include "core/parallel/parallel_team.h"

class CWaveField;
struct CModelGrid;

// The narrowest band for a grid of nz rows: about 4,000 cells, and never
// below the six columns the right edge of the staggered grid reads.
int StencilBandColumns(int nz);
// The members a team for an nx x nz grid may use: one band each at least.
int StencilTeamSize(int nx, int nz);

// One time step by a team.
// p_new = c^2 (p_E + p_W + p_N + p_S) + 2 (1 - 2 c^2) p - p_old in columns
// 1..nx-1 and rows 1..nz-1, then absorbing edges on the four sides.
void SecondOrderTeamStep(CParallelTeam& team, CWaveField& p, const CModelGrid& velocity, int nx, int nz, int newLevel,
                         int current, int old, float h, float dt);
// Fourth order in space two cells or more from every edge, second order
// in the other interior cells; the top edge absorbing, or 0 with
// freeSurface 1; the other edges absorbing.
void FourthOrderTeamStep(CParallelTeam& team, CWaveField& p, const CModelGrid& velocity, int nx, int nz, int newLevel,
                         int current, int old, float h, float dt, int freeSurface);
// Two half steps: the pressure from the particle velocities, then the
// particle velocities (ux horizontal, uz vertical) from the new pressure,
// with fourth-order staggered differences inside and absorbing edges on
// every field; freeSurface 1 sets the top row of the pressure to 0.
void StaggeredGridTeamStep(CParallelTeam& team, CWaveField& p, CWaveField& ux, CWaveField& uz, const CModelGrid& velocity,
                           const CModelGrid& density, int nx, int nz, int newLevel, int current, int old,
                           float dtOverH, int freeSurface);
// The one-way absorbing condition on the band of columns [begin, end) in
// the new level of a field (top line row 0, left line column 0): the top row of its columns (or 0 with freeSurface 1), the
// left edge when the band starts at column 0, the bottom line nz - bottomK
// of its columns and, when the band ends at column nx, the right line
// nx - rightK.
void AbsorbingEdgesOfBand(CWaveField& field, const CModelGrid& velocity, int nx, int nz, int newLevel, int current,
                          int old, float dtOverH, int freeSurface, int bottomK, int rightK, int begin, int end);
