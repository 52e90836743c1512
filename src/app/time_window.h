#pragma once
// The time window of the trace display. It runs from f_time_start to
// f_time_end of `parameter`, in ms from the first sample of each trace. The
// first shown sample g_iFirstSample is the sample at or before the start,
// and f_time_offset is its time (first shown sample x sampling interval):
// the plotters draw that sample at the start of the time axis and count the
// axis labels from its time. Whatever changes the window goes through these
// functions, so that the start, the first shown sample and the offset never
// disagree.

// The first shown sample and the offset from the window's start and the
// sampling interval of `parameter`.
void SyncFirstShownSample();

// The window from start to end (ms): start, end, first shown sample, offset,
// and the number of samples shown (those from the first shown one to the
// end, within the longest trace).
void SetShownTimeWindow(float startMs, float endMs);

// Moves the window so that it starts at the given sample (not below 0),
// keeping its length.
void MoveShownTimeWindow(int firstSample);
