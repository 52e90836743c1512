#pragma once
// The bytes of the current trace set (samples within each header's length,
// the ten header members, the trace and sample counts), for tests that
// compare the store before and after a command, an Undo or a Redo.
#include <cstring>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"

namespace testsupport {

struct StoreBytes {
  std::string bytes;

  static StoreBytes Take() {
    StoreBytes b;
    const CTraceStore& s = g_TraceStore;
    const int count = parameter.i_number_of_traces;
    b.Append(&count, sizeof count);
    b.Append(&parameter.i_max_samples, sizeof parameter.i_max_samples);
    for (int i = 0; i < count; ++i) {
      const CHeader& h = s.pHeaders[i];
      const std::int32_t words[8] = {h.i_channel, h.i_receiver, h.i_source, h.i_gain, h.i_component,
                                     0, 0, h.i_samples};
      b.Append(words, sizeof words);
      b.Append(&h.f_delay, sizeof h.f_delay);
      b.Append(&h.f_sampling, sizeof h.f_sampling);
      const int n = h.i_samples < 0 ? 0 : (h.i_samples > s.nMaxSamples ? s.nMaxSamples : h.i_samples);
      b.Append(s.ppData[i], sizeof(float) * static_cast<std::size_t>(n));
    }
    return b;
  }
  bool operator==(const StoreBytes& o) const { return bytes == o.bytes; }
  bool operator!=(const StoreBytes& o) const { return bytes != o.bytes; }

 private:
  void Append(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
};

}  // namespace testsupport
