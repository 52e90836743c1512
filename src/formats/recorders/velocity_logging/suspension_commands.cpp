// The shuttle and suspension logging commands of the view: open a shuttle
// file (its header goes with its record, and a save of that record writes
// it again), open a suspension file, save the traces in the same layout.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/file_type.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/recorders/instrument_post_read.h"
#include "formats/recorders/tarvex/org_tarvex_read.h"
#include "formats/recorders/velocity_logging/suspension_layout.h"
#include "formats/text/text_imports_support.h"
#include "platform/ui.h"
#include "core/record_facts.h"
#include "platform/paths.h"

using namespace platform;

void CMarlock95View::OnOpenShuttleFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CTarvexRead reader;
  reader.m_onBeforeStore = imports::SnapshotBeforeReplacing;
  int m = 0, n = 0;
  float interval = 0.0f;
  std::vector<unsigned char> header(suspension::kHeaderSize);
  CReadReport report = CReadReport::ForUser();
  const int read = reader.ReadShuttleFile(m, interval, n, s.ppData, header.data(), report);
  report.Show();
  if (read != 1) return;
  // The header is the record's: written again by a save of this record.
  CRecordFacts facts;
  facts.path = reader.m_csPath;
  facts.shuttleHeader = std::move(header);
  LeaveRecordFacts(std::move(facts));
  const CInstrumentScales scales{50.0f, 25.0f};
  InstallInstrumentTraces(n, m, interval, kHeaderStyleA, &scales, reader.m_csPath);
}

void CMarlock95View::OnOpenSuspensionFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  CTarvexRead reader;
  reader.m_onBeforeStore = imports::SnapshotBeforeReplacing;
  CReadReport report = CReadReport::ForUser();
  const int n = reader.ReadSuspensionFile(s.ppData, s.pHeaders, report);
  report.Show();
  // Nothing read (cancelled, unreadable or damaged file): the traces in
  // memory stay as they were.
  if (n < 1) return;
  CNewRecord record;
  record.count = n;
  record.title = platform::FileNameOf(reader.m_csPath);
  record.path = reader.m_csPath;
  record.fileType = kFileSuspension;
  InstallRecord(record);
  UpdateDataExtents(0);
  Invalidate();
}

void CMarlock95View::OnSaveSuspensionFile() {
  const CTraceStore& s = g_TraceStore;
  const int n = std::clamp(parameter.i_number_of_traces, 0, s.nMaxTraces);
  if (n < 1 || !s.ppData) {
    AfxMessageBox(Tr("There is no waveform data to save.", "保存する波形データがありません。"));
    return;
  }
  CTarvexRead writer;
  const int m = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  // The samples are scaled to a largest absolute value of 2048 in a work
  // copy; the traces in memory keep their values.
  float d = parameter.f_max_amplitude;
  if (!(d > 0.0f) || !std::isfinite(d)) {
    d = 0.0f;
    for (int i = 0; i < n; ++i) d = std::max(d, PeakAbsolute(s.ppData[i], m));
  }
  const double factor = d > 0.0f ? 2048.0 / d : 0.0;
  std::vector<std::vector<float>> work(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(m)));
  std::vector<float*> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) work[i][j] = static_cast<float>(s.ppData[i][j] * factor);
    rows[i] = work[i].data();
  }
  CReadReport report = CReadReport::ForUser();
  // The header of the shuttle file the record shown came from; any other
  // record gets one of its own interval.
  const CRecordFacts* facts = parameter.record_facts.get();
  const bool held = facts && facts->shuttleHeader.size() >= static_cast<std::size_t>(suspension::kHeaderSize);
  writer.WriteSuspensionFile(m, parameter.f_sampling_ms, n, rows.data(), held ? facts->shuttleHeader.data() : nullptr,
                             held ? 1 : 0, report);
  report.Show();
}
