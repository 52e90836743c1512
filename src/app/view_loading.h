#pragma once
// The hand-over of traces that a reader has put into the trace store:
// installing new data, appending, and the display reset after new data. CMarlock95View::InstallReadTraces, UpdateDataExtents
// and ResetDataExtents are members of the view. Declared here for the
// readers; defined in the program's assembly (assembly/view_loading.cpp).
class CHeader;
class CMarlock95View;

// Appends the n traces that a reader put behind the traces in memory; the
// reader's headers from the old count on are the new ones. Returns 0 when
// the shot-location question was cancelled (the count then stays).
int AppendLoadedTraces(int n, const CHeader* headers);
// Time domain, waveform data, long units over 5000 m, filter test reset.
void ResetDisplayStateAfterLoad();
// The information text shown after a load.
void ShowLoadInformation(int traces, float samplingMs, int samples);
