// The commands that open two SEG-2 variants of particular recorders: the
// Tamsel 20-bit files and files of 32-bit integer samples. Their readers
// (seg2_recorder_variants) read into scratch and say why they refused a
// file; the command shows that, then fills memory.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/file_type.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "app/view_loading.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "formats/common/ask_questions.h"
#include "formats/common/dlg_shot_location.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_recorder_variants.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// Copies the scratch rows into the trace store's rows from `first` on,
// zero-filling each row up to `width` samples.
void CopyRows(float** rows, int first, const std::vector<std::vector<float>>& scratch, int width) {
  for (std::size_t k = 0; k < scratch.size(); ++k) {
    float* row = rows[static_cast<std::size_t>(first) + k];
    const std::size_t m = std::min(scratch[k].size(), static_cast<std::size_t>(width));
    std::copy_n(scratch[k].data(), m, row);
    std::fill(row + m, row + width, 0.0f);
  }
}

bool ChooseFile(const char* filter, std::string& path) {
  FileDialogSpec spec;
  spec.title = Tr("Open", "開く");
  spec.filter = filter;
  spec.initialName = "*.*";
  spec.initialFolder = g_csDataFolder;
  auto chosen = GetUi().GetOpenFileName(spec);
  if (!chosen || chosen->empty()) return false;
  path = *chosen;
  return true;
}

}  // namespace

int CSeg2Read::OpenTamselSeg2(int& samples, float& intervalMs, int& traces, float** rows, float* source,
                              float* receiver, int* component, int currentCount) {
  m_csPath.clear();
  std::string path;
  if (!ChooseFile("Seg2 20 bit file(*.*)|*.*||", path)) return -1;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return -1;
  m_csPath = path;
  const int first = AskInsertionIndex(currentCount);
  if (first < 0) return -1;

  seg2::CVariantTraces read;
  CReadReport report = CReadReport::ForUser();
  const bool kept = seg2::ReadTamselSeg2(file, path, first, g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples,
                                         read, report);
  report.Show();
  if (!kept) return -1;
  samples = read.samples;
  CopyRows(rows, first, read.rows, samples);
  const int count = static_cast<int>(read.rows.size());
  for (int k = 0; k < count; ++k) {
    source[first + k] = read.source[static_cast<std::size_t>(k)];
    receiver[first + k] = read.receiver[static_cast<std::size_t>(k)];
    component[first + k] = read.component[static_cast<std::size_t>(k)];
  }
  traces = first + count;
  intervalMs = static_cast<float>(read.intervalS * 1000.0);
  return first > 0 ? 1 : 0;
}

int CSeg2Read::OpenSeg2FloatData(int& samples, float& intervalMs, int& traces, float** rows) {
  m_csPath.clear();
  std::string path;
  if (!ChooseFile("Seg2 file(*.*)|*.*||", path)) return 0;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  m_csPath = path;

  seg2::CVariantTraces read;
  CReadReport report = CReadReport::ForUser();
  const bool kept =
      seg2::ReadSeg2IntegerData(file, path, g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, read, report);
  report.Show();
  if (!kept) return 0;
  CopyRows(rows, 0, read.rows, read.samples);
  samples = read.samples;
  traces = static_cast<int>(read.rows.size());
  intervalMs = static_cast<float>(read.intervalS * 1000.0);
  return 1;
}

