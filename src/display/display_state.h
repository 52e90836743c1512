#pragma once
// Display state kept by the trace display beside the view's own members and
// the program-wide state of app/view_state.h: what the plotters, the axes
// and the overlays read and write on every paint. Defined in
// display_state.cpp.

// What the view shows, the codes g_nDisplayMode holds (2 is not used).
enum DisplayMode : int {
  kDisplayTraces = 0,          // the traces
  kDisplayVelocityModel = 1,   // the velocity model
  kDisplayGeometry = 3,        // source and receiver geometry
  kDisplayArrayGeometry = 4,   // array geometry (microtremor array)
  kDisplayGpsMap = 5,          // the GPS map
};
// What the view shows, one of DisplayMode (kept an int, as callers store it).
extern int g_nDisplayMode;
// Number of time-axis ticks of the last tick computation.
extern int g_nTimeTicks;
// First value of the distance axis of the last paint (m).
extern float g_fDistanceAxisStart;
// 1: time-axis labels show 1000 divided by the value (velocity analysis).
extern int g_bInverseTimeLabels;
// The shade-spectrum switch: 1 fills the traces of frequency-domain data
// down to their baseline (and starts the colour scale of surface-wave
// images at 0.5); -1 (the F-K commands, Shade spectrum turned off) draws
// them as lines.
extern int g_bFillSpectra;
// 1 while the clipboard copy or the image export draws.
extern int g_bExporting;
// Option > etc. > Reverse Y axis text for clipboard copy.
extern int g_bReverseExportText;
// Amplitude factor of the line and symbol pictures of the velocity model.
extern float g_fModelAmplitude;
// 1: labels of the distance (time) axis with one decimal.
extern int g_bDistanceDecimals;
extern int g_bTimeDecimals;
// 1 shows the traveltime curves of the pick data set, -1 not.
extern int g_iShowCurves;
// Common gain of all traces set by the axis configuration (used while
// g_bCustomGain is 1 and the traces are normalised by the file maximum).
extern int g_bCustomGain;
extern float g_fCustomGain;
