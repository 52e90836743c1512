// The F-K commands of the view: transform to the F-K domain and back, the
// F-K power spectrum, the fan velocity filter of the traces in memory and
// of every file of the file list.
#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/output_report.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "batch/frame/output_name_services.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/transforms/fk_domain.h"
#include "processing/transforms/fk_transform.h"
#include "processing/transforms/fourier_transform_2d.h"

namespace fk_commands_detail {

// These commands check the domain or ask for settings, let the transform classes do the arithmetic
// on the shared trace store, then set the parameters that tell the view what the rows now hold.
// The spectrum, the filters and the 2-D DFT open their transaction here, and the first two roll it
// back when the work fails. The forward and inverse transforms share the view's m_FkDomainStamp
// and redraw only on success. The file-list filter reuses the store as its work area for one file
// after another, so its single snapshot guards the record that was in memory before the run.
void NotTimeDomainMessage() { platform::AfxMessageBox("時間領域の波形ではありません"); }

}  // namespace fk_commands_detail

void CMarlock95View::OnTransformToFkDomain() {
  if (parameter.i_data_domain != kDomainTime) {
    fk_commands_detail::NotTimeDomainMessage();
    return;
  }
  if (TransformToFkDomain(parameter, g_TraceStore.ppData, g_TraceStore.ppDataStack, g_TraceStore.pHeaders, this,
                          m_FkDomainStamp, m_nParallelThreads) == 1)
    Invalidate();
}

void CMarlock95View::OnInverseFromFkDomain() {
  // The test is on the trace count kept from the forward transform, not on the data domain: zero
  // means there is nothing to go back to.
  if (g_nTracesBeforeFk == 0) {
    platform::AfxMessageBox("F-K領域の波形ではありません");
    return;
  }
  if (InverseFromFkDomain(parameter, g_TraceStore.ppData, g_TraceStore.ppDataStack, g_TraceStore.pHeaders, this,
                          m_fFkFirstReceiver, m_fFkReceiverInterval, m_FkDomainStamp, m_nParallelThreads) == 1)
    Invalidate();
}

