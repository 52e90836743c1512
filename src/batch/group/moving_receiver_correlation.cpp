#include "batch/group/moving_receiver_correlation.h"

#include <algorithm>
#include <cmath>

#include "app/settings_section.h"
#include "batch/frame/batch_run.h"
#include "batch/group/group_file_output.h"
#include "processing/correlation/correlation_routines.h"
#include "core/header.h"
#include "core/trace_store.h"
#include "filelist/group/file_group.h"

CDlgMovingReceiverCrossCorrelation::CDlgMovingReceiverCrossCorrelation()
    : CDialog(IDD, "Moving receiver cross-correlation") {
  AddControl(IDC_RECEIVERS, platform::ControlKind::Edit, "Number of receivers =");
  AddControl(IDC_SPACING, platform::ControlKind::Edit, "Receiver spacing = ");
  AddControl(1381, platform::ControlKind::Static, "m");
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

void CDlgMovingReceiverCrossCorrelation::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_RECEIVERS, m_nReceivers);
  platform::DDV_MinMaxInt(pDX, m_nReceivers, 1, 100000);
  platform::DDX_Text(pDX, IDC_SPACING, m_fSpacing);
  platform::DDV_MinMaxFloat(pDX, m_fSpacing, -100000.0f, 100000.0f);
}

int SetupMovingReceiverCrossCorrelation(CFileGroup& group, float** rows, CHeader* headers) {
  if (!rows || !headers) return 0;
  CSettingsSection settings;
  CDlgMovingReceiverCrossCorrelation dlg;
  dlg.m_fSpacing = 1.0f;
  dlg.m_nReceivers = 1;
  settings.GetFloat("mrcc_receiver_spacing", dlg.m_fSpacing);
  settings.GetInt("mrcc_n_receiver", dlg.m_nReceivers);
  if (dlg.DoModal() != platform::IDOK) return 0;
  settings.PutFloat("mrcc_receiver_spacing", dlg.m_fSpacing);
  settings.PutInt("mrcc_n_receiver", dlg.m_nReceivers);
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
    for (int j = 1; j <= dlg.m_nReceivers && j < n && k < capacity; ++j, ++k) {
      CrossCorrelateTraces(samples, 0, j, k, rows, in);
      headers[k] = h[j];
      headers[k].i_samples = samples;
      headers[k].i_receiver = static_cast<int>(std::trunc(static_cast<double>(k) * dlg.m_fSpacing * 100.0 + 0.5));
      headers[k].f_receiver = static_cast<float>(headers[k].i_receiver);
    }
  }
  run.Finish(std::string());
  return k;
}
