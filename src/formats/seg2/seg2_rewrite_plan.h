#pragma once
// Which trace of memory a rewrite writes at which place of the file: the
// file's traces that memory held go back to their places, those it held
// and a command removed are left out, the traces that are not the file's
// follow them, and the traces beyond what memory held follow as the file
// has them.
#include <vector>

struct CRewritePlan {
  std::vector<int> memoryOf;  // by place in the file: the trace of memory written there (-1: none)
  std::vector<int> added;     // traces of memory that are not the file's, in their order
  int held = 0;               // the file's traces memory held (places 0 .. held - 1)
  int fileTraces = 0;
  // The places written, in the new file's order: a place of the file
  // (>= 0), or -1 - k for added[k].
  std::vector<int> written;
};

// places[i]: the place in the file of trace i of memory (-1, a place
// given twice or one past `held`: not the file's).
CRewritePlan PlanRewrite(const int* places, int count, int held, int fileTraces);
// Where each trace of memory is in the new file.
std::vector<int> PlacesAfter(const CRewritePlan& plan, int count);
