#pragma once
// The empty-view notice of the trace plotters.
#include "platform/canvas.h"

// "No waveform data" (Japanese in the Japanese display) at (10, -18).
void DrawNoWaveformData(platform::Canvas& dc);
