#pragma once
// Two runs compared bit for bit (one core against every core) must run on
// the same transform plans. A measured plan takes an estimated one's place
// once the program has run no transform for a second (which a slow run on
// a busy machine gives between two transforms); it changes the transforms'
// last bits, not what is compared. RunOnSamePlans runs `runs` (which makes
// both runs) again until no plan was replaced while it ran; a plan is
// replaced at most once, so a few rounds settle it.
#include "processing/fft/fft_engine.h"

namespace testsupport {

template <typename Runs>
void RunOnSamePlans(Runs&& runs) {
  for (int round = 0; round < 10; ++round) {
    const int adopted = fft_engine::PlansAdoptedCount();
    runs();
    if (fft_engine::PlansAdoptedCount() == adopted) return;
  }
}

}  // namespace testsupport
