#pragma once
// Types that the processing part of the view's class body names.
#include "processing/filters/filter_test.h"
