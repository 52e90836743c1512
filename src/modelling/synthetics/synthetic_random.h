#pragma once
// Random numbers of the generators. Every run of a random generator takes
// one seed: the one the user set with "Random seed" for that run, else one
// from the clock, so that two runs give independent noise. The run draws
// from Mersenne twisters seeded with that seed and a stream number of its
// own, so that the same seed makes the same record again, while its
// independent draws (one stream per trace, per table or per direction) do
// not repeat one another.
// The seeds are the view's (CSyntheticSeeds, modelling/view_modelling_types.h).
#include <cstdint>
#include <initializer_list>
#include <random>

#include "modelling/view_modelling_types.h"

class CMarlock95View;

class CSyntheticRandom {
 public:
  // A stream seeded with the words given (the seed and stream numbers).
  explicit CSyntheticRandom(std::initializer_list<std::uint32_t> words);
  // A stream of the run's seed (the view's; without a view, a seed from
  // the clock) and the stream number.
  static CSyntheticRandom Stream(CMarlock95View* view, std::uint32_t stream);

  // A uniform deviate in [0, 1) with 24 bits (exactly a float).
  double Uniform() { return static_cast<double>(m_engine() >> 8) * (1.0 / 16777216.0); }
  // A uniform deviate in (0, 1]: never 0, for logarithms.
  double UniformNonZero() { return 1.0 - Uniform(); }
  // An integer 0..32767 (the range of a 15-bit generator).
  int Draw15() { return static_cast<int>(m_engine() >> 17); }
  // A seed for a stream of its own (one per trace, say).
  std::uint32_t NextSeed() { return m_engine(); }

 private:
  std::mt19937 m_engine;
};
