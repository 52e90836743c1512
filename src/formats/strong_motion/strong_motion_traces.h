#pragma once
// What the trace display reads of the earthquake records shown as traces
// (the data set of strong_motion_data_set.h): each answer is the neutral one
// while no data set is in use or the trace has no record.
#include <string>

// The trace's record lies within the direction window (true without one).
bool StrongMotionTraceInAngleWindow(int trace);
// The time offset of the trace's record (seconds); 0 without one.
float StrongMotionTimeOffset(int trace);
// "station : component" of the trace's record; empty without one.
std::string StrongMotionStationLabel(int trace);
