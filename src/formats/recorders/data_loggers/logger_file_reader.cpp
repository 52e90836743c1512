// Data-logger text files and comma-separated recorder files.
#include "formats/recorders/data_loggers/logger_file_reader.h"
#include "formats/recorders/recorder_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/record_values.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/files/stdio_file.h"
#include "platform/text.h"

namespace {

constexpr int kMaxRecords = 5000000;
constexpr const char* kOpenError = "Error in opening file";
constexpr const char* kTooLong = "Data length is longer than dimension size !";

using FilePtr = platform::StdioFile;

FilePtr OpenForReading(const std::string& path) { return FilePtr(platform::OpenStreamForReading(path, "rb")); }

// A diagnostic log among the program's logs (a platform::SafeStream:
// writing to it is skipped when it cannot be created).
std::string LogPath(const char* name) { return platform::LogPath(name); }

void Log(std::FILE* log, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Log(std::FILE* log, const char* fmt, ...) {
  if (!log) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(log, fmt, args);
  va_end(args);
}

void LogLine(std::FILE* log, std::string_view text) {
  if (!log) return;
  std::fwrite(text.data(), 1, text.size(), log);
  std::fputc('\n', log);
}

// Lines of a C stream, without their line end ("\n" or "\r\n"). A line is
// valid until the next call. Lines longer than kMaxLine are cut there and
// the rest of the line is skipped, so that a file without line ends never
// takes more than that much memory.
class CLineSource {
 public:
  static constexpr std::size_t kMaxLine = std::size_t(1) << 20;

  explicit CLineSource(std::FILE* fp) : m_fp(fp), m_buf(1 << 16) {}

  bool Next(std::string_view& line) {
    for (;;) {
      char* start = m_buf.data() + m_pos;
      const std::size_t avail = m_end - m_pos;
      const void* nl = avail > m_scan ? std::memchr(start + m_scan, '\n', avail - m_scan) : nullptr;
      if (nl) {
        const std::size_t len = static_cast<const char*>(nl) - start;
        m_pos += len + 1;
        m_scan = 0;
        if (m_skipping) {
          m_skipping = false;
          continue;
        }
        line = Strip(std::string_view(start, len));
        return true;
      }
      if (m_eof) {
        m_pos = m_end;
        m_scan = 0;
        if (avail == 0 || m_skipping) return false;
        line = Strip(std::string_view(start, avail));
        return true;
      }
      if (m_pos > 0) {
        std::memmove(m_buf.data(), start, avail);
        m_end = avail;
        m_pos = 0;
      }
      m_scan = avail;
      if (m_end == m_buf.size()) {
        if (m_buf.size() < kMaxLine) {
          m_buf.resize(m_buf.size() * 2);
        } else if (m_skipping) {
          m_end = 0;  // still inside an over-long line: drop what was read of it
          m_scan = 0;
        } else {
          line = Strip(std::string_view(m_buf.data(), m_end));
          m_pos = m_end;
          m_scan = 0;
          m_skipping = true;
          return true;
        }
      }
      const std::size_t got = std::fread(m_buf.data() + m_end, 1, m_buf.size() - m_end, m_fp);
      if (got == 0) m_eof = true;
      m_end += got;
    }
  }

 private:
  static std::string_view Strip(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
  }

  std::FILE* m_fp;
  std::vector<char> m_buf;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  std::size_t m_scan = 0;  // bytes after m_pos already searched for a line end
  bool m_eof = false;
  bool m_skipping = false;
};

// Field `index` (from 0) of a comma-separated line; false when the line has
// fewer fields.
bool FieldAt(std::string_view line, int index, std::string_view& field) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
  const std::size_t comma = line.find(',', start);
  field = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
  return true;
}

// ---------------------------------------------------------------------------
// Data-logger text files

// A signed 24-bit two's-complement value written as six hexadecimal digits.
bool ParseHex24(std::string_view text, int& value) {
  std::uint32_t v = 0;
  if (!platform::ReadHexText(text, 6, v)) return false;
  value = (v & 0x800000u) ? static_cast<int>(v) - 0x1000000 : static_cast<int>(v);
  return true;
}

struct LoggerHeader {
  int gainDb = 0;
  int rate = 100;  // samples per second
  float factor = 1.0f;  // sensitivity / 10^(gain / 20)
};

// Records: characters 1-6, 7-12 and 13-18 are the channels, 19 and 20 the
// GPS characters.
struct LoggerRecord {
  int value[3] = {0, 0, 0};
  char gps[2] = {' ', ' '};
};

// A record, the "EOF" mark or a blank line that ends the records, or a
// record that is damaged (too short, or a channel that is not six
// hexadecimal digits).
enum class RecordKind { Data, End, Damaged };

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos; }

