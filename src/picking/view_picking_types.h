#pragma once
// Types that the picking part of the view's class body names.
#include <memory>

#include "picking/amplitude/amp_read.h"
#include "picking/mouse/mouse_state.h"
#include "picking/traveltime/theoretical_traveltime.h"
