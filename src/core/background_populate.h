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
// pages they ready are never written by the program at the same time. A
// read may let them run beside it (CPopulateBesideRead) on rows it does
// not write, where the program has more than one core.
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

// Stretches readied beside a read, in place of those waiting, from the
// object's start to its end (which drops those left and returns once the
// workers have left the pieces they were on: a read refused or taken back
// leaves nothing queued); the interface thread writes none of them
// meanwhile. While the read makes its own rows present on every loop
// thread, all workers but two run beside it (none on two cores or fewer,
// where the read keeps its pace); once it copies samples on the interface
// thread alone (Copying), all but one: the read keeps a core of its own.
// A program that may run on one core readies nothing beside a read.
class CPopulateBesideRead {
 public:
  explicit CPopulateBesideRead(std::vector<CMemoryStretch> stretches);
  ~CPopulateBesideRead();
  CPopulateBesideRead(const CPopulateBesideRead&) = delete;
  CPopulateBesideRead& operator=(const CPopulateBesideRead&) = delete;
  void Copying();

 private:
  bool m_beside = false;
};
