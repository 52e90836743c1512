// The view's commands for the text and binary imports: text data files
// (values or time-value pairs), Nagoya univ's text files, binary waveform
// files, Ostby's files and Dornay Fennick's files (read and written).
#include <algorithm>
#include <cstdio>

#include "core/file_type.h"
#include "core/globals.h"
#include "core/output_report.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/common/ask_questions.h"
#include "formats/recorders/instrument_post_read.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/text/text_imports.h"
#include "platform/files/file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;
using imports::CScratchTraces;
using imports::CTextScanner;

namespace {

constexpr const char* kErrorOpening = "error in opening file";
// The text imports and the binary waveform import all pass the address of this one constant to
// InstallInstrumentTraces, so changing it changes the scales of both.
const CInstrumentScales kTextScales{50.0f, 25.0f};

// Stores the traces read and installs them in the text style.
void InstallTextTraces(CMarlock95View& view, const CScratchTraces& traces, int m, float intervalMs,
                       const std::string& path) {
  // The snapshot must come first, because StoreInto overwrites the rows of the trace store in
  // place. Callers come here only after a successful read, so a refused file costs neither the old
  // traces nor an undo step.
  imports::SnapshotBeforeReplacing();
  traces.StoreInto(g_TraceStore.ppData, 0);
  platform::AfxMessageBox(InstrumentReadText(traces.Count(), intervalMs, m));
  view.InstallInstrumentTraces(traces.Count(), m, intervalMs, kHeaderStyleB, &kTextScales, path);
}

}  // namespace

// Mode 0 takes files that hold bare values, so the sample count and the interval are asked for in
// a dialog. Other modes read time-value pairs, where the reader returns the interval and the
// sample count is the length of the first row.
void ReadTextDataFile(CMarlock95View& view, int mode) {
  if (!g_TraceStore.ppData) return;
  const std::string path = imports::AskOpenPath("Text file(*.*)", "*.*");
  std::string text;
  if (!imports::LoadFile(path, text)) {
    AfxMessageBox(kErrorOpening);
    return;
  }
  CScratchTraces traces;
  int m = 0;
  float interval = 0.0f;
  CReadReport report;
  bool read = false;
  if (mode == 0) {
    CDlgTextIn dlg;
    if (dlg.DoModal() != IDOK) return;
    m = dlg.m_nSamples;
    interval = dlg.m_fSamplingTime;
    read = textimport::ReadValueTraceFile(text, path, m, imports::MaxTraces(), imports::MaxSamples(), traces, report);
  } else {
    read = textimport::ReadTimeValueFile(text, path, imports::MaxSamples(), traces, interval, report);
    // The first row may be looked at only after a successful read; its length stands for the whole
    // record when the traces are installed.
    if (read) m = static_cast<int>(traces.rows[0].size());
  }
  // The report is shown whether or not the read succeeded, and before the trace store is touched,
  // so its messages come ahead of those of the installation.
  report.Show();
  if (read) InstallTextTraces(view, traces, m, interval, path);
}

void ReadNagoyaTextFile(CMarlock95View& view, int m) {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData) return;
  const std::string path = imports::AskOpenPath("Nagoya univ's text file(*.txt)", "*.txt", "*.txt");
  if (path.empty()) return;
  const std::string name = FileNameOf(path);
  std::string text;
  if (!imports::LoadFile(path, text)) {
    AfxMessageBox(kErrorOpening);
    return;
  }
  CDlgReceiverLocation dlg;
  if (dlg.DoModal() != IDOK) return;
  const float receiver = dlg.m_fReceiverLocation;
  // The caller's count is cut again at the capacity of the store: 16384 asked for with room for
  // 8000 gives 8000. With no room at all the result is 0 and the import ends on the next line.
  m = std::min(m, imports::MaxSamples());
  if (m < 1) return;

  textimport::CNagoyaTraces traces;
  CReadReport report;
  if (!textimport::ReadNagoyaFile(text, path, m, imports::MaxTraces(), traces, report)) {
    report.Show();
    return;
  }
  // Each trace is also kept alone as an 8-header file. The files go
  // through the output gate: none replaces a file (the next free name),
  // and they are written only when the whole file was read.
  platform::OutputRun files;
  for (int t = 0; t < traces.values.Count(); ++t) {
    const float interval = traces.intervalsMs[static_cast<std::size_t>(t)];
    CHeader h;
    h.i_channel = t + 1;
    h.i_receiver = TruncatedCentimetres(receiver);
    h.i_source = 0;
    h.i_gain = 1;
    h.i_component = 1;
    h.f_delay = 1.0f;
    // The reader gives milliseconds and the header takes microseconds: 0.5 ms is stored as 500.
    h.f_sampling = interval * 1000.0f;
    h.i_samples = m;
    // Write8hdFile takes an array of row pointers and an array of headers. The addresses of this
    // single pointer and single header serve as arrays of length one, matching the count of 1
    // passed below.
    float* row = traces.values.rows[static_cast<std::size_t>(t)].data();
    // File names count from 0 while i_channel counts from 1, so channel 1 goes to the file
    // starting with "mam0_". The callback writes to the temporary path it is given and reports
    // success only when exactly one trace was written.
    files.WriteNew(CurrentFolder(), Format("mam%d_%s.8hd", t, name.c_str()), [&](const std::string& temporary) {
      CReadReport written;
      const bool ok = CSeg2File().Write8hdFile(temporary, &row, &h, 1, written) == 1;
      written.Show();
      return ok;
    });
  }
  // What the read said (a last trace cut short, traces beyond the
  // capacity) follows what the writes said, as the read reached it.
  report.Show();
  files.Commit();
  if (const std::string renamed = OutputRunReport(files); !renamed.empty()) AfxMessageBox(renamed);
  // The installed record takes one interval for all its traces, that of the last trace, whereas
  // the single files above keep the interval of their own trace.
  InstallTextTraces(view, traces.values, m, traces.intervalsMs.back(), path);
}

