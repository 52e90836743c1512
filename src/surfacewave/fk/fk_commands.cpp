// The F-K array spectrum commands: the 2-D analysis of the file list and
// of the record in memory, and the 1-D spectrum of the record.
#include <algorithm>
#include <vector>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "core/group/file_group.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/fk/fk_spectrum.h"
#include "surfacewave/handover/sulvat_link.h"
#include "surfacewave/passive_common.h"

namespace fk_commands_detail {

// The 2-D spectrum dialog's values kept between runs.
void ExchangeSpectrumSettings(CDlgFKSpectrum& dlg, CSettingsExchange& x) {
  x.Int("FK_nWaveNumber", dlg.m_nWaveNumber);
  x.Float("FK_fMaxFrequency", dlg.m_fMaxFrequency);
  x.Float("FK_cmin", dlg.m_fMinVelocity);
  x.Int("FK_cmin_correction", dlg.m_bLean);
}

}  // namespace fk_commands_detail

// Sets up the array geometry, asks for the spectrum values, then analyses the record (fileList 0)
// or the file list. Each dialog or geometry step that does not succeed ends the command before any
// spectrum is computed.
void CMarlock95View::OnFkSpectrum2D(int fileList) {
  if (!CheckTracesForProcessing(2)) return;
  RefreshAxisUnits();
  CMamArray* made = CreateDocumentMamArray(this);
  if (!made) return;
  CMamArray& array = *made;
  array.ResetChannelUse();
  const int traces = TracesInMemory();
  // A trace count already held by the array is kept; only 0 is filled from the record.
  if (array.nTracesOfRecord == 0) array.nTracesOfRecord = traces;
  if (CMarlock95Functions(this).RunSpac2DDialog(&array) != 1) return;
  // Goes in as the number of traces; BuildGeometry gets its address and may change it, so it is
  // read again for R below.
  int receivers = traces;
  if (array.BuildGeometry(&receivers, g_TraceStore.pHeaders, SurfaceWaveDataFolder()) != 1) return;
  // Without a second spacing the limit is 0, and peak picking then accepts every wavelength above
  // 0.
  const float minWavelength = array.nSpacing > 1 ? array.m_spacings[1] : 0.0f;
  CSettingsSection settings;
  CDlgFKSpectrum dlg;
  ReadSettings(settings, dlg, fk_commands_detail::ExchangeSpectrumSettings);
  // A stored count may lie outside the dialog's range, so it is brought in before the dialog
  // opens: 0 becomes 1 and 500 becomes 100.
  dlg.m_nWaveNumber = std::clamp(dlg.m_nWaveNumber, 1, 100);
  if (dlg.DoModal() != platform::IDOK) return;
  WriteSettings(settings, dlg, fk_commands_detail::ExchangeSpectrumSettings);
  // Every analysed trace needs a receiver of the geometry.
  const int R = std::min(traces, receivers);
  CFkGeometry geometry;
  // Receiver i belongs to trace i, so both are taken in the same order. With 12 traces and 10
  // receivers the first 10 pairs are used.
  for (int i = 0; i < R; ++i) {
    geometry.x.push_back(array.m_receivers[static_cast<std::size_t>(i)].f_x);
    geometry.y.push_back(array.m_receivers[static_cast<std::size_t>(i)].f_y);
  }
  CFkSpectrum fk;
  fk.m_bLeanMinimum = dlg.m_bLean;
  if (fileList == 0) {
    fk.AnalyseRecord(this, R, minWavelength, g_TraceStore.ppData, g_TraceStore.pHeaders, geometry, dlg.m_nWaveNumber,
                     dlg.m_fMaxFrequency, dlg.m_fMinVelocity);
    // Started after the analysis, which writes the spectrum file for the display program.
    LaunchGastrel("FK2D");
    return;
  }
  int nf = 0;
  std::vector<float> frequencies, velocities;
  // On success both vectors hold nf entries with matching indices, as the curve hand-over below
  // needs.
  if (fk.AnalyseFileList(this, geometry, R, minWavelength, dlg.m_nWaveNumber, dlg.m_fMaxFrequency,
                         dlg.m_fMinVelocity, &nf, frequencies, velocities) != 1)
    return;
  if (platform::AfxMessageBox("Show a dispersion curve by Sulvat?", platform::MB_YESNO) == platform::IDYES)
    CSulvatLink().LaunchSulvatWithCurve(m_csSulvatPath, nf, frequencies.data(), velocities.data());
  if (platform::AfxMessageBox("Show FK spectrums by Gastrel?", platform::MB_YESNO) == platform::IDYES)
    LaunchGastrel("FK2D");
}

// The 1-D spectrum takes positions from the trace headers, so it needs no array geometry and no
// dialog.
void CMarlock95View::OnFkSpectrum1D() {
  if (!CheckTracesForProcessing(2)) return;
  CFkSpectrum().Spectrum1D(this, TracesInMemory(), g_TraceStore.ppData, g_TraceStore.pHeaders,
                           SurfaceWaveDataFolder());
}
