#pragma once
// What the command tests compare before and after a Cancel or a refused
// input, and the scripted user who presses Cancel in the progress window.
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "support/scripted_ui.h"
#include "support/store_bytes.h"

namespace testsupport {

// Everything a command could change: samples, headers, every other column of
// the current set (StoreBytes), the undo levels that Undo can reach, counts,
// domain, maximum and sampling interval.
struct StoreState {
  std::vector<std::vector<float>> rows, undo1, undo2;
  std::vector<CHeader> headers;
  int count = 0, samples = 0, snapshots = 0, domain = 0;
  float maximum = 0.0f, sampling = 0.0f;
  StoreBytes columns;
  static StoreState Take() {
    StoreState s;
    s.columns = StoreBytes::Take();
    s.count = parameter.i_number_of_traces;
    s.samples = parameter.i_max_samples;
    s.snapshots = g_TraceStore.nUndoSnapshots;
    s.domain = parameter.i_data_domain;
    s.maximum = parameter.f_max_amplitude;
    s.sampling = parameter.f_sampling_ms;
    for (int i = 0; i < s.count; ++i) {
      const int n = g_TraceStore.pHeaders[i].i_samples;
      s.rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + n);
      s.headers.push_back(g_TraceStore.pHeaders[i]);
    }
    for (int i = 0; i < parameterUndo1.i_number_of_traces; ++i)
      s.undo1.emplace_back(g_TraceStore.ppDataUndo1[i],
                           g_TraceStore.ppDataUndo1[i] + g_TraceStore.pHeadersUndo1[i].i_samples);
    for (int i = 0; i < parameterUndo2.i_number_of_traces; ++i)
      s.undo2.emplace_back(UndoLevel2Rows()[i],
                           UndoLevel2Rows()[i] + g_TraceStore.pHeadersUndo2[i].i_samples);
    return s;
  }
  // What differs from another take, in words (empty when nothing does).
  std::string Differences(const StoreState& o) const {
    std::string what = columns.Differences(o.columns);
    const auto add = [&what](bool differs, const char* name) {
      if (differs) what += (what.empty() ? "" : ", ") + std::string(name);
    };
    add(count != o.count || samples != o.samples || rows != o.rows, "the traces");
    add(snapshots != o.snapshots, "the undo levels held");
    add(snapshots >= 1 && undo1 != o.undo1, "undo level 1");
    add(snapshots >= 2 && undo2 != o.undo2, "undo level 2");
    add(domain != o.domain, "the domain");
    add(maximum != o.maximum, "the maximum");
    add(sampling != o.sampling, "the sampling interval");
    return what.empty() && !(*this == o) ? "the headers" : what;
  }
  bool operator==(const StoreState& o) const {
    if (headers.size() != o.headers.size()) return false;
    for (std::size_t i = 0; i < headers.size(); ++i)
      if (headers[i].i_samples != o.headers[i].i_samples || headers[i].f_sampling != o.headers[i].f_sampling ||
          headers[i].i_receiver != o.headers[i].i_receiver)
        return false;
    if (snapshots >= 1 && undo1 != o.undo1) return false;
    if (snapshots >= 2 && undo2 != o.undo2) return false;
    return rows == o.rows && count == o.count && samples == o.samples && snapshots == o.snapshots &&
           domain == o.domain && maximum == o.maximum && sampling == o.sampling && columns == o.columns;
  }
};

// A scripted user who presses Cancel in the progress window as soon as it
// shows; the clock runs a second per look.
class CancellingUi : public platform::ScriptedUi {
 public:
  std::uint32_t TickCount() override { return m_now += 1000; }
  void PumpMessages() override {
    platform::ScriptedUi::PumpMessages();
    for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless))
      if (d->TemplateId() == 267 && d->HasWindow()) d->PressButton(platform::IDCANCEL);
  }
  std::uint32_t m_now = 0;
};

}  // namespace testsupport
