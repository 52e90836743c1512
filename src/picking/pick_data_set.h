#pragma once
// The shot-by-pick data set: per shot the source position and the picks
// (receiver position, time, flag). Filled by picking and handed to the
// traveltime program.
#include <cstdint>
#include <vector>

class CHeader;

struct CShotPicks {
  float fSource = 0.0f;             // metres
  float fShotValue = 0.0f;
  std::vector<float> fReceiver;     // metres
  std::vector<float> fTime;         // ms (amplitudes with amplitude picks); -1000 or less: deleted
  std::vector<int> iFlag;
};

class CPickDataSet {
 public:
  static constexpr int kMaxShots = 1001;
  static constexpr int kMaxPicksPerShot = 8001;

  int bHasData = 0;
  int iKind = 0;  // 0 first-arrival picks, 10..19 amplitude picks, 20 phase-velocity picks
  std::vector<CShotPicks> shots;
  int ShotCount() const { return static_cast<int>(shots.size()); }
  void Clear() { shots.clear(); bHasData = 0; }

  // Merges the positive picks of count traces into the shot at the source
  // position (metres; a new shot when none matches), replacing a pick at the
  // same receiver position; with data kind 1 a pick below -0.1 deletes the
  // shot's pick there. Then drops deleted picks and sorts. Sets *merged to 1.
  // Shots beyond kMaxShots and picks beyond kMaxPicksPerShot are not added.
  void MergePicks(const CHeader* headers, int count, const float* picks, const std::int32_t* flags, int dataKind,
                  float sourcePosition, int* merged = nullptr);
  // Keeps the picks above -1000 and sorts the shots by source position and
  // each shot's picks by receiver position (stable).
  void DropDeletedAndSort();
  // Index of the first shot within tolerance of the position, -1 when none.
  int FindShot(float sourcePosition, float tolerance) const;
};

extern CPickDataSet g_PickDataSet;
// 1 when the pick data set holds amplitudes instead of times.
extern int g_bAmplitudePicks;

// Clears the picks of the traces in memory (time 0, flag 3) and copies the
// picks of the shot at g_fSourcePosition (within 0.011 m; for phase-velocity
// data the spread centre plus the source offset) into the traces whose
// receiver position matches within 0.0001 m. Returns 1 when a shot matched.
int LoadShotPicksIntoTraces();
