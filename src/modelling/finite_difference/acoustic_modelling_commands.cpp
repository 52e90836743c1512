// The view's acoustic finite-difference modelling (Option > etc. > Velocity
// model > "Acoustic Finite Difference", "Continue", "Finish"): a point
// source in the velocity model recorded by 20 receivers at 100 m depth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/record_install.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/status_text.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "modelling/finite_difference/acoustic_modelling.h"
#include "modelling/finite_difference/finite_difference_dialog.h"
#include "modelling/finite_difference/stability.h"
#include "modelling/grid/velocity_model.h"
#include "modelling/migration/depth_section.h"
#include "modelling/modelling_command_ids.h"
#include "processing/wavelets/wavelet.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "processing/wavelets/wavelet.h"
#include "platform/command_rows.h"


namespace acoustic_modelling_detail {

constexpr float kDialogSamplingTimeMs = 0.1f;
constexpr float kDialogFrequency = 200.0f;
// A grid row, not a depth: it lies 100 cells down, so at 100 m only when the cell size is 1 m.
constexpr int kReceiverRow = 100;

// Receiver i of the run: column 10 i + 5 on row 100.
int ReceiverColumn(int i) { return 10 * i + 5; }

// A message when the run cannot be made, empty when it can.
std::string RefusalOf(const CVelocityModel& m, const CFiniteDifferenceRun& run, int firstSample) {
  // The tests run in order and the first that fails supplies the message. Nothing is changed here,
  // so the caller can refuse before it touches the model or the traces.
  char text[256];
  if (g_TraceStore.nMaxTraces < run.nReceivers || parameter.i_capacity < run.nReceivers) {
    std::snprintf(text, sizeof text, "The modelling records %d traces, but the trace memory holds only %d.",
                  run.nReceivers, std::min(g_TraceStore.nMaxTraces, parameter.i_capacity));
    return text;
  }
  // A source outside the grid arrives here as column or row -1, set by OnAcousticFiniteDifference.
  if (run.nSourceColumn < 0 || run.nSourceColumn >= m.nModelX || run.nSourceRow < 0 || run.nSourceRow >= m.nModelZ) {
    std::snprintf(text, sizeof text, "The source must lie in the model: 0 to %g m along it and 0 to %g m deep.",
                  (m.nModelX - 1) * m.fCellSize, (m.nModelZ - 1) * m.fCellSize);
    return text;
  }
  // Only the last receiver needs testing, since the columns grow with i: for 20 receivers it is
  // column 195, so the model needs 196 columns and 101 rows.
  if (ReceiverColumn(run.nReceivers - 1) >= m.nModelX || kReceiverRow >= m.nModelZ) {
    std::snprintf(text, sizeof text, "The receivers need a model of at least %d columns and %d rows.",
                  ReceiverColumn(run.nReceivers - 1) + 1, kReceiverRow + 1);
    return text;
  }
  // The sum is taken in long long so that a huge sample count from the dialog cannot overflow.
  // With room for 1000 samples, a start at 1 allows 999 steps and refuses 1000.
  if (run.nSamplesPerRun < 1 || static_cast<long long>(firstSample) + run.nSamplesPerRun > g_TraceStore.nMaxSamples) {
    std::snprintf(text, sizeof text,
                  "The traces hold at most %d samples: %d more time steps from sample %d do not fit.\n\n Use fewer "
                  "samples or Finish the run.",
                  g_TraceStore.nMaxSamples, std::max(run.nSamplesPerRun, 0), firstSample);
    return text;
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative values;
  // infinity needs the second test.
  if (!(run.fFrequency > 0.0f) || !std::isfinite(run.fFrequency)) return "The source frequency must be positive.";
  return UnstableStepMessage(run.iMethod, LargestVelocity(m.velocity, m.nModelX, m.nModelZ), run.fTimeStep, m.fCellSize);
}

// A message when the stopped run cannot go on or finish: its traces are no
// longer the record shown (another record took their rows).
std::string RefusalOfStoppedRun(const CFiniteDifferenceRun& run) {
  // The trace count alone could match another record of 20 traces, so the serial number must agree
  // too.
  if (parameter.i_number_of_traces == run.nReceivers && parameter.i_record_serial == run.nRecordSerial) return {};
  return "The traces of the finite-difference run are no longer shown: start a new run.";
}

// The run's traces as a made record: receiver i at its column on the
// surface line, `samples` samples of the run's time step.
void SetRunHeaders(const CFiniteDifferenceRun& run, float cellSize, int traces, int samples) {
  for (int i = 0; i < traces; ++i) {
    CHeader& h = g_TraceStore.pHeaders[i];
    // The position is cut to a whole number before it is multiplied by 100: column 15 with cells
    // of 1.5 gives 22.5, then 22, then 2200.
    SetMadeTraceHeader(h, i + 1, static_cast<int>(run.receiverColumn[i] * cellSize) * 100, 0);
    // Seconds to microseconds: a step of 0.0001 s is stored as 100.
    h.f_sampling = run.fTimeStep * 1000.0f * 1000.0f;
    h.i_samples = samples;
  }
}

}  // namespace acoustic_modelling_detail

namespace acoustic_modelling_commands_detail {

using View = CMarlock95View;

// A finite-difference run stopped before its end can go on or finish.
void Running(View& v, platform::CCmdUI& ui) {
  // The pointer is tested before nCurrentSample is read, because no run object exists until a
  // first calculation has completed.
  ui.Enable(g_VelocityModel.bModelExists == 1 && v.m_pFiniteDifferenceRun &&
            v.m_pFiniteDifferenceRun->nCurrentSample != 0);
}

// The first two rows share one handler, which decides between starting and continuing from
// nCurrentSample, not from the command chosen.
const platform::CommandRow<View> kCommands[] = {
    {ID_ACOUSTIC_FINITE_DIFFERENCE, [](View& v) { v.OnAcousticFiniteDifference(); },
     [](View&, platform::CCmdUI& ui) { ui.Enable(g_VelocityModel.bModelExists == 1); }},
    {ID_FINITE_DIFFERENCE_CONTINUE, [](View& v) { v.OnAcousticFiniteDifference(); }, Running},
    {ID_FINITE_DIFFERENCE_FINISH, [](View& v) { v.OnFiniteDifferenceFinish(); }, Running},
};

}  // namespace acoustic_modelling_commands_detail

void CMarlock95View::RegisterFiniteDifferenceCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, acoustic_modelling_commands_detail::kCommands);
}

