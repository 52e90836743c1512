#pragma once
// The small types the acquisition part of the view is built with.
#include <functional>
#include <string>

#include "platform/files/mount_point.h"

// Asks the system to power off: 0 when it accepted the request; otherwise
// the reason in *error. The program gives the view the runner that asks
// systemd; a view without one (tests, tools) shuts nothing down and says so.
using SystemShutdownRunner = std::function<int(std::string* error)>;

// Where what a crew recorded and has not saved (a record whose save failed,
// shots stacked since the last save) would end: each asks before it goes on
// (acquisition/recording_services.h).
enum class RecordingBoundary {
  kNextShot,   // a new shot takes the screen (F1, F3, the next cycle); a stack goes on with it
  kDepth,      // the next depth or shot direction of a PS-logging or downhole line
  kStackMode,  // another stack mode
  kNewLine,    // a new survey line or procedure, a line brought back from its list
  kOpen,       // another record or list in memory, Start new processing
  kExit,       // the program ends: by key, by window, at the session's end, by the controller
};
