#pragma once
// Types that the processing part of the view's class body names. The
// objects the view owns are held by pointer; their classes are declared
// here only.
#include <memory>

struct CFilterTestState;

// The deconvolutions' dialog values, remembered for the program's run by
// the three commands.
struct CDeconvolutionSettings {
  int iMethod = 2;              // 0 Gauss elimination, 1 conjugate gradients, 2 Levinson
  float fPrewhitening = 1.0f;   // %
  float fOperatorLength = -1.0f;  // ms; negative: none chosen yet
};

// The median filters' values, kept for the program's run (not in the
// settings).
struct CMedianSettings {
  int nTraces = 11;           // M
  float fMinVelocity = 0.5f;  // km/s
  float fMaxVelocity = 1.5f;  // km/s
  int nSteers = 20;
  int iWeighting = 1;
};

// What identifies the F-K set the last forward F-K transform made, so that
// Undo and Redo give its trace count back to that set only (all zero: no
// such set).
struct CFkDomainStamp {
  int tracesBefore = 0;
  int nk = 0;
  int nh = 0;
  float df = 0.0f;
  int first = 0, second = 0, last = 0;
  float dtBefore = 0.0f;  // ms: the sampling interval the inverse gives back
};
