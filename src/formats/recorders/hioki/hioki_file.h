#pragma once
// Hioki memory-recorder files: binary samples behind text headers, in three
// model families.
//  - 8840: a 134-byte file header (samples per channel at byte 83, interval
//    code at 93, one character per input channel at 116, "1" for each
//    recorded one), a 28-byte range block per recorded channel from byte
//    134, samples from byte 2048 channel after channel, 16-bit big-endian
//    unsigned codes: value = (code - 2048) x range / 80000 (range in mV).
//  - 8826/8841/8842 and 8860/8861 share a 512-byte file header (header
//    blocks at 12, model at 24, samples at 72, interval in microseconds at
//    144 up to the "u", channel characters at 408 to 467: "1" one channel,
//    "3" two) and 512-byte channel blocks whose range text starts at byte
//    47 and ends at the unit ("m"/"M" millivolts, "v"/"V" volts).
//    8826: channel blocks behind the file header, signed 16-bit big-endian
//    channel-interleaved samples from (header blocks) x 512, scaled by
//    range / 80000. 8860: a module block, then the channel blocks; unsigned
//    16-bit little-endian interleaved samples ending 6 bytes before the end
//    of the file, one sample time fewer than stated, each ranged channel's
//    offset (the mean of its first 100 values) removed.
//
// CMRRead holds the readers the view's commands use; each shows its own
// file dialog, says what went wrong into the report its command shows, writes the log "mr.txt" among the program's logs
// and keeps nothing between calls. A reader reads the whole file first and
// stores into the rows only when it was read; channels and samples beyond
// the trace store's capacity are not read (the report says so).
#include <functional>
#include <string>
#include <string_view>

#include "formats/text/text_imports_support.h"
#include "platform/dialog.h"

class CReadReport;

namespace hioki {

// What a reader read, before it is stored.
struct CHiokiRecord {
  int samples = 0;        // per channel, as stored
  float intervalMs = 0.0f;
  imports::CScratchTraces traces;
};

// The range of a channel block in millivolts: the number from byte 47, up
// to 10 characters, ending at the first "m"/"M" or "v"/"V" (volts: x 1000);
// line feeds and NULs count as spaces. `text` receives the characters read
// and `volts` 1 for a range given in volts. A blank range is 0; one whose
// characters before the unit are not a number of millivolts a float holds
// is NaN.
double ChannelRangeMillivolts(std::string_view block, std::string& text, int& volts);

// The reading steps on the bytes of a file: 1 when read (out filled), -1
// when refused (the report or a log line says why).
int Read8840Bytes(std::string_view bytes, int maxTraces, int maxSamples, CHiokiRecord& out, imports::CLogFile& log,
                  CReadReport& report);
// confirmBlocks is asked with the number of header blocks found, the
// channel count and the sample count; it may change the number of blocks
// and returns false for Cancel.
using ConfirmBlocks = std::function<bool(unsigned& blocks, unsigned channels, int samples)>;
int Read8826Bytes(std::string_view bytes, int maxTraces, int maxSamples, const ConfirmBlocks& confirmBlocks,
                  CHiokiRecord& out, imports::CLogFile& log, CReadReport& report);
int Read8860Bytes(std::string_view bytes, int maxTraces, int maxSamples, CHiokiRecord& out, imports::CLogFile& log,
                  CReadReport& report);

}  // namespace hioki

class CMRRead : public platform::CDialog {
 public:
  enum { IDD = 147 };
  CMRRead();

  // Each returns 1 with the sample count, the interval (ms) and the trace
  // count set and the rows filled; -1 when the file cannot be opened, a
  // question was cancelled or the file is refused (rows unchanged).
  int ReadHioki8840File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report);
  int ReadHioki8826File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report);
  int ReadHioki8860File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report);

  std::string m_csPath;  // the file the last reader chose

 private:
  int Store(const hioki::CHiokiRecord& record, int& m, float& intervalMs, int& n, float** rows, CReadReport& report);
};

// "Check # of headers": the number of 512-byte header blocks before the
// samples, shown with the channel and sample counts for the user to check.
class CDlgMR8826NHeader : public platform::CDialog {
 public:
  enum { IDD = 204, IDC_HEADERS = 1165, IDC_CHANNELS = 1166, IDC_SAMPLES = 1167, IDC_HEADER_COUNT_NOTE = 2000 };
  CDlgMR8826NHeader();

  unsigned m_nHeaders = 0;
  unsigned m_nChannels = 0;
  int m_nSamples = 0;
};

// "Set gain": one gain per channel of a memory recorder, 1.0 each.
class CDlgMRGain : public platform::CDialog {
 public:
  enum { IDD = 148, IDC_GAIN_NOTE = 2000 };
  // Control ids of the gains of channels 1 to 8, in order (the third is 1008).
  static constexpr int kGainIds[8] = {1005, 1006, 1008, 1009, 1010, 1011, 1012, 1013};
  CDlgMRGain();

  float m_fGain[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
