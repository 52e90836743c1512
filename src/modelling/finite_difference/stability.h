#pragma once
// The stability (Courant) limit of the finite-difference schemes: a step
// stays bounded while v dt / h of every cell is at most the scheme's limit.
#include <string>

struct CModelGrid;

// The largest stable v dt / h of a method (0 second order, 1 fourth order,
// 2 pseudo-spectral, 3 staggered grid) on a square two-dimensional grid.
double StableCourantNumber(int method);
// The largest velocity of columns 0..nx-1 and rows 0..nz-1 of a grid.
float LargestVelocity(const CModelGrid& velocity, int nx, int nz);
// Empty when v dt / h with the largest velocity v (m/s), dt (s) and h (m)
// is within the method's limit; otherwise the message that names the limit
// and the value reached.
std::string UnstableStepMessage(int method, float largestVelocity, float dt, float h);
