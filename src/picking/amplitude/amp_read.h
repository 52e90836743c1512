#pragma once
// Amplitude reading: one amplitude per trace kept in the place of the
// trace's pick while amplitude-pick mode is on, with the time it was read
// at. CAmpRead carries the two reading rules.
#include <vector>

#include "core/store/trace_columns.h"

class CAmpRead {
 public:
  // The largest |sample| of count samples (the first of equal maxima) and
  // its time (index x interval, ms); 0 at count x interval when every
  // sample is 0.
  static void ReadMaximumAmplitude(const float* samples, float* amplitude, float* time, int count, float dtMs);
  // Mode 0: |x| at the first turn of the smoothed slope later than the
  // first-arrival time + 0.05 ms (|x(0)| at 0 when there is none). Mode 1:
  // the largest |x| above 0 within 500 ms of the first-arrival time
  // (outputs unchanged when there is none).
  static void ReadAmplitudeAfterTime(const float* samples, float dtMs, float* amplitude, float* time, int count,
                                     float arrivalMs, int mode);
};

// Per trace (the store's capacity): the time the amplitude was read at
// (ms), the first-arrival time taken from a pick file for Use file (ms),
// and the third value of first-arrival files.
struct CAmplitudeReadings {
  CTraceValues<float> time{"amplitude reading time"};
  CTraceValues<float> arrival{"amplitude reading arrival"};
  CTraceValues<float> third{"amplitude reading third value"};
  // 1 once Use file has read first-arrival times (it does not ask again).
  int bArrivalsLoaded = 0;
  // Gives every array n entries (values kept, new ones 0).
  void Ensure(int n);
  // A new record: Use file asks for the arrival times again. The entries
  // stay with their traces (those of new traces are cleared with them).
  void Reset();
};

// The time (index x dtMs) of the first of count samples whose |value| lies
// within 0.000001 of the amplitude; when none does, of the first with the
// smallest difference with nearestWhenNone 1, else 0.
float AmplitudeSampleTime(const float* samples, int count, float dtMs, float amplitude, int nearestWhenNone);
