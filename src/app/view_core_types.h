#pragma once
// Types that the core part of the view's class body names.
#include <cstdint>
#include <string>
#include <vector>

#include "app/auto_pick_params.h"

class CHeader;
