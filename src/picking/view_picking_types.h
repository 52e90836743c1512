#pragma once
// Types that the picking part of the view's class body names. The objects
// the view owns are held by pointer; their classes are declared here only.
#include <memory>

struct CAmplitudeReadings;
struct CPickMouseState;
class CTheoreticalTraveltime;
