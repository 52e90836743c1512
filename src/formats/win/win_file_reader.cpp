// WIN reader: a header walk over the whole file first, second by second
// along the block lengths (sampling rates, size codes and the bytes present
// checked, complete seconds counted), then the decoding of the complete
// seconds straight into the trace rows. The channel count is that of the
// file's first second unless the caller names one.
#include "formats/win/win_file_reader.h"

#include <algorithm>
#include <cctype>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/text.h"

using platform::Format;

namespace {

// The bytes are widened to 32 unsigned bits before the shift, because a first byte of 0x80 or more
// shifted by 24 as a plain int would reach the sign bit. The caller must have checked that four
// bytes are there; alignment does not matter.
inline std::uint32_t LoadBE32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

bool IsReadableRate(int rate) { return rate == 100 || rate == 200 || rate == 250; }

constexpr std::size_t kSecondHeaderBytes = 10;  // block length and BCD time
constexpr std::size_t kChannelHeaderBytes = 4;

// The length is checked before the buffer is sized, so an oversized file is refused without
// allocating for it. A short read counts as a failure, and the contents of bytes are then of no
// use to the caller.
bool ReadFileBytes(const std::string& path, std::string& bytes) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return false;
  const std::int64_t length = file.GetLength();
  if (length < 0 || length > CWinFileReader::kMaxFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(length));
  return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace

// What the header pass hands to the decoding pass. When status is set, counts and seconds still
// hold the good seconds before the bad block, so callers look at status first.
struct CWinFileReader::Walk {
  std::vector<std::int64_t> counts;  // samples per channel in the complete seconds
  std::int64_t seconds = 0;          // complete seconds
  // Offset just past the last complete second. The blocks before it have had their lengths
  // checked, which lets the decoding pass run up to it without bounds checks of its own.
  std::size_t end = 0;               // bytes of the complete seconds
  int lastRate = 0;                  // rate of the last channel block of the last complete second
  int status = 0;                    // 0, kRateRefused or kDamaged
  int badValue = 0;                  // the refused rate or size code
};

int CWinFileReader::ChannelDataLength(int sizeCode, int count) {
  if (count < 1 || sizeCode < 0 || sizeCode > 4) return -1;
  // Code 0: count - 1 differences of half a byte, the last byte padded.
  if (sizeCode == 0) return 4 + count / 2;
  // The first sample takes four bytes and each further sample sizeCode bytes: code 2 with 200
  // samples gives 4 + 2 * 199 = 402. For code 0 above, 100 samples are 99 half bytes, so 4 + 50 =
  // 54.
  return 4 + sizeCode * (count - 1);
}

// Checks no bounds: data must hold the block and values must have room for count entries. The sum
// is kept unsigned throughout and turned back into a signed value when it is stored.
int CWinFileReader::DecodeChannelBlock(const unsigned char* data, std::int32_t* values, int sizeCode, int count) {
  if (count < 1) return 0;
  // Unsigned sums: a damaged block wraps around instead of overflowing.
  std::uint32_t acc = LoadBE32(data);
  values[0] = static_cast<std::int32_t>(acc);
  const unsigned char* p = data + 4;
  switch (sizeCode) {
    case 0:
      for (int i = 1; i < count; i += 2) {
        const unsigned char b = *p++;
        // The signed cast followed by the shift extends the sign of the high nibble. For the byte
        // 0xF3 it gives -1, and the low nibble, moved up first, gives 3 below.
        acc += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(b)) >> 4);
        values[i] = static_cast<std::int32_t>(acc);
        // With an even count the last byte carries one difference and a padding nibble. For count
        // 100 the last round has i = 99, and storing values[100] would write past the block's
        // samples.
        if (i + 1 < count) {
          acc += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(b << 4)) >> 4);
          values[i + 1] = static_cast<std::int32_t>(acc);
        }
      }
      break;
    case 1:
      for (int i = 1; i < count; ++i) {
        acc += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(p[i - 1])));
        values[i] = static_cast<std::int32_t>(acc);
      }
      p += count - 1;
      break;
    case 2:
      for (int i = 1; i < count; ++i, p += 2) {
        acc += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>((p[0] << 8) | p[1])));
        values[i] = static_cast<std::int32_t>(acc);
      }
      break;
    case 3:
      for (int i = 1; i < count; ++i, p += 3) {
        // The three bytes go into the top of the word so that their sign bit lands in bit 31; the
        // shift by 8 then extends it. FF FF FE becomes 0xFFFFFE00 and then -2.
        const std::uint32_t raw = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8);
        acc += static_cast<std::uint32_t>(static_cast<std::int32_t>(raw) >> 8);
        values[i] = static_cast<std::int32_t>(acc);
      }
      break;
    case 4:
      for (int i = 1; i < count; ++i, p += 4) {
        // A four-byte difference needs no sign extension: adding it modulo 2^32 gives the same
        // bits as a signed addition.
        acc += LoadBE32(p);
        values[i] = static_cast<std::int32_t>(acc);
      }
      break;
    default:
      break;
  }
  return static_cast<int>(p - data);
}

