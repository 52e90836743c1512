#pragma once
// Block-interleaved integer files with a 512-byte text header (".mtd",
// document file type 20): n channels of little-endian signed 32-bit
// samples, interleaved in blocks of 128 samples (512 bytes): for each block
// group one block per channel. A sample is the stored integer / 1000.
//
// Text header (decimal fields): channels at byte 28 (2 characters), samples
// per channel at 33 (7), sampling rate in Hz at 67 (5; 100 when the field
// holds no number). The interval is 1 / rate seconds, 0.1 s for a rate of 0
// or less.
//
// The readers keep no state. Channels beyond the capacity of the trace
// store and samples beyond it are not read (with a message); a file that
// is refused (short header, no channel, no sample) changes nothing and
// returns 0 after a message.
#include <cstddef>
#include <string>

namespace platform {
class CFile;
}
class CHeader;
class CReadReport;

inline constexpr int kMtdHeaderSize = 512;
inline constexpr int kMtdBlockSamples = 128;

struct CMtdHeader {
  int channels = 0;        // n as stored
  int samples = 0;         // m as stored
  int rate = 100;          // Hz
  double intervalS = 0.01; // seconds
  // A count or rate field that does not hold its whole number: the
  // message naming it (the header is then refused).
  std::string refusal;
};

// Fields of a 512-byte text header.
CMtdHeader ParseMtdHeader(const unsigned char* header);

// Reads header and data into rows 0 .. n - 1 and headers 0 .. n - 1 of the
// trace store's capacity; returns n (the channels read), 0 when refused
// (the report says why; what was cut or left it says too).
// Headers get channel c + 1, receiver c x 100 cm (also f_receiver),
// component 1, delay 0, the interval and the number of samples stored per
// channel; source and gain stay as they were.
int ReadMtdFile(platform::CFile& file, float** rows, CHeader* headers, CReadReport& report);
// The same with an explicit capacity.
int ReadMtdFile(platform::CFile& file, float** rows, CHeader* headers, int maxTraces, int maxSamples,
                CReadReport& report);

// Header only: fills n headers with i_samples = m (at most the capacity);
// returns n, 0 when refused.
int ReadMtdHeaders(platform::CFile& file, CHeader* headers, CReadReport& report);
int ReadMtdHeaders(platform::CFile& file, CHeader* headers, int maxTraces, int maxSamples, CReadReport& report);

// The header-only read of a named file: open for binary reading, read,
// close; 0 when the file cannot be opened.
int OpenMtdHeaders(const std::string& name, CHeader* headers, CReadReport& report);
