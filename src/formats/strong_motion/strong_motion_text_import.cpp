// Strong-motion text import: K-NET ASCII files (17 header lines, integer
// counts), the short "NDATA=" form and the binary form whose first line
// holds "BINARY". One file is one component record of a station.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/geo/japan_plane_xy.h"
#include "core/reader_text.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/strong_motion/strong_motion_log.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace {

constexpr double kPi = 3.141592654;
// The counts of a K-NET data line (the last line holds the rest).
constexpr int kKNetCountsPerLine = 8;

// The characters of a header line from position `from` to `to` (inclusive),
// stopping at the end of the line.
std::string Field(const char* line, int from, int to) {
  std::string out;
  for (int i = 0; i < kSmTextSize - 1 && line[i] != '\0'; ++i) {
    if (line[i] == '\n' || line[i] == '\r') break;
    if (i >= from && i <= to) out.push_back(line[i]);
  }
  return out;
}

// The value of a K-NET header line: from position 18 to the end of the
// line, blanks around it aside (a value is one whole field: "100Hz" is
// not 1e39Hz's "1e3").
std::string HeaderValue(const char* line) {
  const std::string v = Field(line, 18, kSmTextSize);
  const std::size_t b = v.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return v.substr(b, v.find_last_not_of(" \t") - b + 1);
}

// Reads the number of a header field (its text, without the unit the format
// puts behind it) into value, within [lowest, highest]; false with the
// refusal naming the file, the line (from 1) and the text.
template <typename T>
bool HeaderNumber(std::string_view text, int line, const std::string& path, T& value, T lowest, T highest,
                  std::string* refusal) {
  platform::CNumberRefusal r;
  if (platform::ReadNumberAt(text, value, {path, line, {}}, &r, lowest, highest)) return true;
  if (refusal && refusal->empty()) *refusal = RefusalMessage(r);
  return false;
}

// One line of at most 511 characters; the rest of a longer line is skipped.
bool ReadLine(std::FILE* stream, char* line) {
  std::memset(line, 0, kSmTextSize);
  if (!std::fgets(line, kSmTextSize, stream)) return false;
  const std::size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] != '\n') {
    int c;
    while ((c = std::fgetc(stream)) != EOF && c != '\n') {
    }
  }
  return true;
}

