#pragma once
// Program-wide display and loading state read by the plotters, the mouse
// handlers and the loaders. The view's constructor sets it up (reading the
// persistent values) and its settings are written back when the view goes.
// Defined in view_state.cpp.
#include <cstdint>
#include <vector>

#include "app/color_contour.h"
#include "platform/types.h"

// Plot origin in logical units, right of and below the page origin.
extern int XORG_0;
extern int YORG_0;
// First trace and first sample shown.
extern int g_iFirstTrace;
extern int g_iFirstSample;
// -1: clip every deflection at the view's m_fDeflection; 1: no clipping.
extern int g_iClip;
// Time-axis bounds (ms) and tick steps of the time (ms) and distance (m) axes.
extern float g_fTimeAxisStart;
extern float g_fTimeAxisEnd;
extern float g_fTimeStep;
extern float g_fDistanceStep;
// The first trace's delay in ms (time labels count from it).
extern float g_fTriggerOffset;
// 1: distance labels in km and time labels in s: the record shown's
// (CTraceParams::i_long_units).
extern int g_bLongUnits;
// 1: the time axis of radar data is in nanoseconds.
extern int g_bNanoseconds;
// 1 colour, -1 monochrome (setting "i_color").
extern int i_color;
// 0 while printing or exporting.
extern int g_bOnScreen;
// The mouse edit modes g_nMouseMode holds; the display chooses its overlays
// and its status text by them.
enum MouseMode : int {
  kMouseNone = 0,                  // no edit mode
  kMouseFirstArrivalPicking = 1,   // first arrivals (phase velocities when the picks are in frequency)
  kMouseShotMark = 2,              // point the shot mark
  kMouseAmplitudeReading = 3,      // read amplitudes
  kMouseVelocityLine = 4,          // set a velocity line
  kMouseTraceSelection = 5,        // select traces
  kMouseOutlineRectangle = 6,      // a further edit mode: draw an outline rectangle
  kMouseTwoLayerModel = 7,         // drag the two-layer theoretical-traveltime model
  kMouseFilterTest = 8,            // interactive filter test
  kMouseManualMute = 9,            // manual mute
  kMouseSurveyLine = 10,           // survey line on the GPS map
};
// The mouse edit mode, one of MouseMode (kept an int: settings and callers
// store it as a number).
extern int g_nMouseMode;
// Shared point buffer of the plotters: 3 x nMaxSamples + 2 points.
extern std::vector<platform::Point> g_pPointBuffer;
// 1 when the data title contains "cmp".
extern int g_bCmpData;
// Keyboard flags kept by the key handlers.
extern int g_bShiftDown;
extern int g_bCtrlDown;
// Coordinate-system choice (setting "iCoordinate", 9 by default).
extern int iCoordinate;
// The colour-contour object of the colour plots.
extern CColorContour contour;
