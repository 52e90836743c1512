#pragma once
// Phone accelerometer logs (".gaa", document file type 18): one line per
// measurement, "%s%d%d%d%d%d%d%f%f%f": a date token yy?mm?dd, hour,
// minute, second, millisecond, two further integers and the x, y and z
// accelerations, at an irregular rate. The reader keeps the lines in a
// bounded list of log records, resamples the three components to 100 Hz by
// linear interpolation and removes mean and trend.
//
// The same list keeps the serial GPS records of the acquisition.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CHeader;
class CReadReport;

// One parsed line.
struct CLogRecord {
  float fAx = 0.0f;
  float fAy = 0.0f;
  float fAz = 0.0f;
  std::int32_t nExtra1 = 0;  // sixth and seventh numbers of the line (not used)
  std::int32_t nExtra2 = 0;
  char szLine[256] = {};     // the line as read (at most 255 characters)
  std::int32_t nYear = 0;    // 2000 + the two-digit year
  std::int32_t nMonth = 0;   // 1-12
  std::int32_t nDay = 0;     // 1-31
  std::int32_t nHour = 0;
  std::int32_t nMinute = 0;
  std::int32_t nSecond = 0;
  std::int32_t nMillisecond = 0;
  // Seconds of the date and time on the program's calendar: the local
  // standard time of the system's zone at a fixed offset, so that a change
  // to or from daylight saving time inside a log does not shift its times.
  // 0 when cleared.
  std::int64_t tTime = 0;
  // The fields the last line gave (10 when it gave all of them).
  std::int32_t nFieldsRead = 0;

  void Clear() { tTime = 0; }
  // Reads one line (its first 255 characters are kept in szLine; the rest
  // of a longer line is passed over). Returns 0 at the end of the stream;
  // otherwise parses the fields (fields that do not parse keep their
  // values), builds tTime and returns 1.
  int ParseLine(std::FILE* stream);
  // The same on a line given as text.
  void ParseText(const char* line, std::size_t length);
};

// Calendar seconds of a date and time of day at the fixed offset above.
std::int64_t LogCalendarSeconds(int year, int month, int day, int hour, int minute, int second);

// A list of records in the order appended, holding at most a maximum count:
// an append beyond it drops the oldest record. Appends, counts and reads by
// index (0, the oldest, to Count() - 1) take constant time.
class CLogRecordList {
 public:
  explicit CLogRecordList(int maxCount);
  // Copies the record to the end; drops the oldest when the count exceeds
  // the maximum. Returns the count.
  int Append(const CLogRecord& record);
  int Count() const { return static_cast<int>(m_records.size() - m_head); }
  const CLogRecord& At(int index) const { return m_records[m_head + static_cast<std::size_t>(index)]; }

 private:
  std::vector<CLogRecord> m_records;
  std::size_t m_head = 0;  // first kept record
  int m_maxCount;
};

// Reads the log, resamples it to 100 Hz into rows 0-2 (x, y, z) and fills
// headers 0-2; also sets the sampling interval, the sample count and the
// amplitude maxima of `parameter`. Returns 3; 0 (the report says why, nothing
// changed) when the file cannot be opened, holds fewer than two records,
// covers less than one second or the trace store holds fewer than three
// traces. A log longer than the capacity is cut at it.
int ReadAccelerometerLogFile(const std::string& path, float** rows, CHeader* headers, CReadReport& report);
