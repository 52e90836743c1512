#pragma once
// The small value types the modelling part of the view keeps.
#include <cstdint>
#include <optional>

struct CFiniteDifferenceRun;

// The seed shown first by "Random seed" before any run.
inline constexpr std::uint32_t kDefaultSyntheticSeed = 1;

// The seeds of the random generators (synthetics/synthetic_random.cpp):
// every run of a random generator takes one seed, the one the user set
// with "Random seed" for that run, else one from the clock.
struct CSyntheticSeeds {
  // "Random seed": the next run of a random generator takes `seed`; later
  // runs seed from the clock again.
  void SetNext(std::uint32_t seed);
  // The seed "Random seed" offers: the one set for the next run while one
  // is set, else the seed of the last run (which makes its record again).
  std::uint32_t Shown() const;
  // The start of a generator command: its first stream takes the run's seed.
  void BeginRun();
  // The run's seed, taken on its first use in the run.
  std::uint32_t RunSeed();

  std::optional<std::uint32_t> nextSeed;       // set for the next run
  std::uint32_t runSeed = kDefaultSyntheticSeed;  // of the run in progress (or the last one)
  bool runSeeded = false;                      // the run in progress has taken it
};

// The reverse time migration's interpolation factors, kept by the view for
// the program's run.
struct CReverseTimeMigrationDefaults {
  int nTimeFactor = 1;   // "Time direction by", 1..10
  int nSpaceFactor = 1;  // "Space direction by", 1..20
  int bImplicitInterpolation = 0;
};

// The area diffraction stacking last took (metres), kept by the view
// between runs: the first run takes it from the record.
struct CDiffractionArea {
  bool bSet = false;
  float fXFrom = 0.0f, fXTo = 0.0f, fXInterval = 0.0f;
  float fYFrom = 0.0f, fYTo = 0.0f, fYInterval = 0.0f;
  int iMethod = 0;
};