// Returns the number of traces installed, or 0 when the store is not allocated, a dialog is
// cancelled or the file cannot be read. The steps are those of InstallTextTraces with a text log
// written before the installation.
int ReadBinaryWaveformFile(CMarlock95View& view) {
  if (!g_TraceStore.ppData) return 0;
  const std::string path = imports::AskOpenPath("Waveform data file", "*.*");
  if (path.empty()) return 0;
  std::string bytes;
  if (!imports::LoadFile(path, bytes)) {
    AfxMessageBox(kErrorOpening);
    return 0;
  }
  const long long size = static_cast<long long>(bytes.size());
  AfxMessageBox(Format("%lld %lld", size, size / 4));
  CDlgTextIn dlg;
  // The word count is limited while still a long long, so a huge file cannot overflow the int. A
  // file of 40000 bytes holds 10000 four-byte words; with a capacity of 8192 the dialog proposes
  // 8192.
  dlg.m_nSamples = static_cast<int>(std::min<long long>(size / 4, imports::MaxSamples()));
  dlg.m_fSamplingTime = 10.0f;
  if (dlg.DoModal() != IDOK) return 0;
  // The user may have typed a larger number than the one proposed, so the capacity is applied
  // again.
  const int m = std::min(dlg.m_nSamples, imports::MaxSamples());
  const float interval = dlg.m_fSamplingTime;

  CScratchTraces traces;
  CReadReport report;
  const bool read = textimport::ReadBinaryWordFile(bytes, m, imports::MaxTraces(), traces, report);
  report.Show();
  if (!read) return 0;
  imports::SnapshotBeforeReplacing();
  traces.StoreInto(g_TraceStore.ppData, 0);
  platform::AfxMessageBox(InstrumentReadText(traces.Count(), interval, m));
  // The log is optional: if it cannot be opened the import goes on without it. It takes at most
  // the first 4000 samples of each trace, one value per line.
  if (SafeStream out(platform::LogPath("open_binary_file.txt")); out) {
    for (const auto& row : traces.rows)
      for (std::size_t j = 0; j < row.size() && j < 4000; ++j) std::fprintf(out.get(), "%f\n", row[j]);
  }
  view.InstallInstrumentTraces(traces.Count(), m, interval, kHeaderStyleB, &kTextScales, path);
  return traces.Count();
}

// Fills the caller's rows and headers, which both need room for every trace the reader accepts, up
// to MaxTraces(). The chosen path is handed back even when the dialog was cancelled (then empty),
// and nothing is stored until the whole text has been read.
int ReadOstbyFennickFile(float** rows, CHeader* headers, std::string* chosen) {
  if (!rows || !headers) return 0;
  const std::string path = imports::AskOpenPath("Ostby's file (*.*)", "*.*");
  if (chosen) *chosen = path;
  if (path.empty()) return 0;
  std::string text;
  if (!imports::LoadFile(path, text)) {
    AfxMessageBox(kErrorOpening);
    return 0;
  }
  textimport::COstbyData data;
  CReadReport report;
  const int traces = textimport::ReadOstbyText(text, path, imports::MaxTraces(), imports::MaxSamples(), data, report);
  report.Show();
  if (traces < 1) return 0;
  imports::SnapshotBeforeReplacing();
  data.values.StoreInto(rows, 0);
  const int n = data.values.Count();
  for (int k = 0; k < n; ++k) {
    CHeader& h = headers[k];
    h.i_channel = 1;
    // Receiver positions are made up from the trace index: 0, 100, 200 and so on. They ascend in
    // file order, which matters to the sort by receiver in OnReadOstbyFennickFile.
    h.i_receiver = k * 100;
    h.i_source = 0;
    h.i_gain = 10;
    h.i_component = 1;
    h.f_delay = 0.0f;
    // This reader already gives microseconds, so there is no factor of 1000 as in the Nagoya
    // import.
    h.f_sampling = static_cast<float>(data.intervalUs);
    h.i_samples = data.rows;
  }
  return n;
}

