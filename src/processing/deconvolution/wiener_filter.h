#pragma once
// Design of the Wiener (least-squares inverse) filter of the spiking
// deconvolution: the normal equations are the symmetric Toeplitz matrix of
// the autocorrelation lags (pre-whitened on the diagonal) with a spike as
// the desired output, solved by Gauss elimination, conjugate gradients or
// Levinson's recursion.
#include "platform/dialog.h"

// Order of the normal equations the design solves at most.
inline constexpr int kMaxWienerCoefficients = 256;
// Result of DesignWienerFilter when the system is singular (a zero pivot,
// a zero Levinson denominator, a conjugate-gradient breakdown): the
// coefficients are not usable.
inline constexpr int kWienerSingular = -1;

// lags (in: autocorrelation lags 0..count-1; out: filter coefficients),
// method 0 Gauss elimination, 1 conjugate gradients, 2 Levinson; count is
// capped at 256 (the lags beyond stay as they were). Returns the solver's
// result (method 0: 0 solved, 999 fewer than two unknowns, when the spike
// stays as the one-coefficient operator; method 1: the conjugate-gradient
// result; method 2: 0), or kWienerSingular.
int DesignWienerFilter(double* lags, int count, int method, float prewhiteningPercent);

// sum a[i] b[i], accumulated in extended precision.
double DotProduct(const double* a, const double* b, int count);

// Levinson's recursion for the symmetric Toeplitz matrix with first row r
// and the right-hand side y; x receives the solution. Returns 0, or
// kWienerSingular when a leading minor is zero (x is then not usable).
int SolveToeplitzLevinson(const double* r, const double* y, double* x, int count);

// Owner of the conjugate-gradient solver (template IDD 197, never shown).
class CConjugateGradient : public platform::CDialog {
 public:
  enum { IDD = 197 };
  CConjugateGradient();
  // The conjugate-gradient method for the symmetric positive definite
  // matrix A (count rows, count <= 256) from the start vector x0, at most
  // maxIterations iterations; norms receives the residual norm of every
  // iteration. b (in: right-hand side) receives the last iterate. Returns
  // the iteration at which it stopped early (a growing residual from the
  // fifth norm on, or a squared residual below 1e-5), 0 when the
  // iterations ran out, kWienerSingular on a breakdown (d.Ad = 0).
  int Solve(double** A, double* b, const double* x0, double* norms, int count, int maxIterations);
};
