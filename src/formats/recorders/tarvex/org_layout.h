#pragma once
// The byte layout of the partner maker's 417-series recordings (.ORG):
// area A (2816 bytes: format "04", recorder tag, date), area B (112 bytes
// of text fields each closed by a carriage return), area C (one 32-byte
// block per trace with the channel gain in dB at bytes 28-29) and area D
// (the samples from offset 6144, trace after trace, 16-bit in the 417
// variant and 32-bit in the 417f/RL variant, stored negated).
//
// Reading is split into the header (areas A to C) and the samples, both
// checked against the bytes the file holds and the room of the trace
// store; writing checks every field before the first byte is written,
// because a field that cannot hold its value would be cut silently.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/recorders/recorder_traces.h"

class CReadReport;

namespace platform {
class CFile;
}

namespace org {

inline constexpr int kAreaASize = 2816;
inline constexpr int kAreaBOffset = 2816;
inline constexpr int kAreaBSize = 112;
inline constexpr int kAreaCOffset = 2928;
inline constexpr int kBlockSize = 32;
inline constexpr int kDataOffset = 6144;
// Area C must end before the samples: at most 100 blocks; the trace-count
// field has two characters, the sample-count field four.
inline constexpr int kMaxBlocks = (kDataOffset - kAreaCOffset - 1) / kBlockSize;  // 100
inline constexpr int kMaxTraceField = 99;
inline constexpr int kMaxSampleField = 9999;

// Sample width chosen for a read.
enum class Width { FromTag, Int16, Int32 };

struct COrgHeader {
  std::string tag;            // bytes 2-11
  int sampleBytes = 4;        // 2 or 4
  int n = 0;                  // declared traces
  int m = 0;                  // samples per trace
  double intervalMs = 0.0;
  double delayMs = 0.0;
  std::vector<int> gains;     // dB, one per declared trace (when read)
};

// The sample width a tag gives: 4 for "Tx417F"/"TX417F", 2 for other
// "Tx"/"TX" tags, 4 otherwise.
int SampleBytesOfTag(const std::string& tag);

// Reads and checks areas A to C. False with the reason when the file is
// too short or a field is missing or out of range.
bool ReadHeader(platform::CFile& file, Width width, bool readGains, COrgHeader& header, std::string& reason);

// Reads up to maxTraces traces of the header's layout from offset 6144,
// stopping at the first incomplete one, into `out`: trace i gets
// -stored / 10^(gain_i / 20) when applyGains (gain 0 dB for traces without
// a block), else -stored. Rows keep at most the store's nMaxSamples
// samples; traces beyond the store's room (from `first`) are not read.
// Headers: channel i + 1, receiver (i + 1) x 100 cm, gain g_i, component 1,
// delay and interval in microseconds, samples. Says the capacity message
// in the report when the file holds more than fits.
void ReadSamples(platform::CFile& file, const COrgHeader& header, int maxTraces, bool applyGains, int first,
                 CReadTraces& out, CReadReport& report);

// Checks that n traces of m samples at the interval (ms) fit the fields.
bool CheckWrite(int n, int m, double intervalMs, std::string* reason);

// Writes a 32-bit 417f/RL file: areas A to C (tag "001Tx417FP", gain text
// "10" in every block) and n traces of m values, value(i, j) each. The
// fields must have passed CheckWrite. A write error throws
// platform::CFileException.
void WriteFile(platform::CFile& file, int n, int m, double intervalMs,
               const std::function<std::int32_t(int, int)>& value);

}  // namespace org
