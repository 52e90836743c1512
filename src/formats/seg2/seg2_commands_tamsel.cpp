// Two SEG-2 variants of particular recorders: the Tamsel 20-bit files (every
// trace packed as data format 3, geometry taken from the trace keywords)
// and files of 32-bit integer samples whose interval sits at fixed places of
// the trace descriptor. Both read into scratch first, so a file that stops
// short changes nothing in memory.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

struct TextLog {
  explicit TextLog(const std::string& name) : file(LogPath(name)) {}  // among the program's logs
  void Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (!file) return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(file.get(), fmt, args);
    va_end(args);
  }
  SafeStream file;
};

bool ReadExactly(CFile& file, std::int64_t offset, void* buffer, std::size_t n) {
  try {
    file.Seek(offset, CFile::begin);
  } catch (const CFileException&) {
    return false;
  }
  return file.Read(buffer, n) == n;
}

// The next 1024 bytes after the 48-byte fixed part, line feeds and zeros as
// blanks (fewer when the file ends).
std::string DescriptorText(CFile& file, std::int64_t pointer) {
  std::string text(1024, ' ');
  try {
    file.Seek(pointer + 48, CFile::begin);
  } catch (const CFileException&) {
    return std::string();
  }
  const std::size_t got = file.Read(text.data(), text.size());
  text.resize(got);
  for (char& c : text)
    if (c == '\n' || c == '\0') c = ' ';
  return text;
}

// The word that stands at `at` in a text (blanks before it skipped).
std::string_view WordAt(const std::string& text, std::size_t at, std::size_t width = std::string::npos) {
  if (at >= text.size()) return {};
  std::string_view s = std::string_view(text).substr(at, width);
  const std::size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  s.remove_prefix(begin);
  return s.substr(0, s.find(' '));
}

// The number the word after a keyword holds; nullopt when the keyword is
// absent or the word is not a number.
std::optional<double> KeywordValue(const std::string& text, const char* keyword) {
  const std::size_t at = text.find(keyword);
  if (at == std::string::npos) return std::nullopt;
  return platform::NumberOf<double>(WordAt(text, at + std::strlen(keyword)));
}

std::int16_t I16(const unsigned char* p) { return static_cast<std::int16_t>(seg2::LoadU16(p, false)); }
std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(seg2::LoadU32(p, false)); }

void SayShortFile(const std::string& path) {
  AfxMessageBox(Format("%s\n\n%s", Tr("The file ends before its traces do; nothing was read.",
                                      "ファイルが途中で終わっています。読み込みませんでした。"),
                       path.c_str()));
}