// The file name without folder and without the part from its last ".".
std::string FileStem(const std::string& path) {
  std::string name = platform::FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// The words of a text stream from its current line on, each with the
// number of the line it stands on.
class CWordsByLine {
 public:
  CWordsByLine(std::FILE* stream, int firstLine) : m_stream(stream), m_line(firstLine - 1) {}
  // The next word; false at the end of the stream.
  bool Next(std::string& word, int& line) {
    while (m_at >= m_text.size()) {
      if (!ReadWholeLine()) return false;
      m_at = 0;
    }
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
    if (m_at >= m_text.size()) return Next(word, line);
    const std::size_t start = m_at;
    while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
    word.assign(m_text, start, m_at - start);
    line = m_line;
    return true;
  }
  // The number of the last line read.
  int Line() const { return m_line; }

 private:
  bool ReadWholeLine() {
    m_text.clear();
    char buffer[4096];
    bool any = false;
    while (std::fgets(buffer, sizeof buffer, m_stream)) {
      any = true;
      m_text += buffer;
      if (!m_text.empty() && m_text.back() == '\n') break;
    }
    if (any) ++m_line;
    return any;
  }
  std::FILE* m_stream;
  int m_line;
  std::string m_text;
  std::size_t m_at = 0;
};

// A data word of the K-NET form: a whole count within 32 bits.
bool WholeCount(const std::string& word, double& value) {
  int v = 0;
  if (!platform::ReadNumber(word, v)) return false;
  value = v;
  return true;
}

// A data word of the short text form: a number a float holds.
bool FloatValue(const std::string& word, double& value) {
  float v = 0.0f;
  if (!platform::ReadNumber(word, v)) return false;
  value = v;
  return true;
}

// Reads n samples of a text form from the stream (its line firstLine on):
// each word parsed by `parse` and multiplied by `scale` (the count's
// scale; 1 for values), the product within the range of a float. With
// perLine above 0 every line holds that many words but the last, which
// holds the rest: a word more or less on a line would shift every sample
// after it. False with the problem naming the line of the first word that
// does not give one, of a line that does not hold its words, or where the
// file ends before n samples; a word after the n samples is refused too.
bool ReadTextSamples(std::FILE* stream, int firstLine, std::int64_t n, bool (*parse)(const std::string&, double&),
                     const char* kind, double scale, int perLine, const std::string& path, std::vector<float>& values,
                     float& largest, std::string& problem) {
  CWordsByLine words(stream, firstLine);
  std::string word;
  int line = firstLine, lineOfLast = 0;
  std::int64_t lineStart = 0;  // the first sample of the line of the last word
  auto wrongCount = [&](int at, std::int64_t held, std::int64_t expected) {
    problem = TextLinePrefix(path, at) + Format("the line holds %lld values; a data line holds %lld",
                                                static_cast<long long>(held), static_cast<long long>(expected));
    return false;
  };
  for (std::int64_t i = 0; i < n; ++i) {
    if (!words.Next(word, line)) {
      problem = Format("the file ends at line %d with %lld of its %lld samples", words.Line(),
                       static_cast<long long>(i), static_cast<long long>(n));
      return false;
    }
    if (perLine > 0) {
      if (line != lineOfLast) {
        // The line before held fewer than its words (the last line holds the rest).
        if (lineOfLast > 0 && i - lineStart != perLine) return wrongCount(lineOfLast, i - lineStart, perLine);
        lineOfLast = line;
        lineStart = i;
      }
      const std::int64_t expected = std::min<std::int64_t>(perLine, n - lineStart);
      if (i - lineStart + 1 > expected) {
        // A word more on the line: the rest of the line is counted for the message.
        std::int64_t held = i - lineStart + 1;
        for (int at = line; words.Next(word, at) && at == line;) ++held;
        return wrongCount(line, held, expected);
      }
    }
    double v = 0.0;
    if (!parse(word, v)) {
      problem = TextLinePrefix(path, line) + Format("\"%s\" is not %s", PrintableText(word).c_str(), kind);
      return false;
    }
    const double scaled = v * scale;
    if (!(std::fabs(scaled) <= std::numeric_limits<float>::max())) {
      problem = TextLinePrefix(path, line) +
                Format("%s times the scale factor %g is beyond the range of a sample", PrintableText(word).c_str(),
                       scale);
      return false;
    }
    largest = std::max(largest, static_cast<float>(std::fabs(v)));
    values[static_cast<std::size_t>(i)] = static_cast<float>(scaled);
  }
  // Nothing but the samples the header states.
  if (words.Next(word, line)) {
    problem = TextLinePrefix(path, line) + Format("\"%s\" follows the %lld samples the header states",
                                                  PrintableText(word).c_str(), static_cast<long long>(n));
    return false;
  }
  return true;
}

struct ComponentRule {
  const char* a;
  const char* b;
  int code;
};
constexpr ComponentRule kComponentRules[] = {{".ns1", ".NS1", 4}, {".ew1", ".EW1", 5}, {".ud1", ".UD1", 6},
                                             {".ns", ".NS", 1},   {".ew", ".EW", 2},   {".ud", ".UD", 3}};

void PlaneXY(float latitude, float longitude, float& x, float& y) {
  double px = 0.0, py = 0.0;
  LatLongToJapanPlaneXY(latitude * kPi / 180.0, longitude * kPi / 180.0, CorollaryOrigin().iCorollary, &px, &py);
  x = static_cast<float>(px);
  y = static_cast<float>(py);
}

}  // namespace

