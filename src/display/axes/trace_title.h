#pragma once
// The empty-view notice of the trace plotters.
#include "platform/drawing/canvas.h"

// "No waveform data" (Japanese in the Japanese display) at the status text
// origin.
void DrawNoWaveformData(platform::Canvas& dc);
