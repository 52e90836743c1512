// The time-domain commands: DC and linear-trend removal, differentiation,
// integration in time, the total energy and signal-duration tables, and the
// two downhole (VSP) helpers. Every command that changes the traces takes
// an undo snapshot first.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/result_folder.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "core/result_file.h"
#include "core/commands/command_transaction.h"

namespace time_domain_commands_detail {

// Every command here works on the shared trace store and parameters, with trace counts cut to the
// smallest limit and sample counts clamped to what a row holds. Commands that rewrite traces open
// a transaction first. Integration, the two-way shift and the summation then read the snapshot
// rows in ppDataUndo1 and write ppData, so Begin has to come before their loops. DC removal, trend
// removal and differentiation go through CSeg2File and CMarlock95Functions and change ppData in
// place. The two table commands leave the traces alone and write a text file to the result folder.
int Traces() { return std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity}); }
int Samples() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }
int OwnLength(int i) { return std::clamp(g_TraceStore.pHeaders[i].i_samples, 0, g_TraceStore.nMaxSamples); }

// Subtracts the mean (or the least-squares line) of every trace over its
// own length.
template <typename Removal>
void RemoveFromEveryTrace(CMarlock95View* view, Removal remove) {
  const int count = Traces();
  CCommandTransaction transaction;
  if (count > 0) transaction.Begin();
  // Each trace is passed with its own clamped length, so samples beyond the end of a shorter trace
  // do not pull its mean or fitted line.
  for (int i = 0; i < count; ++i) remove(g_TraceStore.ppData[i], OwnLength(i));
  g_TraceStore.bDataModified = 1;
  view->Invalidate();
}

void CannotWrite(const char* name) {
  platform::AfxMessageBox(platform::Format(Tr("%s cannot be written in %s !", "%s を %s に書けません！"), name,
                                           ResultFolderOfShownFile().c_str()));
}

}  // namespace time_domain_commands_detail

void CMarlock95View::OnRemoveDc() {
  time_domain_commands_detail::RemoveFromEveryTrace(this, [](float* x, int n) { CSeg2File::RemoveMean(x, n); });
}

void CMarlock95View::OnRemoveLinearTrend() {
  time_domain_commands_detail::RemoveFromEveryTrace(this,
                                                     [](float* x, int n) { CSeg2File::RemoveLinearTrend(x, n); });
}

void CMarlock95View::OnDifferential() {
  using namespace time_domain_commands_detail;
  if (Traces() < 1) return;
  // DifferentiateTraces returns without a change below two samples, so the user is told here,
  // before a snapshot is taken.
  if (Samples() < 2) {
    platform::AfxMessageBox(Tr("Differentiation needs at least two samples per trace !",
                               "微分には1トレース2サンプル以上が必要です！"));
    return;
  }
  CCommandTransaction transaction;
  transaction.Begin();
  int selectedOnly = 0;
  // The question is asked only when a selection exists; otherwise selectedOnly stays 0 and no
  // trace is left out for being unselected.
  if (parameter.AnySelected() == 1)
    selectedOnly = platform::AfxMessageBox(Tr("Apply differential to only selected traces ?",
                                              "選択したトレースだけを微分しますか？"),
                                           platform::MB_YESNO) == platform::IDYES
                       ? 1
                       : 0;
  else
    parameter.f_max_amplitude = 0.0f;
  CMarlock95Functions(this).DifferentiateTraces(g_TraceStore.ppData, g_TraceStore.pHeaders, selectedOnly);
  Invalidate();
}

void CMarlock95View::OnIntegrationInTime() {
  using namespace time_domain_commands_detail;
  const int count = Traces();
  const int n = Samples();
  if (count < 1 || n < 1) return;
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < count; ++i) {
    const float* r = g_TraceStore.ppDataUndo1[i];
    float* x = g_TraceStore.ppData[i];
    float sum = 0.0f;
    // A running sum of absolute values, with no factor for the sampling interval: 1, -2, 3 becomes
    // 1, 3, 6. The curve therefore never falls along a trace.
    for (int j = 0; j < n; ++j) x[j] = sum += std::fabs(r[j]);
  }
  // The sums can grow far beyond the old peaks, so the stored maxima are computed again before the
  // redraw.
  RefreshMaxAmplitudes(count, n);
  Invalidate();
}