void CMarlock95View::OnOpenTamselSeg2File() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  const std::size_t slots = static_cast<std::size_t>(s.nMaxTraces);
  std::vector<float> source(slots, 0.0f), receiver(slots, 0.0f);
  std::vector<int> component(slots, 1);
  SafeStream log(LogPath("OnOpenSeg220bit.txt"));  // among the program's logs
  // The traces in memory become undo level 1 only when a file is kept; a
  // cancelled or refused open leaves memory, the record's sample count and
  // interval and both undo levels as they were.
  CTraceStoreLoad load(true, true);

  const int before = parameter.i_number_of_traces;
  int samples = 0, traces = 0;
  float interval = 0.0f;
  CSeg2Read reader;
  const int status = reader.OpenTamselSeg2(samples, interval, traces, s.ppData, source.data(), receiver.data(),
                                           component.data(), before);
  if (status == -1) {
    load.Abandon();
    return;
  }
  const int first = status == 1 ? before : 0;
  parameter.f_sampling_ms = interval;
  parameter.i_max_samples = samples;
  // A file without an interval whose interval is not given is not kept.
  if (interval <= 0.0f && !AskSamplingTime()) {
    load.Abandon();
    return;
  }
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f(msec) \n Number of sample = %d ", traces,
                       parameter.f_sampling_ms, parameter.i_max_samples));

  if (status == 1) {
    CDlgShotLocation dlg;
    dlg.m_fSourceLocation = source[static_cast<std::size_t>(first)];
    dlg.m_iComponent = std::clamp(component[static_cast<std::size_t>(first)] - 1, 0, 9);
    dlg.m_bChangeComponent = 1;
    // Not confirmed: the traces in memory stay as they were.
    if (dlg.DoModal() != IDOK) {
      load.Abandon();
      return;
    }
    for (int i = first; i < traces; ++i) {
      if (dlg.m_bChangeComponent) component[static_cast<std::size_t>(i)] = dlg.m_iComponent + 1;
      source[static_cast<std::size_t>(i)] = dlg.m_fSourceLocation;
    }
  }
  for (int i = first; i < traces; ++i) {
    CHeader& h = s.pHeaders[i];
    h.i_channel = 1;
    h.i_receiver = i * 100;
    h.i_source = TruncatedCentimetres(source[static_cast<std::size_t>(i)]);
    h.i_gain = 1;
    h.i_component = component[static_cast<std::size_t>(i)];
    h.f_delay = 0.0f;
    h.f_sampling = parameter.f_sampling_ms * 1000.0f;
    h.i_samples = parameter.i_max_samples;
    if (log)
      std::fprintf(log.get(), " %d %d %f %d %f\n", i, h.i_samples, h.f_sampling, h.i_receiver,
               receiver[static_cast<std::size_t>(i)]);
  }
  // An interval the program cannot draw with is refused: memory stays as it was.
  if (!AdmitRecordValues(reader.m_csPath, s.pHeaders + first, s.ppData + first, traces - first)) {
    load.Abandon();
    return;
  }
  parameter.f_first_receiver = 0.0f;
  parameter.f_last_receiver = static_cast<float>(traces - 1);
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_start = 0.0f;
  parameter.i_traces_shown = traces;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  CNewRecord record;
  record.origin = status == 1 ? RecordOrigin::kAppended : RecordOrigin::kFile;
  record.first = first;
  record.count = traces;
  record.path = reader.m_csPath;
  record.fileType = kFileOtherFormat;
  InstallRecord(record);
  if (log) {
    std::fprintf(log.get(), " %d %f\n", traces, parameter.f_max_amplitude);
    for (int i = 0; i < traces; ++i) std::fprintf(log.get(), " %d %f\n", i, parameter.pf_max_amplitude[i]);
  }
  SortTraceRowsByReceiver(traces);
  load.Commit();
  Invalidate();
}

void CMarlock95View::OnOpenFloatSeg2File() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  int samples = 0, traces = 0;
  float interval = 0.0f;
  CSeg2Read reader;
  // Read into a set of its own: a file not read, a file without an interval
  // whose interval is not given, or values the program cannot compute with
  // leave memory (its interval too) as it was; a file kept makes the traces
  // before it undo level 1.
  CTraceStoreLoad load(false);
  if (!reader.OpenSeg2FloatData(samples, interval, traces, s.ppData) || traces < 1) return;
  const float intervalBefore = parameter.f_sampling_ms;
  const int samplesBefore = parameter.i_max_samples;
  auto refuse = [&] {
    parameter.f_sampling_ms = intervalBefore;
    parameter.i_max_samples = samplesBefore;
  };
  parameter.f_sampling_ms = interval;
  if (!(interval > 0.0f) && !AskSamplingTime()) return refuse();
  interval = parameter.f_sampling_ms;
  // Recorder-file installation: synthetic headers, 1 m spacing from 1 m.
  parameter.i_max_samples = samples;
  for (int i = 0; i < traces; ++i) {
    CHeader& h = s.pHeaders[i];
    h.i_channel = 1;
    h.i_receiver = (i + 1) * 100;
    h.i_source = 0;
    h.i_gain = 1;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.f_sampling = interval * 1000.0f;
    h.i_samples = samples;
  }
  if (!AdmitRecordValues(reader.m_csPath, s.pHeaders, s.ppData, traces)) return refuse();
  load.Commit();
  parameter.f_first_receiver = 1.0f;
  parameter.f_last_receiver = static_cast<float>(traces);
  parameter.i_samples_shown = samples;
  parameter.i_traces_shown = traces;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = samples * interval;
  CNewRecord record;
  record.count = traces;
  record.path = reader.m_csPath;
  record.fileType = kFileOtherFormat;
  InstallRecord(record);
  Invalidate();
}