bool ParseDateTime(CSmDateTime& time, const char* line) {
  // "yyyy/mm/dd hh:mm:ss": each part a whole number of its range.
  struct Part {
    int from, to, lowest, highest;
    std::int32_t CSmDateTime::*member;
  };
  static constexpr Part kParts[] = {{18, 21, 1, 9999, &CSmDateTime::year},  {23, 24, 1, 12, &CSmDateTime::month},
                                    {26, 27, 1, 31, &CSmDateTime::day},     {29, 30, 0, 23, &CSmDateTime::hour},
                                    {32, 33, 0, 59, &CSmDateTime::minute},  {35, 36, 0, 60, &CSmDateTime::second}};
  CSmDateTime read = time;
  for (const Part& part : kParts) {
    const std::optional<int> v = platform::NumberOf<int>(Field(line, part.from, part.to), part.lowest, part.highest);
    if (!v) return false;
    read.*part.member = *v;
  }
  time = read;
  return true;
}

int CStrongGroundMotionTraceHeader::ReadHeaderLines(std::FILE* stream) {
  ReadLine(stream, sz_raw_header[0]);
  if (std::strstr(sz_raw_header[0], "BINARY")) return 2;
  if (std::strstr(sz_raw_header[0], "NDATA=")) return 1;
  for (int k = 1; k < kSmRawHeaderLines; ++k)
    if (!ReadLine(stream, sz_raw_header[k])) break;
  return 0;
}

int CStrongGroundMotionTraceHeader::DecodeKNetHeader(const std::string& path, std::string* refusal) {
  CStrongMotionLog log("DecodedTraceHeader.txt");
  // Every value is the whole field from position 18 to the end of its line,
  // a number of its form and range: a field that is not refuses the record.
  std::string ignored;
  std::string& why = refusal ? *refusal : ignored;
  why.clear();
  auto value = [&](int line) { return HeaderValue(sz_raw_header[line - 1]); };
  if (!ParseDateTime(dt_record_start, sz_raw_header[9]))
    why = TextLinePrefix(path, 10) + Format("\"%s\" is not a date and time (yyyy/mm/dd hh:mm:ss).",
                                            PrintableText(value(10)).c_str());
  float epicentreLatitude = 0.0f, epicentreLongitude = 0.0f, stationLatitude = 0.0f, stationLongitude = 0.0f;
  HeaderNumber(value(2), 2, path, epicentreLatitude, -90.0f, 90.0f, &why);
  HeaderNumber(value(3), 3, path, epicentreLongitude, -180.0f, 360.0f, &why);
  HeaderNumber(value(7), 7, path, stationLatitude, -90.0f, 90.0f, &why);
  HeaderNumber(value(8), 8, path, stationLongitude, -180.0f, 360.0f, &why);
  // "100Hz": the unit stands right behind the number.
  const std::string frequencyText = value(11);
  const std::optional<std::string_view> frequency = platform::WithoutSuffix(frequencyText, "Hz");
  int samplingFrequency = 0, duration = 0;
  HeaderNumber(frequency.value_or(frequencyText), 11, path, samplingFrequency, 1, 1000000, &why);
  HeaderNumber(value(12), 12, path, duration, 1, 100000000, &why);
  // "7845(gal)/8223790": the numerator before "(gal)", the divisor after "/".
  const std::string scaleText = value(14);
  const std::size_t open = scaleText.find('('), slash = scaleText.find('/');
  double numerator = 0.0;
  int divisor = 0;
  if (open == std::string::npos || slash == std::string::npos || slash < open) {
    if (why.empty())
      why = TextLinePrefix(path, 14) + Format("\"%s\" is not a scale factor (<number>(gal)/<whole number>).",
                                              PrintableText(scaleText).c_str());
  } else {
    HeaderNumber(std::string_view(scaleText).substr(0, open), 14, path, numerator, -1.0e30, 1.0e30, &why);
    HeaderNumber(std::string_view(scaleText).substr(slash + 1), 14, path, divisor, 1, INT_MAX, &why);
  }
  float maxAcceleration = 0.0f;
  HeaderNumber(value(15), 15, path, maxAcceleration, -std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max(), &why);
  if (!why.empty()) return 0;

  f_epicentre_latitude = epicentreLatitude;
  f_epicentre_longitude = epicentreLongitude;
  f_station_latitude = stationLatitude;
  f_station_longitude = stationLongitude;
  log.Printf("Latitude=%f \n", f_epicentre_latitude);
  log.Printf("Longitude=%f \n", f_epicentre_longitude);
  log.Printf("Station Latitude=%f \n", f_station_latitude);
  log.Printf("Station Longitude=%f \n", f_station_longitude);

  PlaneXY(f_epicentre_latitude, f_epicentre_longitude, f_source_x, f_source_y);
  log.Printf("SourceX=%f SourceY=%f \n", f_source_x, f_source_y);
  PlaneXY(f_station_latitude, f_station_longitude, f_station_x, f_station_y);
  log.Printf("StationX=%f StationY=%f\n", f_station_x, f_station_y);

  const double dx = static_cast<double>(f_station_x) - f_source_x;
  const double dy = static_cast<double>(f_station_y) - f_source_y;
  f_source_offset = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  log.Printf("xoff(NS)=%f yoff(EW)=%f SourceOffset=%f \n", dx, dy, f_source_offset);

  i_receiver = StationCentimetres(f_station_x);
  i_source = StationCentimetres(f_station_y);
  log.Printf("rec_dist=%d shot_dist=%d \n", i_receiver, i_source);

  // Azimuth of the station seen from the epicentre, clockwise from north.
  double angle = 360.0 - std::atan2(dx, dy) * 57.29577950560105 - 270.0;
  if (angle < 0.0) angle += 360.0;
  f_angle = static_cast<float>(angle);
  log.Printf("Angle=%f \n", f_angle);

  // The station code: the first word of line 6.
  const std::string code = value(6);
  CopySmText(sz_station_code, code.substr(0, code.find_first_of(" \t")));
  log.Printf("StationCode=%s \n", sz_station_code);

  i_sampling_frequency = samplingFrequency;
  f_sampling = 1.0f / static_cast<float>(i_sampling_frequency) * 1000000.0f;
  i_duration = duration;
  const std::int64_t samples = static_cast<std::int64_t>(i_sampling_frequency) * i_duration;
  i_samples = static_cast<std::int32_t>(std::clamp<std::int64_t>(samples, INT_MIN, INT_MAX));

  f_scale_factor = static_cast<float>(numerator / static_cast<double>(divisor) / 100.0);
  log.Printf("scale=%f base=%d ScaleFactor=%f \n", numerator, divisor, f_scale_factor);

  f_max_acceleration = maxAcceleration;
  log.Printf("MaxAcceleration=%f \n", f_max_acceleration);
  return 1;
}

