// Traces as text: the program's own text-columns table (written and read),
// the one-trace component files of a three-component set, the one-trace
// InterPacific ASCII files and the values file of the batch commands.
//
// The small files are taken into memory whole; the columns table is read
// through a buffer of its own, its rows parsed on several threads. The
// trace store changes only when the file was read.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/text/text_columns_rows.h"
#include "formats/text/text_formats_scan.h"
#include "formats/recorders/recorder_fields.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace {

// " %e " of a value, appended.
void AppendE(std::string& out, const char* before, double value, const char* after) {
  char buffer[48];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
  out += before;
  out.append(buffer, ec == std::errc() ? end : buffer);
  out += after;
}

// What a table holds, as far as it was read.
struct CColumnsTable {
  int traces = 0;        // n of the first line
  int keptTraces = 0;    // those that fit the store
  int keptSamples = 0;   // samples per trace kept (complete rows, at most nMaxSamples)
  int rows = 0;          // complete rows read
  int declaredRows = 0;  // s of the first line
  double firstTime = 0.0, lastTime = 0.0;
};

// Bytes of the table read ahead at a time (the complete lines among them
// are parsed side by side).
constexpr std::size_t kTableBlock = std::size_t(8) << 20;

// The read-ahead block of a table: the rest of the file (and a byte to see
// its end) when that is less than kTableBlock, so that a small table does
// not make and clear a block of megabytes.
std::size_t TableBlock(const platform::CFile& file) {
  const std::int64_t rest = file.GetLength() - file.GetPosition();
  if (rest <= 0 || rest >= static_cast<std::int64_t>(kTableBlock)) return kTableBlock;
  return static_cast<std::size_t>(rest) + 1;
}

// Reads "n s" and the rows of an open table. The first row is read whole
// before anything is stored, so that a table that cannot be read leaves the
// rows as they were; then the values of the kept traces and samples go
// straight into rows[first ...] (none with rows null: the header scan).
// Rows one a line are parsed a block at a time on several threads; from the
// first line that is not one row on, the table is read number by number.
// False with the reason when nothing can be read.
bool ReadColumnsFrom(platform::CFile& file, const std::string& path, float** rows, int first, int room,
                     CColumnsTable& table, std::string& reason, int threads) {
  CTextFileScanner scan(file, TableBlock(file), path);
  scan.SetCommaSeparators(true);
  int n = 0, s = 0;
  if (!scan.NextInt(n) || !scan.NextInt(s) || n < 1 || s < 1) {
    reason = scan.Failed() ? RefusalMessage(scan.Refusal())
                           : std::string(Tr("The first line does not give the numbers of traces and samples.",
                                            "1行目にトレース数とサンプル数がありません。"));
    return false;
  }
  // A first line holding more than the two counts is no table of this
  // layout: its next number would be taken as the first row's time, and
  // every row after it shifted.
  if (!scan.AtLineEnd()) {
    reason = TextLinePrefix(path, 1) + Tr("the first line holds more than the numbers of traces and samples.",
                                          "1行目にトレース数とサンプル数より多くの数があります。");
    return false;
  }
  table.traces = n;
  table.keptTraces = std::min(n, std::max(room, 0));
  const int keptSamples = std::min(s, std::max(g_TraceStore.nMaxSamples, 0));
  double time = 0.0;
  std::vector<float> firstRow;
  float v = 0.0f;
  if (scan.NextDouble(time))
    while (static_cast<int>(firstRow.size()) < n && scan.NextFloat(v)) firstRow.push_back(v);
  if (static_cast<int>(firstRow.size()) < n) {
    reason = scan.Failed() ? RefusalMessage(scan.Refusal())
                           : std::string(Tr("The file holds no complete row of samples.", "完全なサンプルの行がありません。"));
    return false;
  }
  table.firstTime = table.lastTime = time;
  if (rows && keptSamples > 0)
    for (int j = 0; j < table.keptTraces; ++j) rows[first + j][0] = firstRow[static_cast<std::size_t>(j)];
  int i = 1;

  CColumnRows lines;
  lines.n = n;
  lines.keptTraces = table.keptTraces;
  lines.keptSamples = keptSamples;
  lines.rows = rows;
  lines.first = first;
  CColumnRowsReader bulk(lines, threads);
  while (i < s) {
    if (scan.Pending().size() < scan.BufferSize() / 2) scan.ReadAhead();
    const std::string_view pending = scan.Pending();
    const std::size_t lineEnd = pending.rfind('\n');
    if (lineEnd == std::string_view::npos) break;
    const char* stop = nullptr;
    i += bulk.Parse(pending.data(), pending.data() + lineEnd + 1, i, s, table.lastTime, stop);
    const std::size_t taken = static_cast<std::size_t>(stop - pending.data());
    scan.Skip(taken, static_cast<int>(std::count(pending.data(), stop, '\n')));
    if (stop != pending.data() + lineEnd + 1) break;
  }

  // The rest number by number: rows a line does not hold one to a line (a
  // row may run over several lines, but ends with one), and the line where
  // the table stops holding rows.
  int overfull = 0;
  for (; i < s; ++i) {
    if (!scan.NextDouble(time)) break;
    int j = 0;
    if (rows && i < keptSamples) {
      for (; j < table.keptTraces && scan.NextFloat(v); ++j) rows[first + j][i] = v;
      if (j < table.keptTraces) break;
    }
    for (; j < n && scan.NextFloat(v); ++j) {
    }
    if (j < n) break;
    if (!scan.AtLineEnd()) {
      overfull = scan.LineNumber();
      break;
    }
    table.lastTime = time;
  }
  // A value that is not a number, or a line holding more than its row,
  // refuses the table (every row after it would be shifted); a table that
  // ends before its rows is read as far as it goes, and says so.
  if (scan.Failed()) {
    reason = RefusalMessage(scan.Refusal());
    return false;
  }
  if (overfull > 0) {
    reason = TextLinePrefix(path, overfull) +
             Format(Tr("the line holds more than the time and the %d values of a row.",
                       "行に時刻と %d 個の値より多くの数があります。"),
                    n);
    return false;
  }
  table.rows = i;
  table.declaredRows = s;
  table.keptSamples = std::min(i, keptSamples);
  return true;
}