// Reads the fixed part of the file descriptor and the trace pointers.
bool ReadTracePointers(CFile& file, unsigned char head[32], std::vector<std::uint32_t>& pointers) {
  if (!ReadExactly(file, 0, head, 32)) return false;
  const int n = I16(head + 6);
  if (n < 1) return false;
  std::vector<unsigned char> raw(static_cast<std::size_t>(n) * 4);
  if (!ReadExactly(file, 32, raw.data(), raw.size())) return false;
  pointers.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pointers[static_cast<std::size_t>(i)] = seg2::LoadU32(raw.data() + 4 * i, false);
  return true;
}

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
  const int maxTraces = g_TraceStore.nMaxTraces;
  const int maxSamples = g_TraceStore.nMaxSamples;
  m_csPath.clear();
  std::string path;
  if (!ChooseFile("Seg2 20 bit file(*.*)|*.*||", path)) return -1;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return -1;
  m_csPath = path;
  const int first = AskInsertionIndex(currentCount);
  if (first < 0) return -1;

  TextLog log("seg2_20Bit.txt");
  unsigned char head[32];
  std::vector<std::uint32_t> pointers;
  if (!ReadTracePointers(file, head, pointers)) {
    SayShortFile(path);
    return -1;
  }
  for (int w = 0; w < 16; ++w) log.Printf("%d %d \n", w, I16(head + 2 * w));
  log.Printf("\n");
  for (std::uint32_t p : pointers) log.Printf("%d\n", static_cast<int>(p));

  int count = static_cast<int>(pointers.size());
  double interval = 0.0;
  std::int64_t lastSamples = 0;
  bool anyReceiver = false;
  std::vector<std::vector<float>> scratch;
  std::vector<float> src, rec;
  std::vector<int> comp;
  for (int k = 0; k < count && k < maxTraces && first + k < maxTraces; ++k) {
    const std::int64_t pointer = pointers[static_cast<std::size_t>(k)];
    unsigned char fixed[48];
    if (!ReadExactly(file, pointer, fixed, sizeof fixed)) {
      SayShortFile(path);
      return -1;
    }
    const int blockSize = seg2::LoadU16(fixed + 2, false);
    const std::int64_t ns = std::llabs(static_cast<long long>(I32(fixed + 8)));
    log.Printf(" %d %d \n", k, static_cast<int>(seg2::LoadU16(fixed, false)));
    log.Printf(" %d %d \n", k, blockSize);
    log.Printf(" %d %d \n", k, I32(fixed + 4));
    log.Printf(" %d %d \n", k, I32(fixed + 8));
    log.Printf(" %d %d \n", k, static_cast<int>(static_cast<signed char>(fixed[12])));
    log.Printf(" %d ", k);
    for (int b = 13; b < 45; ++b) log.Printf(" %d ", static_cast<int>(static_cast<signed char>(fixed[b])));
    log.Printf(" \n ");

    const std::string text = DescriptorText(file, pointer);
    interval = KeywordValue(text, "SAMPLE_INTERVAL").value_or(0.0);
    float r = static_cast<float>(k);
    if (auto v = KeywordValue(text, "RECEIVER_LOCATION")) {
      r = static_cast<float>(*v);
      anyReceiver = anyReceiver || r != 0.0f;
      log.Printf("%s \n", text.substr(text.find("RECEIVER_LOCATION")).c_str());
      log.Printf("%d %f \n", k, r);
    }
    rec.push_back(r);
    src.push_back(static_cast<float>(KeywordValue(text, "SOURCE_LOCATION").value_or(0.0)));
    comp.push_back(static_cast<int>(KeywordValue(text, "RECEIVER_COMPONENT").value_or(1.0)));

    // Only the first nMaxSamples samples of a trace are kept.
    const int keep = static_cast<int>(std::min<std::int64_t>(ns, maxSamples));
    const std::size_t groups = (static_cast<std::size_t>(keep) + 3) / 4;
    std::vector<unsigned char> packed(groups * 10, 0);
    const std::size_t wanted = std::min<std::size_t>(packed.size(), static_cast<std::size_t>(5 * ns / 2));
    log.Printf("offset %d %d\n", k, static_cast<int>(pointer + blockSize));
    if (wanted > 0 && !ReadExactly(file, pointer + blockSize, packed.data(), wanted)) {
      SayShortFile(path);
      return -1;
    }
    std::vector<std::int32_t> decoded(groups * 4, 0);
    if (keep > 0) DecodeSeg2Format3(packed.data(), decoded.data(), keep);
    scratch.emplace_back(decoded.begin(), decoded.begin() + keep);
    lastSamples = ns;
  }
  if (scratch.empty()) {
    SayShortFile(path);
    return -1;
  }
  samples = static_cast<int>(std::min<std::int64_t>(lastSamples, maxSamples));
  if (lastSamples > maxSamples) {
    CReadReport report;
    recorder::ShowTooManySamples(report, maxSamples);
    report.Show();
  }
  if (count > maxTraces) {
    AfxMessageBox(Format("The number of traces was too large ! \n Maximum trace number is %d", maxTraces));
    count = maxTraces;
  }
  count = static_cast<int>(scratch.size());
  if (!anyReceiver)
    for (int k = 0; k < count; ++k) rec[static_cast<std::size_t>(k)] = static_cast<float>(k);

  CopyRows(rows, first, scratch, samples);
  for (int k = 0; k < count; ++k) {
    source[first + k] = src[static_cast<std::size_t>(k)];
    receiver[first + k] = rec[static_cast<std::size_t>(k)];
    component[first + k] = comp[static_cast<std::size_t>(k)];
  }
  traces = first + count;
  intervalMs = static_cast<float>(interval * 1000.0);
  return first > 0 ? 1 : 0;
}

