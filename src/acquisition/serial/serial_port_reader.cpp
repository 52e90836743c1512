// NMEA sentences from the serial port into GPS points, line histories and
// logs.
#include "acquisition/serial/serial_port_reader.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/settings_section.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/number_reader.h"
#include "platform/serial_port.h"

namespace serial_port_reader_detail {

// Appends the line and a newline to the log and closes it again, so that a
// crash loses at most the line being written.
void AppendLogLine(const std::string& path, const std::string& line) {
  if (!path.empty()) platform::AppendToFile(path, line + "\n");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Degrees of an NMEA angle field: `degreeDigits` digits of whole degrees,
// then minutes (a decimal number below 60). False when the field is not
// such a number.
bool NmeaAngle(const std::string& field, int degreeDigits, double* degrees) {
  if (static_cast<int>(field.size()) <= degreeDigits) return false;
  int whole = 0;
  for (int i = 0; i < degreeDigits; ++i) {
    const char c = field[static_cast<std::size_t>(i)];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    whole = whole * 10 + (c - '0');
  }
  const std::string rest = field.substr(static_cast<std::size_t>(degreeDigits));
  // Minutes are written "mm.mmmm": digits and one point, no sign and no
  // exponent ("481e1" is no angle).
  if (!std::isdigit(static_cast<unsigned char>(rest[0])) || rest.find_first_not_of("0123456789.") != std::string::npos)
    return false;
  double minutes = 0.0;
  if (!platform::ReadNumber(rest, minutes, 0.0, 60.0) || minutes >= 60.0) return false;
  *degrees = whole + minutes / 60.0;
  return true;
}

// The sign a hemisphere field gives (1 for `positive`, -1 for `negative`,
// either letter in either case); 0 for any other field.
int HemisphereSign(const std::string& field, char positive, char negative) {
  if (field.size() != 1) return 0;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(field[0])));
  return c == positive ? 1 : c == negative ? -1 : 0;
}

}  // namespace serial_port_reader_detail

CLocalTimeStamp GetLocalTimeStamp() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  CLocalTimeStamp s;
  s.time = static_cast<std::int64_t>(ms / 1000);
  s.milliseconds = static_cast<int>(ms % 1000);
  return s;
}

bool NmeaChecksumHolds(const std::string& sentence) {
  namespace d = serial_port_reader_detail;
  const std::size_t dollar = sentence.find('$');
  const std::size_t star = sentence.find('*', dollar == std::string::npos ? 0 : dollar);
  if (star == std::string::npos) return true;
  if (star + 2 >= sentence.size()) return false;  // fewer than two characters after '*'
  const int high = d::HexDigit(sentence[star + 1]), low = d::HexDigit(sentence[star + 2]);
  if (high < 0 || low < 0) return false;
  unsigned char sum = 0;
  for (std::size_t i = (dollar == std::string::npos ? 0 : dollar + 1); i < star; ++i)
    sum = static_cast<unsigned char>(sum ^ static_cast<unsigned char>(sentence[i]));
  return sum == high * 16 + low;
}

CSerialPortReader::CSerialPortReader() { CSettingsSection().GetInt("bSaveSerialPortLog", m_bSaveLog); }

CSerialPortReader::~CSerialPortReader() = default;

bool CSerialPortReader::OpenPort(int port, const std::string& device, int baudRate, int stopBits,
                                 std::string* error) {
  if (port < 0 || port >= kPorts) return false;
  auto p = std::make_unique<platform::SerialPort>();
  if (!p->Open(device, baudRate, stopBits, error)) return false;
  m_ports[port] = std::move(p);
  return true;
}

bool CSerialPortReader::IsPortOpen(int port) const {
  return port >= 0 && port < kPorts && m_ports[port] && m_ports[port]->IsOpen();
}

