// The tau-p commands: the tau-p transform of the record (one
// trace per p) and the tau-p velocity filter (forward and inverse slant
// stack over the slownesses of a velocity band).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "app/record_install.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/command_view.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/transforms/taup.h"
#include "processing/transforms/taup_commands.h"
#include "processing/transforms/taup_record.h"
#include "processing/transforms/taup_settings.h"

namespace taup_commands_detail {

// p rows transformed between two looks at the progress window.
constexpr int kRowsPerStep = 16;

}  // namespace taup_commands_detail

// TaupVelocityFilter fills its dialog from these values and writes them back on OK before it
// checks them, so an entry it refuses is shown again the next time.
CTaupFilterSettings g_TaupFilter;

// Takes the smaller of the trace count and the capacity, then holds both sizes to the store's
// limits, so the copy never reads past nMaxTraces rows or nMaxSamples values.
CTaupRecord::CTaupRecord()
    : CTaupRecord(g_TraceStore.ppData, g_TraceStore.pHeaders,
                  std::clamp(std::min(parameter.i_number_of_traces, parameter.i_capacity), 0, g_TraceStore.nMaxTraces),
                  std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples), parameter.f_sampling_ms) {}

// The pointers in rows lead into work, so work must keep its size for as long as rows is in use.
CTaupRecord::CTaupRecord(const float* const* rows, const CHeader* headers, int count, int samplesPerTrace,
                         float dtMs)
    : traces(std::max(count, 0)), samples(std::max(samplesPerTrace, 0)), dt(dtMs) {
  // With no traces or a null array the record stays empty with traces 0, which CheckTaupRecord
  // later turns down.
  if (traces < 1 || !rows || !headers) {
    traces = 0;
    return;
  }
  x0 = CmToMetres(headers[0].i_source);
  offsets.resize(static_cast<std::size_t>(traces));
  // Zeros first: a trace shorter than the record is then silent beyond its own end, and every row
  // can be read for the full sample count.
  work.assign(static_cast<std::size_t>(traces) * samples, 0.0f);
  this->rows.resize(static_cast<std::size_t>(traces));
  for (int j = 0; j < traces; ++j) {
    // Offsets are signed and measured from the first header's source for all traces: a receiver at
    // 15 m with that source at 5 m gives 10 m, one at 2 m gives -3 m.
    offsets[j] = CmToMetres(headers[j].i_receiver) - x0;
    // A header count outside the record is held to it: with 1000 samples, 1200 copies 1000 and a
    // negative count copies none.
    const int m = std::clamp(headers[j].i_samples, 0, samples);
    std::copy(rows[j], rows[j] + m, work.begin() + static_cast<std::ptrdiff_t>(j) * samples);
    this->rows[j] = work.data() + static_cast<std::size_t>(j) * samples;
  }
}

// Works in place on the copy, so rows shows the scaled values while the trace store keeps its own.
// The velocity filter skips this step, since its output returns as record amplitudes.
void CTaupRecord::NormalizeEachTrace() {
  for (int j = 0; j < traces; ++j) NormalizeByPeakAbsolute(work.data() + static_cast<std::size_t>(j) * samples, samples);
}

bool CheckTaupRecord(const CTaupRecord& record) {
  if (!CheckTracesForProcessing(2)) return false;
  if (record.traces < 2) {
    platform::AfxMessageBox(Tr("At least two traces are needed !", "トレースが2本以上必要です！"));
    return false;
  }
  return true;
}

