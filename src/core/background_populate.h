#pragma once
// Memory put into memory off the interface thread. On a virtual machine the
// first write to each page of a block costs several microseconds (and,
// where the machine maps pages for the program lazily, ten more at the
// first access), so a command's first run over memory nobody has touched
// yet spends much of its time on it. Stretches handed here are made
// present and written once (an atomic addition of 0: their contents do not
// change) on worker threads of their own (one per core the program may run
// on, up to four), while the user looks at what was opened. Whoever frees
// memory it handed here cancels first.
//
// The workers touch memory only while the interface thread waits for
// input (InterfaceWaitsForInput): a command, a paint or anything else the
// program runs starts after the workers have left their pieces, so the
// pages they ready are never written by the program at the same time.
#include <cstddef>
#include <cstdint>
#include <vector>

struct CMemoryStretch {
  std::uintptr_t begin = 0;
  std::size_t bytes = 0;
};

// Queues the stretches after those waiting; the worker starts with the
// first request and is stopped at the program's end.
void PopulateInBackground(std::vector<CMemoryStretch> stretches);
// Drops the stretches waiting and returns once the worker has left the one
// it was on: the memory handed over may then be freed.
void CancelBackgroundPopulate();
// The interface thread is about to wait for input (true) or has woken to
// handle it (false; returns once the worker has left the piece it was on).
// The event loop of the user interface calls it.
void InterfaceWaitsForInput(bool waits);
