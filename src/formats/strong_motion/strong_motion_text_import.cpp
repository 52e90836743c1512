// Strong-motion text import: K-NET ASCII files (17 header lines, integer
// counts), the short "NDATA=" form and the binary form whose first line
// holds "BINARY". One file is one component record of a station.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/japan_plane_xy.h"
#include "core/reader_text.h"
#include "core/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/strong_motion/strong_motion_log.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::AfxMessageBox;
using platform::Format;

namespace {

constexpr double kPi = 3.141592654;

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

float ToFloat(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  if (end == p || !std::isfinite(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38));
}

// A number that can be read and is finite; nullopt otherwise.
std::optional<float> ReadableFloat(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  if (end == p || !std::isfinite(v)) return std::nullopt;
  return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38));
}

int ToInt(const std::string& text) {
  const char* p = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  if (end == p) return 0;
  return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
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
  const char* p = word.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  if (end == p || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<double>(v);
  return true;
}

// A data word of the short text form: a number a float holds.
bool FloatValue(const std::string& word, double& value) {
  const char* p = word.c_str();
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  if (end == p || *end != '\0' || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  value = v;
  return true;
}

// Reads n samples of a text form from the stream (its line firstLine on):
// each word parsed by `parse` and multiplied by `scale` (the count's
// scale; 1 for values), the product within the range of a float. False
// with the problem naming the line of the first word that does not give
// one, or the line where the file ends before n samples.
bool ReadTextSamples(std::FILE* stream, int firstLine, std::int64_t n, bool (*parse)(const std::string&, double&),
                     const char* kind, double scale, const std::string& path, std::vector<float>& values,
                     float& largest, std::string& problem) {
  CWordsByLine words(stream, firstLine);
  std::string word;
  int line = firstLine;
  for (std::int64_t i = 0; i < n; ++i) {
    if (!words.Next(word, line)) {
      problem = Format("the file ends at line %d with %lld of its %lld samples", words.Line(),
                       static_cast<long long>(i), static_cast<long long>(n));
      return false;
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

void ParseDateTime(CSmDateTime& time, const char* line) {
  time.year = ToInt(Field(line, 18, 21));
  time.month = ToInt(Field(line, 23, 24));
  time.day = ToInt(Field(line, 26, 27));
  time.hour = ToInt(Field(line, 29, 30));
  time.minute = ToInt(Field(line, 32, 33));
  time.second = ToInt(Field(line, 35, 36));
}

int CStrongGroundMotionTraceHeader::ReadHeaderLines(std::FILE* stream) {
  ReadLine(stream, sz_raw_header[0]);
  if (std::strstr(sz_raw_header[0], "BINARY")) return 2;
  if (std::strstr(sz_raw_header[0], "NDATA=")) return 1;
  for (int k = 1; k < kSmRawHeaderLines; ++k)
    if (!ReadLine(stream, sz_raw_header[k])) break;
  return 0;
}

int CStrongGroundMotionTraceHeader::DecodeKNetHeader() {
  CStrongMotionLog log("DecodedTraceHeader.txt");
  ParseDateTime(dt_record_start, sz_raw_header[9]);

  // Coordinates that cannot be read are 0 here; the result tells the caller.
  const auto epicentreLatitude = ReadableFloat(Field(sz_raw_header[1], 18, 27));
  const auto epicentreLongitude = ReadableFloat(Field(sz_raw_header[2], 18, 27));
  const auto stationLatitude = ReadableFloat(Field(sz_raw_header[6], 18, 27));
  const auto stationLongitude = ReadableFloat(Field(sz_raw_header[7], 18, 27));
  const bool coordinatesRead = epicentreLatitude && epicentreLongitude && stationLatitude && stationLongitude;
  f_epicentre_latitude = epicentreLatitude.value_or(0.0f);
  f_epicentre_longitude = epicentreLongitude.value_or(0.0f);
  f_station_latitude = stationLatitude.value_or(0.0f);
  f_station_longitude = stationLongitude.value_or(0.0f);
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

  char code[kSmTextSize] = {};
  std::sscanf(Field(sz_raw_header[5], 18, 23).c_str(), "%511s", code);
  CopySmText(sz_station_code, code);
  log.Printf("StationCode=%s \n", sz_station_code);

  i_sampling_frequency = ToInt(Field(sz_raw_header[10], 18, 20));
  f_sampling = i_sampling_frequency > 0 ? 1.0f / static_cast<float>(i_sampling_frequency) * 1000000.0f : 0.0f;
  i_duration = ToInt(Field(sz_raw_header[11], 18, 20));
  const std::int64_t samples = static_cast<std::int64_t>(i_sampling_frequency) * i_duration;
  i_samples = static_cast<std::int32_t>(std::clamp<std::int64_t>(samples, INT_MIN, INT_MAX));

  // Line 14: "<numerator>(gal)/<divisor>".
  const std::string line14 = Field(sz_raw_header[13], 0, kSmTextSize);
  std::string numerator = line14.size() > 18 ? line14.substr(18, 15) : std::string();
  numerator = numerator.substr(0, numerator.find('('));
  const double scale = ToFloat(numerator);
  long divisor = 0;
  const std::size_t slash = line14.size() > 18 ? line14.find('/', 18) : std::string::npos;
  if (slash != std::string::npos && slash <= 55) {
    std::string digits = line14.substr(slash + 1);
    digits = digits.substr(0, digits.find_first_of(" \n"));
    divisor = ToInt(digits);
  }
  f_scale_factor = divisor > 0 ? static_cast<float>(scale / static_cast<double>(divisor) / 100.0) : 0.0f;
  log.Printf("scale=%f base=%ld ScaleFactor=%f \n", scale, divisor, f_scale_factor);

  f_max_acceleration = ToFloat(Field(sz_raw_header[14], 18, 22));
  log.Printf("MaxAcceleration=%f \n", f_max_acceleration);
  return coordinatesRead ? 1 : 0;
}

int CStrongGroundMotionTraceHeader::DecodeNdataHeader() {
  // "NDATA=%5d dT=%6.3f ...": the count after "NDATA=", the interval
  // (seconds) after "dT=", whatever their widths.
  const char* line = sz_raw_header[0];
  const char* n = std::strstr(line, "NDATA=");
  if (n) i_samples = ToInt(std::string(n + 6, ::strnlen(n + 6, 32)));
  const char* dt = std::strstr(line, "dT=");
  const float seconds = dt ? ToFloat(std::string(dt + 3, ::strnlen(dt + 3, 32))) : ToFloat(Field(line, 15, 20));
  f_sampling = seconds * 1000000.0f;
  return 1;
}

int CStrongGroundMotionTraceHeader::DecodeBinaryHeader(const std::string& path) {
  CStrongMotionLog log("DecodedTraceHeader.txt");
  if (std::FILE* f = platform::OpenStreamForReading(path, "r")) {
    char line[kSmTextSize];
    ReadLine(f, line);
    if (ReadLine(f, line)) i_samples = ToInt(Field(line, 6, 11));
    if (ReadLine(f, line)) {
      f_scale_factor = ToFloat(Field(line, 0, kSmTextSize));
      f_sampling = ToFloat(Field(line, 15, 20)) * 1000000.0f;
    }
    std::fclose(f);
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

int CStrongMotionDataSet::OpenKNetTextFile(const std::string& path) {
  Allocate();
  std::FILE* stream = platform::OpenStreamForReading(path, "r");
  if (!stream) {
    AfxMessageBox(Format("%s\n\nThe file cannot be opened.", path.c_str()));
    return 0;
  }
  std::int64_t fileSize = 0;
  if (std::fseek(stream, 0, SEEK_END) == 0) fileSize = std::ftell(stream);
  std::rewind(stream);

  CStrongMotionLog log("OpenKNetTextFile.txt");
  auto record = std::make_unique<CStrongGroundMotionTraceHeader>();
  const int form = record->ReadHeaderLines(stream);
  bool coordinatesRead = true;
  std::int64_t headerBytes = 0;  // the three text lines of the binary form
  if (form == 0) {
    coordinatesRead = record->DecodeKNetHeader() == 1;
  } else if (form == 1) {
    record->DecodeNdataHeader();
  } else {
    // The samples follow the three header lines.
    char line[kSmTextSize];
    std::rewind(stream);
    for (int k = 0; k < 3 && ReadLine(stream, line); ++k) {
    }
    headerBytes = std::max<std::int64_t>(std::ftell(stream), 0);
    std::fclose(stream);
    stream = nullptr;
    record->DecodeBinaryHeader(path);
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
  else if (!coordinatesRead)
    problem = "its station or event coordinates cannot be read";
  if (!problem.empty()) {
    if (stream) std::fclose(stream);
    AfxMessageBox(Format("%s\n\nThe strong-motion file cannot be read: %s.", path.c_str(), problem.c_str()));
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
                                      path, values, largest, problem);
    std::fclose(stream);
    if (!read) {
      AfxMessageBox(Format("%s\n\nThe strong-motion file cannot be read: %s.", path.c_str(), problem.c_str()));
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
      AfxMessageBox(Format("%s\n\nThe samples of the file cannot be read.", path.c_str()));
      return 0;
    }
    for (std::int64_t i = 0; i < n; ++i) {
      const unsigned char* b = &raw[static_cast<std::size_t>(4 * i)];
      const auto count = static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                                   (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
      const double v = static_cast<double>(count) / record->f_scale_factor / 100.0;
      if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
        AfxMessageBox(Format("%s\n\nThe strong-motion file cannot be read: sample %lld (count %d divided by the "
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
      AfxMessageBox(Format("%s\n\nThe data set holds %d stations, the most it can hold.", path.c_str(), kMaxStations));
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
