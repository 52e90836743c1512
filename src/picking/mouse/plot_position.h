#pragma once
// Mouse positions on the trace display: logical points to time and
// distance and back, and the trace under the cursor.
#include "platform/types.h"

struct CPlotPosition {
  int timeCoordinate = 0;      // logical units along the time axis
  int distanceCoordinate = 0;  // logical units along the distance axis
  float time = 0.0f;           // ms from the axis start's time
  float shiftedTime = 0.0f;    // with the display's time shift of waveform data
  float distance = 0.0f;       // m
};

// The plot position of a logical point in the current plot direction.
CPlotPosition PlotPositionAt(platform::Point p);
// The logical point of a time (ms, with the display shift) and a distance (m).
platform::Point PlotPointOf(float shiftedTimeMs, float distance);
// The position of trace i on the distance axis (logical units).
int TraceAxisPosition(int i);
// The first trace less than 15 logical units from the distance coordinate
// among the traces of the component (-1: of every component); -1 when none.
int HitTrace(int distanceCoordinate, int component);
// The trace nearest to the distance coordinate (the last of equally near
// ones), -1 without traces; its sample value at the time in *value.
int NearestTraceAtPoint(const CPlotPosition& at, float* value);
