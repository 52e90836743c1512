#pragma once
// Types that the picking part of the view's class body names. The objects
// the view owns are held by pointer; their classes are declared here only.
#include <memory>

struct CAmplitudeReadings;
struct CPickMouseState;
class CTheoreticalTraveltime;

// The stored mute values ("MUTE_window", "MUTE_taper", "MUTE_taper2"; 30 ms
// each until first saved; picking/mute/mute_commands.cpp). The taper before
// is also the manual mute's.
struct CMuteSettings {
  float window = 30.0f;
  float taper = 30.0f;
  float taper2 = 30.0f;
  void Load();
  void Save();
};
