#pragma once
// The view's current band-pass parameters, shared by the band-pass
// commands, the filter test and its marker drag; held while the program
// runs (not stored in the settings).
struct CBandPassSettings {
  float fLowCut = 1.0f;      // Hz
  float fHighCut = 5000.0f;  // Hz
  float fLowSlope = 20.0f;   // dB/octave
  float fHighSlope = 20.0f;  // dB/octave
};

extern CBandPassSettings g_BandPassSettings;

class CBpf;
// Shows the band-pass dialog preset with the cuts and the global slopes;
// true on OK.
bool AskBandPass(CBpf& dlg, float lowCut, float highCut);
