// The array's outside sources of coordinates: manual array files, the
// unused-channel list, and the geographic positions of the traces.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/geo/japan_plane_xy.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/files/safe_file.h"
#include "platform/files/stdio_file.h"
#include "platform/text.h"
#include "surfacewave/array/mam_array.h"

namespace mam_array_files_detail {

constexpr int kLineChars = 1024;
constexpr int kMostUnusedChannels = 18;

// The next line of the file (at most kLineChars characters); false at the end.
bool ReadArrayLine(std::FILE* fp, std::string& line) {
  char buffer[kLineChars + 1];
  if (!std::fgets(buffer, sizeof buffer, fp)) return false;
  line = buffer;
  return true;
}

// The two numbers of a line (x and y, each a whole token) and nothing after
// them; false with the refusal naming the line and the text.
bool ScanTwoNumbers(const std::string& line, const std::string& path, int number, float& x, float& y,
                    std::string& refusal) {
  platform::CNumberScanner scan(line, path, number);
  if (scan.Float(x) && scan.Float(y) && scan.AtEnd()) return true;
  if (!scan.Refused()) scan.RefuseNext(platform::NumberForm<float>());
  refusal = RefusalMessage(scan.Refusal());
  return false;
}

}  // namespace mam_array_files_detail

int CMamArray::ParseUnusedChannels(const std::string& text, CReadReport& report) {
  nUnused = 0;
  std::string list = text;
  // The channel lists of the dialogs allow commas between the numbers.
  std::replace(list.begin(), list.end(), ',', ' ');
  platform::CNumberScanner scan(list);
  int read = 0;
  std::string indices;
  int value = 0;
  while (read < mam_array_files_detail::kMostUnusedChannels && scan.Int(value)) {
    ++read;
    if (value < 0 || value >= Slots()) continue;
    m_use[static_cast<std::size_t>(value)] = 0;
    ++nUnused;
    indices += platform::Format(" %d ", value);
  }
  // A word that is not a channel number is said: the list stops there.
  if (scan.Refused())
    report.Say(platform::Format("The channel list stops at \"%s\", which is not a channel number.",
                                platform::QuotedText(scan.Refusal().text).c_str()));
  if (read > 0) report.Say(platform::Format("# of unuseful channels = %d : ", read) + indices);
  return read;
}

int CMamArray::ReadArrayFile(int count, const CHeader* headers, const std::string& path, CReadReport& report) {
  using namespace mam_array_files_detail;
  platform::StdioFile fp(platform::OpenStreamForReading(path, "r"));
  if (!fp) return nReceiver;
  count = std::max(count, 0);
  m_receivers.assign(static_cast<std::size_t>(count), CHeaderXY());
  for (int i = 0; i < count; ++i) m_receivers[static_cast<std::size_t>(i)] = headers[i];
  nReceiver = 0;
  std::string line, unused;
  bool parseList = true;
  for (int lines = 0; lines < count; ++lines) {
    if (!ReadArrayLine(fp.get(), line)) {
      parseList = false;
      break;
    }
    if (line.find('n') != std::string::npos) {
      if (!ReadArrayLine(fp.get(), unused)) unused.clear();
      break;
    }
    // A line that is not two numbers ends the coordinates: said, with the
    // line and its text.
    float x = 0.0f, y = 0.0f;
    std::string refusal;
    if (!ScanTwoNumbers(line, path, lines + 1, x, y, refusal)) {
      report.Say(refusal + platform::Format(" The receiver coordinates end there: %d are read.", nReceiver));
      parseList = false;
      break;
    }
    m_receivers[static_cast<std::size_t>(nReceiver)].f_x = x;
    m_receivers[static_cast<std::size_t>(nReceiver)].f_y = y;
    ++nReceiver;
  }
  if (parseList) ParseUnusedChannels(unused, report);
  report.Say(platform::Format("Number of receiver location = %d ", nReceiver));
  return nReceiver;
}

bool CMamArray::SaveArrayFile(int count, const CHeaderXY* receivers, const std::string& path) {
  platform::SafeStream fp(path);
  if (!fp) return false;
  for (int i = 0; i < count; ++i)
    std::fprintf(fp.get(), "%f %f \n", static_cast<double>(receivers[i].f_x), static_cast<double>(receivers[i].f_y));
  return true;
}

int CMamArray::SetGeometryFromGps(int count, const CHeader* headers, CHeaderXY* positions, int coordinateSystem) {
  count = std::max(count, 0);
  m_receivers.assign(static_cast<std::size_t>(count), CHeaderXY());
  double minX = std::numeric_limits<double>::max(), minY = std::numeric_limits<double>::max();
  std::vector<double> xs(static_cast<std::size_t>(count)), ys(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    m_receivers[static_cast<std::size_t>(i)] = headers[i];
    const double latitude = positions[i].f_latitude, longitude = positions[i].f_longitude;
    double x = 0.0, y = 0.0;
    if (coordinateSystem < 0) {
      x = latitude * 110952.0;
      y = longitude * 91288.0;
    } else {
      constexpr double kPi = 3.141592654;
      LatLongToJapanPlaneXY(latitude * kPi / 180.0, longitude * kPi / 180.0, coordinateSystem, &x, &y);
    }
    positions[i].f_x = static_cast<float>(x);
    positions[i].f_y = static_cast<float>(y);
    xs[static_cast<std::size_t>(i)] = x;
    ys[static_cast<std::size_t>(i)] = y;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
  }
  for (int i = 0; i < count; ++i) {
    m_receivers[static_cast<std::size_t>(i)].f_x = static_cast<float>(xs[static_cast<std::size_t>(i)] - minX);
    m_receivers[static_cast<std::size_t>(i)].f_y = static_cast<float>(ys[static_cast<std::size_t>(i)] - minY);
  }
  nReceiver = count;
  iGeometry = kManualArray;
  return count;
}
