#pragma once
// What the synthetics offer the subsystems that come before them: the
// "Wavelet" dialog (filled by modelling, synthetics/wavelets/wavelet_dialog.cpp),
// which the wavelet and source convolutions of processing ask with.

// Runs the dialog preset with the type and frequency; on OK they take the
// entered values and the result is true. A frequency that is not positive
// or no type chosen is refused in the dialog.
bool AskWavelet(int* type, float* frequency);
