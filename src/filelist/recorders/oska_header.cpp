#include "filelist/recorders/oska_header.h"

#include <cstring>
#include <ctime>
#include <limits>

#include "platform/number_reader.h"

namespace oska_header_detail {

// A field of fixed width as a C string (stops at a NUL byte inside it).
struct FieldText {
  FieldText(const unsigned char* bytes, int offset, int length) {
    std::memcpy(text, bytes + offset, static_cast<std::size_t>(length));
    text[length] = '\0';
  }
  char text[16] = {};
};

// The whole number of a short text (blanks around it aside); 0 when it is
// blank or holds anything else.
int ParseInt(const char* s) { return platform::NumberOf<int>(s).value_or(0); }

// The minutes of a coordinate (0 to 60) a short text holds; 0 when it is
// blank or holds anything else.
double ParseMinutes(const char* s) { return platform::NumberOf<double>(s, 0.0, 60.0).value_or(0.0); }

int FieldInt(const unsigned char* bytes, int offset, int length) {
  return ParseInt(FieldText(bytes, offset, length).text);
}

// Local date and time to seconds since 1970, the daylight-saving flag being
// that of the computer's local time now; 0 when it cannot be converted.
std::int64_t LocalTimeToSeconds(int year, int month, int day, int hour, int minute, int second) {
  std::time_t now = std::time(nullptr);
  std::tm current{};
  localtime_r(&now, &current);
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = current.tm_isdst;
  const std::time_t seconds = std::mktime(&t);
  return seconds == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(seconds);
}

}  // namespace oska_header_detail

float GetSamplingTimeUs(const COskaInfoHeader& header) {
  if (header.m_iSamplingCode == 101) return 250.0f;
  if (header.m_iSamplingCode == 102) return 500.0f;
  return static_cast<float>(header.m_iSamplingCode) * 1000.0f;
}

int OskaRecordSize(int dataFormat) { return dataFormat == 1 ? 8 : 16; }

int OskaRecorderNumber(const COskaInfoHeaderEx& header) {
  char name[sizeof header.m_szDeviceName + 1] = {};
  std::memcpy(name, header.m_szDeviceName, sizeof header.m_szDeviceName);
  return oska_header_detail::ParseInt(name);
}

int ParseCoordinate(const char* field, double* value) {
  namespace d = oska_header_detail;
  if (!field || !value) return 0;
  const char letter = field[0];
  int degreeDigits = 0;
  if (letter == 'N' || letter == 'S')
    degreeDigits = 2;
  else if (letter == 'E' || letter == 'W')
    degreeDigits = 3;
  else
    return 0;
  char degrees[4] = {};
  char minutes[9] = {};
  // Fixed positions; each part ends early at a NUL byte, as a C string does.
  for (int i = 0; i < degreeDigits && field[1 + i]; ++i) degrees[i] = field[1 + i];
  const char* m = field + 1 + degreeDigits;
  if (std::strlen(field) > static_cast<std::size_t>(degreeDigits))
    for (int i = 0; i < 8 && m[i]; ++i) minutes[i] = m[i];
  double v = d::ParseInt(degrees) + d::ParseMinutes(minutes) / 60.0;
  if (letter == 'S' || letter == 'W') v = -v;
  *value = v;
  return 1;
}

bool ParseOskaHeaderBytes(const unsigned char* b, COskaInfoHeaderEx& h) {
  namespace d = oska_header_detail;
  if (std::memcmp(b, kOskaMagic, 6) != 0) return false;
  (void)d::FieldInt(b, 28, 4);  // read and not used
  std::memset(h.m_szDeviceName, 0, sizeof h.m_szDeviceName);
  std::memcpy(h.m_szDeviceName, b + 38, 6);
  h.m_iDataFormat = d::FieldInt(b, 46, 1) == 1 ? 1 : 3;
  h.m_iFullScaleFlag = d::FieldInt(b, 49, 1);
  const int bits = d::FieldInt(b, 52, 2);
  h.m_iBits = bits == 8 || bits == 16 || bits == 24 ? bits : 32;
  const int number = d::FieldInt(b, 56, 5);
  h.m_iHeaderNumber = number > 0 ? number : 5000;
  h.m_iSamplingCode = d::FieldInt(b, 63, 3);
  h.m_iGainX = d::FieldInt(b, 68, 3);
  h.m_iGainY = d::FieldInt(b, 73, 3);
  h.m_iGainZ = d::FieldInt(b, 78, 3);
  h.m_tStartTime = d::LocalTimeToSeconds(d::FieldInt(b, 88, 4), d::FieldInt(b, 93, 2), d::FieldInt(b, 96, 2),
                                         d::FieldInt(b, 100, 2), d::FieldInt(b, 103, 2), d::FieldInt(b, 106, 2));
  ParseCoordinate(d::FieldText(b, 246, 11).text, &h.m_dLatitude);
  ParseCoordinate(d::FieldText(b, 259, 12).text, &h.m_dLongitude);
  int amplifier = d::FieldInt(b, 317, 3);
  if (amplifier == 0) amplifier = 8;
  h.m_dAmpReciprocal = 1.0 / amplifier;
  return true;
}

int OskaSampleCount(const COskaInfoHeaderEx& header, std::int64_t fileLength) {
  if (fileLength <= kOskaHeaderSize) return 0;
  const std::int64_t records = (fileLength - kOskaHeaderSize) / OskaRecordSize(header.m_iDataFormat);
  int n = records > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(records);
  if (GetSamplingTimeUs(header) == 10000.0f && n < 7000 && n > 6000) n = 6000;
  return n;
}
