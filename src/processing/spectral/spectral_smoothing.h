#pragma once
// Smoothing windows on the frequency axis of amplitude spectra held as
// count values at frequencies k*df.

// Parzen window of the given bandwidth (Hz): u = 280/151 / bandwidth.
// Smooths values in place and returns the window half-length, or -1 (values
// unchanged) when the bandwidth is too narrow for df, the window longer than
// half the spectrum, or the bandwidth or df not a positive number.
int SmoothParzen(int count, float df, float bandwidth, float* values);

// Konno-Ohmachi window with bandwidth coefficient b: values[1..count-1] are
// smoothed in place over the frequencies from half to twice each centre;
// values[0] stays. Returns count.
int SmoothKonnoOhmachi(int count, float df, float b, float* values);
