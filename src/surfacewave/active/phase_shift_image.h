#pragma once
// The phase-shift stack of a shot record: the spectra of the traces, each
// shifted by the travel time of a plane wave of phase velocity v over the
// trace's distance, are summed; the magnitude of the sum over the trace
// count is the image value at (v, f). Every frequency is independent, so
// the frequencies are shared among the cores; each image value is summed
// in trace order whatever the number of cores.
#include <complex>
#include <vector>

#include "core/parallel/parallel_for.h"

struct CPhaseShiftGrid {
  int nVelocities = 0;         // V
  int nFrequencies = 0;        // F
  double velocityStart = 0.0;  // m/s
  double velocityStep = 0.0;   // m/s
  double frequencyStep = 0.0;  // Hz between image frequencies (spectral step x decimation)
  double frequencyStart = 0.0;  // Hz of image frequency 0
};

// The transform length of a record of `samples` samples at the resolution
// factor: the smallest power of two, at least 8, not below samples x factor
// (the factor is clamped to 1..10). Always a power of two.
int PhaseShiftFftLength(int samples, int resolution);

// The velocity of image sample i (m/s): start + i x step, 0.1 in place of 0.
double PhaseShiftVelocity(const CPhaseShiftGrid& grid, int i);

// Stacks M traces: distances[m] (m) from the reference trace, spectra[m x F
// + k] the spectral value of trace m at image frequency f_k = start + k x
// step (already reduced to unit magnitude when normalising). image[k x V +
// i] receives
// |sum_m U_m(k) exp(+i 2 pi f_k distances[m] / v_i)| / M. M = 0 gives zeros.
// Runs on `threads` threads (every core by default), with the same image on
// one.
void StackPhaseShift(int M, const double* distances, const std::complex<double>* spectra, const CPhaseShiftGrid& grid,
                     float* image, int threads = kEveryCore);

// Unit magnitude (0 stays 0).
inline std::complex<double> UnitMagnitude(std::complex<double> z) {
  const double a = std::abs(z);
  return a > 0.0 ? z / a : std::complex<double>(0.0, 0.0);
}