RecordKind ParseLoggerRecord(std::string_view line, LoggerRecord& rec) {
  if (line.find("EOF") != std::string_view::npos || IsBlank(line)) return RecordKind::End;
  if (line.size() < 19) return RecordKind::Damaged;  // too short to hold the channels
  for (int c = 0; c < 3; ++c)
    if (!ParseHex24(line.substr(1 + 6 * c, 6), rec.value[c])) return RecordKind::Damaged;
  rec.gps[0] = line.size() > 19 ? line[19] : ' ';
  rec.gps[1] = line.size() > 20 ? line[20] : ' ';
  return RecordKind::Data;
}

// Follows the GPS receiver's output carried in the records: the first
// "$GPGGA" sentence gives the UTC time, the next low-to-high pulse edge the
// record at which the following second began.
class CGpsClock {
 public:
  // Sentences longer than this cannot be NMEA; they are dropped.
  static constexpr std::size_t kMaxSentence = 200;

  explicit CGpsClock(std::FILE* log) : m_log(log) {}

  void Feed(int i, char c) {
    if (!m_timeFound) {
      if (c == '$') {
        m_sentence.assign(1, '$');
        m_open = true;
        m_start = i;
      } else if (m_open) {
        m_sentence.push_back(c);
      } else {
        return;
      }
      Log(m_log, "%d %d %s\n", i, static_cast<int>(m_sentence.size()) + 1, m_sentence.c_str());
      if (m_sentence.size() >= 40 && m_sentence.find('N', 1) != std::string::npos &&
          m_sentence.find('E', 1) != std::string::npos) {
        Log(m_log, "cdat=%s\n", m_sentence.c_str());
        const int err = ParseSentence();
        if (err == 0) {
          m_timeFound = true;
          m_prev = 0;
        } else {
          Log(m_log, "GPS_data read err = %d\n", err);
          Discard();
        }
      } else if (m_sentence.size() > kMaxSentence) {
        Discard();
      }
    } else if (!m_edgeFound) {
      if (m_prev == 'L' && c == 'H') {
        m_edge = i;
        m_edgeFound = true;
      }
      m_prev = c;
    }
  }

  // Start time in local time (UTC+9) from the sentence start S, the pulse
  // edge P and the time of the sentence.
  CLoggerStartTime StartTime(int rate) const {
    const double r = rate;
    const double second = m_second + m_hundredths / 100.0;
    const int whole = static_cast<int>(std::trunc((m_edge - m_start) / r + second + 1.0));
    const double t = whole - m_edge / r;
    int s = static_cast<int>(std::floor(t));
    const int hundredths = static_cast<int>(std::trunc((t - s) * 100.0));
    int minute = m_minute;
    int hour = m_hour;
    // Carry whole minutes and hours (a corrupt file may put the pulse
    // minutes away from the sentence).
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    int carry = floorDiv(s, 60);
    s -= carry * 60;
    minute += carry;
    carry = floorDiv(minute, 60);
    minute -= carry * 60;
    hour += carry;
    hour += 9;
    hour = ((hour % 24) + 24) % 24;
    Log(m_log, "gps_clock=%d %d : h=%d m=%d s=%d us=%d \n", m_start, m_edge, hour, minute, s, hundredths);
    CLoggerStartTime time;
    time.hour = hour;
    time.minute = minute;
    time.seconds = static_cast<float>(s + hundredths / 100.0);
    time.b_read = 1;
    return time;
  }

 private:
  void Discard() {
    m_sentence.clear();
    m_open = false;
  }

  static bool TwoDigits(const std::string& s, std::size_t at, int& value) {
    if (at + 2 > s.size()) return false;
    const char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
  }

