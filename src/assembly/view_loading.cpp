// The hand-over of freshly read traces to the view: new data are installed
// (headers in place, positions checked, traces sorted, extents and maxima
// computed, display reset, the user told what was read); appended data are
// counted after the shot location was asked; the extent computations that
// other commands call after they rebuilt the traces.
#include "app/view_loading.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "acquisition/acquisition.h"
#include "app/command_ids.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/record_install.h"
#include "app/time_window.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "filelist/group/file_list.h"
#include "formats/common/ask_questions.h"
#include "formats/common/dlg_default_location.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "picking/pick_data_set.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/analysis/event_detection.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/transforms/fk_domain.h"

using namespace platform;

void ShowLoadInformation(int traces, float samplingMs, int samples) {
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f \n Number of sample = %d ", traces, samplingMs,
                       samples));
}

bool CMarlock95View::InstallReadTraces(int n, const CHeader* headers, const float* peaks, bool coordinatesRead,
                                       const std::string& path, int fileType) {
  CTraceStore& s = g_TraceStore;
  if (!s.pHeaders || !headers) return false;
  n = std::clamp(n, 0, s.nMaxTraces);
  for (int i = 0; i < n; ++i) s.pHeaders[i] = headers[i];

  if (bNeglectReceiverLocationInTraceHeader == 1) {
    for (int i = 0; i < n; ++i) s.pHeaders[i].i_receiver = i * 100;
  } else if (CSeg2File::HasDuplicatePositions(n, s.pHeaders)) {
    CDlgDefaultLocation dlg;
    dlg.m_iChoice = 0;
    dlg.DoModal();
    if (dlg.m_iChoice == 0)
      for (int i = 0; i < n; ++i) s.pHeaders[i].i_receiver = i * 100;
  }
  // The trace that the sort puts first must have a sampling interval;
  // without one nothing is kept.
  const std::vector<int> order = ReceiverOrder(n, s.pHeaders);
  if (n < 1 || !(s.pHeaders[order[0]].f_sampling / 1000.0f >= 1e-9f)) {
    AfxMessageBox(" Unknown file format ! \n\n Exit program and \n Use Option - etc. - Open 8 header file (older)");
    return false;
  }
  // Peaks the reader found go along with their traces through the sort;
  // each trace moves whole (the coordinates read with it too).
  std::vector<float> sortedPeaks;
  if (peaks) {
    std::copy_n(peaks, n, parameter.pf_max_amplitude);
    PermuteValues(parameter.pf_max_amplitude, order);
    sortedPeaks.assign(parameter.pf_max_amplitude, parameter.pf_max_amplitude + n);
  }
  if (n > 1) MoveTraceRows(order, n);

  const bool keepRange = bApplyCurrentConfigurationDistance == 1 && parameter.b_fixed_range == 1;
  if (!keepRange) SetReceiverExtent(n, s.pHeaders);
  parameter.i_max_samples = 0;
  float recordLength = 0.0f;
  for (int i = 0; i < n; ++i) {
    const CHeader& h = s.pHeaders[i];
    if (h.i_samples > parameter.i_max_samples) {
      parameter.i_max_samples = h.i_samples;
      recordLength = h.i_samples * h.f_sampling / 1000.0f;
    }
  }
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  if (!(bApplyCurrentConfiguration == 1 && parameter.b_fixed_range == 1)) {
    // A new file is shown from its first sample, and from its first trace
    // unless the distance range is kept.
    parameter.f_time_start = 0.0f;
    parameter.i_samples_shown = parameter.i_max_samples;
    parameter.i_traces_shown = n;
    parameter.f_time_end = recordLength;
    if (!keepRange) g_iFirstTrace = 0;
    SyncFirstShownSample();
  } else {
    // A kept window keeps its times: its first sample and the number of
    // samples follow the new sampling interval.
    SetShownTimeWindow(parameter.f_time_start, parameter.f_time_end);
  }

  // The record: kind as the reader and its tag said; drawn at the scales of
  // its display set, which very short intervals and long spreads change.
  CNewRecord record;
  record.count = n;
  record.peaks = peaks ? sortedPeaks.data() : nullptr;
  record.coordinatesGiven = coordinatesRead;
  record.kind = CRecordKind{parameter.i_data_kind, parameter.i_data_domain, parameter.i_display_variant};
  record.path = path;
  record.fileType = fileType;
  if (bApplyCurrentConfiguration != 1) {
    parameter.SelectDisplaySet(parameter.DisplaySetForData());
    CRecordScales scales{parameter.plotscale, parameter.hscale};
    if (parameter.f_sampling_ms < 0.02f && scales.plotscale < 100.0f) scales = {100.0f, 50.0f};
    if (std::fabs(parameter.f_last_receiver - parameter.f_first_receiver) > 1000.0f && scales.plotscale >= 10.0f)
      scales.plotscale = 10.0f;
    if (scales.plotscale != parameter.plotscale || scales.hscale != parameter.hscale) record.scales = scales;
  }
  InstallRecord(record);

  std::string info = Format(" Number of trace = %d \n Sampling time = %f \n Number of sample = %d ", n,
                            parameter.f_sampling_ms, parameter.i_max_samples);
  if (parameter.i_receiver_location_known == 1)
    info += Format("\n\nLatitude = %f Longitude = %f", parameter.d_receiver_latitude, parameter.d_receiver_longitude);
  if (m_pDocument && m_pDocument->m_bOskaRecord) {
    std::time_t t = static_cast<std::time_t>(parameter.t_record_start);
    std::tm local{};
    localtime_r(&t, &local);
    info += Format("\n\nStart time = %d/%d/%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour, local.tm_min, local.tm_sec);
  }
  AfxMessageBox(info);
  return true;
}

int CMarlock95View::AppendLoadedTraces(int n, const CHeader* headers) {
  CTraceStore& s = g_TraceStore;
  if (!s.pHeaders || !headers) return 0;
  const int c = parameter.i_number_of_traces;
  n = std::clamp(n, 0, s.nMaxTraces - c);
  for (int k = 0; k < n; ++k) s.pHeaders[c + k] = headers[c + k];
  if (AskShotLocation(c, c + n) == 0) return 0;

  const int total = c + n;
  CNewRecord record;
  record.origin = RecordOrigin::kAppended;
  record.first = c;
  record.count = total;
  // The read began with new rows (CTraceStoreLoad): what coordinates they
  // hold, the reader gave them.
  record.coordinatesGiven = true;
  // A strong-motion file appended is read into the set in use (its reader
  // marks it in use).
  record.strongMotion = g_bStrongMotion == 1;
  InstallRecord(record);
  SetReceiverExtent(total, s.pHeaders);
  parameter.i_max_samples = CSeg2File::MaxSampleCount(total, s.pHeaders);
  parameter.f_time_start = 0.0f;
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.i_traces_shown = total;
  parameter.f_time_end = s.pHeaders[0].i_samples * parameter.f_sampling_ms;
  SyncFirstShownSample();
  ShowLoadInformation(total, parameter.f_sampling_ms, parameter.i_max_samples);
  SortTraceRowsByReceiver(total);
  return 1;
}

void CMarlock95View::UpdateDataExtents(int firstLoad) {
  CTraceStore& s = g_TraceStore;
  const int n = parameter.i_number_of_traces;
  parameter.i_max_samples = n > 0 ? CSeg2File::MaxSampleCount(n, s.pHeaders) : parameter.i_max_samples;
  if (n > 0) {
    parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
    parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
    parameter.f_last_receiver = CmToMetres(s.pHeaders[n - 1].i_receiver);
  }
  parameter.f_time_start = 0.0f;
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.i_traces_shown = n;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  SyncFirstShownSample();
  if (firstLoad == 1 && m_bInitialScalesSet == 0) {
    parameter.plotscale = 50.0f;
    parameter.hscale = parameter.i_max_samples > 4096 ? 2.0f : parameter.i_max_samples > 2048 ? 5.0f : 25.0f;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
    m_bInitialScalesSet = 1;
  }
  if (n > 0) RefreshMaxAmplitudes(n);
}

void CMarlock95View::ResetDataExtents() {
  CTraceStore& s = g_TraceStore;
  const int n = parameter.i_number_of_traces;
  g_interactiveBpf.Reset();
  if (n < 1 || !s.pHeaders) return;
  parameter.i_max_samples = s.pHeaders[0].i_samples;
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(s.pHeaders[n - 1].i_receiver);
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.i_traces_shown = n;
  g_iFirstTrace = 0;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  SyncFirstShownSample();
  RefreshMaxAmplitudes(n);
}

void CMarlock95View::OnBeginPrinting() {
  m_bPrinting = 1;
  g_bOnScreen = 0;
}

void CMarlock95View::OnEndPrinting() {
  m_bPrinting = 0;
  g_bOnScreen = 1;
}

void CMarlock95View::OnKeyUp(int vk, int repeat, unsigned flags) {
  if (vk == VK_SHIFT) {
    g_bShiftDown = 0;
    if (g_bAcquisitionMode && g_pAcquisition) g_pAcquisition->RedrawKeyHelp(this);
  } else if (vk == VK_CONTROL) {
    g_bCtrlDown = 0;
  }
}

void CMarlock95View::SetWindowTitleFromPath(const std::string& path) {
  if (m_pFrame) m_pFrame->SetTitle(Format("%s - Marlock", FileNameOf(path).c_str()));
}

void CMarlock95View::SetWindowTitleOfMadeRecord() {
  if (m_pFrame) m_pFrame->SetTitle("Marlock");
}
