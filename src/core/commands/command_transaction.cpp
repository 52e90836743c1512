#include "core/commands/command_transaction.h"

#include <algorithm>
#include <cstring>

#include "core/arrays.h"
#include "core/trace_params.h"
#include "core/trace_store.h"

namespace command_transaction_detail {

int TraceCount(const CTraceParams& p) {
  return std::clamp(std::min(p.i_number_of_traces, p.i_capacity), 0, g_TraceStore.nMaxTraces);
}

int SampleCount(const CHeader& h) { return std::clamp(h.i_samples, 0, g_TraceStore.nMaxSamples); }

void CopyTraces(const CHeader* fromHeaders, float* const* fromRows, CHeader* toHeaders, float* const* toRows, int n) {
  for (int i = 0; i < n; ++i) {
    toHeaders[i] = fromHeaders[i];
    const int m = SampleCount(fromHeaders[i]);
    if (m > 0) std::memcpy(toRows[i], fromRows[i], sizeof(float) * static_cast<std::size_t>(m));
  }
}

// The store's spare rows take the place of undo level 2 while a
// transaction runs; afterwards they hold whichever rows the store let go.
float**& SpareRows() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppDataSpare) s.ppDataSpare = AllocFloatMatrix(0, s.nMaxTraces - 1, 0, s.nMaxSamples - 1);
  return s.ppDataSpare;
}

// The store's spare parameter object (the transactions never nest), made
// again only when the capacity changes.
CTraceParams& SpareParams(int capacity) {
  CTraceStore& s = g_TraceStore;
  if (!s.pParamsSpare) s.pParamsSpare = new CTraceParams;
  CTraceParams& spare = *s.pParamsSpare;
  if (spare.i_arrays_allocated != 1 || spare.i_capacity != capacity) spare.AllocateArrays(std::max(capacity, 1));
  return spare;
}

}  // namespace command_transaction_detail

CCommandTransaction::CCommandTransaction() = default;
CCommandTransaction::~CCommandTransaction() = default;

void CCommandTransaction::Begin() {
  using namespace command_transaction_detail;
  CTraceStore& s = g_TraceStore;
  m_nSnapshots = s.nUndoSnapshots;
  m_bRedo = s.bRedoAvailable;
  // Undo level 2 as it is now: its rows change places with a spare
  // matrix of the same shape, so nothing is copied.
  const int n2 = TraceCount(parameterUndo2);
  m_level2Headers.assign(s.pHeadersUndo2, s.pHeadersUndo2 + n2);
  m_level2Values = UndoLevelTraceRowValues(2);
  std::swap(s.ppDataUndo2, SpareRows());
  m_bLevel2Params = parameterUndo2.i_arrays_allocated == 1;
  if (m_bLevel2Params) parameterUndo2.CopyTo(SpareParams(parameterUndo2.i_capacity));
  // What the snapshot does not keep of the current set.
  const int n = TraceCount(parameter);
  m_scales.assign(parameter.pf_trace_scale, parameter.pf_trace_scale + n);
  m_maxImaginary.assign(parameter.pf_max_amplitude_im, parameter.pf_max_amplitude_im + n);
  m_selected.assign(parameter.pi_selected, parameter.pi_selected + n);
  m_fMaxImaginary = parameter.f_max_amplitude_im;
  SaveUndoSnapshot();
  m_bBegun = true;
}

void CCommandTransaction::Rollback() {
  using namespace command_transaction_detail;
  if (!m_bBegun) return;
  CTraceStore& s = g_TraceStore;
  // current <- undo 1 (the state before the command)
  CopyTraces(s.pHeadersUndo1, s.ppDataUndo1, s.pHeaders, s.ppData, TraceCount(parameterUndo1));
  parameterUndo1.CopyTo(parameter);
  const int n = std::min<int>(TraceCount(parameter), static_cast<int>(m_scales.size()));
  std::copy_n(m_scales.begin(), n, parameter.pf_trace_scale);
  std::copy_n(m_maxImaginary.begin(), n, parameter.pf_max_amplitude_im);
  std::copy_n(m_selected.begin(), n, parameter.pi_selected);
  parameter.f_max_amplitude_im = m_fMaxImaginary;
  RestoreTraceRowValues(UndoLevelTraceRowValues(1));
  // undo 1 <- undo 2, undo 2 <- what it held before
  if (m_nSnapshots > 0) {
    CopyTraces(s.pHeadersUndo2, s.ppDataUndo2, s.pHeadersUndo1, s.ppDataUndo1, TraceCount(parameterUndo2));
    parameterUndo2.CopyTo(parameterUndo1);
    UndoLevelTraceRowValues(1) = std::move(UndoLevelTraceRowValues(2));
  }
  UndoLevelTraceRowValues(2) = std::move(m_level2Values);
  std::swap(s.ppDataUndo2, SpareRows());
  std::copy(m_level2Headers.begin(), m_level2Headers.end(), s.pHeadersUndo2);
  if (m_bLevel2Params) SpareParams(parameterUndo2.i_capacity).CopyTo(parameterUndo2);
  s.nUndoSnapshots = m_nSnapshots;
  s.bRedoAvailable = m_bRedo;
  m_bBegun = false;
}
