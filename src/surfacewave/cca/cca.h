#pragma once
// Centreless circular array analysis (CCA): receivers evenly spaced on a
// circle of radius r record microtremors; the circular average Z0 and the
// first circular Fourier coefficient Z1 of the records give, per
// frequency, the power ratio G0/G1 = |Z0|^2 / |Z1|^2, which for surface
// waves of wavenumber k equals J0(kr)^2 / J1(kr)^2. A receiver at the
// centre can estimate the noise-to-signal ratio for a compensated ratio.
//
// Traces 0..N-1 lie on the circle, trace j at angle 2 pi j / N; trace N is
// the centre receiver. N follows from the number of traces T: T <= 4
// gives 3, T from 5 to 7 gives 6, T >= 8 gives T.
class CHeader;
class CSurfaceWaveParams;

int CcaCircleCount(int traces);

// Diameters of a CCA circle the analysis takes, in metres: from a
// centimetre (the receivers' positions are whole centimetres) to 10 km.
inline constexpr float kMinCcaDiameter = 0.01f;
inline constexpr float kMaxCcaDiameter = 10000.0f;

// The ratio of the traces in memory (rows, headers, T traces): row 0
// becomes log10(G0/G1) per frequency (0 where undefined), row 1 with
// compensation the noise term; the log "CCA_Calculation.txt" goes to the
// data folder. Returns the number of result traces (1, or 2 with
// compensation) and the circle count in *circle; -1 when the layout cannot
// be analysed (no traces, fewer than N traces, or compensation without a
// centre trace: a message says which).
int CalculateCca(float radius, int T, CHeader* headers, float** rows, int* circle, int compensation);
// The same averaged over the files of the list; -1 also when a file's
// trace count differs from the first file's. The view may pass a progress
// owner for the Cancel of the loop (a cancelled run returns -1).
int CalculateCcaOfFileList(float radius, CHeader* headers, float** rows, int* circle,
                           int compensation, class CMarlock95View* view = nullptr);
// The noise-to-signal estimate e[0..n-1] of the circle traces 0..N-1 and
// the centre trace N, from the spectrum Z0 of the circular average.
void EstimateCcaNoise(int N, const CHeader* headers, int n, float** rows, float* e, const double* z0Re,
                      const double* z0Im);
// Replaces the ratio traces by a phase velocity-frequency image of
// |observed ratio - theoretical ratio| over the grid of the parameters;
// returns the number of image traces.
int TransformCcaToPhaseVelocity(CSurfaceWaveParams& params, CHeader* headers, float** rows, int compensation);
