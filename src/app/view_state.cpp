/*
 * Gives the program-wide display state its storage and start values, which hold until other code
 * changes them: colour on, no clipping, no mouse edit mode.
 */
#include "app/view_state.h"

int XORG_0 = 300;
int YORG_0 = 300;
int g_iFirstTrace = 0;
int g_iFirstSample = 0;
int g_iClip = 1;
float g_fTimeAxisStart = 0.0f;
float g_fTimeAxisEnd = 0.0f;
float g_fTimeStep = 0.0f;
float g_fDistanceStep = 0.0f;
float g_fTriggerOffset = 0.0f;
int g_bLongUnits = 0;
int g_bNanoseconds = 0;
int i_color = 1;
int g_bOnScreen = 1;
int g_nMouseMode = kMouseNone;
std::vector<platform::Point> g_pPointBuffer;
int g_bCmpData = 0;
int g_bShiftDown = 0;
int g_bCtrlDown = 0;
int iCoordinate = 9;
CColorContour contour;
