#pragma once
// The records of the strong-motion (earthquake) data set: date-times, the
// per-component record header with its 2,232-byte file form, the samples of
// one component, a station with its six component slots and the header of
// the set file (".sgm").
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/header.h"

namespace platform {
class CFile;
}

// Year, month, day, hour, minute, second.
struct CSmDateTime {
  std::int32_t year = 1900;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;

  // Seconds since 1970-01-01 00:00:00 on the proleptic Gregorian calendar,
  // counted without time zone or daylight saving, so that differences of
  // two times are the same on every machine. Months and days outside their
  // ranges carry over.
  std::int64_t ToSeconds() const;
  bool operator==(const CSmDateTime&) const = default;
};

inline constexpr int kSmTextSize = 512;
inline constexpr int kSmRawHeaderLines = 17;
inline constexpr int kSmComponents = 6;
inline constexpr std::size_t kSmRecordBytes = 2232;

// Copies text into a fixed field, cut to fit and always NUL-terminated.
void CopySmText(char* field, std::size_t size, const std::string& text);
template <std::size_t N>
void CopySmText(char (&field)[N], const std::string& text) {
  CopySmText(field, N, text);
}
// The text of a fixed field up to its NUL (or its end).
std::string SmText(const char* field, std::size_t size);
template <std::size_t N>
std::string SmText(const char (&field)[N]) {
  return SmText(field, N);
}

// The date and time of K-NET header line 10 (positions 18-21, 23-24, 26-27,
// 29-30, 32-33, 35-36): false, time untouched, when a part is not a whole
// number of its range.
bool ParseDateTime(CSmDateTime& time, const char* line);

// Component codes 1..6 and their labels.
const char* SmComponentLabel(int component);

// A station coordinate in metres as header centimetres: truncated toward
// zero, held within the int range, 0 when it is not a number.
std::int32_t StationCentimetres(double metres);

class CStrongGroundMotionTraceHeader : public CHeader {
 public:
  // Every member is set: the listed defaults, zeros and empty texts elsewhere.
  CStrongGroundMotionTraceHeader();
  CStrongGroundMotionTraceHeader(const CStrongGroundMotionTraceHeader&) = default;
  CStrongGroundMotionTraceHeader& operator=(const CStrongGroundMotionTraceHeader&) = default;

  using CHeader::Read;
  using CHeader::Write;
  // The 2,232-byte record form (sz_raw_header is not part of it). Write
  // returns 1; a failing write throws platform::CFileException.
  int Write(platform::CFile& file) override;
  // Reads the record form: 0 when the whole record was read; -1 when the
  // file ended first (the members are then left as they were). Texts are
  // terminated within their fields.
  int Read(platform::CFile& file) override;
  // The record form to and from bytes (kSmRecordBytes).
  void ToBytes(unsigned char* bytes) const;
  void FromBytes(const unsigned char* bytes);

  // Text import (strong_motion_text_import.cpp).
  // Line 1 into row 0; 2 when it contains "BINARY", else 1 when it contains
  // "NDATA=", else lines 2 to 17 into rows 1 to 16 and 0.
  int ReadHeaderLines(std::FILE* stream);
  // Decode the header rows of the three forms, each value a whole field of
  // its form and range (platform/number_reader.h): 1 when every value was
  // read, else 0 with the refusal (naming the file at `path`, the line and
  // the text) in *refusal and the record's values as they were.
  int DecodeKNetHeader(const std::string& path = std::string(), std::string* refusal = nullptr);
  int DecodeNdataHeader(const std::string& path = std::string(), std::string* refusal = nullptr);
  int DecodeBinaryHeader(const std::string& path, std::string* refusal = nullptr);

  std::int32_t i_sm_reserved = 1;
  CSmDateTime dt_reserved1;
  float f_epicentre_latitude = 0.0f;
  float f_epicentre_longitude = 0.0f;
  float f_sm_reserved1 = 0.0f;
  float f_sm_reserved2 = 0.0f;
  char sz_station_code[kSmTextSize];
  float f_station_latitude = 0.0f;
  float f_station_longitude = 0.0f;
  float f_sm_reserved3 = 0.0f;
  CSmDateTime dt_record_start;
  std::int32_t i_sampling_frequency = 0;
  std::int32_t i_duration = 0;
  char sz_sm_text1[kSmTextSize];
  float f_scale_factor = 0.0f;
  float f_max_acceleration = 0.0f;
  CSmDateTime dt_reserved2;
  char sz_sm_text2[kSmTextSize];
  char sz_component_label[kSmTextSize];
  float f_time_offset = 0.0f;
  float f_source_offset = 0.0f;
  float f_source_x = 0.0f;
  float f_source_y = 0.0f;
  float f_station_x = 0.0f;
  float f_station_y = 0.0f;
  float f_angle = 0.0f;
  std::int32_t i_sm_reserved2 = 0;
  char sz_raw_header[kSmRawHeaderLines][kSmTextSize];
};

// The samples of one station component.
class CStrongMotionSamples {
 public:
  // Replaces the samples by count values (none for count <= 0); returns the count.
  int Set(int count, const float* values);
  // Copies min(i_count, nMaxSamples) samples into row; returns that number.
  int CopyTo(float* row) const;
  const float* Values() const { return m_values.data(); }

  std::int32_t i_count = 0;

 private:
  std::vector<float> m_values;
};

class CStrongMotionStation {
 public:
  CStrongMotionStation();
  explicit CStrongMotionStation(const std::string& name);

  // The station block of the set file: the count of used slots, the name,
  // then per used slot (in slot order) its record, sample count and samples.
  void Write(platform::CFile& file) const;
  // Reads a station block, checking every count against the bytes left in
  // the file (`bytesLeft` is decreased by what was read). Each entry goes to
  // the slot of its record's component code (the next free slot when that
  // code is not 1..6 or its slot is taken). False, with the reason, when the
  // block is damaged or cut short; the station is then incomplete and must
  // be thrown away.
  bool Read(platform::CFile& file, std::int64_t& bytesLeft, std::string& reason);

  // Stores a record and its samples in the slot of its component (1..6);
  // false for another component.
  bool SetComponent(const CStrongGroundMotionTraceHeader& record, int count, const float* values);
  bool SlotUsed(int slot) const { return slot >= 0 && slot < kSmComponents && b_slot_used[slot] != 0; }
  int UsedSlots() const;

  char sz_name[kSmTextSize];
  // Number of distinct component slots that hold a record.
  std::int32_t i_components = 0;
  CStrongGroundMotionTraceHeader records[kSmComponents];
  CStrongMotionSamples samples[kSmComponents];
  std::int32_t b_slot_used[kSmComponents] = {};
};

class CStrongMotionSetHeader {
 public:
  CStrongMotionSetHeader() { psz_text.fill('\0'); }
  // "%d %d" (stations, records) in the 1024-byte text, zero-filled after
  // it, then dt_earthquake.
  void Write(platform::CFile& file);
  // The 1024 bytes and dt_earthquake; false when the file ends first or
  // the text holds no two counts.
  bool Read(platform::CFile& file);

  std::array<char, 1024> psz_text;
  std::int32_t i_traces = 0;
  std::int32_t i_stations = 0;
  CSmDateTime dt_earthquake;
};
