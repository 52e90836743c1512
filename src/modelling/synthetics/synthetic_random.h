#pragma once
// Random numbers of the generators. Every generator draws from Mersenne
// twisters seeded with the seed the user set ("Random seed", 1 at start)
// and a stream number of its own, so that a command makes the same record
// again with the same seed, while its independent draws (one stream per
// trace, per table or per direction) do not repeat one another.
#include <cstdint>
#include <initializer_list>
#include <random>

// The seed of the generators (command "Random seed"); not stored.
extern std::uint32_t g_nSyntheticSeed;
inline constexpr std::uint32_t kDefaultSyntheticSeed = 1;

class CSyntheticRandom {
 public:
  // A stream seeded with the words given (the seed and stream numbers).
  explicit CSyntheticRandom(std::initializer_list<std::uint32_t> words);
  // A stream of the current seed and the stream number.
  static CSyntheticRandom Stream(std::uint32_t stream) { return CSyntheticRandom({g_nSyntheticSeed, stream}); }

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
