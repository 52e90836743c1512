// Three-component CSV recordings of the Ombrel seismometer: cut into
// half-overlapping blocks listed in the file group, or into files of one
// clock minute each. The reader is declared in ombrel_csv_recording.h.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ctime>
#include <limits>
#include <set>
#include <vector>

#include "core/dialogs/generic_dialogs.h"
#include "core/globals.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist/imports/block_cutting.h"
#include "filelist/imports/block_length_choice.h"
#include "filelist/imports/import_records.h"
#include "filelist/imports/ombrel_csv_recording.h"
#include "filelist/imports/recorder_imports.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/files/stdio_file.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"

namespace ombrel_csv_import_detail {

constexpr int kHeaderLines = 28;
constexpr int kMaxLines = 1800000;

using StartTime = OmbrelStartTime;
using Recording = OmbrelRecording;

// The whole number of the n characters at `at`; nullopt when they are not.
std::optional<int> DigitsAt(const std::string& line, std::size_t at, std::size_t n) {
  if (line.size() < at + n) return std::nullopt;
  return platform::NumberOf<int>(std::string_view(line).substr(at, n), 0, 999);
}

enum class LineRead { Line, End, Binary, TooLong };

// The next line of the stream without its line end. A zero byte says the
// file is no text (a line would end there); a line longer than any line of
// a recording is not read on.
LineRead NextLine(std::FILE* fp, std::string& line) {
  constexpr std::size_t kLongestLine = 1 << 16;
  line.clear();
  for (int c; (c = getc_unlocked(fp)) != EOF;) {
    if (c == '\n') return LineRead::Line;
    if (c == 0) return LineRead::Binary;
    if (line.size() >= kLongestLine) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace ombrel_csv_import_detail

bool ReadOmbrelRecording(const std::string& path, OmbrelRecording& rec, CReadReport& report) {
  using namespace ombrel_csv_import_detail;
  // Only a regular file: a FIFO or a device in its place would never end.
  const platform::StdioFile in(platform::OpenStreamForReading(path, "rb"));
  if (!in) return report.Refuse(path + "\n\nThe file cannot be opened.");
  int number = 0;  // lines read
  auto refuse = [&](const char* english, const char* japanese) {
    return report.Refuse(platform::Format("%s\n\n%s %d: %s", path.c_str(), Tr("line", "行"), number,
                                          Tr(english, japanese)));
  };
  auto next = [&](std::string& line) {
    const LineRead r = NextLine(in.get(), line);
    if (r != LineRead::End) ++number;
    return r;
  };
  std::string line;
  double t0 = 0.0, t1 = 0.0;
  for (int i = 0; i < kHeaderLines; ++i) {
    const LineRead r = next(line);
    if (r == LineRead::End) break;
    if (r != LineRead::Line)
      return refuse("The file holds binary data: it is not an Ombrel recording.",
                    "バイナリデータを含むため、Ombrel の記録ではありません。");
    if (i != 1) continue;
    // The start time: every part a whole number, or the file has none.
    const std::optional<int> parts[7] = {DigitsAt(line, 13, 2), DigitsAt(line, 16, 2), DigitsAt(line, 19, 2),
                                         DigitsAt(line, 22, 2), DigitsAt(line, 25, 2), DigitsAt(line, 28, 2),
                                         DigitsAt(line, 31, 3)};
    rec.hasStart = std::all_of(std::begin(parts), std::end(parts), [](const auto& p) { return p.has_value(); });
    if (rec.hasStart)
      rec.start = {*parts[0], *parts[1], *parts[2], *parts[3], *parts[4], *parts[5], *parts[6]};
  }
  while (true) {
    const LineRead r = next(line);
    if (r == LineRead::End) break;
    if (r != LineRead::Line)
      return refuse("The file holds binary data: it is not an Ombrel recording.",
                    "バイナリデータを含むため、Ombrel の記録ではありません。");
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // a blank line
    if (rec.count() >= kMaxLines) {
      report.Say(platform::Format(
          Tr("%s\n\nThe recording holds more than %d data lines: the first %d are read.",
             "%s\n\n記録のデータ行が %d 行を超えています。最初の %d 行を読みます。"),
          path.c_str(), kMaxLines, kMaxLines));
      break;
    }
    for (char& c : line)
      if (c == ',' || c == '=' || c == '"') c = ' ';
    // The time and the three components, each a number a float holds.
    double v[4] = {};
    platform::CNumberScanner fields(line, path, number);
    int got = 0;
    while (got < 4 && fields.Number(v[got], -1e30, 1e30)) ++got;
    if (fields.Refused()) return report.Refuse(path + "\n\n" + RefusalMessage(fields.Refusal()));
    if (got < 4)
      return refuse("The line holds fewer than the time and the three components.",
                    "行に時刻と3成分がそろっていません。");
    if (rec.count() == 0) t0 = v[0];
    if (rec.count() == 1) t1 = v[0];
    rec.traces[2].push_back(static_cast<float>(v[1]));
    rec.traces[0].push_back(static_cast<float>(v[2]));
    rec.traces[1].push_back(static_cast<float>(v[3]));
  }
  if (rec.count() < 1)
    return refuse("No data line (time and three components) follows the 28 header lines.",
                  "28行のヘッダーの後にデータ行（時刻と3成分）がありません。");
  const double ms = std::trunc((t1 - t0) * 1000.0 + 0.5);
  rec.intervalMs = rec.count() >= 2 && ms >= 1.0 && ms < 1e6 ? static_cast<int>(ms) : 0;
  return true;
}

namespace ombrel_csv_import_detail {

void FillHeaders(CHeader* headers, int samples, float intervalUs) {
  for (int t = 0; t < 3; ++t) {
    CHeader& h = headers[t];
    h = CHeader();
    h.i_channel = t;
    h.i_receiver = 100 * t;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
    h.i_gain = 10;
    h.i_component = t + 1;
    h.f_delay = 0.0f;
    h.f_sampling = intervalUs;
    h.i_samples = samples;
  }
}

// Writes the three components of a cut as a SEG-2 file; a failed write
// shows why.
int WriteComponents(CSeg2File& writer, const std::string& file, CTraceBlock& cut) {
  CReadReport report;
  const int written = writer.WriteSeg2File(file, cut.Rows(), cut.Headers(), 3, report);
  report.Show();
  return written;
}

// Calendar arithmetic on a start time (as UTC fields, no time zone).
std::int64_t ToMilliseconds(const StartTime& s) {
  std::tm t{};
  t.tm_year = 2000 + s.year - 1900;
  t.tm_mon = s.month - 1;
  t.tm_mday = s.day;
  t.tm_hour = s.hour;
  t.tm_min = s.minute;
  t.tm_sec = s.second;
  return static_cast<std::int64_t>(timegm(&t)) * 1000 + s.millisecond;
}

StartTime FromMilliseconds(std::int64_t ms) {
  std::int64_t seconds = ms / 1000;
  int rest = static_cast<int>(ms % 1000);
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm f{};
  gmtime_r(&t, &f);
  return {f.tm_year + 1900 - 2000, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec, rest};
}

std::string StartText(const char* title, const StartTime& s) {
  return platform::Format("%sY=20%02d M=%02d D=%02d H=%02d M=%02d S=%02d MS=%03d", title, s.year, s.month, s.day,
                          s.hour, s.minute, s.second, s.millisecond);
}

}  // namespace ombrel_csv_import_detail

int CFileList::ImportOmbrelCsvBlocks(const std::string& path) {
  namespace d = ombrel_csv_import_detail;
  // What the read and the command tell the user, shown before each dialog
  // and where the command gives up.
  CReadReport report = CReadReport::ForUser();
  const auto refuse = [&](std::string text) {
    report.Refuse(std::move(text));
    report.Show();
    return 0;
  };
  d::Recording rec;
  if (!ReadOmbrelRecording(path, rec, report)) {
    report.Show();
    return 0;
  }
  const int n = rec.count();
  const float intervalUs = rec.intervalMs * 1000.0f;
  report.Say(platform::Format("Number of samples = %d Sampling time = %f(micro-sec)", n, intervalUs));
  if (rec.intervalMs < 1)
    return refuse(path + "\n\nThe sampling interval cannot be read from the first two data lines.");
  report.Show();
  const int block = ChooseBlockLength(65536, intervalUs, 0, 0, nullptr);
  if (block < 0) return 0;
  if (block > g_TraceStore.nMaxSamples) return refuse("Data length is too long!");
  if (block > n)
    return refuse(platform::Format("The recording (%d samples) is shorter than one block (%d samples).", n, block));
  const std::string folder = platform::CurrentFolder();
  // Every block of the recording, of which the list takes what it has room for.
  std::vector<int> starts = HalfOverlapBlockStarts(n, block, std::numeric_limits<int>::max());
  const int capacity = kMaxFiles - std::clamp(nFiles, 0, kMaxFiles);
  CImportedFiles files(*this, report);
  std::FILE* list = files.OpenLog("OpenOmbrelFile.txt");
  if (static_cast<int>(starts.size()) > capacity) {
    files.LeftOut(static_cast<int>(starts.size()) - capacity);
    starts.resize(static_cast<std::size_t>(capacity));
  }
  CHeader headers[3];
  d::FillHeaders(headers, n, intervalUs);
  float* rows[3] = {rec.traces[0].data(), rec.traces[1].data(), rec.traces[2].data()};
  CTraceBlock cut;
  CSeg2File writer;
  CCommandProgress progress(nullptr, static_cast<int>(starts.size()));
  for (std::size_t j = 0; j < starts.size(); ++j) {
    cut.Cut(rows, headers, 3, starts[j], block);
    const std::string name =
        files.Write(folder, platform::Format("divided_%03d.sg2", static_cast<int>(j)),
                    [&](const std::string& file) { return d::WriteComponents(writer, file, cut); });
    if (name.empty()) {
      report.Show();
      return 0;
    }
    ImportLog(list, "i=%d iSampleStart=%d %s\n", static_cast<int>(j), starts[j], name.c_str());
    files.Add(MakeImportedRecord(name, static_cast<int>(j)));
    if (!progress.Step()) return 0;
  }
  const int listed = files.Commit(*this, folder, false);
  report.Show();
  return listed > 0 ? n : 0;
}

int ConvertOmbrelCsvToMinuteFiles(const std::string& path) {
  namespace d = ombrel_csv_import_detail;
  // What the read and the command tell the user, shown before the dialog
  // and once the times are known.
  CReadReport report = CReadReport::ForUser();
  d::Recording rec;
  const bool read = ReadOmbrelRecording(path, rec, report);
  if (read && !rec.hasStart) report.Refuse(path + "\n\nThe start time cannot be read from line 2.");
  if (report.Refused()) {
    report.Show();
    return 0;
  }
  report.Say(d::StartText("Start time : ", rec.start));
  report.Show();
  CDlgMyMessageBox ask;
  const bool extra = ask.Ask("Shify additoanal one second ?", 2, "Yes", "No") == 1;
  std::int64_t startMs = d::ToMilliseconds(rec.start) - 1080 - (extra ? 1000 : 0);
  d::StartTime start = d::FromMilliseconds(startMs);
  report.Say(d::StartText("Modified start time : ", start));
  const int n = rec.count();
  report.Say(platform::Format("Number of samples = %d Sampling time = %d(msec) %f(micro-sec)", n, rec.intervalMs,
                              rec.intervalMs * 1000.0f));
  report.Show();
  if (rec.intervalMs < 1) return 0;

  // The minute files, their hour folders and the log go through the output
  // gate: put in place together, none over a file that is there (a taken
  // name gives the next free one); a file that cannot be written leaves
  // the folder as it was.
  const std::string folder = platform::CurrentFolder();
  CImportedFiles written(g_FileGroup, report);
  std::FILE* list = written.OpenLog("OpenOmbrelFile.txt");
  float* rows[3] = {rec.traces[0].data(), rec.traces[1].data(), rec.traces[2].data()};
  CHeader headers[3];
  d::FillHeaders(headers, n, rec.intervalMs * 1000.0f);
  CTraceBlock cut;
  CSeg2File writer;
  int files = 0;
  int first = 0;
  int length = (60000 - (start.second * 1000 + start.millisecond)) / rec.intervalMs;
  // The minute of each file, advancing through hours and days.
  std::int64_t minuteMs = startMs - (start.second * 1000 + start.millisecond);
  while (first < n) {
    length = std::clamp(length, 1, n - first);
    const d::StartTime m = d::FromMilliseconds(minuteMs);
    const std::string hourFolder =
        platform::JoinPath(folder, platform::Format("%02d%02d%02d%02d", m.year, m.month, m.day, m.hour));
    cut.Cut(rows, headers, 3, first, length);
    const std::string name = written.WriteInFolder(
        hourFolder, platform::Format("%02d%02d%02d%02d.%02d.sg2", m.year, m.month, m.day, m.hour, m.minute),
        [&](const std::string& file) { return d::WriteComponents(writer, file, cut); });
    if (name.empty()) {
      report.Show();
      return 0;
    }
    ImportLog(list, "%d %s\n", length, platform::JoinPath(hourFolder, name).c_str());
    ++files;
    first += length;
    length = 60000 / rec.intervalMs;
    minuteMs += 60000;
  }
  if (!written.PutInPlace()) {
    report.Show();
    return 0;
  }
  report.Say(platform::Format("%d files have been created !", files));
  report.Show();
  return files;
}
