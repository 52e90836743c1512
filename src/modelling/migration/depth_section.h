#pragma once
// The bookkeeping of a migration that leaves a depth section in the current
// set: the sampling interval of the parameters and of every header holds
// the depth step in metres, and the sample index is the depth index.

class CHeader;
class CMarlock95View;

// The header of a trace the modelling or a migration made: channel,
// receiver and source (cm), gain 1, component 1, delay 1.0 us.
void SetMadeTraceHeader(CHeader& h, int channel, int receiverCm, int sourceCm);

// The current set becomes `traces` traces of `samples` depth samples every
// dz metres: header sample counts and intervals, the parameter values of a
// time-domain section (start 0, length samples x dz, normalised all
// together, horizontal scale 25), the receiver extent, the maxima and the
// modified flag. depthAxis: the vertical axis is titled as depth. showAll:
// every trace and sample shown; otherwise the shown samples are only
// lowered to the new count.
void FinishDepthSection(CMarlock95View* view, int traces, int samples, float dz, bool depthAxis, bool showAll);

// Before a migration reads a section of `samples` samples: every sample of
// the first `traces` current rows beyond its trace's own length becomes 0.
void ClearSamplesBeyondTraceLengths(int traces, int samples);
