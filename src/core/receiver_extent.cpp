// The first and last receiver of a set of traces.
#include "core/receiver_extent.h"

#include <algorithm>

#include "core/header.h"
#include "core/trace_params.h"

CReceiverExtent ReceiverExtent(int count, const CHeader* headers) {
  // Starts inverted, so the first position replaces both ends: a single receiver at 250 gives 2.5
  // for first and last.
  CReceiverExtent e;
  if (!headers) return e;
  for (int i = 0; i < count; ++i) {
    const float x = CmToMetres(headers[i].i_receiver);
    e.first = std::min(e.first, x);
    e.last = std::max(e.last, x);
  }
  return e;
}

// With no traces the parameters take the empty extent, 100000000 and -100000000, and do not keep
// their old values.
void SetReceiverExtent(int count, const CHeader* headers) {
  const CReceiverExtent e = ReceiverExtent(count, headers);
  parameter.f_first_receiver = e.first;
  parameter.f_last_receiver = e.last;
}
