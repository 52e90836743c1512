// The text commands of File > Option: open and save the text-columns table
// and save the two plain dumps of the samples.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "core/file_type.h"
#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/header.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "formats/common/view_exchange_dialogs.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// The samples as " %e " texts: one trace per line (all its samples, then a
// line end) or one value per line. Every trace is written with the current
// number of samples. An existing file is replaced only by a whole dump.
bool WriteDump(const std::string& path, bool valuePerLine) {
  const CTraceStore& s = g_TraceStore;
  SafeFile file;
  if (!file.Begin(path, nullptr)) return false;
  std::FILE* out = file.Stream();
  const int n = s.ppData ? parameter.i_number_of_traces : 0;
  const int m = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  std::string line;
  char number[48];
  for (int i = 0; i < n; ++i) {
    line.clear();
    for (int k = 0; k < m; ++k) {
      auto [end, ec] = std::to_chars(number, number + sizeof number, s.ppData[i][k], std::chars_format::scientific, 6);
      line += ' ';
      line.append(number, ec == std::errc() ? end : number);
      line += valuePerLine ? " \n" : " ";
    }
    if (!valuePerLine) line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  return file.Commit(nullptr);
}

void SaveDump(bool valuePerLine) {
  auto path = AskExchangeSavePath("Text file(*.*)|*.*||", "*.*");
  if (!path) return;
  if (!WriteDump(*path, valuePerLine)) AfxMessageBox("error in opening file");
}

}  // namespace

void CMarlock95View::OnOpenTextColumnsFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  auto path = AskExchangeOpenPath("Text file(*.*)|*.*||", "*.*");
  if (!path) return;
  // The table is read into a set of its own: a table refused, by the reader
  // or by the check of its values, leaves the traces in memory and both
  // undo levels as they were; a table kept makes the traces before it undo
  // level 1.
  CTraceStoreLoad load(false);
  const float intervalBefore = parameter.f_sampling_ms;
  const int samplesBefore = parameter.i_max_samples;
  CSeg2File reader;
  CReadReport report;
  const int k = reader.ReadTextColumns(*path, s.ppData, s.pHeaders, 0, 1, report, m_nParallelThreads);
  report.Show();
  if (k < 1) return;
  // A table of one row gives no interval: it is asked for (Cancel leaves
  // memory and the interval as they were). Rows whose times do not advance
  // give an interval of 0, which the check below refuses.
  if (parameter.i_max_samples <= 1 && !(parameter.f_sampling_ms > 0.0f)) {
    if (!AskSamplingTime()) {
      parameter.f_sampling_ms = intervalBefore;
      parameter.i_max_samples = samplesBefore;
      return;
    }
    for (int i = 0; i < k; ++i) s.pHeaders[i].f_sampling = parameter.f_sampling_ms * 1000.0f;
  }
  if (!AdmitRecordValues(*path, s.pHeaders, s.ppData, k)) {
    parameter.f_sampling_ms = intervalBefore;
    parameter.i_max_samples = samplesBefore;
    return;
  }
  load.Commit();
  g_csDataFolder = GetFolderPart(*path);
  // The table replaces the traces in memory.
  parameter.i_traces_shown = k;
  parameter.f_first_receiver = 0.0f;
  parameter.f_last_receiver = static_cast<float>(k - 1);
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  CNewRecord record;
  record.count = k;
  record.path = *path;
  record.fileType = kFileTextColumns;
  record.scales = CRecordScales{50.0f, 25.0f};
  InstallRecord(record);
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f \n Number of sample = %d ", k,
                       parameter.f_sampling_ms, parameter.i_max_samples));
  Invalidate();
}

void CMarlock95View::OnSaveTextColumnsFile() {
  auto path = AskExchangeSavePath("Text file(*.*)|*.*||", "*.*");
  if (!path) return;
  CSeg2File writer;
  CReadReport report;
  writer.WriteTextColumnsFile(*path, parameter.i_number_of_traces,
                              std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples), g_TraceStore.pHeaders,
                              g_TraceStore.ppData, 0, report);
  report.Show();
}

void CMarlock95View::OnSaveTextDataFile() { SaveDump(false); }

void CMarlock95View::OnSaveTextDataColumn() { SaveDump(true); }
