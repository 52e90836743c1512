#pragma once
// The bytes of the current trace set (samples within each header's length,
// the ten header members, the trace and sample counts, and the values of
// every column of the store, core/store/trace_columns.h, for the traces of the
// set), for tests that compare the store before and after a command, an
// Undo or a Redo: a value kept per trace that Undo or Redo does not give
// back makes them differ. A column made between two takes (the event
// detector's, made on first use) held nothing of the traces before: only
// the columns both takes saw are compared.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/store/trace_columns.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"

namespace testsupport {

struct StoreBytes {
  std::string bytes;
  std::map<std::string, std::string> columns;  // by name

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
    for (const CTraceColumn* column : TraceColumns()) column->AppendValues(b.columns[column->Name()], 0, count);
    return b;
  }
  bool operator==(const StoreBytes& o) const {
    if (bytes != o.bytes) return false;
    for (const auto& [name, values] : columns) {
      const auto other = o.columns.find(name);
      if (other != o.columns.end() && other->second != values) return false;
    }
    return true;
  }
  bool operator!=(const StoreBytes& o) const { return !(*this == o); }
  // What differs from another take: "samples or headers" and the names of
  // the columns that differ.
  std::string Differences(const StoreBytes& o) const {
    std::string what = bytes != o.bytes ? "samples or headers" : "";
    for (const auto& [name, values] : columns) {
      const auto other = o.columns.find(name);
      if (other != o.columns.end() && other->second != values) what += (what.empty() ? "" : ", ") + name;
    }
    return what;
  }

 private:
  void Append(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
};

}  // namespace testsupport