void CMarlock95View::OnOpenTextDataFile() { ReadTextDataFile(*this, 0); }

void CMarlock95View::OnReadArloVennFile() { ReadTextDataFile(*this, 1); }

void CMarlock95View::OnReadNagoyaTextFile() { ReadNagoyaTextFile(*this, std::min(g_TraceStore.nMaxSamples, 16384)); }

void CMarlock95View::OnOpenBinaryWaveformFile() { ReadBinaryWaveformFile(*this); }

void CMarlock95View::OnReadOstbyFennickFile() {
  CTraceStore& s = g_TraceStore;
  std::string path;
  // A store that is not allocated needs no check here, since the reader returns 0 for null rows or
  // headers. On success it has already filled both, and InstallRecord, the sort and the redraw
  // work on what it left there.
  const int n = ReadOstbyFennickFile(s.ppData, s.pHeaders, &path);
  if (n < 1) return;
  CNewRecord record;
  record.count = n;
  record.title = platform::FileNameOf(path);
  record.path = path;
  record.fileType = kFileOtherFormat;
  InstallRecord(record);
  SortTraceRowsByReceiver(n);
  UpdateDataExtents(1);
  Invalidate();
}

void CMarlock95View::OnReadDornayFennickFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData) return;
  const std::string path = imports::AskOpenPath("text file(*.*)", "*.*");
  if (path.empty()) return;
  std::string text;
  if (!imports::LoadFile(path, text)) {
    AfxMessageBox(kErrorOpening);
    return;
  }
  // One scanner serves both steps: the counts are read first and the traces continue from where it
  // stopped. A new scanner for the second step would meet the counts again as if they were
  // samples.
  CTextScanner scan(text, path);
  int n = 0, m = 0;
  CReadReport counts;
  const bool counted = textimport::ReadDornayCounts(scan, n, m, counts);
  counts.Show();
  if (!counted) return;
  CDlgTextIn dlg;
  dlg.m_nSamples = m;
  if (dlg.DoModal() != IDOK) return;
  // Only the interval is taken back from the dialog; the sample count stays the one read from the
  // file.
  const float interval = dlg.m_fSamplingTime;
  CScratchTraces traces;
  CReadReport report;
  const bool read =
      textimport::ReadDornayTraces(scan, n, m, imports::MaxTraces(), imports::MaxSamples(), traces, report);
  report.Show();
  if (read) InstallTextTraces(*this, traces, m, interval, path);
}

void CMarlock95View::OnWriteDornayFennickFile() {
  const CTraceStore& s = g_TraceStore;
  const std::string path = imports::AskSavePath("Text file(*.*)", "*.*");
  // Without an allocated store the count is 0, so the loops below never touch the null row table
  // and only the line of counts is written.
  const int n = s.ppData ? std::clamp(parameter.i_number_of_traces, 0, s.nMaxTraces) : 0;
  const int m = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  if (path.empty()) {
    AfxMessageBox(kErrorOpening);
    return;
  }
  CSeg2SafeFile out;
  std::string error;
  bool ok = out.Begin(path, &error);
  if (ok) {
    try {
      // The first line holds the trace count, the sample count and a 0; the values follow one per
      // line, trace after trace. Two traces of three samples give " 2 3 0 " and then six lines.
      std::string text = Format(" %d %d %d \n", n, m, 0);
      char line[64];
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
          const int len = std::snprintf(line, sizeof line, " %f \n", static_cast<double>(s.ppData[i][j]));
          // snprintf returns the length it wanted, which can exceed the buffer or be negative on
          // an error; the clamp keeps append within the 63 characters available. The longest
          // finite float takes 50 characters with its blanks and line end, so it fits.
          text.append(line, static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(sizeof line) - 1)));
        }
        // The buffer is emptied at the end of a trace once it passes 1 MiB, which keeps the text
        // of a large record from piling up in memory. What is left goes out after the loop, before
        // Commit.
        if (text.size() > (1u << 20)) {
          out.File().Write(text.data(), text.size());
          text.clear();
        }
      }
      out.File().Write(text.data(), text.size());
      ok = out.Commit(&error);
    } catch (const CFileException& e) {
      error = e.m_strReason;
      ok = false;
    }
  }
  if (!ok) AfxMessageBox(kErrorOpening);
}