  // "$GPGGA,hhmmss.ss,..." Returns 0 or the number of the failed step.
  int ParseSentence() {
    if (m_sentence.compare(0, 6, "$GPGGA") != 0) return 1;
    int h = 0, m = 0, s = 0, cs = 0;
    if (!TwoDigits(m_sentence, 7, h) || !TwoDigits(m_sentence, 9, m) || !TwoDigits(m_sentence, 11, s)) return 2;
    if (!TwoDigits(m_sentence, 14, cs)) cs = 0;
    if (h > 23 || m > 59 || s > 60) return 3;
    m_hour = h;
    m_minute = m;
    m_second = s;
    m_hundredths = cs;
    Log(m_log, "gps data: kyr=%d kmon=%d kday=%d khr=%d kmin=%d ksec=%d \n", 0, 0, 0, h, m, s);
    Log(m_log, "gps data=%d %f %d %f \n", h, static_cast<double>(m), s, s + cs / 100.0);
    return 0;
  }

  std::FILE* m_log;
  std::string m_sentence;
  bool m_open = false;
  bool m_timeFound = false;
  bool m_edgeFound = false;
  char m_prev = 0;
  int m_start = 0;  // record of the sentence's "$"
  int m_edge = 0;   // record of the pulse edge
  int m_hour = 0, m_minute = 0, m_second = 0, m_hundredths = 0;
};

LoggerHeader ParseLoggerHeader(std::string_view line, const CLoggerFileReader& reader) {
  auto at = [&](std::size_t i) { return i < line.size() ? line[i] : '\0'; };
  LoggerHeader h;
  h.gainDb = (at(1) == 'A' || at(2) == 'E') ? 40 : 0;
  h.rate = at(3) == 'G' ? 200 : at(3) == 'I' ? 50 : 100;
  float sensitivity = 1.0f;  // unknown sensor: raw counts
  switch (at(5)) {
    case 'a': sensitivity = reader.f_sensitivity_a; break;
    case 'b': sensitivity = reader.f_sensitivity_b; break;
    case 'c': sensitivity = reader.f_sensitivity_c; break;
    default: break;
  }
  h.factor = static_cast<float>(sensitivity / std::pow(10.0, h.gainDb / 20.0));
  return h;
}

// What a scan of a logger text file keeps.
enum class LoggerKeep { ThirdChannel, AllChannels };

struct LoggerScan {
  LoggerHeader header;
  int records = 0;
  bool capacityReached = false;
  int damagedLine = 0;  // the line (from 1) of a damaged record that ended the records, or 0
  std::vector<float> channel[3];
  CLoggerStartTime start;
};

// Reads the header line and up to `limit` records of an open logger text
// file and follows the GPS time. With a log, the header line and every
// record are logged.
bool ScanLoggerText(std::FILE* fp, int limit, LoggerKeep keep, std::FILE* log, const CLoggerFileReader& reader,
                    LoggerScan& scan) {
  CLineSource lines(fp);
  std::string_view line;
  if (!lines.Next(line)) return false;
  Log(log, "%.*s\n", static_cast<int>(std::min<std::size_t>(line.size(), 11)), line.data());
  scan.header = ParseLoggerHeader(line, reader);
  const int rate = scan.header.rate;
  const float factor = scan.header.factor;

  // Each record takes a line of about 24 bytes: the bytes left in the file
  // bound the number of records, the capacity bounds it too.
  const long here = std::ftell(fp);
  long size = here;
  if (here >= 0 && std::fseek(fp, 0, SEEK_END) == 0) size = std::ftell(fp);
  if (here >= 0) std::fseek(fp, here, SEEK_SET);
  const std::size_t expect =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(0L, size)) / 20 + 1, static_cast<std::size_t>(limit));
  for (int c = 0; c < 3; ++c)
    if (keep == LoggerKeep::AllChannels || c == 2) scan.channel[c].reserve(expect);

  CGpsClock clock(log);
  LoggerRecord rec;
  int lineNumber = 1;  // the header line
  while (lines.Next(line)) {
    ++lineNumber;
    const RecordKind kind = ParseLoggerRecord(line, rec);
    if (kind == RecordKind::Damaged) scan.damagedLine = lineNumber;
    if (kind != RecordKind::Data) break;
    if (scan.records >= limit) {
      scan.capacityReached = true;
      break;
    }
    if (scan.records >= kMaxRecords) break;
    const int i = scan.records;
    if (keep == LoggerKeep::AllChannels) {
      LogLine(log, line.substr(0, 23));
      for (int c = 0; c < 3; ++c) scan.channel[c].push_back(rec.value[c] * factor);
    } else if (keep == LoggerKeep::ThirdChannel) {
      LogLine(log, line.substr(0, 23));
      scan.channel[2].push_back(rec.value[2] * factor);
    }
    if (i >= 5 * rate) {
      clock.Feed(i, rec.gps[0]);
      clock.Feed(i, rec.gps[1]);
    }
    ++scan.records;
  }
  scan.start = clock.StartTime(rate);
  return true;
}

