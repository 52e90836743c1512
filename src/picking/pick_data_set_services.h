#pragma once
// The pick data set as the subsystems before picking use it: the open
// commands merge the picks of the traces in memory into it before new data
// replace or extend them and load the shown shot's picks after.
#include <cstdint>
#include <vector>

class CHeader;

// One shot of the pick data set.
struct CShotPicks {
  float fSource = 0.0f;             // metres
  float fShotValue = 0.0f;
  std::vector<float> fReceiver;     // metres
  std::vector<float> fTime;         // ms (amplitudes with amplitude picks); -1000 or less: deleted
  std::vector<int> iFlag;
  std::vector<float> fExtra;        // fourth column of version-2000 pick lines
  std::vector<float> fFifth;        // extra column of kind-3 pick lines
  // Gives the extra and fifth columns one value per pick (0 for the missing).
  void EvenColumns();
};

// Clears the picks of the traces in memory (time 0, flag 3) and copies into
// each trace the pick of its own shot (core/store/trace_shots.h; within 0.011 m)
// at its receiver position (within 0.0001 m). Returns 1 when a trace's
// shot matched.
int LoadShotPicksIntoTraces();
