#pragma once
// Display gain of a trace and the unit texts of the axes.
#include <string>

// Gain applied to the samples of trace i before vscale: 1000 divided by
// the trace maximum (i_normalize 0) or by the file maximum (1), 0 for a
// silent trace, 1 for other modes; times the trace's own display factor.
// The trace maximum is written to *traceMaximum when given.
float TraceDisplayGain(int i, float* traceMaximum = nullptr);

// g_csUnit from g_bLongUnits: "km"/"kft" or "m"/"ft".
void UpdateLengthUnit();
// "%s/s" with g_csUnit.
std::string VelocityUnitText();
