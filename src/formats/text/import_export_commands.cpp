// Import and export commands of the view with small text formats of their
// own: the Hioki key file that renumbers and scales the traces, the
// frequency-domain data file (real and imaginary parts), the laboratory
// ("lab2") file of (trace, time, amplitude) records, the SEG-Y open, and
// the option entries of the microtremor-recorder files.
//
// Every text is parsed into scratch first; the traces in memory change
// only when the file was read, after an undo snapshot, so that Undo brings
// back the traces as they were before the command.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/document.h"
#include "app/record_install.h"
#include "core/file_type.h"
#include "core/reader_text.h"
#include "core/receiver_extent.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/record_values.h"
#include "core/sample_scan.h"
#include "core/store/trace_store.h"
#include "core/store/trace_rows.h"
#include "core/utilities.h"
#include "core/group/file_group.h"
#include "formats/recorders/instrument_post_read.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_file.h"
#include "formats/text/import_export_reads.h"
#include "formats/text/text_imports_support.h"
#include "platform/files/file.h"
#include "platform/files/stdio_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"

using namespace platform;

namespace {

constexpr const char* kImportOpenError = "error in opening file";

using FilePtr = platform::StdioFile;

std::string AskPath(bool save, const std::string& filterLabel) {
  FileDialogSpec spec;
  spec.title = save ? "Save" : "Open";
  spec.filter = filterLabel + "|*.*||";
  spec.initialName = "*.*";
  spec.initialFolder = g_csDataFolder;
  auto path = save ? GetUi().GetSaveFileName(spec) : GetUi().GetOpenFileName(spec);
  return path ? *path : std::string();
}

// The chosen path opened for text reading; null (after the message) when
// the dialog was cancelled or the file cannot be opened.
FilePtr OpenChosenText(const std::string& filterLabel, std::string& path) {
  path = AskPath(false, filterLabel);
  FilePtr fp(path.empty() ? nullptr : platform::OpenStreamForReading(path, "rb"));
  if (!fp) AfxMessageBox(kImportOpenError);
  return fp;
}

// The header of imported trace i (from 0) of `samples` samples, at the
// receiver position given in cm, sampled as the set now is.
void FillImportedHeader(CHeader& h, int i, int receiverCm, int samples) {
  h.i_channel = i + 1;
  h.i_receiver = receiverCm;
  h.i_source = 0;
  h.i_gain = 1;
  h.i_component = 1;
  h.f_delay = 1.0f;
  h.f_sampling = parameter.f_sampling_ms * 1000.0f;
  h.i_samples = samples;
}

// The display of a set of n traces of m samples of the kind given,
// imported from the file at path: every trace and sample shown, at the
// default scales.
void InstallImportedSet(CMarlock95View& view, const std::string& path, int n, int m, const CRecordKind& kind) {
  parameter.f_first_receiver = 1.0f;
  parameter.f_last_receiver = static_cast<float>(n - 1);
  parameter.i_traces_shown = n;
  parameter.i_samples_shown = m;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = m * parameter.f_sampling_ms;
  CNewRecord record;
  record.count = n;
  record.kind = kind;
  record.path = path;
  record.fileType = kFileOtherFormat;
  record.scales = CRecordScales{50.0f, 25.0f};
  view.InstallRecord(record);
}

}  // namespace

// ---------------------------------------------------------------------------
// Hioki key file
// ---------------------------------------------------------------------------
void CMarlock95View::OnOpenHiokiKeyFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  std::string path;
  FilePtr fp = OpenChosenText("Key file for memory recorders(*.*)", path);
  if (!fp) {
    Invalidate();
    return;
  }
  std::vector<CKeyRecord> records;
  CReadReport report;
  const bool read = ReadKeyFile(fp.get(), path, records, report);
  fp.reset();
  report.Show();
  if (!read) return;

  const int n = std::clamp(parameter.i_number_of_traces, 0, s.nMaxTraces);
  if (n < 1) return;
  const int m = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  // The snapshot keeps the traces as they were (Undo brings them back).
  CCommandTransaction transaction;
  transaction.Begin();
  // The channels the key file names, in channel order, move to the front
  // whole (pick, selection, scale, coordinates and every other value of
  // them); then each takes its header from the key and its samples times
  // the key's factor.
  std::vector<int> kept, oldSamples;
  std::vector<const CKeyRecord*> keys;
  for (int k = 0; k < n; ++k) {
    const auto r = std::find_if(records.begin(), records.end(), [k](const CKeyRecord& x) { return x.channel == k + 1; });
    if (r == records.end()) continue;
    kept.push_back(k);
    oldSamples.push_back(std::clamp(s.pHeaders[k].i_samples, 0, m));
    keys.push_back(&*r);
  }
  MoveTraceRows(kept, n);
  const int j = static_cast<int>(kept.size());
  for (int t = 0; t < j; ++t) {
    const CKeyRecord& r = *keys[static_cast<std::size_t>(t)];
    CHeader& h = s.pHeaders[t];
    h.i_channel = t;
    h.i_receiver = recorder::TruncateToInt32(static_cast<double>(r.receiver));
    h.i_source = recorder::TruncateToInt32(static_cast<double>(r.source));
    h.i_gain = 1;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.f_sampling = parameter.f_sampling_ms * 1000.0f + 0.01f;
    h.i_samples = m;
    parameter.pf_max_amplitude[t] = static_cast<float>(parameter.pf_max_amplitude[t] * std::fabs(r.factor));
    float* row = s.ppData[t];
    const int had = oldSamples[static_cast<std::size_t>(t)];
    for (int i = 0; i < m; ++i) row[i] = i < had ? static_cast<float>(r.factor * row[i]) : 0.0f;
  }
  parameter.i_number_of_traces = j;
  parameter.i_traces_shown = j;
  CSeg2File::SortTracesByReceiver(j, s.pHeaders, s.ppData, parameter.pf_max_amplitude);
  SetReceiverExtent(j, s.pHeaders);
  // The source position and component of the traces kept, as one undo step with the key file.
  OnInputSourceLocationEtc(0);
  Invalidate();
}

