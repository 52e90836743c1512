#pragma once
// The hum-removal commands: the frequency-domain notch, the least-squares
// notch and the dominant-frequency cut, with the values their dialogs last
// took (g_HumRemoval, a preference held while the program runs; the
// least-squares notch keeps some of its choices in the profile too).
class CMarlock95View;

struct CHumRemovalSettings {
  int iNotch = 1;  // 0 automatic, 1 50 Hz, 2 60 Hz, 3 the fixed frequency
  int nHarmonics = 1;
  int iCoarse = 0;
  double dAlpha = 0.1;
  double dBeta = 1.0;
  int nIteration = 100;
  int iCommonFrequency = 0;
  float fFrequency = 55.0f;  // Hz
  int iFftChoice = 0;        // 0 50 Hz, 1 60 Hz, 2 fFrequency
  int iFftHarmonics = 1;
  int nMaxSamples = 0;       // samples the least-squares notch fits at most (0: the capacity)
  bool operator==(const CHumRemovalSettings&) const = default;
};

extern CHumRemovalSettings g_HumRemoval;

void NotchFilterFft(CMarlock95View& view);
void NotchFilterLsm(CMarlock95View& view);
void CutDominantFrequency(CMarlock95View& view);
