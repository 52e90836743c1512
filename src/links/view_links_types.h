#pragma once
// Types that the links part of the view's class body names.
#include <cstdint>
#include <memory>
#include <string>

#include "links/family_data.h"
#include "links/lumisk_link.h"
#include "links/shared_block.h"
#include "platform/message_bus.h"

class CQuintarData;

// The two-layer ground model handed to the plotting program: velocities of
// the upper and lower layer (km/s) and the depth of the second layer (m;
// the water table in the ground-water procedure).
struct CGroundWaterModel {
  float fV1 = 0.3f;
  float fV2 = 1.5f;
  float fDepth = 5.0f;
};