// The end of the records of a full read said aloud: false (after "No data
// in the file !") when nothing was read; a damaged record that ended the
// records is named by its line, with the records read before it.
bool ReportLoggerScan(const std::string& path, const LoggerScan& scan, CReadReport& report) {
  const std::string damaged =
      scan.damagedLine > 0
          ? TextLinePrefix(path, scan.damagedLine) +
                Tr("the record is damaged (too short, or a channel that is not six hexadecimal digits).",
                   "レコードが壊れています (短すぎるか、チャンネル値が 6 桁の 16 進数ではありません)。")
          : std::string();
  if (scan.records == 0) {
    const std::string none = "No data in the file !";
    return report.Refuse(damaged.empty() ? none : none + "\n\n" + damaged);
  }
  if (!damaged.empty())
    report.Say(damaged + platform::Format(Tr("\n\nThe data end there: %d samples are read.",
                                             "\n\nデータはそこで終わります: %d サンプルを読みました。"),
                                          scan.records));
  return true;
}

void FillLoggerHeader(CHeader& h, int channel, int receiver, int component, float dtMicro, int samples) {
  h.i_channel = channel;
  h.i_receiver = receiver;
  h.f_receiver = static_cast<float>(receiver);
  h.i_source = 0;
  h.i_component = component;
  h.i_gain = 1;
  h.f_delay = 0.0f;
  h.f_sampling = dtMicro;
  h.i_samples = samples;
}

void RemoveMean(std::vector<float>& v) {
  if (!v.empty()) CSeg2File::RemoveMean(v.data(), static_cast<int>(v.size()));
}

// ---------------------------------------------------------------------------
// Comma-separated recorder files

struct CsvHeader {
  float frequency = 0.0f;
  std::string frequencyText;  // as the file has it
  int channels = 0;
};

// Lines 1 to 7. Shows its own message and returns false when the header
// cannot be used.
bool ReadCsvHeaderLines(const std::string& path, CLineSource& lines, CsvHeader& header, CReadReport& report) {
  std::string_view line, field;
  bool frequencyRead = false, channelsRead = false;
  platform::CNumberRefusal refusal;
  bool refused = false;
  for (int n = 1; n <= 7; ++n) {
    if (!lines.Next(line)) break;
    // "Frequency,<Hz>,..." and "Channels,<count>": each value a whole field
    // of its form.
    if (n == 2 && FieldAt(line, 1, field)) {
      frequencyRead = platform::ReadNumberAt(field, header.frequency, {path, n, {}}, &refusal);
      refused = refused || !frequencyRead;
      if (frequencyRead) header.frequencyText = PrintableText(field);
    }
    if (n == 6 && FieldAt(line, 1, field) && !refused) {
      channelsRead = platform::ReadNumberAt(field, header.channels, {path, n, {}}, &refusal);
      refused = !channelsRead;
    }
  }
  if (refused) {
    return report.Refuse(RefusalMessage(refusal));
  }
  if (!frequencyRead || header.frequency <= 0.0f) {
    return report.Refuse("Sampling frequency is not positive !");
  }
  // The interval of the frequency must be one a trace can have.
  const double intervalUs = 1.0e6 / header.frequency;
  if (!(intervalUs >= kMinSamplingMicroseconds && intervalUs <= kMaxSamplingMicroseconds)) {
    return report.Refuse(platform::Format(
          Tr("Frequency,%s: a sampling interval of %g microseconds; a sampling interval lies between %g and %g "
             "microseconds. The file is not read.",
             "Frequency,%s: サンプリング間隔が %g マイクロ秒になります。サンプリング間隔は %g から %g マイクロ秒の間です。"
             "ファイルを読みません。"),
          header.frequencyText.c_str(), intervalUs, static_cast<double>(kMinSamplingMicroseconds),
          static_cast<double>(kMaxSamplingMicroseconds)));
  }
  if (!channelsRead || header.channels <= 0) {
    return report.Refuse("Number of channels is not positive !");
  }
  return true;
}

