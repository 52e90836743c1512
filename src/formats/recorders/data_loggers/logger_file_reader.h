#pragma once
// Reader of two field-recorder text formats:
//  - the data-logger text file: a header line whose character 11 is '@',
//    then one record per line with three 24-bit channels in hexadecimal
//    (characters 1-6, 7-12, 13-18) and two characters of the GPS receiver's
//    serial output (characters 19 and 20), up to a record holding "EOF";
//  - the comma-separated recorder file: sampling frequency in field 2 of
//    line 2, number of channels in field 2 of line 6, one row per sample
//    from line 8 on (field 1 unused, fields 2 to n + 1 the channels).
//
// The reader is stateless apart from the sensor sensitivities; build one on
// the stack for each use. Every reader parses the whole file into scratch
// buffers first and writes the destination rows and headers only when the
// read succeeded, so a refused file leaves the traces in memory as they were.
// Counts are bounded by the trace store's capacity (nMaxTraces, nMaxSamples)
// and by what the file really holds.
#include <string>

class CHeader;
class CReadReport;

// Recording start time of a logger file (local time, UTC+9).
struct CLoggerStartTime {
  int hour = 0;
  int minute = 0;
  float seconds = 0.0f;  // with hundredths
  int b_read = 0;        // 1 when the file was read; 0 when it was refused
};

class CLoggerFileReader {
 public:
  CLoggerFileReader();

  // 1 when the file opens and character 11 of its first line is '@'.
  int IsLoggerTextFile(const std::string& path);

  // Reads the three channels into rows first .. first + 2 and their headers.
  // Returns 3, or 0 when the file cannot be opened, holds no record or the
  // three traces do not fit behind `first`. Each reader of this class
  // says why it refused a file, and what it left out of a file it read, in
  // the report.
  int ReadLoggerTextFile(const std::string& path, float** rows, CHeader* headers, int first, CReadReport& report);
  // Reads the third channel into row k (at most maxSamples samples) and
  // header k; returns the recording start time (b_read 0 on failure).
  CLoggerStartTime ReadLoggerChannel(const std::string& path, float** rows, CHeader* headers, int k,
                                     int maxSamples, CReadReport& report);
  // Shifts every trace earlier by the difference between the latest start
  // time and its own; writes the log "TimeShift.txt" among the program's logs.
  // Returns 0.
  int AlignTracesByStartTime(int count, float** rows, CHeader* headers, const CLoggerStartTime* startTimes);

  // Reads all channels into rows first .. first + n - 1; returns the number
  // of traces read, 0 when the file is refused.
  int ReadCsvFile(const std::string& path, float** rows, CHeader* headers, int first, CReadReport& report);
  // Counts the data rows and fills n headers; returns n (0 on failure).
  int ReadCsvHeaders(const std::string& path, CHeader* headers, CReadReport& report);

  // Sensor sensitivities chosen by the letter "a", "b" or "c" of the logger
  // header line.
  float f_sensitivity_a;
  float f_sensitivity_b;
  float f_sensitivity_c;
};
