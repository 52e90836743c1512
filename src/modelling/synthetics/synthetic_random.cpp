#include "modelling/synthetics/synthetic_random.h"

std::uint32_t g_nSyntheticSeed = kDefaultSyntheticSeed;

CSyntheticRandom::CSyntheticRandom(std::initializer_list<std::uint32_t> words) {
  std::seed_seq sequence(words.begin(), words.end());
  m_engine.seed(sequence);
}
