#pragma once
// Choosing the block length into which a long recording is cut, and the
// starts of the half-overlapping blocks.
#include <vector>

// Offers the lengths n/128, n/64, ..., n/2 and n of an n-sample recording
// with their durations (interval in us) in the "Number of FFT samples"
// dialog; the preselected one is the last that equals `previous` (when
// above 0), else n/8 (the first for n <= 0). With showLength 1 the
// recording's samples and length are shown. With `dividing` given, the
// choice between block dividing and none is offered (preset from the
// profile value "bBlockDividing", stored back on OK) and *dividing becomes
// 1 for block dividing, 0 for none. Returns the chosen length, or -1 when
// cancelled or when the chosen block would hold no sample (with a message).
int ChooseBlockLength(int n, float interval, int showLength, int previous, int* dividing);

// Starts of blocks of `block` samples in a recording of `length` samples:
// 0, block / 2, block, ... while a block fits; the first block that would
// pass the end is moved back to end there (not below 0) and is the last
// (left out when it repeats the block before). At most maxBlocks.
std::vector<int> HalfOverlapBlockStarts(int length, int block, int maxBlocks);