void CMarlock95View::OnTotalEnergy() {
  using namespace time_domain_commands_detail;
  // A result of the user's: never over a file that is there (the next free name).
  CResultFile file(ResultFolderOfShownFile(), "energy.txt", "w");
  std::FILE* f = file.get();
  if (!f) {
    CannotWrite("energy.txt");
    return;
  }
  const int count = Traces();
  const int n = Samples();
  // One output line per sample index, not per trace. The square root of x * x is |x|, so 3 and -4
  // at the same index of two traces give 7.
  for (int i = 0; i < n; ++i) {
    float sum = 0.0f;
    for (int t = 0; t < count; ++t) {
      const float x = g_TraceStore.ppData[t][i];
      sum += std::sqrt(x * x);
    }
    std::fprintf(f, " %f \n", static_cast<double>(sum));
  }
  file.Close();
}

void CMarlock95View::OnTwoWayTimeTransform() {
  using namespace time_domain_commands_detail;
  const int count = Traces();
  const int n = Samples();
  // Written as a negated comparison so that a NaN interval is turned away along with zero and
  // negative ones, before it divides the picks.
  if (count < 1 || !(parameter.f_sampling_ms > 0.0f)) return;
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < count; ++i) {
    const double shift = std::trunc(static_cast<double>(parameter.pf_pick[i] / parameter.f_sampling_ms));
    // Clamped while still a double, because converting an out-of-range value to int is undefined.
    // A shift of n samples either way already empties the trace, so nothing is lost by the limit.
    const int k = static_cast<int>(std::clamp(shift, static_cast<double>(-n), static_cast<double>(n)));
    const float* r = g_TraceStore.ppDataUndo1[i];
    float* x = g_TraceStore.ppData[i];
    // Moves the trace later by its own pick time and fills the gap with zeros: a pick of 12.5 at
    // an interval of 0.5 gives k = 25, so old sample 0 lands at index 25. A negative k moves it
    // earlier and clears the tail. Reading the snapshot keeps samples from being overwritten
    // before they are used.
    for (int j = 0; j < n; ++j) x[j] = j < k || j - k >= n ? 0.0f : r[j - k];
    // The event at the pick has moved by about the pick time, so the doubled pick still points at
    // it: 12.5 becomes 25.
    parameter.pf_pick[i] *= 2.0f;
  }
  g_nMouseMode = kMouseNone;
  Invalidate();
}

void CMarlock95View::OnVerticalSummation() {
  using namespace time_domain_commands_detail;
  const int count = Traces();
  const int n = Samples();
  CTraceStore& s = g_TraceStore;
  // The result fills three rows even when fewer traces are summed, so both the store and the
  // parameter arrays need room for three.
  if (count < 1 || s.nMaxTraces < 3 || parameter.i_capacity < 3) return;
  CCommandTransaction transaction;
  transaction.Begin();
  // Cancel does not stop the command; it only means that the traces are summed without being
  // divided by their peaks.
  const bool normalise = platform::AfxMessageBox("Nornalize each trace ?", platform::MB_OKCANCEL) == platform::IDOK;
  std::vector<float> sum(static_cast<std::size_t>(n), 0.0f);
  for (int k = 0; k < count; ++k) {
    const float peak = parameter.pf_max_amplitude[k];
    // A trace whose stored peak is zero is added undivided, which avoids a division by zero. The
    // peaks are those from before the command, as RefreshMaxAmplitudes replaces them only after
    // the sum is made.
    const bool divide = normalise && peak > 0.0f;
    for (int i = 0; i < n; ++i) sum[i] += divide ? s.ppDataUndo1[k][i] / peak : s.ppDataUndo1[k][i];
  }
  // Fewer than three traces: the rows that were empty take the first header.
  for (int r = count; r < 3; ++r) s.pHeaders[r] = s.pHeaders[0];
  // The three rows are identical copies of the one sum; they differ only in their headers.
  for (int r = 0; r < 3; ++r) std::copy(sum.begin(), sum.end(), s.ppData[r]);
  HandOverMadeSet(this, parameter, 3, CRecordKind{parameter.i_data_kind, kDomainTime, parameter.i_display_variant});
  RefreshMaxAmplitudes(3, n);
  parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(s.pHeaders[2].i_receiver);
  parameter.i_traces_shown = 3;
  parameter.i_samples_shown = n;
  parameter.i_data_domain = kDomainTime;
  g_nMouseMode = kMouseNone;
  parameter.f_time_start = 0.0f;
  // The shown window covers the whole sum: 1000 samples at 0.5 ms end at 500 ms.
  parameter.f_time_end = static_cast<float>(n) * parameter.f_sampling_ms;
  Invalidate();
}

void CMarlock95View::OnSignalDuration() {
  // A negative result means that the table could not be opened; otherwise it is the number of
  // traces written.
  if (CMarlock95Functions(this).WriteDurationFile() < 0) time_domain_commands_detail::CannotWrite("Duration.dat");
}