void CMarlock95View::OnAcousticFiniteDifference() {
  using namespace acoustic_modelling_detail;
  CVelocityModel& m = g_VelocityModel;
  if (m.bModelExists != 1) return;
  // The command works on a copy of the run, kept only when it completes;
  // what it changes of the model is put back after Cancel.
  CFiniteDifferenceRun run = m_pFiniteDifferenceRun ? *m_pFiniteDifferenceRun : CFiniteDifferenceRun{};
  // Taken before MakeNonReflectingDensity and the new source position can alter the model; the
  // cancel branch puts these back itself, beside the transaction's rollback.
  const CModelGrid densityBefore = m.density;
  const float sourceXBefore = m.fSourceX, sourceDepthBefore = m.fSourceDepth;
  const bool starting = run.nCurrentSample == 0;
  int nonReflecting = 0;
  if (starting) {
    CDlgFiniteDifference dlg;
    // Time step and frequency open at fixed values, while method and sample count come from the
    // previous run if there was one, and the source position from the model.
    dlg.m_fSamplingTime = kDialogSamplingTimeMs;
    dlg.m_nSamples = run.nSamplesPerRun;
    dlg.m_iMethod = run.iMethod;
    dlg.m_fFrequency = kDialogFrequency;
    dlg.m_fSourceLocation = m.fSourceX;
    dlg.m_fSourceDepth = m.fSourceDepth;
    dlg.m_bNonReflecting = 0;
    if (dlg.DoModal() != platform::IDOK) return;
    // With no radio button chosen the dialog holds -1, which becomes method 0.
    run.iMethod = std::clamp(dlg.m_iMethod, 0, 3);
    run.nSamplesPerRun = dlg.m_nSamples;
    run.fTimeStep = dlg.m_fSamplingTime / 1000.0f;
    run.fFrequency = dlg.m_fFrequency;
    const float columns = dlg.m_fSourceLocation / m.fCellSize, rows = dlg.m_fSourceDepth / m.fCellSize;
    // The range is tested on the float because converting an out-of-range float or NaN to int is
    // undefined, and -0.5 would be cut to a valid 0. With 1 m cells, 12.7 m falls in column 12;
    // anything outside becomes -1 for RefusalOf to reject.
    run.nSourceColumn = columns >= 0.0f && columns < static_cast<float>(m.nModelX) ? static_cast<int>(columns) : -1;
    run.nSourceRow = rows >= 0.0f && rows < static_cast<float>(m.nModelZ) ? static_cast<int>(rows) : -1;
    nonReflecting = dlg.m_bNonReflecting;
    for (int i = 0; i < run.nReceivers; ++i) {
      run.receiverColumn[i] = ReceiverColumn(i);
      run.receiverRow[i] = kReceiverRow;
    }
    const std::string refusal = RefusalOf(m, run, 1);
    if (!refusal.empty()) {
      platform::AfxMessageBox(refusal);
      return;
    }
    // Stored only once the run is accepted, so a refused dialog leaves the model's source where it
    // was.
    m.fSourceX = dlg.m_fSourceLocation;
    m.fSourceDepth = dlg.m_fSourceDepth;
  } else {
    std::string refusal = RefusalOfStoppedRun(run);
    if (refusal.empty()) refusal = RefusalOf(m, run, run.nCurrentSample);
    if (!refusal.empty()) {
      platform::AfxMessageBox(refusal);
      return;
    }
  }
  // nonReflecting stays 0 when a run is continued, so the density is remade only at a start, and
  // before the propagator is given it.
  if (nonReflecting == 1) MakeNonReflectingDensity();

  CCommandTransaction transaction;
  transaction.Begin();
  CTraceStore& store = g_TraceStore;
  if (starting) {
    // The run's traces are a record made in place of the one shown (whose
    // picks are filed and whose file they never are), recorded from sample
    // 1 on: nothing of earlier traces stays.
    SetRunHeaders(run, m.fCellSize, run.nReceivers, run.nSamplesPerRun + 1);
    // One value more than nMaxSamples is cleared, because samples are indexed from 1 and index 0
    // exists as well.
    for (int i = 0; i < run.nReceivers; ++i) std::fill_n(store.ppData[i], store.nMaxSamples + 1, 0.0f);
    CNewRecord made;
    made.origin = RecordOrigin::kMade;
    made.count = run.nReceivers;
    made.kind = CRecordKind{};
    InstallRecord(made);
    // Read after InstallRecord, so that it names the record just made; RefusalOfStoppedRun later
    // compares it with the one shown.
    run.nRecordSerial = parameter.i_record_serial;
    run.propagator = CWavePropagator(m_nParallelThreads);
    run.propagator.Start(run.iMethod, m.velocity, &m.density, m.nModelX, m.nModelZ, m.fCellSize, run.fTimeStep);
  }
  const int s0 = starting ? 1 : run.nCurrentSample;
  // The wavelet is built from its beginning even when continuing, so the source carries on without
  // a jump. With 100 steps per run, the first run reads entries 1 to 100 of 102 and the second 101
  // to 200 of 202.
  std::vector<float> wavelet(static_cast<std::size_t>(s0) + run.nSamplesPerRun + 1);
  // The Ricker wavelet, read by absolute sample index from 1.
  GenerateWavelet(kWaveletRicker, 0, s0 + run.nSamplesPerRun, wavelet.data(), run.fFrequency, 0.0f, 1.0f, 0.0f,
                  run.fTimeStep);

  CWaveField& p = run.propagator.p;
  CCommandProgress progress(this, run.nSamplesPerRun);
  char text[96];
  const auto inject = [&](int sample) {
    // Added to the current level rather than assigned, so waves already passing through the source
    // node are kept.
    p.At(CWavePropagator::CurrentLevel(sample), run.nSourceColumn, run.nSourceRow) += wavelet[sample];
    std::snprintf(text, sizeof text, " Finite difference calculation : Sample  =%d ", sample);
    DrawModellingText(10, -60, text);
  };
  const auto record = [&](int sample) {
    // Receivers read the level this step produces, not the one the source was added to, and the
    // sign is reversed on the way into the trace.
    const int level = CWavePropagator::NewLevel(sample);
    for (int i = 0; i < run.nReceivers; ++i)
      store.ppData[i][sample] = static_cast<float>(-p.At(level, run.receiverColumn[i], run.receiverRow[i]));
    return progress.Step();
  };
  // A false result drops the working copy. The member run keeps its old nCurrentSample, so a
  // continued run can be taken up again from the same sample.
  if (!run.propagator.Run(s0, run.nSamplesPerRun, inject, record)) {
    transaction.Rollback();
    m.density = densityBefore;
    m.fSourceX = sourceXBefore;
    m.fSourceDepth = sourceDepthBefore;
    Invalidate();
    return;
  }
  run.nCurrentSample = s0 + run.nSamplesPerRun;
  // From here on run is moved from, so the code below reads the field through done.
  m_pFiniteDifferenceRun = std::make_unique<CFiniteDifferenceRun>(std::move(run));
  DrawModellingText(kStatusTextOrigin.x, kStatusTextOrigin.y, "End of calculation");

  // The wavefield after the last step, as the model picture shows it.
  const CFiniteDifferenceRun& done = *m_pFiniteDifferenceRun;
  // nCurrentSample is the next step to compute, so the last one finished is one less: 100 after a
  // first run of 100 steps.
  const int last = CWavePropagator::NewLevel(done.nCurrentSample - 1);
  CModelGrid& snapshot = g_ModelGrids.wavefield;
  snapshot.Resize(m.nModelX, m.nModelZ, m.fCellSize);
  // Starting both limits at 0 keeps zero inside the range even if the field has one sign
  // throughout.
  snapshot.vmin = snapshot.vmax = 0.0f;
  for (int i = 0; i < m.nModelX; ++i)
    for (int j = 0; j < m.nModelZ; ++j) {
      const float v = static_cast<float>(done.propagator.p.At(last, i, j));
      // Values lie column after column: with 200 rows, column 2 and row 3 is element 403.
      snapshot.values[static_cast<std::size_t>(i) * m.nModelZ + j] = v;
      snapshot.vmin = std::min(snapshot.vmin, v);
      snapshot.vmax = std::max(snapshot.vmax, v);
    }
  g_nContourSource = 3;
  contour.i_plot_kind = -2;
  contour.i_contour_lines = 0;
  store.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnFiniteDifferenceFinish() {
  const CVelocityModel& m = g_VelocityModel;
  if (m.bModelExists != 1 || !m_pFiniteDifferenceRun || m_pFiniteDifferenceRun->nCurrentSample == 0) return;
  CFiniteDifferenceRun& run = *m_pFiniteDifferenceRun;
  // Without this test, Finish would write the run's headers over another record's traces.
  const std::string refusal = acoustic_modelling_detail::RefusalOfStoppedRun(run);
  if (!refusal.empty()) {
    platform::AfxMessageBox(refusal);
    return;
  }
  CTraceStore& store = g_TraceStore;
  const int traces = std::min(run.nReceivers, store.nMaxTraces);
  // After 100 steps from sample 1 this is 101, the same count the headers received at the start;
  // each continued run raises it.
  const int samples = std::min(run.nCurrentSample, store.nMaxSamples);
  CCommandTransaction transaction;
  transaction.Begin();
  // The trace values are already in the store, recorded during the steps, so only headers and
  // record settings are written here.
  acoustic_modelling_detail::SetRunHeaders(run, m.fCellSize, traces, samples);
  CNewRecord record;
  record.origin = RecordOrigin::kMade;
  record.count = traces;
  record.kind = CRecordKind{};
  record.scales = CRecordScales{50.0f, 25.0f};
  InstallRecord(record);
  UpdateDataExtents(0);
  g_nDisplayMode = kDisplayTraces;
  // Cleared last, after the sample count was taken from it. This disables Continue and Finish, and
  // the run object stays to supply the next dialog's method and sample count.
  run.nCurrentSample = 0;
  store.bDataModified = 1;
  Invalidate();
}
