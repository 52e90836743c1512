#pragma once
// The spectrum of a real trace: of n bins, bin n - k holds the complex
// conjugate of bin k, and bin 0 (and bin n/2 of an even n) is real.

// Sets the bins above n/2 to the conjugates of the bins below it and the
// imaginary parts of bin 0 and of an even n's bin n/2 to zero, so that the
// inverse transform of re + i im is real. Does nothing for n < 1.
void MirrorConjugates(float* re, float* im, int n);
