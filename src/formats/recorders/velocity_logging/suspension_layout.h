#pragma once
// The partner maker's suspension and shuttle velocity-logging files (.ORG):
// a 1024-byte header, then signed 16-bit samples trace after trace, at most
// 50 traces. Suspension files carry two sampling intervals (bytes 88-90 and
// 91-93, microseconds) and the samples per trace (from byte 109); shuttle
// files and the files this program writes carry the interval at bytes
// 76-80 ("%5d") and hold 1024 samples per trace.
//
// The header fields are fixed-width texts without separators: each is
// copied into its own text before it is converted, so that "250125"
// is read as 250 and 125, not as one number.
#include <cstdint>
#include <string>

#include "formats/recorders/recorder_traces.h"

class CReadReport;

class CHeader;
namespace platform {
class CFile;
}

namespace suspension {

inline constexpr int kHeaderSize = 1024;
inline constexpr int kMaxTraces = 50;
inline constexpr int kShuttleSamples = 1024;

struct CSuspensionFields {
  double intervalAUs = 0.0;  // all traces but 2 and 5
  double intervalBUs = 0.0;  // traces 2 and 5
  int m = 1024;              // samples per trace
};

// The fields of a suspension header (at least 113 bytes).
CSuspensionFields ParseSuspensionFields(const unsigned char* head, std::size_t size);

// Reads a suspension file into `out` (traces from `first` of the store):
// -stored samples; headers in depth order (traces 0-5: components
// 1 2 1 1 2 1, receivers 0 0 300 100 100 400 cm; later traces keep the
// component and receiver of `previous`, which may be null) or in file
// order (component 1, receiver i x 100 cm). False with the reason when the
// file holds no complete trace; what did not fit in memory is said in the
// report.
bool ReadSuspension(platform::CFile& file, bool depthOrder, const CHeader* previous, int first, CReadTraces& out,
                    std::string& reason, CReadReport& report);

// Reads a shuttle file: the 1024 header bytes into `held`, the interval
// (ms) = the number at bytes 76-80 / 1000 + 0.0000001, traces of 1024
// samples unchanged. False with the reason when it holds no complete trace.
bool ReadShuttle(platform::CFile& file, unsigned char held[kHeaderSize], double& intervalMs, CReadTraces& out,
                 std::string& reason, CReadReport& report);

// Checks a write: n traces of m samples at the interval (ms); the interval
// field has five characters.
bool CheckWrite(int n, int m, double intervalMs, bool withHeldHeader, std::string* reason);
// Writes the header (the held bytes when given, else the interval at
// 76-80 and a carriage return at 81) and n traces of m samples, each
// sample(i, j) already scaled; the stored value is -x truncated toward zero
// and held within 16 bits. A write error throws platform::CFileException.
void WriteFile(platform::CFile& file, int n, int m, double intervalMs, const unsigned char* held,
               float** rows);

}  // namespace suspension
