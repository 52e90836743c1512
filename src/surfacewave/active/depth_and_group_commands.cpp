// Option > Surface wave analysis: velocity-depth transformation, group
// velocity analysis and successive cross correlation.
#include <algorithm>
#include <string>
#include <vector>

#include "core/read_report.h"
#include "core/result_folder.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "core/result_file.h"
#include "processing/correlation/correlation_routines.h"
#include "surfacewave/active/depth_and_group_velocity.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "core/commands/command_transaction.h"

// Asks for the depth range, replaces the image in memory with its depth version through
// VelocityToDepth, and sets the receiver axis to match: row 0 lies at 0 m and the last row at the
// entered depth. The transaction begins only after the checks, so Cancel or a refused entry leaves
// the traces untouched.
void CMarlock95View::OnVelocityDepthTransformation() {
  CDlgVelocityDepthConversion dlg;
  dlg.m_fDepth = g_SurfaceWaveParams.DepthMaxForDepthTravsformation;
  if (dlg.DoModal() != platform::IDOK) return;
  // Stored before the range check, so a refused entry still comes up as the next proposal.
  g_SurfaceWaveParams.DepthMaxForDepthTravsformation = dlg.m_fDepth;
  const int n = TracesInMemory();
  const int samples = std::min(parameter.i_max_samples, g_TraceStore.nMaxSamples);
  if (n < 2 || !(dlg.m_fDepth > 0.0f)) {
    platform::AfxMessageBox("The depth range must be larger than 0 m and the image hold two or more traces.");
    return;
  }
  CCommandTransaction transaction;
  transaction.Begin();
  VelocityToDepth(n, samples, g_TraceStore.pHeaders, g_TraceStore.ppData, dlg.m_fDepth);
  g_SurfaceWaveParams.iImageKind = 2;
  parameter.f_first_receiver = 0.0f;
  parameter.f_last_receiver = dlg.m_fDepth;
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  SetMaximumAmplitudeToOne();
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

// Measures one trace, the first selected one: GroupVelocityBands filters copies of it into bands,
// and the results go to a text table and a SEG-2 file. The traces in memory stay as they are, so
// no transaction is started.
void CMarlock95View::OnGroupVelocityAnalysis() {
  CSettingsSection settings;
  float separation = 100.0f;
  const auto exchange = [&](CSettingsExchange& x) { x.Float("GroupVelocitySeparation", separation); };
  ReadSettings(settings, exchange);
  CDlgFloatInput ask(0.01f, 100000.0f);  // metres
  ask.m_csPrompt = "Receiver separation (m)";
  ask.m_fValue = separation;
  if (ask.DoModal() != platform::IDOK) return;
  separation = ask.m_fValue;
  // Written only after OK, so Cancel keeps the separation stored before.
  WriteSettings(settings, exchange);
  const int n = TracesInMemory();
  int selected = -1;
  for (int i = 0; i < n && selected < 0; ++i)
    if (parameter.pi_selected[i] == 1) selected = i;
  if (selected < 0) return;
  // A copy, because the sample count is cut to the store's limit here and GroupVelocityBands reads
  // i_samples values from the trace.
  CHeader header = g_TraceStore.pHeaders[selected];
  header.i_samples = std::min(header.i_samples, g_TraceStore.nMaxSamples);
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  const auto bands = GroupVelocityBands(header, g_TraceStore.ppData[selected], ask.m_fValue, rows, headers);
  // Both files are results of the user's: never over a file that is there
  // (the next free name); a file that cannot be written is reported, and
  // the analysis is then not reported completed.
  std::string text;
  // Bands whose peak lies at time 0 have no velocity and are left out of the table; their two rows
  // still go into the SEG-2 file.
  for (const CGroupVelocityBand& b : bands)
    if (b.time > 0.0f)
      text += platform::Format("%f %f %f\n", static_cast<double>(b.velocity), static_cast<double>(b.time),
                               static_cast<double>(b.centre));
  bool written = WriteResultFile("GroupVelocityAnalysis.txt", text);
  std::vector<float*> pointers;
  // These point into rows, which must stay unchanged until the file is written.
  for (auto& r : rows) pointers.push_back(r.data());
  // The write stands before "&& written", so the SEG-2 file is attempted even when the text file
  // failed.
  if (!pointers.empty())
    written = !CResultFile::WriteWith(ResultFolderOfShownFile(), "GroupVelocityAnalysis.sg2",
                                      [&](const std::string& temporary) {
                                        CReadReport report;
                                        const bool saved =
                                            CSeg2File().WriteSeg2File(temporary, pointers.data(), headers.data(),
                                                                      static_cast<int>(pointers.size()), report) == 1;
                                        report.Show();
                                        return saved;
                                      })
                   .empty() &&
              written;
  if (written) platform::AfxMessageBox("Group velocity analysis completed");
}

// Correlates trace i with trace i + a and makes the n - a results the new trace set: 24 traces
// with spacing 2 give 22, from the pair (0, 2) to the pair (21, 23).
void CMarlock95View::OnSuccessiveCrossCorrelation() {
  CDlgIntegerInput ask;
  ask.m_csPrompt = "Enter spacing number !";
  ask.m_nValue = 1;
  if (ask.DoModal() != platform::IDOK) return;
  const int n = TracesInMemory();
  const int a = ask.m_nValue;
  // Also refuses an image of one trace or none, since no spacing of 1 or more is then below n.
  if (a < 1 || a >= n) {
    platform::AfxMessageBox("The spacing number must be at least 1 and below the number of traces.");
    return;
  }
  CCommandTransaction transaction;
  transaction.Begin();
  const int samples = std::min(parameter.i_max_samples, g_TraceStore.nMaxSamples);
  for (int i = 0; i < n - a; ++i)
    CrossCorrelateTraces(samples, i, i + a, i, g_TraceStore.ppData, g_TraceStore.ppDataUndo1);
  HandOverMadeSet(this, parameter, n - a);
  // The set has shrunk by a traces, so the number shown may not exceed what is left.
  parameter.i_traces_shown = std::min(parameter.i_traces_shown, n - a);
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  g_TraceStore.bDataModified = 1;
  Invalidate();
}
