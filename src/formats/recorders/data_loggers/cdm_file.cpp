// Data-logger .cdm files (document type 10): one channel per text file.
// Two header lines, then one sample per line; an empty line switches to
// the second column layout. Values are read as the logger wrote them and
// written in the same unit; times are written with as many decimals as the
// sampling interval needs. The writers put every trace (or every flagged
// trace) into its own file "<base><channel>.cdm" in the current folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/record_values.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/files/stdio_file.h"
#include "platform/text.h"

namespace {

using FilePtr = platform::StdioFile;

constexpr std::size_t kLineChars = 79;

// The next line of the stream: its first 79 characters, without the line
// end; the rest of a longer line is skipped. False at the end of the file.
bool NextLine(std::FILE* fp, std::string& line) {
  line.clear();
  int c = std::fgetc(fp);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line.size() < kLineChars) line.push_back(static_cast<char>(c));
    c = std::fgetc(fp);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string_view Columns(const std::string& line, std::size_t from, std::size_t count) {
  if (from >= line.size()) return {};
  return std::string_view(line).substr(from, count);
}

// The time and the value of a line of the second layout: the time in
// columns 16 to 21, the value from column 22 on. A time whose digits run on
// past column 21 and are followed by a blank and a value (files written with
// finer times) is read whole, and the value after it.
void SecondLayoutFields(const std::string& line, std::optional<double>& time, std::optional<double>& value) {
  time = platform::NumberOf<double>(Columns(line, 16, 6));
  value = platform::NumberOf<double>(Columns(line, 22, kLineChars));
  if (line.size() <= 22 || line[21] < '0' || line[21] > '9' || line[22] < '0' || line[22] > '9') return;
  std::size_t end = 22;
  while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.')) ++end;
  if (end >= line.size() || line[end] != ' ') return;
  const auto longTime = platform::NumberOf<double>(std::string_view(line).substr(16, end - 16));
  const auto after = platform::NumberOf<double>(std::string_view(line).substr(end));
  if (longTime && after) {
    time = longTime;
    value = after;
  }
}

// Decimals of the written times: three, or as many more (up to nine) as the
// sampling interval needs to be read back exactly from the first two times.
int TimeDecimals(float samplingUs) {
  for (int decimals = 3; decimals < 9; ++decimals) {
    const std::string text = platform::Format("%.*f", decimals, static_cast<double>(samplingUs) / 1000000.0);
    const auto back = platform::NumberOf<double>(text);
    if (back && static_cast<float>(std::fabs(*back) * 1000000.0) == samplingUs) return decimals;
  }
  return 9;
}

// A sample value as written: "%10.6f" when that reads back as the same
// value, else all the digits a float needs.
std::string ValueText(float value) {
  std::string text = platform::Format("%10.6f", static_cast<double>(value));
  const auto back = platform::NumberOf<double>(text);
  if (!back || static_cast<float>(*back) != value) text = platform::Format("%10.9g", static_cast<double>(value));
  return text;
}

// Writes one trace; false when the file cannot be created or written (an
// existing file then stays as it was). The
// values are those of the trace, in the unit the data logger's own files
// hold (what the reader puts into memory), so a file written here reads
// back as it was written.
bool WriteCdm(const std::string& path, const std::string& name, int channel, const CHeader& header,
              const float* row) {
  platform::SafeFile file;
  if (!file.Begin(path, nullptr)) return false;
  std::FILE* fp = file.Stream();
  std::fprintf(fp, " File=%s    ch. %d\n", name.c_str(), channel);
  std::fprintf(fp, "                        unit\n\n");
  const int samples = std::clamp(header.i_samples, 0, g_TraceStore.nMaxSamples);
  const int decimals = TimeDecimals(header.f_sampling);
  for (int i = 0; i < samples; ++i)
    std::fprintf(fp, "%8d 00:00:%0*.*f %s\n", i, decimals + 3, decimals,
                 i * static_cast<double>(header.f_sampling) / 1000000.0, ValueText(row[i]).c_str());
  return file.Commit(nullptr);
}

// A base name never holds a folder separator.
std::string SafeBase(std::string base) {
  for (char& c : base)
    if (c == '/' || c == '\\') c = '_';
  return base;
}

std::string Characters2To7(const std::string& name) {
  const std::string file = platform::FileNameOf(name);
  return file.size() > 2 ? file.substr(2, 6) : std::string();
}

int WriteTraces(platform::OutputRun& run, const std::string& folder, const std::string& name, const std::string& base,
                const CHeader* headers, float** rows, const std::int32_t* flags) {
  if (!headers || !rows) return 0;
  const int n = std::clamp(parameter.i_number_of_traces, 0, g_TraceStore.nMaxTraces);
  int written = 0;
  for (int i = 0; i < n && !run.Failed(); ++i) {
    if (flags && flags[i] == 0) continue;
    const std::string file = platform::Format("%s%02d.cdm", SafeBase(base).c_str(), i + 1);
    if (run.WriteNew(folder, file, [&](const std::string& path) { return WriteCdm(path, name, i + 1, headers[i], rows[i]); }))
      ++written;
  }
  return written;
}

}  // namespace