// Reads the data rows. Field `firstField + j` of a row is stored into
// values[j] for j < values.size() (no values: the rows are only counted).
// A row ends the data when it has fewer than `minFields` fields; a value
// that is not a finite number (NaN, infinity) ends the reading, and the
// file is refused.
struct CsvRows {
  int rows = 0;
  bool capacityReached = false;
  int shortRowFields = -1;  // the fields of the row that ended the data
  bool shortRowBlank = false;  // that row was blank
  int badField = 0;            // a field (from 1) of that row that is not a number, or 0
  std::string badText;         // its text
  int nonFiniteRow = 0;     // the data row (from 1) holding a NaN or an infinity
};

// The first line of the data rows, after the seven lines of the header.
constexpr int kFirstCsvDataLine = 8;

// The fields a data row of `channels` channels holds: the time and one per
// channel (never beyond what an int holds).
int CsvRowFields(int channels) { return channels < std::numeric_limits<int>::max() ? channels + 1 : channels; }

// The refusal of a file whose rows the reader cannot use; true when there
// is one (after its message). A row that is not blank and ended the data
// after some were read is named by its line, and the rows before it kept.
bool RefuseCsvRows(const std::string& path, const CsvRows& data, int channels, CReadReport& report) {
  if (data.nonFiniteRow > 0) {
    report.Refuse(platform::Format(
        Tr("Data row %d holds a value that is not a finite number (NaN or infinity): the file is not read.",
           "データの %d 行目に有限でない値 (NaN または無限大) があります。ファイルを読みません。"),
        data.nonFiniteRow));
    return true;
  }
  // A row that ended the data while more might follow: named by its line.
  const int line = kFirstCsvDataLine + data.rows;
  std::string damaged;
  if (data.badField > 0)
    damaged = TextLinePrefix(path, line) + platform::Format(Tr("field %d (\"%s\") is not a number.",
                                                               "%d 番目の値 (\"%s\") が数ではありません。"),
                                                            data.badField, data.badText.c_str());
  if (data.rows == 0 && data.badField > 0) {
    report.Refuse("No data in the file !\n\n" + damaged);
    return true;
  }
  if (data.rows == 0 && data.shortRowFields >= 1 && !data.shortRowBlank) {
    report.Refuse(platform::Format(
        Tr("No data in the file !\n\nChannels,%d: the first data row holds %d channel values.",
           "No data in the file !\n\nChannels,%d: 最初のデータ行のチャンネル値は %d 個です。"),
        channels, data.shortRowFields - 1));
    return true;
  }
  if (data.rows > 0 && damaged.empty() && data.shortRowFields >= 1 && !data.shortRowBlank)
    damaged = TextLinePrefix(path, line) +
              platform::Format(Tr("the row holds %d of the %d channel values.", "行のチャンネル値が %d 個です (%d 個のはず)。"),
                               data.shortRowFields - 1, channels);
  if (data.rows > 0 && !damaged.empty())
    report.Say(damaged + platform::Format(Tr("\n\nThe data end there: %d samples are read.",
                                             "\n\nデータはそこで終わります: %d サンプルを読みました。"),
                                          data.rows));
  return false;
}

CsvRows ReadCsvRows(CLineSource& lines, int minFields, int firstField, std::vector<std::vector<float>>& values,
                    int limit) {
  CsvRows result;
  std::string_view line;
  const int keep = static_cast<int>(values.size());
  const int lastField = std::max(minFields - 1, firstField + keep - 1);
  while (lines.Next(line)) {
    if (result.rows >= kMaxRecords) break;
    // Walk the fields once: count them up to the ones needed and parse the
    // channel values.
    std::size_t start = 0;
    int field = 0;
    bool enough = true;
    for (; field <= lastField; ++field) {
      const std::size_t comma = line.find(',', start);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      const int j = field - firstField;
      if (j >= 0 && j < keep) {
        float v = 0.0f;
        const std::string_view text = line.substr(start, end - start);
        if (platform::IsNonFiniteText(text)) {
          result.nonFiniteRow = result.rows + 1;
          for (auto& kept : values) kept.clear();
          result.rows = 0;
          return result;
        }
        if (!platform::ReadNumber(text, v)) {
          // A damaged row ends the data, as a short one does.
          result.badField = field + 1;
          result.badText = PrintableText(text);
          enough = false;
          break;
        }
        if (result.rows < limit) values[j].push_back(v);
      }
      if (comma == std::string_view::npos) {
        ++field;
        break;
      }
      start = comma + 1;
    }
    if (field < minFields) enough = false;
    if (!enough) {
      result.shortRowFields = field;
      result.shortRowBlank = IsBlank(line);
      // Values of this row were taken before the count was known: drop them.
      for (auto& v : values)
        if (static_cast<int>(v.size()) > result.rows) v.resize(result.rows);
      break;
    }
    if (result.rows >= limit) {
      result.capacityReached = true;
      break;
    }
    ++result.rows;
  }
  return result;
}


