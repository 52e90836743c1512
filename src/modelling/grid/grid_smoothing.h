#pragma once
// One three-point smoothing pass over a grid of nx columns by nz rows kept
// column after column (cell (i, j) at grid[i * nz + j]): every cell of
// columns 1..nx-2 becomes the mean of its left neighbour, itself and its
// right neighbour, then every cell of rows 1..nz-2 the mean of the cells
// above, itself and below, each pass reading an unchanged copy. Edge cells
// keep their value in the direction in which they have one neighbour.
void SmoothGridThreePoint(float* grid, int nx, int nz);