// Modes 1 and 2 take effect for 4 to 6 channels; with 3 or 7 channels the count stays as it is.
// TraceOfChannel relies on this answer, so the two agree on which channels are dropped.
int CWinFileReader::ResultTraceCount(int n, int mode) {
  if (n >= 4 && n <= 6 && (mode == 1 || mode == 2)) return 3;
  return n;
}

int CWinFileReader::TraceOfChannel(int j, int n, int mode) {
  if (j < 0 || j >= n) return -1;
  if (ResultTraceCount(n, mode) == n) return j;
  if (mode == 1) return j < 3 ? j : -1;
  // The last three channels move down to traces 0 to 2. With n = 6, channels 3, 4 and 5 become 0,
  // 1 and 2; with n = 4, channel 0 is dropped and channel 1 becomes trace 0.
  return j >= n - 3 ? j - (n - 3) : -1;
}

int CWinFileReader::CountChannels(const void* bytes, std::size_t size) {
  const auto* data = static_cast<const unsigned char*>(bytes);
  if (!data || size < kSecondHeaderBytes) return 0;
  const std::uint32_t length = LoadBE32(data);
  if (length < kSecondHeaderBytes || length > size) return 0;
  // The channel blocks of the first second fill it exactly.
  std::size_t p = kSecondHeaderBytes;
  int n = 0;
  while (p < length) {
    // One to three bytes left over cannot be a block header, so the whole second is rejected and
    // not just its tail. The room is tested by subtraction, with p never beyond length, so the
    // sums cannot wrap.
    if (length - p < kChannelHeaderBytes || n >= kMaxChannels) return 0;
    const std::uint32_t word = LoadBE32(data + p);
    const int dataLength = ChannelDataLength(static_cast<int>((word >> 12) & 0xF), static_cast<int>(word & 0xFFF));
    if (dataLength < 0 || length - p - kChannelHeaderBytes < static_cast<std::size_t>(dataLength)) return 0;
    p += kChannelHeaderBytes + static_cast<std::size_t>(dataLength);
    ++n;
  }
  return n;
}

// Needs n of at least 1, since the last channel's rate is read by index n - 1. A bad block sets a
// status and stops the walk, while a cut-off second merely ends it and keeps the seconds before
// it.
int CWinFileReader::WalkBlocks(const unsigned char* data, std::size_t size, int n, bool checkRate, Walk& walk) {
  walk = Walk{};
  walk.counts.assign(static_cast<std::size_t>(n), 0);
  std::vector<int> rates(static_cast<std::size_t>(n), 0);
  std::size_t pos = 0;
  // Each second begins with its length: the walk goes from second to
  // second by it, and reads the first n channel blocks of each.
  while (size - pos >= kSecondHeaderBytes) {
    const std::uint32_t length = LoadBE32(data + pos);
    if (length < kSecondHeaderBytes || length > size - pos) break;  // an incomplete last second
    const std::size_t end = pos + length;
    std::size_t p = pos + kSecondHeaderBytes;
    bool complete = true;
    for (int j = 0; j < n; ++j) {
      if (end - p < kChannelHeaderBytes) {
        complete = false;
        break;
      }
      const std::uint32_t word = LoadBE32(data + p);
      // Channel number in the high 16 bits, size code in bits 12-15, rate in bits 0-11.
      const int sizeCode = static_cast<int>((word >> 12) & 0xF);
      const int rate = static_cast<int>(word & 0xFFF);
      // The rate is tested before the block length is worked out, so a rate of 0 is reported as a
      // refused rate and not as a bad size code.
      if (checkRate && !IsReadableRate(rate)) {
        walk.status = kRateRefused;
        walk.badValue = rate;
        return walk.status;
      }
      const int dataLength = ChannelDataLength(sizeCode, rate);
      if (dataLength < 0) {
        walk.status = kDamaged;
        walk.badValue = sizeCode;
        return walk.status;
      }
      p += kChannelHeaderBytes;
      if (end - p < static_cast<std::size_t>(dataLength)) {
        complete = false;
        break;
      }
      p += static_cast<std::size_t>(dataLength);
      // Rates are set aside here and added to the counts once the second has proved complete.
      // Adding them at once would count samples of a second that the decoding pass does not read.
      rates[static_cast<std::size_t>(j)] = rate;
    }
    // A second with fewer channel blocks than the first ends the reading.
    if (!complete) break;
    for (int j = 0; j < n; ++j) walk.counts[static_cast<std::size_t>(j)] += rates[static_cast<std::size_t>(j)];
    walk.lastRate = rates[static_cast<std::size_t>(n - 1)];
    ++walk.seconds;
    // Moving on by the block length skips channel blocks beyond the n-th, so a caller may ask for
    // fewer channels than a second holds.
    pos = end;
    walk.end = end;
  }
  return 0;
}

