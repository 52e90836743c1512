#pragma once
// Synthetic shot gathers: N receivers at (i + 1) x interval along the line,
// one source on it, a direct wave and the further events of a model, each
// the wavelet at its onset with an amplitude of one over its path length.
#include <functional>

class CMarlock95View;
struct CShotTraveltimes;

// Times (ms) and path lengths (m) of the events of one trace.
struct CShotTraceEvents {
  float direct = 0.0f;
  float directPath = 0.0f;
  int count = 0;  // further events, at most 2
  float time[2] = {0.0f, 0.0f};
  float path[2] = {0.0f, 0.0f};
  // The further events are added only where the direct wave comes first.
  bool onlyAfterDirect = true;
};

// The direct wave and one further event of the traveltimes.
CShotTraceEvents ShotEventsOf(const CShotTraveltimes& t);

struct CShotGatherLayout {
  int traces = 24;
  int samples = 1024;
  float dtMs = 0.1f;
  float interval = 1.0f;  // m
  float source = 0.0f;    // m
  int includeDirect = 1;
  int waveletType = 5;
  float frequency = 100.0f;  // Hz
};

// Makes the gather in place of the current traces: undo snapshot, one step
// per trace with progress and Cancel, then the finishing step. `events`
// gives the events of the receiver at x metres. False after Cancel
// (everything as before). The layout must have passed the checks of the
// synthetic record frame.
bool MakeShotGatherRecord(CMarlock95View* view, const CShotGatherLayout& layout,
                          const std::function<CShotTraceEvents(float x)>& events);