// The interval-from-file flag 0: the sampling interval and the number of
// samples are asked. False when cancelled.
bool AskTextInput(float& samplingMs, int& samples) {
  CDlgIntegerInput count;
  count.SetCaption("Read text-format file");
  count.m_csPrompt = "# of samples";
  count.m_nValue = samples;
  if (count.DoModal() != platform::IDOK) return false;
  CDlgFloatInput interval(kMinSamplingMicroseconds / 1000.0f, kMaxSamplingMicroseconds / 1000.0f);
  interval.SetCaption("Read text-format file");
  interval.m_csPrompt = "Sampling time (msec)";
  interval.m_fValue = samplingMs;
  if (interval.DoModal() != platform::IDOK) return false;
  samples = count.m_nValue;
  samplingMs = interval.m_fValue;
  return true;
}

int ReadColumns(const std::string& path, float** rows, CHeader* headers, int first,
                int intervalFromFile, bool keepValues, int threads, CReadReport& report) {
  const CTraceStore& s = g_TraceStore;
  if (!headers || (keepValues && !rows) || first < 0 || first > s.nMaxTraces) return 0;
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return report.Refuse("Error in opening file");
  float samplingMs = parameter.f_sampling_ms;
  int askedSamples = parameter.i_max_samples;
  if (intervalFromFile == 0 && !AskTextInput(samplingMs, askedSamples)) return 0;

  CColumnsTable table;
  std::string reason;
  if (!ReadColumnsFrom(file, path, keepValues ? rows : nullptr, first, s.nMaxTraces - first, table, reason, threads))
    return report.Refuse(Format("%s\n%s", path.c_str(), reason.c_str()));
  if (table.keptTraces < table.traces)
    report.Say(Format("The number of traces was too large ! \n Maximum trace number is  %d", s.nMaxTraces));
  if (table.keptSamples < table.rows)
    recorder::ShowTooManySamples(report, s.nMaxSamples);
  if (table.rows < table.declaredRows)
    report.Say(Format(Tr("%s\nThe table ends after %d of the %d rows its first line gives: the %d are read.",
                         "%1$s\n表は 1 行目の %3$d 行のうち %2$d 行で終わっています。%4$d 行を読みます。"),
                      path.c_str(), table.rows, table.declaredRows, table.rows));

  const int n = table.keptTraces, m = table.keptSamples;
  // The interval is the file's own: a table of one row gives none (never
  // the interval of the record in memory), which the opener then asks for
  // or refuses.
  if (intervalFromFile == 1)
    samplingMs = table.rows > 1 ? static_cast<float>((table.lastTime - table.firstTime) / (table.rows - 1) * 1000.0)
                                : 0.0f;
  parameter.f_sampling_ms = samplingMs;
  parameter.i_max_samples = m;
  float* maxima = parameter.pf_max_amplitude && first + n <= parameter.i_capacity ? parameter.pf_max_amplitude + first
                                                                                  : nullptr;
  // Without the values every trace counts as peaking at 1.
  if (keepValues)
    parameter.f_max_amplitude = MaxAbsAmplitudes(n, maxima, rows + first, m);
  else if (maxima)
    std::fill_n(maxima, std::max(n, 0), 1.0f);
  if (!keepValues) parameter.f_max_amplitude = 1.0f;
  for (int j = 0; j < n; ++j) {
    const int t = first + j;
    CHeader h;
    h.i_channel = t + 1;
    h.i_receiver = t * 100;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
    h.i_gain = 1;
    h.i_component = 1;
    h.f_delay = 1.0f;
    h.f_sampling = samplingMs * 1000.0f;
    h.i_samples = m;
    headers[t] = h;
  }
  return n;
}

}  // namespace

