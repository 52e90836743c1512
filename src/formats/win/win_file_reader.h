#pragma once
// CWinFileReader: reads WIN files, the waveform format of the Japanese
// seismic networks, into the trace store. A file is a run of one-second
// blocks; each holds one second of every channel, compressed as differences
// of 4 bits to 4 bytes. The reader checks the whole file before it stores a
// sample, so a file it refuses leaves the traces in memory as they were.
// Built on the stack by its callers; it keeps no state between calls.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CHeader;
class CReadReport;

class CWinFileReader {
 public:
  // Largest channel count a caller may ask for.
  static constexpr int kMaxChannels = 1024;
  // Largest file read (whole) into memory.
  static constexpr std::int64_t kMaxFileBytes = std::int64_t(1) << 31;

  // Result of a reading that met an unsupported sampling rate, and of one
  // that met a channel block it cannot decode.
  static constexpr int kRateRefused = -2;
  static constexpr int kDamaged = -3;

  // Bytes of a channel block after its 4-byte header (first sample and
  // differences) for a size code 0..4 and a sample count (the rate, >= 1);
  // -1 for a size code above 4 or a count below 1.
  static int ChannelDataLength(int sizeCode, int count);

  // Decodes one channel block's data: values[0] = the first sample,
  // values[i] = values[i - 1] + difference i for i = 1 .. count - 1, the
  // differences signed and big-endian of the code's size (code 0: two 4-bit
  // differences per byte, high nibble first). Exactly count values are
  // written. A size code above 4 gives the first sample alone. Returns the
  // number of data bytes consumed. `data` must hold ChannelDataLength bytes.
  static int DecodeChannelBlock(const unsigned char* data, std::int32_t* values, int sizeCode, int count);

  // Channel blocks in the first second of a WIN file: the blocks that fill
  // it up to its block length. 0 when the first second cannot be walked.
  static int CountChannels(const void* data, std::size_t size);

  // Reads a WIN file with n channels per second (n 0: as many as the
  // file's first second holds) into rows[first ...] and
  // headers[first ...], sample values = decoded counts x multiplier. mode:
  // 0 every channel; 1 the first three, 2 the last three of a file of 4 to
  // 6 channels. Returns the number of traces; -1 when the file cannot be
  // read, kRateRefused with the sampling rate refused in the report (a rate
  // other than 100, 200 or 250 Hz), kDamaged with the block it cannot decode,
  // 0 with the reason when the file holds no complete second. Nothing is
  // stored unless the result is positive; the report also tells of traces
  // that did not fit.
  int ReadWinFile(const std::string& path, int n, float multiplier, float** rows, CHeader* headers, int first,
                  int mode, CReadReport& report);
  // The same from bytes in memory.
  int ReadWinFromMemory(const void* data, std::size_t size, int n, float multiplier, float** rows,
                        CHeader* headers, int first, int mode, CReadReport& report);

  // The block walk alone, without storing samples and without the rate
  // check: fills headers[0 .. n - 1] (sample counts included; n 0: the
  // channels of the first second). Returns the channel count;
  // -1 when the file cannot be read, 0 when it holds no complete second or
  // a block it cannot decode. No message is shown.
  int CountWinSamples(const std::string& path, int n, CHeader* headers);
  int CountWinSamplesInMemory(const void* data, std::size_t size, int n, CHeader* headers);

  // ReadWinFile (n 0: the channels of the file's first second); then, with
  // remove 1 and traces read, each trace loses its
  // mean and then its least-squares linear trend. Returns the reader's result.
  int OpenWinFile(const std::string& path, int n, float multiplier, float** rows, CHeader* headers, int mode,
                  int remove, CReadReport& report);
  int OpenWinFile(const std::string& path, int n, float multiplier, float** rows, CHeader* headers, int first,
                  int mode, int remove, CReadReport& report);

  // Traces that a reading of n channels in the given mode gives.
  static int ResultTraceCount(int n, int mode);
  // Trace that channel j goes to, -1 for a channel the mode drops.
  static int TraceOfChannel(int j, int n, int mode);

 private:
  struct Walk;
  int WalkBlocks(const unsigned char* data, std::size_t size, int n, bool checkRate, Walk& walk);
};

// The characters at positions 6, 7, 9 and 10 of a file name read as one
// decimal number (hour and minute of a name yymmddhh.mm); -1 when the name is
// shorter or those characters are not digits.
int ParseWinTimeDigits(const std::string& name);