CGpsPoint CSerialPortReader::PollPort(int port) {
  if (IsPortOpen(port)) {
    const std::string bytes = m_ports[port]->ReadAvailable();
    // Lines left over from a read of more than 100 lines are split too.
    if (!bytes.empty() || m_LineBuffers[port].Fill() > 0) ReceiveBytes(port, bytes, GetLocalTimeStamp());
  }
  const int n = m_GpsPoints.GetCount();
  return n > 0 ? m_GpsPoints.GetPoint(n - 1) : CGpsPoint();
}

int CSerialPortReader::ReceiveBytes(int port, const std::string& bytes, const CLocalTimeStamp& stamp) {
  if (port < 0 || port >= kPorts) return 0;
  CSerialLineBuffer& buffer = m_LineBuffers[port];
  const int lines = buffer.Split(static_cast<int>(bytes.size()), bytes.data());
  for (int i = 0; i < lines; ++i) {
    const std::string& line = buffer.Line(i);
    if (HandleLine(line, port, stamp) == 0) m_GpsLines.AddLine(line);
    m_AllLines.AddLine(line);
  }
  return lines;
}

void CSerialPortReader::MakeLogNames() {
  if (m_bLogNamesMade) return;
  // Nothing sets a log folder of the reader's own: the logs go among the program's.
  const std::string folder = m_csLogFolder.empty() ? platform::FolderOf(platform::LogPath("RS232C_GPS_read.txt")) : m_csLogFolder;
  m_csGpsLogPath = platform::JoinPath(folder, "RS232C_GPS_read.txt");
  m_csOtherLogPath = platform::JoinPath(folder, "RS232C_Etcetera_read.txt");
  m_bLogNamesMade = 1;
}

int CSerialPortReader::HandleLine(const std::string& line, int port, const CLocalTimeStamp& stamp) {
  namespace d = serial_port_reader_detail;
  if (line.find("$GPGGA") != std::string::npos) {
    ParseGpgga(line, stamp);
    if (m_bSaveLog == 1) d::AppendLogLine(m_csGpsLogPath, line);
    return 0;
  }
  if (m_bSaveLog == 1) d::AppendLogLine(m_csOtherLogPath, line);
  return 1;
}

int CSerialPortReader::ParseGpgga(const std::string& line, const CLocalTimeStamp& stamp) {
  namespace d = serial_port_reader_detail;
  const std::size_t start = line.find("$GPGGA");
  if (start == std::string::npos) return 0;
  const std::string sentence = line.substr(start);
  if (!NmeaChecksumHolds(sentence)) return 0;
  std::vector<std::string> fields;
  const int n = SplitFields(',', sentence, fields, kGgaFields, kFieldBytes);
  if (n < 6) return 0;
  const std::string& latitudeField = fields[2];
  const std::string& longitudeField = fields[4];
  if (latitudeField.empty() || longitudeField.empty()) return 0;
  // The hemispheres are N or S and E or W; any other letter is a damaged
  // sentence, whose position would land in the wrong hemisphere.
  const int north = d::HemisphereSign(fields[3], 'N', 'S');
  const int east = d::HemisphereSign(fields[5], 'E', 'W');
  if (north == 0 || east == 0) return 0;
  // The fix quality is a number from 1 to 8 (GPS, differential, ...); 0
  // says the receiver has no position, and an empty or damaged field says
  // nothing of one.
  int quality = 0;
  if (n > 6 && !platform::ReadNumber(fields[6], quality, 1, 8)) return 0;
  double latitude = 0.0, longitude = 0.0;
  if (!d::NmeaAngle(latitudeField, 2, &latitude) || !d::NmeaAngle(longitudeField, 3, &longitude)) return 0;
  latitude *= north;
  longitude *= east;
  CGpsPoint point(latitude, longitude, 0.0);
  point.text = line;
  point.time = stamp.time;
  point.milliseconds = stamp.milliseconds;
  if (!point.HasPosition()) return 0;
  m_GpsPoints.AddPoint(point);
  return 1;
}
