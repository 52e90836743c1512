// The files a read writes besides the traces it reads: staged in a run of
// the output gate and put in place only when the read is kept.
#include "core/output_report.h"
#include "core/store/trace_store.h"
#include "platform/files/output_gate.h"
#include "platform/ui.h"

CTraceStoreLoad*& CTraceStoreLoad::CurrentLoad() {
  static CTraceStoreLoad* current = nullptr;
  return current;
}

CTraceStoreLoad* CTraceStoreLoad::Current() { return CurrentLoad(); }

platform::OutputRun& CTraceStoreLoad::Outputs() {
  if (!m_outputs) m_outputs = std::make_unique<platform::OutputRun>();
  return *m_outputs;
}

void CTraceStoreLoad::AfterOutputs(std::function<void()> action) { m_afterOutputs.push_back(std::move(action)); }

bool CTraceStoreLoad::CommitOutputs() {
  if (m_outputsCommitted >= 0) return m_outputsCommitted == 1;
  m_outputsCommitted = 0;
  if (m_outputs && !m_outputs->Commit()) {
    platform::AfxMessageBox(OutputRunReport(*m_outputs));
    m_afterOutputs.clear();
    return false;
  }
  if (m_outputs) {
    const std::string renamed = OutputRunReport(*m_outputs);
    if (!renamed.empty()) platform::AfxMessageBox(renamed);
  }
  m_outputsCommitted = 1;
  std::vector<std::function<void()>> actions;
  actions.swap(m_afterOutputs);
  for (const auto& action : actions) action();
  return true;
}

void CTraceStoreLoad::AbandonOutputs() {
  if (m_outputsCommitted < 0) m_outputsCommitted = 0;
  m_outputs.reset();
  m_afterOutputs.clear();
}
