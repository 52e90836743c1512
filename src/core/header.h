#pragma once
// The header of one trace: receiver and source positions, channel,
// component, gain, delay, sampling interval and length. It has a fixed
// 32-byte binary form (eight little-endian words) and a one-line text form.
#include <cstdint>
#include <cstdio>

#include "core/units.h"

namespace platform {
class CFile;
}

// The receiver component codes that have a name, a pen and a show switch of
// their own (a trace of another code is drawn, but has none of them).
inline constexpr int kMinComponentCode = 1;
inline constexpr int kMaxComponentCode = 100;
inline constexpr bool IsComponentCode(long code) { return code >= kMinComponentCode && code <= kMaxComponentCode; }

class CHeader {
 public:
  CHeader() = default;
  CHeader(const CHeader& other) = default;
  virtual ~CHeader() = default;

  // Copies the ten data members; the target keeps its own kind.
  CHeader& operator=(const CHeader& other);

  // Binary form: eight 4-byte writes (i_channel .. i_samples). Returns 1;
  // a failing write throws platform::CFileException.
  virtual int Write(platform::CFile& file);
  // Eight 4-byte reads in the same order; returns the total number of bytes
  // the reads delivered (32 when complete). Members whose word was not read
  // completely keep their value.
  virtual int Read(platform::CFile& file);
  // Text form "%d %d %d %d %d %f %f %d \n". Returns 1.
  virtual int Print(std::FILE* stream);

  int Write(platform::CFile* file) { return Write(*file); }
  int Read(platform::CFile* file) { return Read(*file); }

  // Whether the ten data members hold the same values.
  bool SameValues(const CHeader& o) const {
    return i_channel == o.i_channel && i_receiver == o.i_receiver && i_source == o.i_source && i_gain == o.i_gain &&
           i_component == o.i_component && f_delay == o.f_delay && f_sampling == o.f_sampling &&
           i_samples == o.i_samples && f_receiver == o.f_receiver && i_recorded_channel == o.i_recorded_channel;
  }

  std::int32_t i_channel = 0;           // trace (channel) number
  std::int32_t i_receiver = 0;          // receiver position, cm
  std::int32_t i_source = 0;            // source position, cm
  std::int32_t i_gain = 0;              // fixed gain of the channel
  std::int32_t i_component = 1;         // receiver component code
  float f_delay = 0.0f;                 // delay of the first sample, microseconds
  float f_sampling = 0.0f;              // sampling interval, microseconds
  std::int32_t i_samples = 0;           // number of samples of the trace
  float f_receiver = 0.0f;              // receiver position, cm, unrounded (memory only)
  std::int32_t i_recorded_channel = 0;  // channel number as recorded (memory only)

 protected:
  void CopyHeaderMembers(const CHeader& other);
};

// Latitude/longitude value that means "no geographic position".
inline constexpr float kNoGeographicPosition = -1000.0f;

// A header with planar coordinates and a geographic position. Its binary and
// text forms are those of CHeader: the added members are neither written,
// read nor printed.
class CHeaderXY : public CHeader {
 public:
  CHeaderXY() = default;
  CHeaderXY(const CHeaderXY& other) = default;
  CHeaderXY& operator=(const CHeaderXY& other) = default;
  // Copies the ten CHeader members; the coordinates stay as they are.
  CHeaderXY& operator=(const CHeader& other) {
    CHeader::operator=(other);
    return *this;
  }

  // Planar distance, in single precision.
  float DistanceTo(CHeaderXY other) const;

  float f_x = 0.0f;
  float f_y = 0.0f;
  float f_latitude = kNoGeographicPosition;
  float f_longitude = kNoGeographicPosition;
};
