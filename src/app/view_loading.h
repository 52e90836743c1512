#pragma once
// The hand-over of traces that a reader has put into the trace store:
// installing new data, appending, and the display reset after new data.
// CMarlock95View::InstallReadTraces, AppendLoadedTraces,
// ResetDisplayStateAfterLoad, UpdateDataExtents and ResetDataExtents are
// members of the view. Declared here for the readers; defined in the
// program's assembly (assembly/view_loading.cpp).
class CHeader;
class CMarlock95View;

// The information text shown after a load.
void ShowLoadInformation(int traces, float samplingMs, int samples);