int CSeg2File::WriteTextColumnsFile(const std::string& path, int n, int s, const CHeader* headers, float** rows,
                                    int commaForm, CReadReport& report) {
  const bool sound = n >= 0 && s >= 0 && s <= std::max(g_TraceStore.nMaxSamples, 0) && (n == 0 || (rows && headers));
  CSeg2SafeFile out;
  if (!sound || !out.Begin(path, nullptr)) return report.Refuse("error in opening file");
  std::string text = Format(commaForm == 1 ? "%d, %d\n" : "%d %d\n", n, s);
  const double interval = n > 0 ? headers[0].f_sampling / 1000000.0 : 0.0;
  const char* separator = commaForm == 1 ? ", " : " ";
  try {
    for (int i = 0; i < s; ++i) {
      AppendE(text, " ", i * interval, " ");
      for (int j = 0; j < n; ++j) AppendE(text, separator, rows[j][i], " ");
      text += '\n';
      if (text.size() > (1u << 20)) {
        out.File().Write(text.data(), text.size());
        text.clear();
      }
    }
    out.File().Write(text.data(), text.size());
    if (!out.Commit(nullptr)) throw platform::CFileException(path, "cannot be written");
  } catch (const platform::CFileException&) {
    return report.Refuse("error in opening file");
  }
  return n;
}

int CSeg2File::ReadTextColumns(const std::string& path, float** rows, CHeader* headers, int first,
                               int intervalFromFile, CReadReport& report, int threads) {
  return ReadColumns(path, rows, headers, first, intervalFromFile, true, threads, report);
}

int CSeg2File::ReadTextColumnsHeaders(const std::string& path, CHeader* headers, int first, int intervalFromFile,
                                      CReadReport& report) {
  return ReadColumns(path, nullptr, headers, first, intervalFromFile, false, kEveryCore, report);
}

int CSeg2File::OpenTextColumnsFile(const std::string& path, float** rows, CHeader* headers, int first,
                                   CReadReport& report, int threads) {
  return ReadTextColumns(path, rows, headers, first, 1, report, threads);
}

int CSeg2File::OpenTextColumnsHeaders(const std::string& path, CHeader* headers, int first, CReadReport& report) {
  return ReadTextColumnsHeaders(path, headers, first, 1, report);
}

int CSeg2File::ReadNsEwUdFile(const std::string& path, float* row, int index, CHeader& header, CReadReport& report) {
  // The component from the file's name (a later match wins).
  const std::string name = platform::FileNameOf(path);
  auto has = [&](const char* a, const char* b) {
    return name.find(a) != std::string::npos || name.find(b) != std::string::npos;
  };
  int component = header.i_component;
  if (has("ns", "NS")) component = 1;
  if (has("ew", "EW")) component = 2;
  if (has("ud", "UD")) component = 3;

  std::string text;
  if (!row || !platform::ReadWholeFile(path, text)) return 0;
  platform::CNumberScanner scan(text, path);
  const int maxSamples = std::max(g_TraceStore.nMaxSamples, 0);
  std::vector<float> values;
  double t0 = 0.0, t1 = 0.0, t = 0.0;
  float v = 0.0f;
  while (static_cast<int>(values.size()) < maxSamples && scan.Double(t) && scan.Float(v)) {
    if (values.size() == 0) t0 = t;
    if (values.size() == 1) t1 = t;
    values.push_back(v / 100.0f);
  }
  // Pairs of time and value to the end: a token that is not a number
  // refuses the file, pairs beyond the trace store are said.
  if (scan.Refused()) return report.Refuse(RefusalMessage(scan.Refusal()));
  if (values.empty()) return 0;
  if (!scan.AtEnd()) recorder::ShowTooManySamples(report, maxSamples);
  const int n = static_cast<int>(values.size());
  std::memcpy(row, values.data(), sizeof(float) * values.size());
  CHeader h;
  h.i_channel = 1;
  h.i_receiver = 0;
  h.f_receiver = 0.0f;
  h.i_source = 0;
  h.i_gain = 10;
  h.f_delay = 0.0f;
  h.i_samples = n;
  // One pair gives no interval.
  h.f_sampling = n > 1 ? static_cast<float>((t1 - t0) * 1000000.0) : 0.0f;
  h.i_component = component;
  header = h;
  RemoveMean(row, n);
  return 1;
}

