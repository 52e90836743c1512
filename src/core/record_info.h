#pragma once
// The information record of one waveform file: where and when it was
// recorded. The SEG-2 reader fills it from the file descriptor (acquisition
// time, its text and milliseconds, where the time came from); the SEG-2
// writer takes the acquisition time from it; the header-only scans put the
// first trace's geographic position into it. The record shown carries the
// one its file gave (core/record_facts.h).
#include <cstdint>
#include <ctime>
#include <string>

// Where the acquisition time of a record came from.
enum Seg2TimeSource : std::int32_t {
  kTimeFromGps = 0,        // a $GPZDA sentence
  kTimeEmptyGps = 1,       // an empty $GPZDA sentence; ACQUISITION_DATE/TIME used
  kTimeNoGps = 2,          // no $GPZDA sentence; ACQUISITION_DATE/TIME used
  kTimeNone = 3,           // no time at all
};

class CRecordInfo {
 public:
  CRecordInfo() : t_acquisition(std::time(nullptr)), t_acquisition2(t_acquisition) {}

  double d_latitude = -1000.0;   // degrees; -1000 when unknown
  double d_longitude = -1000.0;  // degrees; -1000 when unknown
  std::int32_t i_counters[6] = {0, 0, 0, 0, 0, 0};

  std::int64_t t_acquisition = 0;  // seconds since 1970 (local time fields)
  std::string cs_time_text;        // "hh:mm:ss.sss mm/dd/yyyy"
  std::int32_t i_acquisition_ms = 0;
  std::int64_t t_acquisition2 = 0;  // second time stamp (a copy of the first after a read)
  std::string cs_time_text2;
  std::int32_t i_acquisition_ms2 = 0;
  std::int32_t i_time_source = kTimeNone;
};