int CWinFileReader::ReadWinFile(const std::string& path, int n, float multiplier, float** rows, CHeader* headers,
                                int first, int mode, CReadReport& report) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    report.Refuse("file open error ");
    return -1;
  }
  return ReadWinFromMemory(bytes.data(), bytes.size(), n, multiplier, rows, headers, first, mode, report);
}

// Works in two passes: WalkBlocks checks the file and finds the complete seconds, then the loop
// below decodes them. The refusals and the row check come before the first store, which is what
// keeps the rows and headers intact on failure.
int CWinFileReader::ReadWinFromMemory(const void* bytes, std::size_t size, int n, float multiplier, float** rows,
                                      CHeader* headers, int first, int mode, CReadReport& report) {
  if (n > kMaxChannels || !rows || !headers || (size > 0 && !bytes)) return 0;
  if (n < 1) {
    n = CountChannels(bytes, size);
    if (n < 1) {
      report.Refuse("The first one-second block of the WIN file cannot be read.\nMarlock cannot read this file.");
      return kDamaged;
    }
  }
  const CTraceStore& store = g_TraceStore;
  const int result = ResultTraceCount(n, mode);
  // A negative first gives no room and is refused with a message, so it cannot become an index
  // before the rows.
  const int room = first >= 0 ? store.nMaxTraces - first : 0;
  if (room < 1 || store.nMaxSamples < 1) {
    report.Refuse("There is no room for more traces in memory.");
    return 0;
  }
  const auto* data = static_cast<const unsigned char*>(bytes);
  Walk walk;
  WalkBlocks(data, size, n, true, walk);
  if (walk.status == kRateRefused) {
    report.Refuse(Format("Sampling rate = %d Hz.\nMarlock cannot read this file.", walk.badValue));
    return kRateRefused;
  }
  if (walk.status == kDamaged) {
    report.Refuse(Format("A channel block of the WIN file has the sample size code %d.\nMarlock cannot read this file.",
                         walk.badValue));
    return kDamaged;
  }
  if (walk.seconds == 0) {
    report.Refuse(Format("The file holds no complete one-second block of %d channels.", n));
    return 0;
  }
  // Traces that do not fit are left out at the end: with 10 rows in the store, first = 8 and three
  // resulting traces, two are kept.
  const int kept = std::min(result, room);
  if (kept < result)
    report.Say(Format("Only %d of the %d traces fit in memory.", kept, result));
  for (int t = 0; t < kept; ++t)
    if (!rows[first + t]) return 0;

  // Second pass: decode the complete seconds into the rows.
  const std::int64_t maxSamples = store.nMaxSamples;
  std::vector<std::int64_t> written(static_cast<std::size_t>(kept), 0);
  // A block's sample count is a 12-bit field, at most 4095, so this buffer holds a full block
  // whatever the rate.
  std::vector<std::int32_t> values(4096);
  std::size_t pos = 0;
  while (pos < walk.end) {
    const std::size_t next = pos + LoadBE32(data + pos);
    std::size_t p = pos + kSecondHeaderBytes;
    for (int j = 0; j < n; ++j) {
      const std::uint32_t word = LoadBE32(data + p);
      const int sizeCode = static_cast<int>((word >> 12) & 0xF);
      const int rate = static_cast<int>(word & 0xFFF);
      p += kChannelHeaderBytes;
      const int t = TraceOfChannel(j, n, mode);
      if (t >= 0 && t < kept) {
        std::int64_t& at = written[static_cast<std::size_t>(t)];
        if (at < maxSamples) {
          DecodeChannelBlock(data + p, values.data(), sizeCode, rate);
          // The last block is cut at the row's capacity: with 250 samples per row and 100 Hz, the
          // third second stores 50. The position still advances by 100, so later blocks of that
          // trace are not decoded.
          const int take = static_cast<int>(std::min<std::int64_t>(rate, maxSamples - at));
          float* row = rows[first + t] + at;
          for (int i = 0; i < take; ++i) row[i] = static_cast<float>(values[static_cast<std::size_t>(i)]) * multiplier;
        }
        at += rate;
      }
      // Done for dropped and full traces too, because the next channel's header is found by
      // stepping over this block.
      p += static_cast<std::size_t>(ChannelDataLength(sizeCode, rate));
    }
    pos = next;
  }

  // Interval in microseconds: 100 Hz gives 10000, 250 Hz gives 4000. The walk has refused a rate
  // of 0, so the division is sound.
  const float sampling = 1000000.0f / static_cast<float>(walk.lastRate);
  for (int t = 0; t < kept; ++t) {
    // Looks up the file channel behind trace t, since the walk counts by file channel. In mode 2
    // with six channels, trace 0 comes from channel 3 and is recorded as channel 4.
    int channel = t;
    for (int j = 0; j < n; ++j)
      if (TraceOfChannel(j, n, mode) == t) channel = j;
    CHeader h;
    h.i_channel = t;
    h.i_receiver = t * 100;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
    h.i_gain = 10;
    h.i_component = result == 3 ? t + 1 : 1;
    h.f_delay = 0.0f;
    h.f_sampling = sampling;
    h.i_samples = static_cast<int>(std::min<std::int64_t>(walk.counts[static_cast<std::size_t>(channel)], maxSamples));
    h.i_recorded_channel = channel + 1;
    headers[first + t] = h;
  }
  return kept;
}

