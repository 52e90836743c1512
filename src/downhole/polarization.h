#pragma once
// Polarization of downhole records: the traces of each receiver ordered by
// component, then consecutive horizontal pairs, or the four traces of a
// depth recorded with left and right hitting shots, rotated into their
// maximum-amplitude direction. The window around the depth's first arrival,
// the common-angle switch and the manual angles per depth come from the
// downhole traveltime table. Both work on the traces in memory.
class CHeader;
class CDownholeTable;

// Orders the traces of each run of equal receiver positions by ascending
// component (equal components keep their order). Returns the number of runs.
int SortComponentsPerReceiver(float** traces, CHeader* headers, int count, int maxTraces, int maxSamples);
// Rotates consecutive pairs of equal receiver positions. Without the
// question (interactive 0), or when the user keeps only the maximum
// components, the traces become the rotated maximum components. 1 when a
// pair was rotated.
int RotateTracePairs(int interactive, CDownholeTable& table);
// Rotates the left and right shot pairs of each depth (four traces) and
// keeps their maximum components, two traces per depth. 1 when a depth was
// rotated.
int PolarizeDownhole4(int interactive, CDownholeTable& table);