// ---------------------------------------------------------------------------
// Frequency-domain data
// ---------------------------------------------------------------------------
void CMarlock95View::OnOpenFrequencyDomainData() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders || !s.ppDataStack) return;
  std::string path;
  FilePtr fp = OpenChosenText("周波数領域のﾃﾞｰﾀ(*.*)", path);
  if (!fp) return;
  CFrequencyDomainData data;
  CReadReport report;
  const bool read = ReadFrequencyDomainFile(fp.get(), path, s.nMaxTraces, s.nMaxSamples, data, report);
  fp.reset();
  report.Show();
  if (!read) return;
  const int n = static_cast<int>(data.real.size());
  const int m = data.samples;

  imports::SnapshotBeforeReplacing();
  parameter.i_max_samples = m;
  parameter.f_sampling_ms = static_cast<float>(data.sampling);
  AfxMessageBox(InstrumentReadText(n, parameter.f_sampling_ms, m));
  const int spacingCm = recorder::TruncateToInt32(MetresToCm<double>(data.spacing));
  for (int i = 0; i < n; ++i) {
    std::copy(data.real[i].begin(), data.real[i].end(), s.ppData[i]);
    std::copy(data.imaginary[i].begin(), data.imaginary[i].end(), s.ppDataStack[i]);
    FillImportedHeader(s.pHeaders[i], i, recorder::TruncateToInt32(static_cast<double>(i + 1) * spacingCm), m);
  }
  // Real parts in the rows, imaginary parts in the stacking rows.
  InstallImportedSet(*this, path, n, m, CRecordKind{kDataWaveform, kDomainFk, 0});
  Invalidate();
}

void CMarlock95View::OnSaveFrequencyDomainData() {
  const CTraceStore& s = g_TraceStore;
  const std::string path = AskPath(true, "Frequency domain data file(*.*)");
  if (path.empty()) {
    AfxMessageBox(kImportOpenError);
    return;
  }
  const int n = std::clamp(parameter.i_number_of_traces, 0, s.nMaxTraces);
  const int m = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  if (n < 1 || !s.ppData || !s.ppDataStack || !s.pHeaders) {
    AfxMessageBox(Tr("There is no waveform data to save.", "保存する波形データがありません。"));
    return;
  }
  // With one trace there is no spacing to take from the headers: 1 m.
  const double spacing = n > 1 ? CmToMetres<double>(s.pHeaders[1].i_receiver - s.pHeaders[0].i_receiver) : 1.0;
  CReadReport report;
  const bool written = WriteFrequencyDomainFile(path, s.ppData, s.ppDataStack, n, m,
                                                static_cast<double>(parameter.f_sampling_ms), spacing, report);
  report.Show();
  if (!written) return;
  AfxMessageBox(Format("Sampling frequency is %f Hz ", static_cast<double>(parameter.f_sampling_ms)));
}