namespace {

// The word after a mark ("NDATA=", "dT=") in a line, blanks before it
// skipped; empty when the mark is not there.
std::string WordAfter(const char* line, const char* mark) {
  const char* at = std::strstr(line, mark);
  if (!at) return std::string();
  std::string rest(at + std::strlen(mark), ::strnlen(at + std::strlen(mark), 64));
  const std::size_t b = rest.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return rest.substr(b, rest.find_first_of(" \t\r\n", b) - b);
}

}  // namespace

int CStrongGroundMotionTraceHeader::DecodeNdataHeader(const std::string& path, std::string* refusal) {
  // "NDATA=%5d dT=%6.3f ...": the count after "NDATA=", the interval
  // (seconds) after "dT=", whatever their widths (positions 15-20 when there
  // is no "dT=").
  const char* line = sz_raw_header[0];
  std::string ignored;
  std::string& why = refusal ? *refusal : ignored;
  why.clear();
  int samples = 0;
  float seconds = 0.0f;
  HeaderNumber(WordAfter(line, "NDATA="), 1, path, samples, 0, INT_MAX, &why);
  const std::string interval = std::strstr(line, "dT=") ? WordAfter(line, "dT=") : Field(line, 15, 20);
  HeaderNumber(interval, 1, path, seconds, 0.0f, 1000.0f, &why);
  if (!why.empty()) return 0;
  i_samples = samples;
  f_sampling = seconds * 1000000.0f;
  return 1;
}

