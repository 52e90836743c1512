#pragma once
// The spectrum of a real trace: of n bins, bin n - k holds the complex
// conjugate of bin k, and bin 0 (and bin n/2 of an even n) is real.

// Sets the bins above n/2 to the conjugates of the bins below it and the
// imaginary parts of bin 0 and of an even n's bin n/2 to zero, so that the
// inverse transform of re + i im is real. Does nothing for n < 1.
void MirrorConjugates(float* re, float* im, int n);

// The 2-D spectrum of a real record: `rows` wavenumber rows of n frequency
// bins each, bin ((rows - r) % rows, (n - f) % n) the complex conjugate of
// bin (r, f). The same for rows in FFT order and, of an even count, for rows
// sorted by wavenumber with row rows/2 the wavenumber 0. Sets the bins of
// the frequencies above n/2 to the conjugates of those below it; in the
// columns that are their own mirror (frequency 0, and n/2 of an even n), the
// rows past their mirror row take the conjugates of the rows before it and
// the bins that are their own mirror lose their imaginary parts. The 2-D
// inverse transform of re + i im is then real. Does nothing for rows < 1 or
// n < 1.
void MirrorConjugates2D(float** re, float** im, int rows, int n);
