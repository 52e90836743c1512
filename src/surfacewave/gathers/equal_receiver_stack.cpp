// The vertical stack of the traces that share a receiver position (the
// stack of shot cross-correlation gathers of several shots).
#include <algorithm>
#include <vector>

#include "app/record_install.h"
#include "core/header.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/stacking/stack.h"
#include "surfacewave/passive_common.h"

int CMarlock95Functions::StackEqualReceiverTraces(int showDialog) {
  CTraceStore& s = g_TraceStore;
  const int count = TracesInMemory();
  if (count < 1) return 0;
  CStack dlg;
  if (showDialog == 1 && dlg.DoModal() != platform::IDOK) return 0;
  const int method = std::clamp(dlg.m_iMethod, 0, 3);
  const float step = parameter.f_sampling_ms;
  const int window = method == 0 || !(step > 0.0f) ? 0 : std::max(2, static_cast<int>(dlg.m_fWindowMs / step));
  // The snapshot first: Undo gives the traces back in their own order.
  CCommandTransaction transaction;
  transaction.Begin();
  CSeg2File::SortTracesByReceiver(count, s.pHeaders, s.ppData, parameter.pf_max_amplitude);
  const int n = std::clamp(s.pHeaders[0].i_samples, 0, s.nMaxSamples);
  // A group of any size: its traces are copied before the stack overwrites
  // row k, which never lies beyond the group's first trace.
  std::vector<std::vector<double>> group;
  std::vector<double> out(static_cast<std::size_t>(n));
  int k = 0;
  for (int i = 0; i < count; ++i) {
    group.emplace_back(s.ppData[i], s.ppData[i] + n);
    const bool last = i + 1 == count;
    if (!last && s.pHeaders[i + 1].i_receiver == s.pHeaders[i].i_receiver) continue;
    std::vector<double*> rows;
    for (std::vector<double>& g : group) rows.push_back(g.data());
    CStack::StackTraces(static_cast<int>(rows.size()), n, method, window, rows.data(), out.data());
    const CHeader source = s.pHeaders[i];
    CHeader& h = s.pHeaders[k];
    h.i_receiver = source.i_receiver;
    h.f_receiver = source.f_receiver;
    h.i_source = source.i_source;
    h.i_gain = source.i_gain;
    h.i_component = source.i_component;
    h.f_delay = source.f_delay;
    h.f_sampling = source.f_sampling;
    h.i_samples = n;
    h.i_channel = k;
    for (int j = 0; j < n; ++j) s.ppData[k][j] = static_cast<float>(out[static_cast<std::size_t>(j)]);
    if (!last) DrawViewText(m_pView, kStatusTextOrigin.x, kStatusTextOrigin.y, platform::Format("Vertical stacking : trace = %d       ", k));
    group.clear();
    ++k;
  }
  HandOverMadeSet(m_pView, parameter, k);
  parameter.i_traces_shown = k;
  UpdateMaxAmplitudes();
  for (int i = 0; i < k; ++i) parameter.pi_selected[i] = 1;
  s.bDataModified = 1;
  return 1;
}
