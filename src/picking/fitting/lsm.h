#pragma once
// The small least-squares toolkit: dense matrix products, a linear-system
// solver by elimination on an augmented matrix, and the damped Gauss-Newton
// fit of the reflection times of a horizontal reflector. Stateless: every
// method works on its arguments.

class CLsm {
 public:
  // Solver codes.
  static constexpr int kSolved = 0;
  static constexpr int kSingular = 1;
  static constexpr int kNoMemory = 99;
  static constexpr int kInvalid = 999;
  static constexpr int kMaxAugmentedValues = 65536;

  // C[i][j] = sum_k<m A[i][k] A[j][k] for i, j < n.
  static void MultiplyByTranspose(double** A, double** C, int n, int m);
  // y[i] = sum_k<m A[i][k] x[k] for i < n.
  static void MultiplyMatrixVector(double** A, const double* x, double* y, int n, int m);
  // Solves A x = b (A n x (n+1): column n receives b); x replaces b.
  static int SolveLinearSystem(double** A, double* b, int n, double tolerance);
  // Eliminates nRows rows of nCols values (at most 65,536 values).
  static int SolveAugmentedMatrix(double** rows, int stride, int nRows, int nCols, double tolerance);
  // Gaussian elimination with row exchanges on a row-major augmented
  // matrix: 0 solved (the right-hand columns hold the solution), 1 a pivot
  // below the tolerance or a column without any non-zero pivot (also with
  // tolerance 0), 999 invalid arguments (nothing changed).
  static int EliminateAugmented(double* a, int stride, int nRows, int nCols, double tolerance);
  // Fits t = sqrt(x^2 + 4 D^2) / V to offsets (m) and times (ms): V (km/s)
  // and D (m) in as start values, out as the result; rms of the reported
  // parameters. 1 on success; 0 with rms -999 (V and D unchanged) when the
  // system is singular or iterations < 1 or count is not 1..256.
  static int FitHorizontalReflector(const double* offsets, const double* times, int count, float* V, float* D,
                                    int iterations, float* rms);
  // VSP reflector y = e x + g (x along the borehole, y from it): the time
  // L / V of the path from the source to the receiver over the reflector
  // (L from the receiver to the source's mirror image) and its derivatives
  // in e and g (line = {e, g}).
  static double VspReflectionTime(double sourcePosition, double receiverPosition, double* derivatives,
                                  const double* line, float V);
  // The same with the slowness u: parameters {e, g, u}, time L u,
  // derivatives in e, g and u (the last is L).
  static double VspReflectionTimeSlowness(double sourcePosition, double receiverPosition, double* derivatives,
                                          const double* parameters);
  // Fits the reflector (angle in degrees, distance where it crosses the
  // borehole, m) to receiver positions and times (ms) for velocity V (km/s):
  // 1 on success; 0 with rms -999 and nothing changed when the system is
  // singular, the line ends parallel to the borehole, or the arguments are
  // unusable (count not 1..256, iterations < 1).
  static int FitVspReflector(const double* positions, const double* times, int count, float* angle, float* distance,
                             int iterations, float* rms, float V, float sourcePosition);
  // The same with the velocity fitted too (first step stepFactor).
  static int FitVspReflectorAndVelocity(const double* positions, const double* times, int count, float* angle,
                                        float* distance, int iterations, float* rms, float* V, float sourcePosition,
                                        double stepFactor);
};
