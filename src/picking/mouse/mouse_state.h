#pragma once
// What the mouse modes of the trace display keep between press, moves and
// release: the pick drag and its rubber line, velocity lines, the trace
// selection drag, the manual mute's two lines and the time measurement.
#include <vector>

#include "platform/types.h"

struct CPickMouseState {
  // First-arrival picking (mode 1).
  int dragging = 0;
  float dragTime = 0.0f;      // ms, with the display shift
  float dragDistance = 0.0f;  // m
  platform::Point dragPoint;
  int moved = 0;  // set by every move, cleared by every press
  // The rubber line on screen (modes 1 and 4), logical units.
  int rubberShown = 0;
  platform::Point rubberFrom, rubberTo;
  // Velocity lines (mode 4): the line being drawn and the committed ones.
  int velocityLineStarted = 0;
  int velocityLineEnded = 0;
  float lineStartTime = 0.0f, lineStartDistance = 0.0f;
  float lineEndTime = 0.0f, lineEndDistance = 0.0f;
  std::vector<float> lineT1, lineX1, lineT2, lineX2;
  // Trace selection (mode 5).
  int selectionActive = 0;
  int selectionStartTrace = -1, selectionEndTrace = -1;
  float selectionStartDistance = 0.0f, selectionEndDistance = 0.0f;
  // Outline rectangle (mode 6).
  int outlineStarted = 0;
  platform::Point outlinePoint;
  // Manual mute (mode 9): state 0 to 4, the first point of the line being
  // drawn, slopes c, d (m per ms) and intercepts a, b (ms) of the lines.
  int muteState = 0;
  float muteTime = 0.0f, muteDistance = 0.0f;
  float muteA = 0.0f, muteB = 0.0f, muteC = 0.0f, muteD = 0.0f;
  // Time difference (mode 0).
  int measuring = 0;
  float measureTime = 0.0f;

  void ClearVelocityLines();
  void Reset();
};

// The most velocity lines kept; a right click beyond them commits nothing.
inline constexpr int kMaxVelocityLines = 1000;