int CStrongGroundMotionTraceHeader::DecodeBinaryHeader(const std::string& path, std::string* refusal) {
  CStrongMotionLog log("DecodedTraceHeader.txt");
  std::string ignored;
  std::string& why = refusal ? *refusal : ignored;
  why.clear();
  if (std::FILE* f = platform::OpenStreamForReading(path, "r")) {
    // Line 2: the count at positions 6-11; line 3: the scale factor (its
    // first word) and the interval in seconds at positions 15-20.
    char line[kSmTextSize];
    ReadLine(f, line);
    int samples = 0;
    float scale = 0.0f, seconds = 0.0f;
    if (ReadLine(f, line)) HeaderNumber(Field(line, 6, 11), 2, path, samples, 0, INT_MAX, &why);
    if (ReadLine(f, line)) {
      const std::string first = Field(line, 0, kSmTextSize);
      HeaderNumber(std::string_view(first).substr(0, first.find_first_of(" \t")), 3, path, scale,
                   -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), &why);
      HeaderNumber(Field(line, 15, 20), 3, path, seconds, 0.0f, 1000.0f, &why);
    }
    std::fclose(f);
    if (!why.empty()) return 0;
    i_samples = samples;
    f_scale_factor = scale;
    f_sampling = seconds * 1000000.0f;
  }
  CopySmText(sz_station_code, FileStem(path));

  // Standard regional grid-square code (JIS X 0410) in the first eight characters.
  const std::string name = SmText(sz_station_code);
  if (name.size() >= 8 && std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; })) {
    const auto d = [&name](int k) { return static_cast<double>(name[static_cast<std::size_t>(k - 1)] - '0'); };
    f_station_latitude = static_cast<float>((10 * d(1) + d(2)) / 1.5 + d(5) * 5 / 60 + d(7) * 5 / 600);
    f_station_longitude = static_cast<float>(10 * d(3) + d(4) + 100 + d(6) * 7.5 / 60 + d(8) * 7.5 / 600);
  }
  PlaneXY(f_station_latitude, f_station_longitude, f_station_x, f_station_y);
  i_receiver = StationCentimetres(f_station_x);
  i_source = StationCentimetres(f_station_y);
  f_source_offset = 0.0f;
  log.Printf("rec_dist=%d shot_dist=%d \n", i_receiver, i_source);
  return 1;
}

