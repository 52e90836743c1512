/*
 * Keeps one seed per run and derives the generators from it. BeginRun only marks the seed as
 * undecided; the first RunSeed call settles it, and later streams of that run share it, differing
 * by stream number.
 */
#include "modelling/synthetics/synthetic_random.h"

#include <chrono>
#include <optional>

#include "app/view.h"

namespace synthetic_random_detail {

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

}  // namespace synthetic_random_detail

std::uint32_t CSyntheticSeeds::RunSeed() {
  if (!runSeeded) {
    runSeed = nextSeed ? *nextSeed : synthetic_random_detail::ClockSeed();
    // A seed set by the user serves one run; the next falls back to the clock unless SetNext is
    // called again.
    nextSeed.reset();
    runSeeded = true;
  }
  return runSeed;
}

void CSyntheticSeeds::SetNext(std::uint32_t seed) { nextSeed = seed; }

// Shows the waiting seed if there is one, otherwise the last one used, so that a run can be
// repeated by confirming it.
std::uint32_t CSyntheticSeeds::Shown() const { return nextSeed ? *nextSeed : runSeed; }

void CSyntheticSeeds::BeginRun() { runSeeded = false; }

CSyntheticRandom::CSyntheticRandom(std::initializer_list<std::uint32_t> words) {
  std::seed_seq sequence(words.begin(), words.end());
  m_engine.seed(sequence);
}

CSyntheticRandom CSyntheticRandom::Stream(CMarlock95View* view, std::uint32_t stream) {
  // Without a view nothing remembers the seed, so each call draws a new one from the clock.
  const std::uint32_t seed = view ? view->m_SyntheticSeeds.RunSeed() : synthetic_random_detail::ClockSeed();
  return CSyntheticRandom({seed, stream});
}