// A CSV file open at its first data row, its seven header lines read.
struct CsvFile {
  FilePtr fp;
  CLineSource lines{nullptr};
  CsvHeader header;
};

// Opens the file and reads its header lines into `file`; false after the
// message when it cannot be opened or its header is not one of a CSV file.
bool OpenCsvFile(const std::string& path, CsvFile& file, CReadReport& report) {
  file.fp = OpenForReading(path);
  if (!file.fp) return report.Refuse(kOpenError);
  file.lines = CLineSource(file.fp.get());
  return ReadCsvHeaderLines(path, file.lines, file.header, report);
}

// Whether the data rows read from the file of `channels` channels can be
// stored: false after the refusal's message, also when there is no row.
bool AcceptCsvRows(const std::string& path, const CsvRows& data, int channels, CReadReport& report) {
  if (RefuseCsvRows(path, data, channels, report)) return false;
  if (data.rows == 0) return report.Refuse("No data in the file !");
  return true;
}

}  // namespace

CLoggerFileReader::CLoggerFileReader()
    : f_sensitivity_a(0.0882f), f_sensitivity_b(0.00298f), f_sensitivity_c(0.00298f) {}

int CLoggerFileReader::IsLoggerTextFile(const std::string& path) {
  FilePtr fp = OpenForReading(path);
  if (!fp) return 0;
  char head[12];
  const std::size_t got = std::fread(head, 1, sizeof head, fp.get());
  if (got < sizeof head) return 0;
  if (std::memchr(head, '\n', 11) != nullptr) return 0;  // the first line ends before character 11
  return head[11] == '@' ? 1 : 0;
}

int CLoggerFileReader::ReadLoggerTextFile(const std::string& path, float** rows, CHeader* headers, int first,
                                          CReadReport& report) {
  const int maxSamples = g_TraceStore.nMaxSamples;
  FilePtr fp = OpenForReading(path);
  if (!fp) return report.Refuse(kOpenError);
  if (first < 0 || maxSamples <= 0 || first + 3 > g_TraceStore.nMaxTraces) {
    recorder::RefuseTooManyTraces(report, g_TraceStore.nMaxTraces);
    return 0;
  }
  platform::SafeStream log(LogPath("Open16.txt"));
  LoggerScan scan;
  ScanLoggerText(fp.get(), maxSamples, LoggerKeep::AllChannels, log.get(), *this, scan);
  if (!ReportLoggerScan(path, scan, report)) return 0;
  if (scan.capacityReached) report.Say(kTooLong);
  const float dtMicro = static_cast<float>(1.0 / scan.header.rate * 1000000.0);
  for (int c = 0; c < 3; ++c) {
    RemoveMean(scan.channel[c]);
    std::copy(scan.channel[c].begin(), scan.channel[c].end(), rows[first + c]);
    FillLoggerHeader(headers[first + c], c, 100 * c, c + 1, dtMicro, scan.records);
  }
  return 3;
}

CLoggerStartTime CLoggerFileReader::ReadLoggerChannel(const std::string& path, float** rows, CHeader* headers,
                                                      int k, int maxSamples, CReadReport& report) {
  CLoggerStartTime refused;
  FilePtr fp = OpenForReading(path);
  if (!fp) {
    report.Refuse(kOpenError);
    return refused;
  }
  if (k < 0 || k >= g_TraceStore.nMaxTraces) {
    recorder::RefuseTooManyTraces(report, g_TraceStore.nMaxTraces);
    return refused;
  }
  const int limit = std::min(maxSamples, g_TraceStore.nMaxSamples);
  if (limit <= 0) return refused;
  platform::SafeStream log(LogPath("Open16.txt"));
  LoggerScan scan;
  ScanLoggerText(fp.get(), limit, LoggerKeep::ThirdChannel, log.get(), *this, scan);
  if (!ReportLoggerScan(path, scan, report)) return refused;
  if (scan.capacityReached) report.Say(kTooLong);
  RemoveMean(scan.channel[2]);
  std::copy(scan.channel[2].begin(), scan.channel[2].end(), rows[k]);
  const float dtMicro = static_cast<float>(1.0 / scan.header.rate * 1000000.0);
  FillLoggerHeader(headers[k], k, 100 * k, 1, dtMicro, scan.records);
  return scan.start;
}

