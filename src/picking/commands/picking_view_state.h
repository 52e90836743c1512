#pragma once
// State of first-arrival picking shared by the picking commands and the
// mouse modes.

// The display's time shift of waveform data (the first trace's delay, ms,
// while the trigger is plotted: triggerPlot 1), 0 for other data or
// without traces.
float PickDisplayTimeShift(int triggerPlot);