int CStrongMotionDataSet::OpenKNetTextFile(const std::string& path, CReadReport& report) {
  Allocate();
  std::FILE* stream = platform::OpenStreamForReading(path, "r");
  if (!stream) {
    report.Refuse(Format("%s\n\nThe file cannot be opened.", path.c_str()));
    return 0;
  }
  std::int64_t fileSize = 0;
  if (std::fseek(stream, 0, SEEK_END) == 0) fileSize = std::ftell(stream);
  std::rewind(stream);

  CStrongMotionLog log("OpenKNetTextFile.txt");
  auto record = std::make_unique<CStrongGroundMotionTraceHeader>();
  const int form = record->ReadHeaderLines(stream);
  std::string headerRefusal;
  std::int64_t headerBytes = 0;  // the three text lines of the binary form
  if (form == 0) {
    record->DecodeKNetHeader(path, &headerRefusal);
  } else if (form == 1) {
    record->DecodeNdataHeader(path, &headerRefusal);
  } else {
    // The samples follow the three header lines.
    char line[kSmTextSize];
    std::rewind(stream);
    for (int k = 0; k < 3 && ReadLine(stream, line); ++k) {
    }
    headerBytes = std::max<std::int64_t>(std::ftell(stream), 0);
    std::fclose(stream);
    stream = nullptr;
    record->DecodeBinaryHeader(path, &headerRefusal);
  }
  // A header field that is not its number refuses the file, naming it.
  if (!headerRefusal.empty()) {
    if (stream) std::fclose(stream);
    report.Refuse(Format("%s\n\nThe strong-motion file cannot be read: %s", path.c_str(), headerRefusal.c_str()));
    return 0;
  }

  for (const ComponentRule& rule : kComponentRules) {
    if (path.find(rule.a) != std::string::npos || path.find(rule.b) != std::string::npos) {
      record->i_component = rule.code;
      CopySmText(record->sz_component_label, SmComponentLabel(rule.code));
      break;
    }
  }
  // A record without a station code belongs to the station named like its file.
  if (SmText(record->sz_station_code).empty()) CopySmText(record->sz_station_code, FileStem(path));

  // The counts of the file, checked against the bytes it holds.
  const std::int64_t n = record->i_samples;
  std::string problem;
  if (n < 1) problem = "it states no samples";
  else if (n > kLimitMaxSamples) problem = Format("it states %lld samples", static_cast<long long>(n));
  else if (form != 2 && n > (fileSize + 1) / 2) problem = Format("it states %lld samples, more than it holds", static_cast<long long>(n));
  else if (form == 2 && 4 * n > fileSize - headerBytes)
    problem = Format("it states %lld samples, more than it holds after its header", static_cast<long long>(n));
  else if (!(record->f_sampling > 0.0f) || !std::isfinite(record->f_sampling)) problem = "its sampling rate cannot be read";
  else if ((form == 0 || form == 2) && (record->f_scale_factor == 0.0f || !std::isfinite(record->f_scale_factor)))
    problem = "its scale factor cannot be read";
  if (!problem.empty()) {
    if (stream) std::fclose(stream);
    report.Refuse(Format("%s\n\nThe strong-motion file cannot be read: %s.", path.c_str(), problem.c_str()));
    return 0;
  }

  std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
  float largest = 0.0f;
  if (form == 0 || form == 1) {
    // Every sample the header states is read from the file, each a number
    // of its form: a file cut short, or a word that is no such number,
    // refuses the file naming the line.
    const bool counts = form == 0;
    const bool read = ReadTextSamples(stream, counts ? kSmRawHeaderLines + 1 : 2, n,
                                      counts ? WholeCount : FloatValue,
                                      counts ? "a whole count" : "a number", counts ? record->f_scale_factor : 1.0,
                                      counts ? kKNetCountsPerLine : 0, path, values, largest, problem);
    std::fclose(stream);
    if (!read) {
      report.Refuse(Format("%s\n\nThe strong-motion file cannot be read: %s.", path.c_str(), problem.c_str()));
      return 0;
    }
    if (!counts) largest = 0.0f;
  } else {
    platform::CFile file;
    std::vector<unsigned char> raw(static_cast<std::size_t>(4 * n));
    bool read = file.Open(path, platform::CFile::modeRead);
    if (read) {
      try {
        file.Seek(file.GetLength() - 4 * n, platform::CFile::begin);
        read = file.Read(raw.data(), raw.size()) == raw.size();
      } catch (const platform::CFileException&) {
        read = false;
      }
    }
    if (!read) {
      report.Refuse(Format("%s\n\nThe samples of the file cannot be read.", path.c_str()));
      return 0;
    }
    for (std::int64_t i = 0; i < n; ++i) {
      const unsigned char* b = &raw[static_cast<std::size_t>(4 * i)];
      const auto count = static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                                   (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
      const double v = static_cast<double>(count) / record->f_scale_factor / 100.0;
      if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
        report.Refuse(Format("%s\n\nThe strong-motion file cannot be read: sample %lld (count %d divided by the "
                             "scale factor %g) is beyond the range of a sample.",
                             path.c_str(), static_cast<long long>(i + 1), count,
                             static_cast<double>(record->f_scale_factor)));
        return 0;
      }
      values[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
  }
  CSeg2File::RemoveMean(values.data(), static_cast<int>(n));

  const std::string code = SmText(record->sz_station_code);
  int index = FindStation(code);
  if (index < 0) {
    if (StationCount() >= kMaxStations) {
      report.Refuse(Format("%s\n\nThe data set holds %d stations, the most it can hold.", path.c_str(), kMaxStations));
      return 0;
    }
    pp_stations.push_back(std::make_unique<CStrongMotionStation>(code));
    index = StationCount() - 1;
    p_set_header->i_stations = StationCount();
  }
  pp_stations[static_cast<std::size_t>(index)]->SetComponent(*record, static_cast<int>(n), values.data());
  ++p_set_header->i_traces;

  log.Printf(" %f %f %f \n", form == 0 ? largest : 0.0f, record->f_scale_factor, record->f_max_acceleration);
  return 1;
}
