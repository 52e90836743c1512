/*
 * Turns raw bytes of instrument files into checked values and words the messages about them. The
 * field functions all cut their text with FieldText first and then convert it whole, with or
 * without bounds. The numeric helpers keep conversions within the target type, and the Show and
 * Refuse functions put their texts into the caller's report.
 */
#include "formats/recorders/recorder_fields.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/read_report.h"
#include "core/record_values.h"
#include "platform/number_reader.h"
#include "platform/text.h"

namespace recorder {

std::string FieldText(const unsigned char* bytes, std::size_t size, std::size_t offset, std::size_t width) {
  std::string text;
  // An offset at or past size yields an empty text, so a truncated header reads as missing fields,
  // not as stray memory.
  for (std::size_t k = 0; k < width && offset + k < size; ++k) {
    const unsigned char c = bytes[offset + k];
    if (c == '\r' || c == '\n' || c == '\0') break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::optional<long> FieldLong(const unsigned char* bytes, std::size_t size, std::size_t offset, std::size_t width) {
  return platform::NumberOf<long>(FieldText(bytes, size, offset, width));
}

std::optional<double> FieldDouble(const unsigned char* bytes, std::size_t size, std::size_t offset,
                                  std::size_t width) {
  return platform::NumberOf<double>(FieldText(bytes, size, offset, width));
}

namespace {

// Seconds to milliseconds, the unit of the delay fields.
constexpr double kLongestDelayMs = kMaxDelaySeconds * 1000.0;

}  // namespace

std::optional<double> FieldIntervalMs(const unsigned char* bytes, std::size_t size, std::size_t offset,
                                      std::size_t width) {
  return platform::NumberOf<double>(FieldText(bytes, size, offset, width), kShortestIntervalMs, kLongestIntervalMs);
}

// Names the same two bounds that FieldIntervalMs tests; the pair has to change together.
std::string IntervalMsFault() {
  return "missing or not " + platform::NumberForm<double>(kShortestIntervalMs, kLongestIntervalMs).Text() + " (milliseconds)";
}

// Converts twice to tell two cases apart. Without bounds, a blank field or "abc" is no number and
// passes with a delay of 0; with bounds, a number that is too large returns false, and ms stays 0.
bool FieldDelayMs(const unsigned char* bytes, std::size_t size, std::size_t offset, std::size_t width, double& ms) {
  const std::string text = FieldText(bytes, size, offset, width);
  ms = 0.0;
  if (!platform::NumberOf<double>(text)) return true;
  const std::optional<double> v = platform::NumberOf<double>(text, -kLongestDelayMs, kLongestDelayMs);
  if (v) ms = *v;
  return v.has_value();
}

std::string DelayMsFault() {
  return "not " + platform::NumberForm<double>(-kLongestDelayMs, kLongestDelayMs).Text() + " (milliseconds)";
}

// LoadI32 settles the byte order, and memcpy carries the bits over unchanged. The pointer needs no
// alignment.
float LoadF32(const unsigned char* p) {
  const std::uint32_t u = static_cast<std::uint32_t>(LoadI32(p));
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::int32_t TruncateToInt32(double value) {
  // Only NaN differs from itself. It must be caught first, as it would pass both range tests and
  // reach the cast.
  if (!(value == value)) return 0;
  // Casting a double outside the integer's range is undefined, so the limits are tested before it:
  // 3e9 gives 2147483647, and -2.7 gives -2.
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int16_t TruncateToInt16(double value) {
  if (!(value == value)) return 0;
  // The same scheme with narrower limits: 40000.0 gives 32767.
  if (value >= 32767.0) return 32767;
  if (value <= -32768.0) return -32768;
  return static_cast<std::int16_t>(value);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. NaN stays NaN through the addition and
// ends as 0.
std::int32_t RoundToInt32(double value) { return TruncateToInt32(value + (value >= 0.0 ? 0.5 : -0.5)); }

namespace {
std::string TooManyTracesText(int maxTraces) {
  return platform::Format("Number of traces is too large ! \n\n Maximum trace number is  %d", maxTraces);
}
std::string TooManySamplesText(int maxSamples) {
  return platform::Format("Number of samples is too large ! \n\n Maximum sample number is %d ", maxSamples);
}
std::string TracesMissingReason(std::int64_t promised, int read) {
  return platform::Format("The file is shorter than its header says: it holds %d complete traces of the %lld it declares.",
                          read, static_cast<long long>(promised));
}
}  // namespace

void ShowTooManyTraces(CReadReport& report, int maxTraces) { report.Say(TooManyTracesText(maxTraces)); }
void ShowTooManySamples(CReadReport& report, int maxSamples) { report.Say(TooManySamplesText(maxSamples)); }
void ShowTracesMissing(CReadReport& report, const std::string& path, std::int64_t promised, int read, int room) {
  // With 100 traces promised and room for 48, reading 48 is no fault of the file and nothing is
  // said; with room for 200, reading 60 is reported.
  if (read >= promised || read >= room) return;
  report.Say(RefusalText(path, TracesMissingReason(promised, read)));
}
void ShowRefusal(CReadReport& report, const std::string& path, const std::string& reason) {
  report.Refuse(RefusalText(path, reason));
}
// Hands on the result of Refuse, so a reader can refuse and return in one statement.
bool RefuseTooManyTraces(CReadReport& report, int maxTraces) { return report.Refuse(TooManyTracesText(maxTraces)); }

std::string RefusalText(const std::string& path, const std::string& reason) {
  return platform::Format("%s\n\n%s", path.c_str(), reason.c_str());
}

}  // namespace recorder
