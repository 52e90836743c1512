#pragma once
// The gain commands: the QEL AGC, the instantaneous AGC and the two batch
// commands over chosen files, with the values their dialogs last took
// (g_Agc, a preference held while the program runs; the instantaneous AGC
// keeps its values in the profile too, and the batch AGC takes them).
class CMarlock95View;

struct CAgcSettings {
  float fCriticalGain = 10.0f;  // dB
  int iNormalize = 1;
  float fWindow = 10.0f;        // ms
  float fHighCut = 50.0f;       // Hz
  float fSlope = 20.0f;         // dB/octave
  bool operator==(const CAgcSettings&) const = default;
};

extern CAgcSettings g_Agc;

void QelAgc(CMarlock95View& view);
void InstantaneousAgc(CMarlock95View& view);
// agc 1: Batch processing > AGC(Instantaneous), 0: BPF(cos function taper).
void BatchProcessing(CMarlock95View& view, int agc);