int CWinFileReader::CountWinSamples(const std::string& path, int n, CHeader* headers) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return -1;
  return CountWinSamplesInMemory(bytes.data(), bytes.size(), n, headers);
}

// No mode is applied here, so headers needs room for n entries and entry k describes file channel
// k. Sample counts are capped at the store's row length, as in a real reading.
int CWinFileReader::CountWinSamplesInMemory(const void* bytes, std::size_t size, int n, CHeader* headers) {
  if (n > kMaxChannels || !headers || (size > 0 && !bytes)) return 0;
  if (n < 1) n = CountChannels(bytes, size);
  if (n < 1) return 0;
  Walk walk;
  WalkBlocks(static_cast<const unsigned char*>(bytes), size, n, false, walk);
  if (walk.status != 0 || walk.seconds == 0 || walk.lastRate < 1) return 0;
  const std::int64_t maxSamples = std::max(g_TraceStore.nMaxSamples, 0);
  for (int k = 0; k < n; ++k) {
    CHeader h;
    h.i_channel = k;
    h.i_receiver = k * 100;
    h.i_gain = 10;
    h.i_component = n == 3 ? k + 1 : 1;
    h.f_sampling = 1000000.0f / static_cast<float>(walk.lastRate);
    h.i_samples = static_cast<int>(std::min<std::int64_t>(walk.counts[static_cast<std::size_t>(k)], maxSamples));
    headers[k] = h;
  }
  return n;
}

int CWinFileReader::OpenWinFile(const std::string& path, int n, float multiplier, float** rows, CHeader* headers,
                                int mode, int remove, CReadReport& report) {
  return OpenWinFile(path, n, multiplier, rows, headers, 0, mode, remove, report);
}

int CWinFileReader::OpenWinFile(const std::string& path, int n, float multiplier, float** rows, CHeader* headers,
                                int first, int mode, int remove, CReadReport& report) {
  const int count = ReadWinFile(path, n, multiplier, rows, headers, first, mode, report);
  // Error results are negative, so testing for a positive count keeps the loop away from rows that
  // were not filled.
  if (remove == 1 && count > 0) {
    for (int t = first; t < first + count; ++t) {
      CSeg2File::RemoveMean(rows[t], headers[t].i_samples);
      CSeg2File::RemoveLinearTrend(rows[t], headers[t].i_samples);
    }
  }
  return count;
}

// For "00000012.34" the result is 1234. Position 8 is skipped whatever it holds, and the digits
// are not checked against a clock, so 99 and 99 give 9999.
int ParseWinTimeDigits(const std::string& name) {
  if (name.size() < 11) return -1;
  int value = 0;
  for (std::size_t at : {6u, 7u, 9u, 10u}) {
    // Goes through unsigned char because isdigit is undefined for negative values, which a plain
    // char above 127 can have.
    const unsigned char c = static_cast<unsigned char>(name[at]);
    if (!std::isdigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}
