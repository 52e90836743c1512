#pragma once
// The microtremor array of the document as the synthetic array records use
// it: the step in which the user confirms the array, and the receiver
// coordinates of the current geometry.
//
// The array object with its "2D SPAC" dialog is not built yet. Until it is,
// the current array is the one its settings describe ("iGeometry",
// "ArraySize", "Angle", "nReceiver", "SpacingForLinearArray",
// "bCCAUseCenter"), the confirming step keeps it as it is, and the shapes
// with fixed coordinates and the linear array have receivers; the shapes
// whose coordinates come from array files or GPS have none yet.
#include <vector>

#include "core/header.h"

class CMarlock95View;

// Lets the user confirm or change the current array; true to go on.
bool ConfirmMicrotremorArray(CMarlock95View* view);

// The receivers of the current array for a record of at most maxTraces
// traces, in array order, with x and y in metres (the other members as a
// default CHeaderXY). Returns their number; 0 after a message when the
// array has no receivers or more than maxTraces.
int BuildMicrotremorArrayReceivers(CMarlock95View* view, int maxTraces, std::vector<CHeaderXY>* receivers);
