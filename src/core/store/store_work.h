#pragma once
// Work memory kept with the trace store: the arrays a command needs beyond
// the trace rows (the F-K velocity filter's time columns and spectra), kept
// from one run to the next, so that a later run finds them in memory
// instead of having fresh pages mapped for them, and readied in the
// background after each read with the undo rows, so that the first run
// after an open finds them there too.
//
// One block serves one command at a time (commands run one after another
// on the interface thread). It is sized for the record in memory by the
// sizer of the command it serves; it is given back when a record of
// another size is read (or a run asks for another size), when the store is
// freed, and it is never larger than one level of the store's trace rows
// (a larger need gets no kept block: the command allocates its own). The
// block is freed only after the background readying has let go of it.
#include <cstddef>

#include "core/background_populate.h"

// Bytes of the work arrays of the command the block serves for a record of
// `traces` traces of at most `samples` samples (0: none kept).
using StoreWorkSizer = std::size_t (*)(int traces, int samples);
// The command whose work arrays the block holds (set when the view is made).
void SetStoreWorkSizer(StoreWorkSizer sizer);

// The kept block of exactly `bytes` bytes, aligned to 64 bytes (the one
// kept, when it has that size; otherwise the kept one is given back and one
// of that size is taken), or nullptr when `bytes` is 0, passes the bound or
// cannot be had. Its contents are whatever the last run left.
void* StoreWork(std::size_t bytes);
// Bytes of the kept block (0: none).
std::size_t StoreWorkBytes();

// After a read of `traces` traces of at most `samples` samples: the block
// is sized for the record (given back when the sizer wants none) and
// returned as the stretch to ready ({0, 0}: none).
CMemoryStretch SizeStoreWorkForRecord(int traces, int samples);
// Gives the kept block back (the store is freed).
void FreeStoreWork();
