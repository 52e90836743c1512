// Automatic time shifts: the traces of other components at the receiver of
// a reference trace are aligned to it by the peak of the circular
// correlation or of the semblance, and S-wave records of opposite polarity
// (two components at the same receivers) by the peak of their stacked
// correlation or semblance. Long runs show progress; Cancel puts the traces
// and the undo levels back.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/common/trace_set.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "core/commands/trace_steps.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/spectral/spectral_toolbox.h"
#include "processing/stacking/stack.h"

namespace automatic_alignment_detail {

// The index of the largest |c[i]| (the first of equal ones), as a signed
// circular lag.
int PeakLag(const double* c, int n) {
  int d = 0;
  double best = -1.0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(c[i]) > best) {
      best = std::fabs(c[i]);
      d = i;
    }
  return d > n / 2 ? d - n : d;
}

// The first m samples of a trace as doubles (zeros beyond its own length),
// times sign.
// The samples of a trace that lie within the first m.
int SamplesOf(const CHeader& h, int m) { return std::clamp(std::min(h.i_samples, g_TraceStore.nMaxSamples), 0, m); }

std::vector<double> TraceSamples(const float* row, const CHeader& h, int m, double sign) {
  std::vector<double> x(static_cast<std::size_t>(m), 0.0);
  const int have = SamplesOf(h, m);
  for (int j = 0; j < have; ++j) x[j] = sign * row[j];
  return x;
}

bool SameReceiver(const CHeader& a, const CHeader& b) { return std::abs(a.i_receiver - b.i_receiver) < 0.1; }

}  // namespace automatic_alignment_detail

int CMarlock95View::AlignComponents(int circular, int semblance) {
  using namespace automatic_alignment_detail;
  const int count = picking_traces::Count();
  int reference = -1;
  for (int i = 0; i < count && reference < 0; ++i)
    if (parameter.pi_selected[i] == 1) reference = i;
  if (reference < 0) {
    platform::AfxMessageBox(semblance == 1 ? "基本波形が指定されていません" : "Select a trace !");
    return 0;
  }
  CTraceStore& s = g_TraceStore;
  const int n = picking_traces::Samples();
  CCommandTransaction transaction;
  transaction.Begin();
  const CHeader ref = s.pHeaders[reference];
  const std::vector<double> a = TraceSamples(s.ppDataUndo1[reference], ref, n, 1.0);
  std::vector<double> c(static_cast<std::size_t>(n));
  const bool done = RunTraceSteps(this, transaction, count, [&](int t, CCommandProgress& progress) {
    const CHeader& h = s.pHeaders[t];
    if (!SameReceiver(h, ref) || h.i_component == ref.i_component) return;
    progress.DrawText(platform::Format(" Correlation : trace = %d ", t + 1));
    const std::vector<double> b = TraceSamples(s.ppDataUndo1[t], s.pHeadersUndo1[t], n, 1.0);
    if (semblance == 1)
      SemblanceByLag(a.data(), b.data(), c.data(), n);
    else
      CorrelateCircular(a.data(), b.data(), c.data(), n);
    const int d = PeakLag(c.data(), n);
    const float shift = static_cast<float>(d) * parameter.f_sampling_ms;
    if (circular == 1)
      ShiftComponentTracesCircular(shift, 0, h.i_component);
    else
      ShiftComponentTraces(shift, 0, h.i_component);
  });
  // The command leaves all components to be edited.
  m_iEditedComponent = -1;
  return done ? 1 : 0;
}

int CMarlock95View::CorrectSWaveShift(int semblance) {
  using namespace automatic_alignment_detail;
  const int count = picking_traces::Count();
  const int n = picking_traces::Samples();
  if (count < 2 || n < 2) return 0;
  CTraceStore& s = g_TraceStore;
  const int m = semblance == 1 ? n : std::min(NextPowerOfTwo(n, 1) / 2, n);
  CCommandTransaction transaction;
  transaction.Begin();
  const int reference = s.pHeaders[0].i_component;
  // The components correlated against the reference: they are the ones
  // that move (trace 1 may hold the reference component itself).
  std::set<int> correlated;
  std::vector<std::vector<float>> rows;
  std::vector<double> c(static_cast<std::size_t>(m));
  CPilotCorrelator correlator(m, CPilotCorrelator::kCircularSums);
  std::vector<float> sums(static_cast<std::size_t>(m));
  const bool done = RunTraceSteps(this, transaction, count, [&](int a, CCommandProgress& progress) {
    const CHeader& ha = s.pHeaders[a];
    if (ha.i_component != reference) return;
    const std::vector<double> x = TraceSamples(s.ppData[a], ha, m, 1.0);
    if (semblance != 1) correlator.SetPilot(s.ppData[a], SamplesOf(ha, m));
    for (int b = 0; b < count; ++b) {
      const CHeader& hb = s.pHeaders[b];
      if (b == a || hb.i_component == reference || !SameReceiver(ha, hb)) continue;
      progress.DrawText(platform::Format(semblance == 1 ? " Semblance calculation : trace = %d "
                                                        : " Correlation : trace = %d ",
                                         a + 1));
      correlated.insert(hb.i_component);
      std::vector<float> row(static_cast<std::size_t>(m));
      if (semblance == 1) {
        const std::vector<double> y = TraceSamples(s.ppData[b], hb, m, -1.0);
        SemblanceByLag(x.data(), y.data(), c.data(), m);
        for (int i = 0; i < m; ++i) row[i] = static_cast<float>(std::fabs(c[i]));
      } else {
        // The magnitude of the correlation: the sign of the second trace
        // does not matter.
        correlator.Correlate(s.ppData[b], SamplesOf(hb, m), sums.data());
        for (int i = 0; i < m; ++i) row[i] = std::fabs(sums[i]);
      }
      rows.push_back(std::move(row));
    }
  });
  if (!done) return 0;
  std::vector<float*> pointers;
  for (std::vector<float>& row : rows) pointers.push_back(row.data());
  std::vector<double> sum(static_cast<std::size_t>(m));
  StackNormalizedTraces(static_cast<int>(rows.size()), m, pointers.data(), sum.data());
  const int d = PeakLag(sum.data(), m);
  for (int component : correlated) ShiftComponentTraces(static_cast<float>(d) * parameter.f_sampling_ms, 0, component);
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  std::fill_n(parameter.pf_trace_scale, count, 1.0f);
  const float range = semblance == 1 ? 10000000.0f : 100000.0f;
  parameter.f_first_receiver = range;
  parameter.f_last_receiver = -range;
  parameter.i_data_domain = kDomainTime;
  s.bDataModified = 1;
  return 1;
}
