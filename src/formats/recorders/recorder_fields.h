#pragma once
// Helpers shared by the readers of the partner maker's recorder files and
// of the other instrument formats: fixed-width text fields (each copied
// into its own terminated text before it is converted, so that a field
// never runs into its neighbour), the number a field holds (read whole by
// the one number reader), little-endian words, and
// the messages a reader shows when a file holds more than the trace store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/record_values.h"

class CReadReport;

namespace recorder {

// The text of a field: from `offset`, at most `width` bytes, ending early
// at a carriage return, a line feed or a NUL. Bytes beyond `size` are not
// read.
std::string FieldText(const unsigned char* bytes, std::size_t size, std::size_t offset, std::size_t width);

// The number a field holds: its whole text (blanks around it aside) a
// whole number or a finite number (platform/number_reader.h); nullopt
// when it holds anything else.
std::optional<long> FieldLong(const unsigned char* bytes, std::size_t size, std::size_t offset, std::size_t width);
std::optional<double> FieldDouble(const unsigned char* bytes, std::size_t size, std::size_t offset,
                                  std::size_t width);

// The sampling intervals the program samples at (core/record_values.h), in
// milliseconds.
inline constexpr double kShortestIntervalMs = kMinSamplingMicroseconds / 1000.0;
inline constexpr double kLongestIntervalMs = kMaxSamplingMicroseconds / 1000.0;

// A header's sampling interval in milliseconds: one the program samples at;
// nullopt when the field holds anything else.
std::optional<double> FieldIntervalMs(const unsigned char* bytes, std::size_t size, std::size_t offset,
                                      std::size_t width);
// "missing or not a number from ... to ...": what such a field lacks.
std::string IntervalMsFault();
// A header's delay in milliseconds into `ms`: one a trace may have, 0 when
// the field holds no number; false when it holds a number beyond those
// (DelayMsFault says so).
bool FieldDelayMs(const unsigned char* bytes, std::size_t size, std::size_t offset, std::size_t width, double& ms);
std::string DelayMsFault();

// Little-endian loads and stores.
inline std::int16_t LoadI16(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
inline std::uint16_t LoadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::int32_t LoadI32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}
float LoadF32(const unsigned char* p);
inline void StoreI16(unsigned char* p, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<unsigned char>(u & 0xFF);
  p[1] = static_cast<unsigned char>(u >> 8);
}
inline void StoreI32(unsigned char* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>((u >> (8 * k)) & 0xFF);
}

// A value truncated toward zero (or rounded to the nearest integer) and
// held within the range of the target type; NaN gives 0.
std::int32_t TruncateToInt32(double value);
std::int16_t TruncateToInt16(double value);
std::int32_t RoundToInt32(double value);

// The capacity messages of the readers, said into a reader's report.
void ShowTooManyTraces(CReadReport& report, int maxTraces);
void ShowTooManySamples(CReadReport& report, int maxSamples);
// The message of a file that ends before its last trace: the path, the
// traces its header promises and those read. Said only when fewer traces
// were read than promised and than the room left in memory allows.
void ShowTracesMissing(CReadReport& report, const std::string& path, std::int64_t promised, int read, int room);
// A file that a reader refuses (the path, then the reason), said as the
// reason of the refusal.
void ShowRefusal(CReadReport& report, const std::string& path, const std::string& reason);
// The trace capacity message as the reason of a refusal. Returns false.
bool RefuseTooManyTraces(CReadReport& report, int maxTraces);
// The text of a file's fault: the path, then the reason.
std::string RefusalText(const std::string& path, const std::string& reason);

// The message the partner maker's readers show when a file cannot be
// opened; it exists in Japanese only.
inline constexpr const char* kCannotOpenDataFile = "ﾃﾞｰﾀﾌｧｲﾙをｵｰﾌﾟﾝできません";

}  // namespace recorder
