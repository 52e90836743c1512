// The CCA commands of Option > Surface wave analysis > Option > CCA: the
// ratio of the record, the ratio averaged over the file list, and its
// phase velocity-frequency image.
#include <algorithm>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "core/group/file_group.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "surfacewave/cca/cca.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"

namespace cca_commands_detail {


bool AskCompensation() {
  return platform::AfxMessageBox("Apply noise compensation ?", platform::MB_YESNO) == platform::IDYES;
}

}  // namespace cca_commands_detail

// Asks for the circle and the compensation, then replaces the traces in memory by the ratio rows.
// A fileList of 1 averages over the file list; other values analyse the record in memory. Leaving
// the diameter dialog without OK changes neither settings nor traces.
void CMarlock95View::OnCalculateCca(int fileList) {
  if (!CheckTracesForProcessing(2)) return;
  CSettingsSection settings;
  // The diameter of the circle, in metres: a stored value out of the range
  // starts the dialog within it, and OK takes none outside it.
  float diameter = 1.0f;
  // One exchange serves both the read and the write, so key, variable and range cannot drift apart
  // between them.
  const auto exchange = [&](CSettingsExchange& x) {
    x.Float("CCA_DIAMETER", diameter, kMinCcaDiameter, kMaxCcaDiameter);
  };
  ReadSettings(settings, exchange);
  CDlgFloatInput dlg(kMinCcaDiameter, kMaxCcaDiameter);
  dlg.m_csPrompt = "Diameter of CCA (m)";
  dlg.m_fValue = diameter;
  if (dlg.DoModal() != platform::IDOK) return;
  diameter = dlg.m_fValue;
  // Compensation needs the centre receiver, so it is asked with four traces or more.
  const int traces = TracesInMemory();
  // The trace count is tested first, so with three traces the question is not shown and
  // compensation is 0. With four, traces 0 to 2 form the circle and trace 3 is the centre.
  const int compensation = traces >= 4 && cca_commands_detail::AskCompensation() ? 1 : 0;
  if (fileList == 0) settings.PutInt("bUseCenter", compensation);
  // Stored before the calculation starts, so the diameter is kept even when the run fails or is
  // cancelled and the traces are rolled back.
  WriteSettings(settings, exchange);
  g_SurfaceWaveParams.bNoiseCompensation = compensation;
  RefreshAxisUnits();
  // Begun before the calculation because that works in place on the store's rows and headers; a
  // count of 0 or less takes the Rollback path.
  CCommandTransaction transaction;
  transaction.Begin();
  CTraceStore& s = g_TraceStore;
  int circle = 0;
  // The dialog and the setting hold a diameter while the analysis takes a radius: 1 m entered
  // gives 0.5.
  const float radius = diameter * 0.5f;
  const int count = fileList == 1
                        ? CalculateCcaOfFileList(radius, s.pHeaders, s.ppData, &circle, compensation, this)
                        : CalculateCca(radius, traces, s.pHeaders, s.ppData, &circle, compensation);
  if (count <= 0) {
    transaction.Rollback();
    Invalidate();
    return;
  }
  g_SurfaceWaveParams.nCcaCount = circle;
  const float df = s.pHeaders[0].f_sampling / 1000.0f;
  const int n = s.pHeaders[0].i_samples;
  HandOverMadeSet(this, parameter, count, CRecordKind{kDataCcaRatio, kDomainFk, parameter.i_display_variant});
  parameter.i_traces_shown = count;
  parameter.i_max_samples = n;
  // Only the first quarter of the samples is shown, and the end of the axis below uses the same
  // quarter: 1024 samples show 256 and end at 256 df.
  parameter.i_samples_shown = n / 4;
  parameter.f_sampling_ms = df;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = static_cast<float>(n / 4) * df;
  parameter.i_data_domain = kDomainFk;
  parameter.i_data_kind = kDataCcaRatio;
  parameter.f_first_receiver = 0.0f;
  parameter.f_last_receiver = CmToMetres(s.pHeaders[count - 1].i_source);
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  for (int i = 0; i < count; ++i) parameter.pf_trace_scale[i] = 1.0f;
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

// Turns the ratio traces in memory into the image, so a CCA ratio has to be calculated first.
// Nothing is touched unless the parameter dialog returns 1.
void CMarlock95View::OnCcaPhaseVelocity() {
  if (CPhaseVelocity::EditParameters(g_SurfaceWaveParams) != 1) return;
  CCommandTransaction transaction;
  transaction.Begin();
  int compensation = 0;
  // Both tests are needed: the flag tells that the last ratio run used compensation, the trace
  // count that a second row, the noise term, is there to use.
  if (parameter.i_number_of_traces > 1 && g_SurfaceWaveParams.bNoiseCompensation == 1)
    compensation = cca_commands_detail::AskCompensation() ? 1 : 0;
  CTraceStore& s = g_TraceStore;
  const int count = TransformCcaToPhaseVelocity(g_SurfaceWaveParams, s.pHeaders, s.ppData, compensation);
  if (count <= 0) {
    transaction.Rollback();
    Invalidate();
    return;
  }
  CSurfaceWaveParams& p = g_SurfaceWaveParams;
  HandOverMadeSet(this, parameter, count);
  parameter.i_traces_shown = count;
  parameter.i_max_samples = p.nOutputSamples;
  parameter.i_samples_shown = p.nOutputSamples;
  // Step and end of the axis carry the same factor 1000, so the end stays the step times the
  // number of output samples; change both together.
  parameter.f_sampling_ms = p.PV_INTERVAL * 1000.0f;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = p.PV_INTERVAL * 1000.0f * static_cast<float>(p.nOutputSamples);
  parameter.f_first_receiver = s.pHeaders[0].f_receiver / 100.0f;
  parameter.f_last_receiver = s.pHeaders[count - 1].f_receiver / 100.0f;
  parameter.i_data_kind = kDataPhaseVelocity;
  parameter.i_data_domain = kDomainFrequency;
  parameter.i_display_variant = 2;
  g_SurfaceWaveParams.iImageKind = 0;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  platform::AfxMessageBox("CCA completed");
  SetMaximumAmplitudeToOne();
  parameter.SelectDisplaySet(2);
  Invalidate();
}
