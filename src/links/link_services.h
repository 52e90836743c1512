#pragma once
// Services of later subsystems that the links call. Each subsystem that
// provides one registers it when the view registers its commands (the
// filling file is named at each entry); an empty service does nothing.
#include <functional>
#include <string>

class CMarlock95View;

struct CLinkServices {
  // Maps the traveltime program's block and publishes the pick data set.
  // Filled by picking/commands/pick_commands.cpp.
  std::function<void(CMarlock95View&)> publishPicksForDremlin;
  // Merges the picks of the shown traces into the pick data set. Filled by
  // picking/commands/pick_commands.cpp; downhole/view_downhole_commands.cpp
  // fills it only when picking has not.
  std::function<void(CMarlock95View&)> mergeCurrentPicks;
  // Shows the phase-velocity curves in the 2-D display program. Filled by
  // surfacewave/active/active_commands.cpp.
  std::function<void(CMarlock95View&, const std::string&)> showPhaseVelocityCurves2D;
  // True while a file list of a two-receiver downhole layout is browsed
  // whose receivers carry component codes above 0. Filled by
  // filelist/commands/view_filelist_commands.cpp.
  std::function<bool()> groupHasComponents;
};

extern CLinkServices g_LinkServices;
