#pragma once
// The trace-editing routines of the Edit menu, callable without a view.
#include <cstdint>

class CHeader;

// Multiplies samples 0..(the trace's own sample count - 1) of every trace
// whose flag is 1 by -1. True when any trace had flag 1.
bool ReverseSelectedTraces(int count, const std::int32_t* selectionFlags, const CHeader* headers, float** rows);

// The record length of every current trace becomes n samples (samples
// beyond the old length of the set are zeroed); maxima refreshed.
void SetRecordLength(int n);
// Keeps every k-th sample of every current trace; sampling intervals grow
// k times. No anti-alias filter.
void DecimateTraces(int k);
// Keeps every second trace (each trace i takes the samples and receiver
// position of trace 2i of undo level 1). Call after an undo snapshot.
void ThinOutTraces();
// Appends a zero trace at the receiver position (cm) with the length,
// delay, gain, component, interval and source of the last trace and sorts
// the set by receiver. The set must hold at least one trace and have room.
void InsertZeroTrace(int receiverCm);