int CLoggerFileReader::AlignTracesByStartTime(int count, float** rows, CHeader* headers,
                                              const CLoggerStartTime* startTimes) {
  count = std::min(count, g_TraceStore.nMaxTraces);
  if (count <= 0) return 0;
  platform::SafeStream log(LogPath("TimeShift.txt"));
  std::vector<double> t(count);
  double latest = 0.0;
  for (int j = 0; j < count; ++j) {
    t[j] = startTimes[j].hour * 3600.0 + startTimes[j].minute * 60.0 + startTimes[j].seconds;
    Log(log.get(), "%d %f\n", j, t[j]);
    if (j == 0 || t[j] > latest) latest = t[j];
  }
  for (int j = 0; j < count; ++j) {
    const int n = std::clamp(headers[j].i_samples, 0, std::max(0, g_TraceStore.nMaxSamples));
    const double dt = headers[j].f_sampling / 1000000.0;
    // A tiny tolerance keeps whole-sample differences from truncating to
    // one sample less through rounding of the sampling interval.
    const double samples = dt > 0.0 ? (latest - t[j]) / dt + 1e-6 : 0.0;
    const long long shift = samples > 0.0 ? static_cast<long long>(std::min(samples, 2.0e9)) : 0;
    Log(log.get(), "%d %f %f %f %d %d \n", j, latest, t[j], latest - t[j], static_cast<int>(shift), n);
    if (shift <= 0) continue;
    float* row = rows[j];
    if (shift >= n) {
      std::fill(row, row + n, 0.0f);
      continue;
    }
    const int s = static_cast<int>(shift);
    std::copy(row + s, row + n, row);
    std::fill(row + (n - s), row + n, 0.0f);
  }
  return 0;
}

int CLoggerFileReader::ReadCsvFile(const std::string& path, float** rows, CHeader* headers, int first,
                                   CReadReport& report) {
  CsvFile file;
  if (!OpenCsvFile(path, file, report)) return 0;
  const CsvHeader& header = file.header;
  const int maxTraces = g_TraceStore.nMaxTraces;
  const int maxSamples = g_TraceStore.nMaxSamples;
  if (first < 0 || first >= maxTraces || maxSamples <= 0) {
    recorder::RefuseTooManyTraces(report, maxTraces);
    return 0;
  }
  const int n = header.channels;
  const int used = std::min(n, maxTraces - first);
  std::vector<std::vector<float>> values(used);
  const CsvRows data = ReadCsvRows(file.lines, CsvRowFields(n), 1, values, maxSamples);
  if (!AcceptCsvRows(path, data, n, report)) return 0;
  if (used < n) recorder::ShowTooManyTraces(report, maxTraces);
  if (data.capacityReached) report.Say(kTooLong);
  const float dtMicro = static_cast<float>(1.0 / header.frequency * 1000000.0);
  for (int j = 0; j < used; ++j) {
    std::copy(values[j].begin(), values[j].end(), rows[first + j]);
    FillLoggerHeader(headers[first + j], j, 100 * j, n == 3 ? j + 1 : 1, dtMicro, data.rows);
  }
  return used;
}

int CLoggerFileReader::ReadCsvHeaders(const std::string& path, CHeader* headers, CReadReport& report) {
  CsvFile file;
  if (!OpenCsvFile(path, file, report)) return 0;
  const CsvHeader& header = file.header;
  const int maxTraces = g_TraceStore.nMaxTraces;
  if (maxTraces <= 0 || g_TraceStore.nMaxSamples <= 0) return 0;
  int n = header.channels;
  if (n > maxTraces) {
    recorder::ShowTooManyTraces(report, maxTraces);
    n = maxTraces;
  }
  std::vector<std::vector<float>> none;
  const CsvRows data = ReadCsvRows(file.lines, CsvRowFields(header.channels), 1, none, g_TraceStore.nMaxSamples);
  if (data.capacityReached) report.Say(kTooLong);
  const float dtMicro = static_cast<float>(1.0 / header.frequency * 1000000.0);
  for (int j = 0; j < n; ++j) FillLoggerHeader(headers[j], j, 100 * j, j + 1, dtMicro, data.rows);
  return n;
}
