#pragma once
// The output of a gather of the trace table: the caller's rows and headers,
// filled from index 0, each trace cut to the row length (the trace store's
// maximum samples), never beyond the given capacity.
#include <algorithm>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/group/group_trace.h"

namespace gather_output_detail {

struct GatherOutput {
  GatherOutput(float** rows, CHeader* heads, int cap)
      : traces(rows), headers(heads), capacity(cap < 0 ? g_TraceStore.nMaxTraces : cap),
        rowLength(g_TraceStore.nMaxSamples) {
    if (!traces || !headers) capacity = 0;
  }
  bool Full() const { return count >= capacity; }
  // Adds the primary (or secondary) samples of the cell with the header.
  bool Add(const CGroupTrace& cell, bool secondary, const CHeader& header) {
    if (Full()) return false;
    const int n = secondary ? cell.CopySecondarySamples(traces[count], rowLength)
                            : cell.CopySamples(traces[count], rowLength);
    headers[count] = header;
    headers[count].i_samples = n;
    ++count;
    return true;
  }
  float** traces;
  CHeader* headers;
  int capacity;
  int rowLength;
  int count = 0;
};

// The header with receiver and source positions exchanged.
inline CHeader Exchanged(CHeader h) {
  std::swap(h.i_receiver, h.i_source);
  h.f_receiver = static_cast<float>(h.i_receiver);
  return h;
}

}  // namespace gather_output_detail
