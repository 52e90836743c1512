#pragma once
// The strong-motion set as a session starts with it: none read (no
// storage, no stations, the default view and offset modes and angle
// window) and not in use. The program keeps its set for the whole session;
// tests that read sets start each one from here.
#include <memory>

#include "formats/strong_motion/strong_motion_data_set.h"

namespace testsupport {

inline void FreshStrongMotionSet() {
  if (CStrongMotionDataSet* set = g_pStrongMotion) {
    std::destroy_at(set);
    std::construct_at(set);
  }
  g_bStrongMotion = 0;
}

}  // namespace testsupport