int CheckTaupRange(float minP, float maxP, float interval, int method, int capacity) {
  const char* problem = nullptr;
  // Finiteness is tested first because minP > maxP is false for a NaN and would let it through.
  // Only the first problem found is reported. Equal ends are accepted and give one p value.
  if (!std::isfinite(minP) || !std::isfinite(maxP) || !std::isfinite(interval))
    problem = Tr("The p values must be numbers !", "p の値は数値でなければなりません！");
  else if (!(interval > 0.0f))
    problem = Tr("The interval of p must be above 0 !", "p の間隔は 0 より大きくしてください！");
  else if (minP > maxP)
    problem = Tr("The minimum p must not be above the maximum p !", "最小 p が最大 p より大きくなっています！");
  else if (method < 0 || method > 2)
    problem = Tr("Choose a stacking method !", "スタックの方法を選んでください！");
  if (problem) {
    platform::AfxMessageBox(problem);
    return 0;
  }
  // For example, 0 to 1 at an interval of 0.25 gives trunc(4) + 1 = 5 values, both ends included.
  const int np = TaupCount(minP, maxP, interval);
  if (np < 1 || np > capacity) {
    platform::AfxMessageBox(platform::Format(
        Tr("The p range gives %d p values, more than the %d traces the memory holds !",
           "p の範囲から %d 本の p トレースができ、トレースの容量 %d を超えます！"),
        np < 1 ? 0 : np, capacity));
    return 0;
  }
  return np;
}

bool AskTaupSettings(CTaup& dlg) {
  dlg.m_fMinP = g_TaupSettings.TAUP_V_START;
  dlg.m_fMaxP = g_TaupSettings.TAUP_V_END;
  dlg.m_fInterval = g_TaupSettings.TAUP_V_PITCH;
  dlg.m_iMethod = g_TaupSettings.TAUP_I_STACK_MENU;
  dlg.m_fMinOffset = g_TaupSettings.fMinimumOffset;
  dlg.m_fMaxOffset = g_TaupSettings.fMaximumOffset;
  // The derived fields depend on the values just loaded, so they are computed before the dialog
  // opens.
  dlg.UpdateDerivedValues();
  return dlg.DoModal() == platform::IDOK;
}

// TaupTransform calls this only after CheckTaupRange has accepted the range, so a refused p range
// never replaces the kept one.
void StoreTaupSettings(const CTaup& dlg) {
  g_TaupSettings.TAUP_V_START = dlg.m_fMinP;
  g_TaupSettings.TAUP_V_END = dlg.m_fMaxP;
  g_TaupSettings.TAUP_V_PITCH = dlg.m_fInterval;
  g_TaupSettings.TAUP_I_STACK_MENU = dlg.m_iMethod;
  g_TaupSettings.fMinimumOffset = dlg.m_fMinOffset;
  g_TaupSettings.fMaximumOffset = dlg.m_fMaxOffset;
}

bool RunTaupForward(const CTaupLines& lines, const float* const* in, int method, float* const* out,
                    CCommandProgress& progress) {
  using taup_commands_detail::kRowsPerStep;
  // The last block may be short: 40 rows run as 16, 16 and 8. After a cancel the finished rows
  // stay in out, so the caller has to undo them.
  for (int first = 0; first < lines.Rows(); first += kRowsPerStep) {
    const int count = std::min(kRowsPerStep, lines.Rows() - first);
    // TaupForward numbers its output rows from 0 within the block, hence out + first.
    TaupForward(lines, in, first, count, method, out + first);
    if (!progress.Step()) return false;
  }
  return true;
}

bool TaupRowEnergies(const CTaupLines& lines, const float* const* in, int method, double* energies,
                     const std::function<bool()>& step) {
  using taup_commands_detail::kRowsPerStep;
  const int n = lines.Samples(), rowsInBlock = std::min(lines.Rows(), kRowsPerStep);
  // One block of at most 16 rows is reused for the whole range, so memory does not grow with the
  // number of p values.
  std::vector<float> block(static_cast<std::size_t>(std::max(rowsInBlock, 0)) * n);
  std::vector<float*> out(static_cast<std::size_t>(std::max(rowsInBlock, 0)));
  for (int i = 0; i < rowsInBlock; ++i) out[i] = block.data() + static_cast<std::size_t>(i) * n;
  for (int first = 0; first < lines.Rows(); first += kRowsPerStep) {
    const int count = std::min(kRowsPerStep, lines.Rows() - first);
    TaupForward(lines, in, first, count, method, out.data());
    for (int i = 0; i < count; ++i) {
      double e = 0.0;
      for (int t = 0; t < n; ++t) e += static_cast<double>(out[i][t]) * out[i][t];
      // out is indexed within the block, energies over all rows.
      energies[first + i] = e;
    }
    if (step && !step()) return false;
  }
  return true;
}

