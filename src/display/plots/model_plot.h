#pragma once
// State of the velocity-model plot (display mode 1).

// Vertical exaggeration of the picture (waveform data set it to 1).
extern float g_fVerticalExaggeration;
// Depth-axis bounds of the last picture, also set by the axis configuration.
extern float g_fModelDepthStart;
extern float g_fModelDepthEnd;

// A tick step for an axis: the step given when it is positive, else one of
// the 1-2-5 series that gives about ten ticks over the span.
float ModelAxisStep(float step, float span);
// Ticks from start to end with the step, the last one at or beyond the end
// (at most 10000); *roundedEnd receives the last tick's value.
int ModelAxisTicks(float start, float end, float step, float* roundedEnd);
