#pragma once
// The frame of a command that transforms the current traces one by one
// after its undo snapshot: Begin() takes the snapshot (all or nothing, see
// command_transaction.h), Run() calls step(i, progress) for every trace
// with the progress window; a step that returns false (a trace the method
// cannot process: its message already shown) or a Cancel puts everything
// back as it was before Begin(). Finish() refreshes the maxima (scales
// 1.0), marks the data modified and repaints.
#include <algorithm>

#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/command_view.h"
#include "core/commands/marlock95_functions.h"

// The number of traces a command works on.
inline int ProcessedTraceCount() {
  return std::max(0, std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity}));
}

class CTraceTransformation {
 public:
  explicit CTraceTransformation(CMarlock95View* view) : m_pView(view) {}
  void Begin() { m_transaction.Begin(); }
  template <typename Step>
  bool Run(int count, Step step) {
    CCommandProgress progress(m_pView, count);
    for (int i = 0; i < count; ++i) {
      if (!step(i, progress) || !progress.Step()) {
        Cancel();
        return false;
      }
    }
    return true;
  }
  // Puts everything back (nothing when Begin() was not called).
  void Cancel() {
    m_transaction.Rollback();
    RepaintCommandView(m_pView);
  }
  void Finish() {
    CMarlock95Functions(m_pView).UpdateMaxAmplitudes();
    const int n = ProcessedTraceCount();
    if (parameter.pf_trace_scale) std::fill_n(parameter.pf_trace_scale, n, 1.0f);
    g_TraceStore.bDataModified = 1;
    RepaintCommandView(m_pView);
  }

 private:
  CMarlock95View* m_pView;
  CCommandTransaction m_transaction;
};