void TaupTransform(CMarlock95View& view) {
  // The input is copied here because the transform writes its rows over the same store arrays the
  // traces came from.
  CTaupRecord record;
  if (!CheckTaupRecord(record)) return;
  CTaup dlg;
  if (!AskTaupSettings(dlg)) return;
  const int capacity = std::min(g_TraceStore.nMaxTraces, parameter.i_capacity);
  const int np = CheckTaupRange(dlg.m_fMinP, dlg.m_fMaxP, dlg.m_fInterval, dlg.m_iMethod, capacity);
  if (np < 1) return;
  StoreTaupSettings(dlg);
  // Read now, because both receiver ends are overwritten with slownesses further down.
  const float distanceSpan = parameter.f_last_receiver - parameter.f_first_receiver;
  CCommandTransaction transaction;
  transaction.Begin();
  record.NormalizeEachTrace();
  const int n = record.samples;
  const float dt = record.dt;
  const CTaupLines lines(TaupSlownesses(dlg.m_fMinP, dlg.m_fInterval, np, 0), record.offsets, dt, n);
  // The number of blocks rounded up, matching the Step calls of RunTaupForward: 40 rows give 55 /
  // 16 = 3.
  CCommandProgress progress(&view, (np + taup_commands_detail::kRowsPerStep - 1) / taup_commands_detail::kRowsPerStep);
  progress.DrawText("Forward tau-P transform");
  if (!RunTaupForward(lines, record.rows.data(), dlg.m_iMethod, g_TraceStore.ppData, progress)) {
    transaction.Rollback();
    RepaintCommandView(&view);
    return;
  }
  // A copy by value, since the loop's first pass overwrites header 0.
  const CHeader first = g_TraceStore.pHeaders[0];
  for (int i = 0; i < np; ++i) {
    CHeader h = first;
    h.i_channel = i + 1;
    // The receiver position carries the slowness times 100, cut toward zero: p = 0.256 is stored
    // as 25, so values closer than 0.01 can share a position.
    h.i_receiver = static_cast<int>(std::trunc((dlg.m_fMinP + static_cast<float>(i) * dlg.m_fInterval) * 100.0f));
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = static_cast<int>(std::trunc(MetresToCm(record.x0)));
    h.i_gain = 1;
    h.i_component = 1;
    h.f_delay = 1.0f;
    // dt is in milliseconds, the header field takes a thousand times that: 0.5 becomes 500.
    h.f_sampling = dt * 1000.0f;
    h.i_samples = n;
    g_TraceStore.pHeaders[i] = h;
  }
  HandOverMadeSet(&view, parameter, np, CRecordKind{});
  CMarlock95Functions(&view).UpdateMaxAmplitudes();
  // Read back from the headers, so the ends agree with the truncated positions stored there.
  parameter.f_first_receiver = CmToMetres(g_TraceStore.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(g_TraceStore.pHeaders[np - 1].i_receiver);
  parameter.i_traces_shown = np;
  parameter.i_max_samples = n;
  parameter.i_samples_shown = n;
  parameter.i_data_domain = kDomainTime;
  parameter.i_normalize = 1;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = static_cast<float>(n) * dt;
  // The traces stand at slownesses: their own axis and scales.
  parameter.BeginSlownessDisplay(distanceSpan);
  g_TraceStore.bDataModified = 1;
  RepaintCommandView(&view);
}

void TaupVelocityFilter(CMarlock95View& view) {
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox("時間領域の波形ではありません");
    return;
  }
  CTaupRecord record;
  if (!CheckTaupRecord(record)) return;
  CDlgTaupFilter dlg;
  dlg.m_fMinVelocity = g_TaupFilter.fMinVelocity;
  dlg.m_fMaxVelocity = g_TaupFilter.fMaxVelocity;
  dlg.m_nP = g_TaupFilter.nP;
  dlg.m_iMethod = g_TaupFilter.iMethod;
  if (dlg.DoModal() != platform::IDOK) return;  // Cancel changes nothing
  g_TaupFilter.fMinVelocity = dlg.m_fMinVelocity;
  g_TaupFilter.fMaxVelocity = dlg.m_fMaxVelocity;
  // The cap applies to the kept value, and np below is taken from it, so larger entries run with
  // 100000.
  g_TaupFilter.nP = std::min(dlg.m_nP, 100000);
  g_TaupFilter.iMethod = dlg.m_iMethod;
  const float vMin = dlg.m_fMinVelocity, vMax = dlg.m_fMaxVelocity;
  const int np = g_TaupFilter.nP;
  const char* problem = nullptr;
  // Written as !(v > 0) so that zero and negative values both fail before the reciprocals are
  // taken.
  if (!std::isfinite(vMin) || !std::isfinite(vMax) || !(vMin > 0.0f) || !(vMax > 0.0f))
    problem = Tr("The velocities must be numbers above 0 !", "速度は 0 より大きい数値にしてください！");
  else if (!(vMin < vMax))
    problem = Tr("The minimum velocity must be below the maximum velocity !", "最小速度は最大速度より小さくしてください！");
  else if (np < 1)
    problem = Tr("At least one p value is needed !", "p の数は 1 以上にしてください！");
  else if (dlg.m_iMethod < 0 || dlg.m_iMethod > 2)
    problem = Tr("Choose a stacking method !", "スタックの方法を選んでください！");
  if (problem) {
    platform::AfxMessageBox(problem);
    return;
  }
  // The reciprocal reverses the order: 0.5 and 1.5 km/s become 2 and about 0.667 s/km, so p0 comes
  // from the maximum velocity.
  const float pa = 1.0f / vMin, pb = 1.0f / vMax;
  const float p0 = std::min(pa, pb), pEnd = std::max(pa, pb);
  // One p value stands alone (no step between values).
  const float dp = np > 1 ? std::fabs(pEnd - p0) / static_cast<float>(np - 1) : 0.0f;
  const int n = record.samples;
  // The last argument is 0 because p0 and dp are already slownesses.
  const CTaupLines lines(TaupSlownesses(p0, dp, np, 0), record.offsets, record.dt, n);

  CCommandTransaction transaction;
  transaction.Begin();
  float** out = g_TraceStore.ppData;
  // TaupFilterPass adds into out, so the old samples must be cleared first; the input survives in
  // record.
  for (int j = 0; j < record.traces; ++j) std::fill(out[j], out[j] + n, 0.0f);
  // The pass of the record, then that of an event in the band, which gives
  // the pass's gain.
  CCommandProgress progress(&view, 2 * ((np + kTaupRowsPerBlock - 1) / kTaupRowsPerBlock));
  progress.DrawText("Forward τ-P transform");
  const auto step = [&] { return progress.Step(); };
  std::vector<double> gains(static_cast<std::size_t>(record.traces));
  const bool passed = TaupFilterPass(lines, record.rows.data(), dlg.m_iMethod, out, step);
  // A stopped first pass skips the gain pass. Only a negative result means a stop; 0 leaves the
  // gains at 0, and the division below then passes over those traces.
  if (!passed || TaupFilterGains(lines, record.rows.data(), dlg.m_iMethod, gains.data(), step) < 0) {
    transaction.Rollback();
    RepaintCommandView(&view);
    return;
  }
  progress.DrawText("Inverse τ-P transform");
  // The forward and inverse sums have no scale: the kept events come back at
  // their own amplitude only divided by the pass's gains.
  for (int j = 0; j < record.traces; ++j)
    if (gains[j] > 0.0)
      for (int t = 0; t < n; ++t) out[j][t] = static_cast<float>(out[j][t] / gains[j]);
  // Runs after the division by the gains, so the maxima belong to the final samples.
  CMarlock95Functions(&view).UpdateMaxAmplitudes();
  std::fill_n(parameter.pf_trace_scale, record.traces, 1.0f);
  g_TraceStore.bDataModified = 1;
  RepaintCommandView(&view);
}
