#pragma once
// The moving-receiver cross-correlation of a file list: the first trace of
// each file correlated with each of the following receivers, the results
// of all files side by side as one trace set spaced by a fixed receiver
// spacing.
class CFileGroup;
class CHeader;

// Asks for the number of receivers n and the spacing (preset from the
// settings "mrcc_n_receiver" and "mrcc_receiver_spacing", stored again on
// OK); then for every file of the list and every trace j = 1 .. n it holds,
// the correlation of trace 0 with trace j over trace 0's sample count goes
// to the next output trace k, with trace j's header, receiver at k x
// spacing. Never more output traces than the trace store holds. Returns
// their number; 0 after Cancel in the dialog (rows untouched) or in the
// progress window (the rows written so far are no result).
int SetupMovingReceiverCrossCorrelation(CFileGroup& group, float** rows, CHeader* headers);
