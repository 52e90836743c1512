#include "modelling/synthetics/synthetic_random.h"

#include <chrono>
#include <optional>

namespace synthetic_random_detail {

// The seed set for the next run, if any.
std::optional<std::uint32_t> g_nextSeed;
// The seed of the run in progress (or the last one) and whether the run in
// progress has taken it yet.
std::uint32_t g_runSeed = kDefaultSyntheticSeed;
bool g_runSeeded = false;

// A seed from the clock: the nanoseconds of the wall clock and of the
// steady clock mixed, so that runs a moment apart differ in every bit.
std::uint32_t ClockSeed() {
  const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto steady = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::seed_seq sequence{static_cast<std::uint32_t>(wall), static_cast<std::uint32_t>(wall >> 32),
                         static_cast<std::uint32_t>(steady), static_cast<std::uint32_t>(steady >> 32)};
  std::uint32_t seed = 0;
  sequence.generate(&seed, &seed + 1);
  return seed;
}

// The run's seed, taken on its first use in the run.
std::uint32_t RunSeed() {
  if (!g_runSeeded) {
    g_runSeed = g_nextSeed ? *g_nextSeed : ClockSeed();
    g_nextSeed.reset();
    g_runSeeded = true;
  }
  return g_runSeed;
}

}  // namespace synthetic_random_detail

void SetNextSyntheticSeed(std::uint32_t seed) { synthetic_random_detail::g_nextSeed = seed; }

std::uint32_t SyntheticSeedShown() {
  using namespace synthetic_random_detail;
  return g_nextSeed ? *g_nextSeed : g_runSeed;
}

void BeginSyntheticRun() { synthetic_random_detail::g_runSeeded = false; }

CSyntheticRandom::CSyntheticRandom(std::initializer_list<std::uint32_t> words) {
  std::seed_seq sequence(words.begin(), words.end());
  m_engine.seed(sequence);
}

CSyntheticRandom CSyntheticRandom::Stream(std::uint32_t stream) {
  return CSyntheticRandom({synthetic_random_detail::RunSeed(), stream});
}