void CMarlock95View::OnFkSpectrum() {
  CCommandTransaction transaction;
  transaction.Begin();
  CFkTransform fk;
  if (fk.Spectrum(parameter, g_TraceStore.ppData, g_TraceStore.pHeaders, this) != 1) {
    // The snapshot is taken before the outcome is known, so a failed spectrum has to be rolled
    // back; the display state below is touched only after success.
    transaction.Rollback();
    return;
  }
  parameter.i_data_domain = kDomainFrequency;
  g_bFillSpectra = -1;
  parameter.i_display_variant = 1;
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnFkVelocityFilter() {
  CFkFilterSettings settings;
  settings.Load();
  if (!settings.Ask()) return;
  // Saved only once the dialog is accepted, so a cancelled dialog leaves the stored settings
  // alone.
  settings.Save();
  CCommandTransaction transaction;
  transaction.Begin();
  CFkTransform fk;
  const int result = fk.VelocityFilter(this, parameter, g_TraceStore.pHeaders, g_TraceStore.ppData, settings.vf1,
                                       settings.vf2, settings.vf3, settings.vf4, settings.method);
  if (result != 1) {
    transaction.Rollback();
    Invalidate();
    return;
  }
  // Filtering changes the amplitudes, so the maxima are renewed before the traces are drawn again.
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  parameter.i_normalize = 0;
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnFkVelocityFilterFileList() {
  if (g_FileGroup.nFiles < 1) return;
  CFkFilterSettings settings;
  settings.Load();
  if (!settings.Ask()) return;  // the values serve this run only
  CTraceStore& s = g_TraceStore;
  // What is in memory now comes back with Undo (or after Cancel).
  CCommandTransaction transaction;
  // Has to come before the first ReadGroupFile, which reads straight into the rows of the record
  // in memory.
  transaction.Begin();
  // The "FK_" copies go through the output gate: none replaces a file (the
  // next free name), and they are put in place together at the end; Cancel,
  // or a copy that cannot be written, writes none and leaves the traces in
  // memory as they were.
  platform::OutputRun copies;
  CCommandProgress progress(this, g_FileGroup.nFiles);
  int written = 0, skipped = 0;
  bool loaded = false;
  // A copy that fails ends the loop early, and Commit below then decides the fate of the whole
  // run.
  for (int i = 0; i < g_FileGroup.nFiles && !copies.Failed(); ++i) {
    progress.DrawText(platform::Format(" F-K filter : file %d / %d ", i + 1, g_FileGroup.nFiles));
    std::string path;
    const int n = std::clamp(g_FileGroup.ReadGroupFile(s.ppData, s.pHeaders, i, {.path = &path}), 0, s.nMaxTraces);
    const std::string out = MakeProcessedFileName(path, "FK_", 1);
    // A file that yields no traces, or for which no output name can be made, is counted as skipped
    // and the run goes on.
    if (n < 1 || out.empty()) {
      ++skipped;
    } else {
      // The filter works from the shared parameters, so they must describe this file, and no
      // longer the one before it, when VelocityFilter is called.
      parameter.i_number_of_traces = n;
      parameter.i_data_domain = kDomainTime;
      UpdateDataExtents(0);
      loaded = true;
      CFkTransform fk;
      // The copy is written only if the filter succeeded, as the second condition is not evaluated
      // otherwise. A failure of either counts the file as skipped.
      if (fk.VelocityFilter(nullptr, parameter, s.pHeaders, s.ppData, settings.vf1, settings.vf2, settings.vf3,
                            settings.vf4, settings.method) == 1 &&
          copies.Write(copies.AddPath(out), [&](const std::string& temporary) {
            // The writer gets a temporary name from the gate, not the final one; the file takes
            // its place only at Commit.
            CReadReport report;
            const bool saved = CSeg2File().WriteSeg2File(temporary, s.ppData, s.pHeaders, n, report) == 1;
            report.Show();
            return saved;
          }))
        ++written;
      else
        ++skipped;
    }
    // Asked after each file, so Cancel takes effect between files. Returning before Commit leaves
    // the copies out of place, and the rollback restores the earlier record.
    if (!progress.Step()) {
      transaction.Rollback();
      Invalidate();
      return;
    }
  }
  if (!copies.Commit()) {
    transaction.Rollback();
    platform::AfxMessageBox(OutputRunReport(copies));
    Invalidate();
    return;
  }
  // No file could be read, so there is no new record to hand over and the snapshot is given back;
  // the report below still appears with its count of skipped files.
  if (!loaded) {
    transaction.Rollback();
  } else {
    // The last file filtered stays in memory as a record of its own.
    HandOverMadeSet(this, parameter, parameter.i_number_of_traces, CRecordKind{});
    CMarlock95Functions(this).UpdateMaxAmplitudes();
    parameter.i_normalize = 0;
    g_TraceStore.bDataModified = 1;
  }
  std::string report =
      skipped == 0
          ? platform::Format(Tr("%d files have been filtered by the F-K filter !",
                                "%d ファイルにF-Kフィルタをかけました！"),
                             written)
          : platform::Format(Tr("%d files have been filtered by the F-K filter; %d files could not be filtered !",
                                "%d ファイルにF-Kフィルタをかけました(%d ファイルは処理できませんでした)！"),
                             written, skipped);
  // Added only when the gate has something to tell, such as a copy that took another name.
  if (const std::string renamed = OutputRunReport(copies); !renamed.empty()) report += "\n\n" + renamed;
  platform::AfxMessageBox(report);
  Invalidate();
}

void CMarlock95View::OnTwoDimensionalDft() {
  if (parameter.i_data_domain != kDomainTime) {
    fk_commands_detail::NotTimeDomainMessage();
    return;
  }
  // The stack rows receive the imaginary part further down, so the command cannot run without
  // them.
  if (!CheckTracesForProcessing(2) || !g_TraceStore.ppDataStack) return;
  CTraceStore& s = g_TraceStore;
  const int ntr = std::min({parameter.i_number_of_traces, parameter.i_capacity, s.nMaxTraces});
  const int n = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  const float dt = parameter.f_sampling_ms;
  if (!FitsTwoDimensionalWork(ntr, n)) return;
  CCommandTransaction transaction;
  transaction.Begin();
  CCommandProgress progress(this, 1);
  // The Nyquist frequency in Hz, for an interval in ms, divided over half the samples: 0.5 ms
  // gives 1000 Hz, and with n = 1000 the step is 2 Hz.
  const float df = (500.0f / dt) / static_cast<float>(n / 2);
  CFourierTransform dft(ntr, n);
  std::vector<double> row(static_cast<std::size_t>(n));
  for (int i = 0; i < ntr; ++i) {
    const int m = std::clamp(s.pHeaders[i].i_samples, 0, n);
    std::copy(s.ppData[i], s.ppData[i] + m, row.begin());
    // The row buffer is reused, so the tail must be cleared for each shorter trace or it would
    // carry samples of the trace before.
    std::fill(row.begin() + m, row.end(), 0.0);
    dft.SetInputRow(row.data(), i, n);
  }
  progress.DrawText(" 2-D DFT 計算中");
  dft.Dft2D(ntr, n);
  for (int i = 0; i < ntr; ++i) {
    dft.GetOutputRow(row.data(), i, n);
    for (int j = 0; j < n; ++j) s.ppData[i][j] = -static_cast<float>(row[j]);
    // An amplitude spectrum: no imaginary part.
    std::fill(s.ppDataStack[i], s.ppDataStack[i] + n, 0.0f);
  }
  // Headers hold the step at a thousand times the scale of f_sampling_ms, as they do for time
  // intervals: 2 Hz is stored as 2000.
  SetResultHeaders(ntr, n, df * 1000.0f);
  // The wavenumber rows are the record shown: nothing of the traces stays
  // with them.
  HandOverMadeSet(this, parameter, ntr, CRecordKind{parameter.i_data_kind, kDomainFk, parameter.i_display_variant});
  RefreshSpectralMaxima(ntr, n, true);
  // From here on the field for the sampling interval holds the frequency step, and the end of the
  // axis follows from it. The time interval was read into dt beforehand, because it is gone after
  // this line.
  parameter.f_sampling_ms = df;
  parameter.f_time_end = df * static_cast<float>(n);
  s.bTransformedByDft = 0;
  s.bDataModified = 1;
  Invalidate();
}
