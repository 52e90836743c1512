#pragma once
// Services of later subsystems that the links call. Each subsystem that
// provides one registers it when the view registers its commands (the
// filling file is named at each entry); an empty service does nothing.
#include <functional>
#include <string>

class CMarlock95View;

// Acquisition's survey line as the plotting program's hand-over reads it.
struct CLinkSurveyLine {
  int type = 0;    // procedure type code; 7 = ground water
  int line = -1;   // line number
  std::string folder;
  bool hasProcedure = false;  // the field procedure object exists
  int procedureType = 0;      // its type code
  float procedureLength = 0.0f;  // its length (m)
};

struct CLinkServices {
  // Maps the traveltime program's block and publishes the pick data set.
  // Filled by picking/commands/pick_commands.cpp.
  std::function<void(CMarlock95View&)> publishPicksForDremlin;
  // Shows the phase-velocity curves in the 2-D display program. Filled by
  // surfacewave/active/active_commands.cpp.
  std::function<void(CMarlock95View&, const std::string&)> showPhaseVelocityCurves2D;
  // The number of shots in the pick data set. Filled by
  // picking/commands/pick_commands.cpp.
  std::function<int()> pickedShotCount;
  // The survey line of acquisition; false without one. With claimLine 1 a
  // line without a line id first takes a line number of at least 0, as the
  // plotting program wants one. Filled by
  // acquisition/commands/acquisition_commands.cpp.
  std::function<bool(CLinkSurveyLine& line, int claimLine)> surveyLine;
};

extern CLinkServices g_LinkServices;
