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

// CPickDataSet::MergePicks on the one pick data set: the positive picks of
// count traces go into the shot of the record at recordSource (metres); a
// trace repeating its predecessor's position gets no pick (-1, flag 3).
void MergePicksIntoPickDataSet(const CHeader* headers, int count, float* picks, std::int32_t* flags, int dataKind,
                               float recordSource);

// The position (m) of the shot the picks of the traces in memory belong
// to: the source position, and for a phase-velocity image (data kind 1)
// the centre of the spread of the record the transformation kept plus its
// source offset.
float ShotPositionInMemory(int dataKind, float sourcePosition);

// Clears the picks of the traces in memory (time 0, flag 3) and copies the
// picks of the shot at CurrentPickShotPosition (within 0.011 m) into the
// traces whose receiver position matches within 0.0001 m. Returns 1 when a
// shot matched.
int LoadShotPicksIntoTraces();
