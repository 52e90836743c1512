#pragma once
// Damped Gauss-Newton fits of power-line hum to trace samples: one sinusoid
// with free frequency, one sinusoid at a fixed frequency, and a sum of
// harmonics of a base frequency. Sample times are t_i = i dt (ms), phases
// in radians, frequencies in Hz. Each iteration solves the normal
// equations (Eigen); a pivot below 1e-6 ends the fit with failure (1).
// The reported parameters are those at which the last RMS was computed.
#include <string>

// A sin(phi + 2 pi f t / 1000). Step factor alpha, growing by beta up to 1.
// restrict 1 keeps every new frequency within 48..62 Hz. Returns 0 on
// success, 1 on failure (also for iterations < 1).
int HumFitSinusoid(float* amplitude, float* phase, float* frequency, float a0, float phi0, float f0,
                   const float* samples, int count, float dtMs, float* firstRms, float* lastRms, int iterations,
                   double alpha, double beta, int restrict);
// A sin(2 pi f t / 1000 + phi) at the given frequency (50 iterations).
int HumFitSinusoidAtFrequency(float* amplitude, float* phase, float a0, float phi0, float frequency,
                              const float* samples, int count, float dtMs, float* rms);
// Sum over h = 1..n of A_h sin(phi_h + 2 pi h f t / 1000) (50 iterations);
// amplitudes and phases: start values in, results out. Needs count >= 2n.
// With iterationTrace, it is made anew with the text of the fit's
// iterations: " %d %f \n" (iteration from 0, RMS) per iteration.
int HumFitHarmonics(float* amplitudes, float* phases, float frequency, const float* samples, int count, float dtMs,
                    float* rms, int n, std::string* iterationTrace = nullptr);
