#pragma once
// The dispersive surface-wave record: 101 traces every 5 m of a wave below
// 100 Hz whose phase velocity falls with frequency along a fixed curve.
#include <vector>

inline constexpr int kDispersiveTraces = 101;
inline constexpr int kDispersiveSamples = 8192;
inline constexpr float kDispersiveSamplingMs = 1.0f;
inline constexpr float kDispersiveSpacing = 5.0f;  // m
// The frequency step of the record's spectrum (1 / (8192 x 1 ms)).
inline constexpr double kDispersiveFrequencyStep = 0.1220703125;

// The curve's phase velocity (m/s) at f Hz, before smoothing: 800 - 10f
// below 10 Hz, 700 - 20(f - 10) to 30 Hz, 300 - 10(f - 30) to 50 Hz, 100
// from 50 Hz on.
double DispersionCurveVelocity(double f);
// The curve at the record's frequencies k x 0.1220703125 Hz (k = 0..4096)
// smoothed by a five-point running mean over k = 2..4093.
std::vector<double> SmoothedDispersionCurve();
