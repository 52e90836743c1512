#pragma once
// The shot-by-pick data set: per shot the source position and the picks
// (receiver position, time, flag). Filled by picking and handed to the
// traveltime program.
#include <vector>

struct CShotPicks {
  float fSource = 0.0f;             // metres
  std::vector<float> fReceiver;     // metres
  std::vector<float> fTime;         // ms (amplitudes with amplitude picks)
  std::vector<int> iFlag;
};

class CPickDataSet {
 public:
  static constexpr int kMaxShots = 1001;
  static constexpr int kMaxPicksPerShot = 8001;

  int bHasData = 0;
  std::vector<CShotPicks> shots;
  int ShotCount() const { return static_cast<int>(shots.size()); }
  void Clear() { shots.clear(); bHasData = 0; }
};

extern CPickDataSet g_PickDataSet;