int CSeg2Read::OpenSeg2FloatData(int& samples, float& intervalMs, int& traces, float** rows) {
  const int maxTraces = g_TraceStore.nMaxTraces;
  const int maxSamples = g_TraceStore.nMaxSamples;
  m_csPath.clear();
  std::string path;
  if (!ChooseFile("Seg2 file(*.*)|*.*||", path)) return 0;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  m_csPath = path;

  unsigned char head[32];
  std::vector<std::uint32_t> pointers;
  if (!ReadTracePointers(file, head, pointers)) {
    SayShortFile(path);
    return 0;
  }
  int count = static_cast<int>(pointers.size());
  if (count > maxTraces) {
    CReadReport report;
    recorder::ShowTooManyTraces(report, maxTraces);
    report.Show();
    count = maxTraces;
  }
  double interval = 0.0;
  int lastSamples = 0;
  bool tooLong = false;
  std::vector<std::vector<float>> scratch;
  for (int i = 0; i < count; ++i) {
    const std::int64_t pointer = pointers[static_cast<std::size_t>(i)];
    unsigned char fixed[48];
    if (!ReadExactly(file, pointer, fixed, sizeof fixed)) {
      SayShortFile(path);
      return 0;
    }
    const int blockSize = seg2::LoadU16(fixed + 2, false);
    std::int64_t ns = I32(fixed + 8);
    if (ns < 0) ns = 0;
    std::string text(1024, ' ');
    text.resize(file.Read(text.data(), text.size()));
    // The interval as a decimal at descriptor offset 338, else at 341.
    auto at = [&](std::size_t offset) {
      if (offset < 48 || offset - 48 >= text.size()) return 0.0;
      return platform::NumberOf<double>(WordAt(text, offset - 48, 10)).value_or(0.0);
    };
    interval = at(338);
    if (!(interval >= 0.000000001)) interval = at(341);
    if (ns > maxSamples) {
      tooLong = true;
      ns = maxSamples;
    }
    std::vector<unsigned char> raw(static_cast<std::size_t>(ns) * 4);
    if (!raw.empty() && !ReadExactly(file, pointer + blockSize, raw.data(), raw.size())) {
      SayShortFile(path);
      return 0;
    }
    std::vector<float> row(static_cast<std::size_t>(ns));
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<float>(I32(raw.data() + 4 * j)) * -1.0f / 1000.0f;
    scratch.push_back(std::move(row));
    lastSamples = static_cast<int>(ns);
  }
  if (tooLong) {
    CReadReport report;
    recorder::ShowTooManySamples(report, maxSamples);
    report.Show();
  }
  CopyRows(rows, 0, scratch, lastSamples);
  samples = lastSamples;
  traces = count;
  intervalMs = static_cast<float>(interval * 1000.0);
  return 1;
}

void CMarlock95View::OnOpenTamselSeg2File() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  const std::size_t slots = static_cast<std::size_t>(s.nMaxTraces);
  std::vector<float> source(slots, 0.0f), receiver(slots, 0.0f);
  std::vector<int> component(slots, 1);
  TextLog log("OnOpenSeg220bit.txt");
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
    log.Printf(" %d %d %f %d %f\n", i, h.i_samples, h.f_sampling, h.i_receiver,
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
  InstallRecord(record);
  log.Printf(" %d %f\n", traces, parameter.f_max_amplitude);
  for (int i = 0; i < traces; ++i) log.Printf(" %d %f\n", i, parameter.pf_max_amplitude[i]);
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
  // Read into a set of its own: a file not read leaves memory as it was; a
  // file kept makes the traces before it undo level 1.
  CTraceStoreLoad load(false);
  if (!reader.OpenSeg2FloatData(samples, interval, traces, s.ppData) || traces < 1) return;
  load.Commit();
  // Recorder-file installation: synthetic headers, 1 m spacing from 1 m.
  parameter.f_sampling_ms = interval;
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
  parameter.f_first_receiver = 1.0f;
  parameter.f_last_receiver = static_cast<float>(traces);
  parameter.i_samples_shown = samples;
  parameter.i_traces_shown = traces;
  parameter.f_time_start = 0.0f;
  parameter.f_time_end = samples * interval;
  CNewRecord record;
  record.count = traces;
  InstallRecord(record);
  Invalidate();
}