int CSeg2File::ReadInterPacificFile(const std::string& path, CHeader& header, float* row, CReadReport& report) {
  std::string text;
  if (!row || !platform::ReadWholeFile(path, text)) return 0;
  CTextLineReader lines(text);
  std::string_view line;
  int channel = -1, declared = 0;
  double interval = 0.0;
  platform::CNumberRefusal refusal;
  auto refuse = [&]() -> int { return report.Refuse(RefusalMessage(refusal)); };
  for (int k = 1; k <= 5; ++k) {
    if (!lines.Next(line)) return 0;
    if (k == 2) {
      // The channel: two digits after "_CN" in the second word, when there.
      const std::string_view word = WordOf(line, 1);
      const std::size_t at = word.find("_CN");
      if (at != std::string_view::npos && at + 5 <= word.size()) channel = platform::NumberOf<int>(word.substr(at + 3, 2), 0, 99).value_or(-1);
    } else if (k == 3) {
      if (!platform::ReadNumberAt(WordOf(line, 3), declared, {path, k, {}}, &refusal, 0, INT_MAX)) return refuse();
    } else if (k == 4) {
      // The interval in seconds, its unit ("s") right behind it.
      std::string_view word = WordOf(line, 2);
      word = word.substr(0, std::min<std::size_t>(word.find_first_of("sS"), 20));
      if (!platform::ReadNumberAt(word, interval, {path, k, {}}, &refusal, 0.0, 1000.0)) return refuse();
    }
  }
  const int wanted = std::clamp(declared, 0, std::max(g_TraceStore.nMaxSamples, 0));
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(wanted));
  platform::CNumberScanner samples(lines.Rest(), path, lines.Count() + 1);
  float v = 0.0f;
  while (static_cast<int>(values.size()) < wanted && samples.Float(v)) values.push_back(v);
  if (samples.Refused()) {
    refusal = samples.Refusal();
    return refuse();
  }
  if (values.empty()) return 0;
  // A file holding fewer samples than it declares, or more than the store
  // holds, says so.
  if (static_cast<int>(values.size()) < declared && samples.AtEnd())
    report.Say(Format(Tr("%s holds %d of the %d samples it declares: the %d are read.",
                         "%1$s には宣言された %3$d サンプルのうち %2$d しかありません。%4$d サンプルを読みます。"),
                      platform::FileNameOf(path).c_str(), static_cast<int>(values.size()), declared,
                      static_cast<int>(values.size())));
  else if (declared > wanted)
    recorder::ShowTooManySamples(report, wanted);
  std::memcpy(row, values.data(), sizeof(float) * values.size());
  header.f_sampling = static_cast<float>(interval * 1000000.0);
  header.i_samples = static_cast<int>(values.size());
  // A name without a channel keeps the header's position.
  if (channel >= 0) {
    header.i_receiver = channel * 100;
    header.f_receiver = static_cast<float>(channel * 100);
  }
  return static_cast<int>(values.size());
}

bool CSeg2File::WriteValuesTextFile(const std::string& path, const std::string& headerText, const float* values,
                                    int count) {
  CSeg2SafeFile file;
  if (!file.Begin(path, nullptr)) return false;
  std::FILE* out = file.Stream();
  std::fputs(headerText.c_str(), out);
  for (int i = 0; i < count && values; ++i) {
    std::fprintf(out, "%12.5f", values[i]);
    if (i % 8 == 7 || i == count - 1) std::fputc('\n', out);
  }
  return file.Commit(nullptr);
}
