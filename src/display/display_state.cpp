/*
 * Defines the display globals with their starting values: traces shown, curves on, spectra filled,
 * custom gain and export flags off.
 */
#include "display/display_state.h"

#include "core/trace_params.h"

int g_nDisplayMode = kDisplayTraces;
int g_nTimeTicks = 0;
float g_fDistanceAxisStart = 0.0f;
int g_bInverseTimeLabels = 0;
int g_bFillSpectra = 1;
int g_bExporting = 0;
int g_bReverseExportText = 0;
float g_fModelAmplitude = 50.0f;
int g_bDistanceDecimals = 0;
int g_bTimeDecimals = 0;
int g_iShowCurves = 1;
int g_bCustomGain = 0;
float g_fCustomGain = -1.0f;