// ---------------------------------------------------------------------------
// Laboratory ("lab2") file
// ---------------------------------------------------------------------------
void CMarlock95View::OnReadDwmFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  std::string path;
  FilePtr fp = OpenChosenText("lab2 file(*.*)", path);
  if (!fp) return;
  CLabTraces lab;
  CReadReport report;
  const bool read = ReadLabFile(fp.get(), path, s.nMaxTraces, s.nMaxSamples, lab, report);
  fp.reset();
  report.Show();
  if (!read) return;
  const int n = static_cast<int>(lab.rows.size());
  const int m = lab.samples;
  const auto& rows = lab.rows;

  imports::SnapshotBeforeReplacing();
  parameter.f_sampling_ms = static_cast<float>(lab.lastTime / lab.lastCount * 1000.0);
  parameter.i_max_samples = m;
  AfxMessageBox(InstrumentReadText(n, parameter.f_sampling_ms, m));
  for (int k = 0; k < n; ++k) {
    float* row = s.ppData[k];
    const int have = std::min(static_cast<int>(rows[k].size()), m);
    std::copy(rows[k].begin(), rows[k].begin() + have, row);
    std::fill(row + have, row + m, 0.0f);
    FillImportedHeader(s.pHeaders[k], k, (k + 1) * 100, m);
  }
  InstallImportedSet(*this, path, n, m, CRecordKind{});
  Invalidate();
}

// ---------------------------------------------------------------------------
// SEG-Y open and the microtremor-recorder options
// ---------------------------------------------------------------------------
void CMarlock95View::OnOpenSegyFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  FileDialogSpec spec;
  spec.title = "Open";
  spec.filter = "SEGY file (*.*)|*.*||";
  spec.initialName = "*.*";
  spec.initialFolder = g_csDataFolder;
  auto path = GetUi().GetOpenFileName(spec);
  if (!path || path->empty()) return;

  // The file is read as one step: when it is refused, by the reader or by
  // the check of its values, the traces, both undo levels, the display and
  // the data folder stay exactly as they were; when it is read the traces
  // before become undo level 1. The data folder is the file's while it is
  // read (gathers are saved there).
  CTraceStoreLoad load(false);
  g_csDataFolder = GetFolderPart(*path);
  CSeg2File seg2;
  seg2.m_bFindPeaks = true;
  CReadReport report = CReadReport::ForUser();
  const int n = seg2.OpenSegyFile(*path, s.ppData, s.pHeaders, 1, 0, 0, report);
  report.Show();
  if (n < 1) {
    if (n < 0) AfxMessageBox(kImportOpenError);
    return;
  }
  const int count = std::min(n, s.nMaxTraces);
  // Samples the program cannot compute with are refused (judged by the
  // reader's pass over them); a file without an interval is kept only when
  // the interval is given.
  if (seg2.m_traceScans.size() != static_cast<std::size_t>(count))
    seg2.m_traceScans = ScanRows(s.ppData, s.pHeaders, count);
  if (!AdmitRecordValues(*path, s.pHeaders, s.ppData, count, nullptr, true, seg2.m_traceScans.data())) return;
  parameter.i_max_samples = 0;
  for (int i = 0; i < count; ++i)
    parameter.i_max_samples = std::max(parameter.i_max_samples, std::clamp(s.pHeaders[i].i_samples, 0, s.nMaxSamples));
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  if (parameter.f_sampling_ms <= 0.0f && !AskSamplingTime()) return;
  load.Commit();
  AfxMessageBox(Format(" Number of trace = %d \n Sampling time = %f(msec) \n Number of sample = %d ", count,
                       static_cast<double>(parameter.f_sampling_ms), parameter.i_max_samples));
  std::vector<float> peaks(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    CHeader& h = s.pHeaders[i];
    peaks[static_cast<std::size_t>(i)] = seg2.m_traceScans[static_cast<std::size_t>(i)].peak;
    h.i_channel = 1;
    h.i_receiver = 100 * (i + 1);
    h.i_source = 0;
    h.i_gain = 1;
    h.i_component = 1;
    h.f_delay = 0.0f;
    h.f_sampling = parameter.f_sampling_ms * 1000.0f;
    h.i_samples = std::clamp(h.i_samples, 0, s.nMaxSamples);
  }
  parameter.f_first_receiver = 1.0f;
  parameter.f_last_receiver = static_cast<float>(count - 1);
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  parameter.i_traces_shown = count;
  CNewRecord record;
  record.count = count;
  record.peaks = peaks.data();
  record.path = *path;
  record.fileType = kFileSegy;
  InstallRecord(record);
  Invalidate();
}

void CMarlock95View::OnMtoskaRemoveDcAndTrend() {
  CMarlock95Doc* doc = GetDocument();
  if (!doc) return;
  doc->bMtoskaRemoveDcAndTrend = doc->bMtoskaRemoveDcAndTrend == 1 ? 0 : 1;
  CSettingsSection().PutInt(kRemoveDcAndTrendSetting, doc->bMtoskaRemoveDcAndTrend);
}

void CMarlock95View::OnOpenOskaFilesMakeList() { OpenOskaFolderWithDialog(); }
