/*
 * Splits a linear array into overlapping windows of traces, computes the SPAC average of each one
 * and writes it as a .coh file. The dialog starts from the stored settings and the document's
 * array, and its values are clamped again to the traces in memory. Each pass of the loop hands its
 * window to the average through the document's array, then takes the result from the global trace
 * store. Files stay provisional until every window has succeeded, after which they are committed
 * together and may replace the file list.
 */
#include "core/read_report.h"
#include "surfacewave/spac/partial_spac.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/globals.h"
#include "core/output_report.h"
#include "core/read_report.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/array/dlg_spac2d.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/passive_common.h"

using platform::ControlKind;

// The lower limit of 0.001 m on the receiver spacing matters, because the caller divides the SPAC
// spacing by it. The minimum may be entered larger than the number of traces; the caller lowers it
// afterwards.
CDlgPartialSpacForLinearArray::CDlgPartialSpacForLinearArray() : CDialog(IDD, "Partial SPAC for linear array") {
  BindEdit(IDC_TRACES, "Number of traces for SPAC calculation", m_nTraces, 1, kLimitMaxTraces);
  BindEdit(IDC_MINIMUM, "Minimum traces for SPAC calculation", m_nMinimum, 1, kLimitMaxTraces);
  BindEdit(IDC_SPAC_SPACING, "SPAC spacing (m)", m_fSpacSpacing);
  BindEdit(IDC_RECEIVER_SPACING, "Rceiver spacing (m)", m_fReceiverSpacing, 0.001f, 1e8f);
  BindCheck(IDC_HEADER_DISTANCE, "Use receiver distance in trace header", m_bHeaderDistance);
  AddControl(IDC_DATA_STORAGE, ControlKind::Group, "Data storage");
  BindCheck(IDC_REVERSE, "Reverse cable direction", m_bReverse);
  BindEdit(IDC_START_CHANNEL, "Start channel = (channel number starts at 0)", m_iStartChannel, 0, kLimitMaxTraces);
  BindEdit(IDC_UNUSED, "Unused channels (space or comma delimited, starts at 0) =", m_csUnused);
  AddControl(IDC_DATA_STORAGE_END, ControlKind::Group, "");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

namespace partial_spac_detail {

// The windows of the linear array's partial SPAC kept between runs.
struct CStoredWindows {
  // The step counts receiver spacings, not metres.
  int perWindow = 24, minimum = 17, step = 1, headerDistance = 0;
};

// Serves both reading and writing, so the keys and their fields cannot drift apart between the
// two.
void ExchangeWindows(CStoredWindows& w, CSettingsExchange& x) {
  x.Int("nSpacTrace", w.perWindow);
  x.Int("nSpacTraceMin", w.minimum);
  x.Int("nSpacing", w.step);
  x.Int("bUseTraceHeaderDistanceInLinearArray", w.headerDistance);
}

}  // namespace partial_spac_detail

// Takes the centre in metres and puts whole centimetres in the name: 12.5 m gives cmp_001250.coh.
std::string PartialSpacFileName(float centre) {
  return platform::Format("cmp_%06d.coh", static_cast<int>(MetresToCm(centre)));
}

// Returns the number of files written, -1 when the dialog is cancelled, and 0 after a stop or
// failure, or when no window qualifies. m_bPartialSpacStopped tells a stopped run from one that
// had nothing to write.
int CMarlock95Functions::CalculateLinearArraySpac(int replaceList, int, int showMessage,
                                                  const std::string&) {
  CTraceStore& s = g_TraceStore;
  const int traces = TracesInMemory();
  const float interval =
      traces >= 2 ? CmToMetres(std::abs(s.pHeaders[1].i_receiver - s.pHeaders[0].i_receiver)) : 0.0f;
  CSettingsSection settings;
  partial_spac_detail::CStoredWindows stored;
  ReadSettings(settings, stored, partial_spac_detail::ExchangeWindows);
  const int perWindow = stored.perWindow, minimum = stored.minimum, headerDistance = stored.headerDistance;
  const int stepSetting = std::max(stored.step, 1);

  CDlgPartialSpacForLinearArray dlg;
  // With 10 traces in memory and 24 and 17 stored, both fields propose 10.
  dlg.m_nTraces = std::max(std::min(perWindow, traces), 1);
  dlg.m_nMinimum = std::max(std::min(minimum, dlg.m_nTraces), 1);
  dlg.m_fSpacSpacing = interval;
  dlg.m_bHeaderDistance = headerDistance;
  // An existing array of the document takes precedence over the stored settings.
  if (const CMamArray* array = m_pView ? DocumentMamArray(*m_pView) : nullptr) {
    dlg.m_fReceiverSpacing = array->SpacingForLinearArray;
    dlg.m_bHeaderDistance = array->bUseTraceHeaderDistanceInLinearArray;
    dlg.m_csUnused = UnusedChannelText(*array, array->nUnused + array->nReceiver);
  } else {
    dlg.m_fReceiverSpacing = interval * static_cast<float>(stepSetting);
  }
  m_bPartialSpacStopped = false;
  if (dlg.DoModal() != platform::IDOK) return -1;

  const int W = std::min(dlg.m_nTraces, traces);
  const int Wmin = std::min(dlg.m_nMinimum, W);
  const float d = dlg.m_fReceiverSpacing;
  // Steps beyond the line's length leave a single window.
  const float ratio = dlg.m_fSpacSpacing / d;
  // The ratio is truncated: 5 m over 2 m gives step 2. It is limited while still a float, since
  // converting a value beyond the range of int is undefined.
  const int step = ratio > 1.0f ? static_cast<int>(std::min(ratio, static_cast<float>(std::max(traces, 1)))) : 1;
  // Stores the clamped values, not the typed ones; the initialisers must follow the field order of
  // the struct.
  partial_spac_detail::CStoredWindows kept{W, Wmin, step, dlg.m_bHeaderDistance};
  WriteSettings(settings, kept, partial_spac_detail::ExchangeWindows);

  // Read before the loop so that all windows share one length and interval, whatever the averages
  // leave in the parameters.
  const int N0 = NextPowerOfTwo(parameter.i_max_samples, 1);
  const float dt0 = parameter.f_sampling_ms;
  const int windows = traces / step;
  // The window files go through the output gate: none replaces a file (the
  // next free name), and they are put in place, and listed, only when every
  // window was made; a stop, or a file that cannot be written, writes none.
  platform::OutputRun files;
  std::vector<const platform::OutputRun::Output*> names;
  std::vector<float> centres;
  // Cancel in this window stops after the window in hand, as a stop in a
  // window's own average does: nothing is written then.
  CCommandProgress progress(m_pView, windows + 1,
                            Tr("Calculating Spatial Auto Correlation", "空間自己相関を計算しています"));

  // A stop gives the document's array back as it was (none, when it had none).
  std::unique_ptr<CMamArray> arrayBefore = KeepDocumentMamArray(m_pView);
  CMamArray* made = CreateDocumentMamArray(m_pView);
  if (!made) return 0;
  CMamArray& array = *made;
  array.iGeometry = CMamArray::kLinearArray;
  array.SpacingForLinearArray = d;
  array.bUseTraceHeaderDistanceInLinearArray = dlg.m_bHeaderDistance;
  array.Reverse = dlg.m_bReverse;
  array.iStartChannel = dlg.m_iStartChannel;
  std::fill(array.m_use.begin(), array.m_use.end(), 1);
  CReadReport report = CReadReport::ForUser();
  array.ParseUnusedChannels(dlg.m_csUnused, report);
  report.Show();
  const std::string folder =
      g_bAcquisitionMode == 1 ? platform::MapWindowsPath("c:\\Data") : SurfaceWaveDataFolder();
  // The windows are one command: one undo step, and a stop (Cancel, or a
  // window that could not be made) leaves the record and both undo levels
  // as they were.
  CCommandTransaction transaction;
  // The rollback covers the traces; the document's array is put back separately on each stop
  // below.
  transaction.Begin();
  bool written = false;
  float previous = 0.0f;
  for (int k = 0; k < windows; ++k) {
    const int p = k * step;
    // The window is W traces around p, clipped at the ends of the line. With W = 24, p = 5 and 48
    // traces it runs from 0 to 16, so 17 traces remain.
    const int first = std::max(p - W / 2, 0);
    const int last = std::min(p - W / 2 + W - 1, traces - 1);
    const int n = last - first + 1;
    const float centre = static_cast<float>(first + last) * 0.5f * d;
    // A clipped window's centre moves only half a step at a time, so near the ends some are
    // skipped. With W = 24, minimum 17 and step 1, p = 5 is centred at 8 d and kept, p = 6 at 8.5
    // d is too close, and p = 7 at 9 d is kept.
    if (n < Wmin || (written && std::fabs(previous - centre) < static_cast<float>(step) * d)) continue;
    array.bWindowMode = 1;
    array.nLinearReceivers = n;
    array.iStartChannel = first;
    // A window whose average could not be made (stopped, or no usable file)
    // writes nothing, and no later window runs.
    if (CalculateSpac2DOfFileList(0) != 1) {
      m_bPartialSpacStopped = true;
      break;
    }
    // This position goes into the file name, the headers and the list, while the spacing test
    // above keeps using the centre by index.
    const float x = dlg.m_bHeaderDistance == 1 ? g_LinearArrayCenter : centre;
    const int count = TracesInMemory();
    if (count > 0) {
      // The interval is in milliseconds, so df is in Hz: 1024 points at 2 ms give about 0.488. The
      // header field receives it times 1000, about 488.
      const float df = 1000.0f / (static_cast<float>(N0) * dt0);
      for (int i = 0; i < count; ++i) {
        s.pHeaders[i].i_source = static_cast<int>(MetresToCm(x));
        s.pHeaders[i].f_sampling = df * 1000.0f;
      }
    }
    const platform::OutputRun::Output* file =
        files.WriteNew(folder, PartialSpacFileName(x), [&](const std::string& temporary) {
          CReadReport report;
          const bool written = CSeg2File().WriteSeg2File(temporary, s.ppData, s.pHeaders, count, report) == 1;
          report.Show();
          return written;
        });
    if (!file) {
      m_bPartialSpacStopped = true;
      break;
    }
    names.push_back(file);
    centres.push_back(x);
    written = true;
    previous = centre;
    // Cancelling after the last window still discards the whole run.
    if (!progress.Step()) {
      m_bPartialSpacStopped = true;
      break;
    }
  }
  if (files.Failed()) platform::AfxMessageBox(OutputRunReport(files));
  if (m_bPartialSpacStopped) {
    transaction.Rollback();
    RestoreDocumentMamArray(m_pView, std::move(arrayBefore));
    platform::AfxMessageBox(Tr("Stopped: no window file was written, and the traces are as they were.",
                               "中止しました。ファイルは書かれず、波形は元のままです。"));
    return 0;
  }
  if (!files.Commit()) {
    platform::AfxMessageBox(OutputRunReport(files));
    m_bPartialSpacStopped = true;
    transaction.Rollback();
    RestoreDocumentMamArray(m_pView, std::move(arrayBefore));
    return 0;
  }
  // The list is replaced only by files that were written.
  if (replaceList == 1 && !names.empty()) {
    // Paths and centres were appended in pairs, so equal indices belong to the same window.
    std::vector<std::string> paths;
    for (const platform::OutputRun::Output* file : names) paths.push_back(file->Path());
    g_FileGroup.ListWrittenFiles(paths, centres);
    g_FileGroup.UseFileTypeWithHeaderPositions(0);
  }
  if (const std::string renamed = OutputRunReport(files); !renamed.empty()) platform::AfxMessageBox(renamed);
  if (showMessage == 1) platform::AfxMessageBox("CMP files have been calculated !");
  return static_cast<int>(names.size());
}