int CSeg2File::ReadCdmFile(const std::string& path, CHeader& header, float* row, int maxLines, CReadReport& report) {
  FilePtr fp(platform::OpenStreamForReading(path, "rb"));
  if (!fp || !row) return 0;
  std::string line;
  NextLine(fp.get(), line);
  NextLine(fp.get(), line);
  bool secondLayout = false;
  int samples = 0;
  double times[2] = {0.0, 0.0};
  bool haveTimes[2] = {false, false};
  float sampling = header.f_sampling;
  // Samples go to a scratch row first: a file without any sample leaves the
  // row as it was.
  std::vector<float> values;
  int lines = 0;
  for (; lines < maxLines && NextLine(fp.get(), line); ++lines) {
    if (line.empty()) {
      secondLayout = true;
      continue;
    }
    std::optional<double> time, value;
    if (secondLayout)
      SecondLayoutFields(line, time, value);
    else {
      time = platform::NumberOf<double>(Columns(line, 20, 6));
      value = platform::NumberOf<double>(Columns(line, 26, 8));
    }
    // A sample line without a sample a float holds is no line of the
    // file's form: the file is refused, naming the line.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) {
      const platform::CNumberRefusal refusal{
          {path, lines + 3, {}},
          std::string(secondLayout ? Columns(line, 22, kLineChars) : Columns(line, 26, 8)),
          platform::NumberForm<float>()};
      return report.Refuse(RefusalMessage(refusal));
    }
    if (samples < 2 && time) {
      times[samples] = *time;
      haveTimes[samples] = true;
    }
    values.push_back(static_cast<float>(*value));
    ++samples;
    if (samples == 2 && haveTimes[0] && haveTimes[1]) {
      // The first two times give the interval: one longer than the program
      // samples at refuses the file.
      const double us = std::fabs(times[1] - times[0]) * 1000000.0;
      if (!(us <= kMaxSamplingMicroseconds))
        return report.Refuse(platform::Format(
            Tr("%s: its first two times are %g s apart, longer than the program samples at (%g s).",
               "%s: 最初の二つの時刻の間隔 %g 秒は、扱えるサンプリング間隔 (%g 秒) より長すぎます。"),
            platform::FileNameOf(path).c_str(), us / 1000000.0, kMaxSamplingMicroseconds / 1000000.0));
      sampling = static_cast<float>(us);
    }
  }
  if (samples == 0) return 0;
  // Samples beyond the row are said, not dropped without a word.
  if (lines == maxLines && NextLine(fp.get(), line))
    report.Say(platform::Format(
        Tr("%s holds more lines than the trace store's %d samples: the first %d samples are read.",
           "%s の行数がトレースの最大サンプル数 %d を超えています。最初の %d サンプルを読みます。"),
        platform::FileNameOf(path).c_str(), maxLines, samples));
  std::copy(values.begin(), values.end(), row);
  header.f_sampling = sampling;
  header.i_receiver = 0;
  header.i_source = 0;
  header.f_delay = 0.0f;
  header.i_samples = samples;
  header.i_gain = 10;
  header.i_channel = 1;
  return 1;
}

int CSeg2File::WriteCdmFiles(platform::OutputRun& run, const std::string& folder, const std::string& name,
                             const CHeader* headers, float** rows) {
  return WriteTraces(run, folder, name, Characters2To7(name), headers, rows, nullptr);
}

int CSeg2File::WriteSelectedCdmFiles(platform::OutputRun& run, const std::string& folder, const std::string& name,
                                     const CHeader* headers, float** rows, const std::int32_t* flags) {
  std::string base;
  const std::string file = platform::FileNameOf(name);
  if (file.find("rl") != std::string::npos || file.find("RL") != std::string::npos) {
    base = Characters2To7(file);
  } else {
    base = file.substr(0, std::min<std::size_t>(file.find('.'), 20)) + "-";
  }
  return WriteTraces(run, folder, name, base, headers, rows, flags);
}
