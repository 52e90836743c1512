/*
 * Correlates the first trace of each file in the group with the traces after it and lays the
 * results side by side in the caller's rows. The dialog's values are checked and stored before any
 * file is read. Input passes through separate batch buffers, so the caller's rows receive nothing
 * but results, numbered by one counter that runs on from file to file.
 */
#include "batch/group/moving_receiver_correlation.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "batch/frame/batch_run.h"
#include "batch/group/group_file_output.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/correlation/correlation_routines.h"
#include "surfacewave/gathers/spacing_gathers.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"

int SetupMovingReceiverCrossCorrelation(CFileGroup& group, float** rows, CHeader* headers) {
  if (!rows || !headers) return 0;
  CSettingsSection settings;
  CDlgMovingReceiverCrossCorrelation dlg;
  dlg.m_fSpacing = 1.0f;
  dlg.m_nReceivers = 1;
  const auto exchange = [&](CSettingsExchange& x) {
    x.Float("mrcc_receiver_spacing", dlg.m_fSpacing);
    x.Int("mrcc_n_receiver", dlg.m_nReceivers);
  };
  ReadSettings(settings, exchange);
  if (dlg.DoModal() != platform::IDOK) return 0;
  // Every output position must fit a trace header.
  const double farthest = MetresToCm<double>(static_cast<double>(dlg.m_fSpacing) * g_TraceStore.nMaxTraces);
  // Tested for a full trace store, however few traces will be made: with room for 1000 traces,
  // 20000 m is the largest spacing, as it gives 2.0e9 cm, which an int still holds.
  if (dlg.m_nReceivers < 1 || !std::isfinite(farthest) || std::fabs(farthest) > 2.0e9) {
    platform::AfxMessageBox(platform::Format(Tr("Give at least one receiver and a spacing of at most %g m.",
                                                "受振点数は1以上、間隔は %g m 以下にしてください。"),
                                             2.0e7 / std::max(g_TraceStore.nMaxTraces, 1)));
    return 0;
  }
  // Stored only after the check, so refused values do not become the next preset.
  WriteSettings(settings, exchange);
  CBatchBuffers buffers;
  if (!buffers.Allocate(0, 0)) return 0;
  const int capacity = g_TraceStore.nMaxTraces;
  CBatchRun run(nullptr, group.nFiles);
  int k = 0;
  for (int i = 0; i < group.nFiles && k < capacity; ++i) {
    if (!run.NextFile(group.ResolveFilePath(i))) break;
    const int n = ReadGroupInput(run, buffers, group, i);
    if (n < 2) continue;
    float** in = buffers.Rows();
    const CHeader* h = buffers.Headers();
    const int samples = std::clamp(h[0].i_samples, 0, g_TraceStore.nMaxSamples);
    // k is not reset between files: with 3 receivers, two files of at least 4 traces fill outputs
    // 0 to 2 and 3 to 5. A shorter file gives fewer outputs and leaves no gap.
    for (int j = 1; j <= dlg.m_nReceivers && j < n && k < capacity; ++j, ++k) {
      CrossCorrelateTraces(samples, 0, j, k, rows, in);
      headers[k] = h[j];
      // The copied header carries trace j's own count, while the correlation covers trace 0's.
      headers[k].i_samples = samples;
      headers[k].i_receiver =
          static_cast<int>(std::trunc(MetresToCm<double>(static_cast<double>(k) * dlg.m_fSpacing) + 0.5));
      headers[k].f_receiver = static_cast<float>(headers[k].i_receiver);
    }
  }
  // A Cancel in the progress window: no partial result replaces the traces.
  const bool cancelled = run.Cancelled();
  run.Finish(std::string());
  return cancelled ? 0 : k;
}
