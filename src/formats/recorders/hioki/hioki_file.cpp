/*
 * Turns the bytes of three families of Hioki recordings into float traces and stores them in the
 * caller's rows. A CMRRead command asks for a path, loads the whole file and passes the bytes to
 * its Read...Bytes function, which checks header, counts, ranges and data size in that order
 * before it decodes samples into a CHiokiRecord. Store then admits the record and copies it, so a
 * refusal at an earlier stage leaves the rows as they were. The 8826 and 8860 readers share the
 * file header and channel block steps, while the 8840 reader has a layout of its own. Refusals go
 * to the report, progress to the log.
 */
#include "formats/recorders/hioki/hioki_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/read_report.h"
#include "core/record_values.h"
#include "formats/recorders/recorder_fields.h"
#include "platform/number_reader.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;
using imports::CLogFile;
using imports::FieldInt;
using imports::FieldText;

namespace hioki {

namespace {

constexpr std::size_t k8840HeaderSize = 134;
constexpr std::size_t k8840BlockSize = 28;
constexpr std::size_t k8840DataStart = 2048;
// Size of the file header, the module block and a channel block alike, and the unit in which
// header blocks are counted.
constexpr std::size_t kBlockSize = 512;

// The result is unsigned. The 8840 reader uses it so, while the 8826 reader casts it to 16-bit
// signed: bytes FF 38 give 65336 here and -200 there.
std::uint16_t BigEndian16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint16_t LittleEndian16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Put together in unsigned arithmetic, because shifting a high byte of 0x80 or more into the sign
// bit of an int is not portable; only the finished word becomes signed.
std::int32_t LittleEndian32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Does no bounds check: a caller must have compared the offset and the length it will read with
// the size of the file.
const unsigned char* At(std::string_view bytes, std::size_t offset) {
  return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

// Shared 512-byte file header of the 8826 and 8860 families.
struct CCommonHeader {
  // The 8826 reader uses this count only for model 8861; the 8860 reader uses it only to find the
  // information chunk it logs.
  int headerBlocks = 0;
  int model = 0;
  int samples = 0;
  double intervalMs = 0.0;
  // Counted from the channel characters at 408, not taken from the number written at byte 312,
  // which is only logged.
  int channels = 0;
};

// Fills h from the first 512 bytes, or refuses at the first field that cannot be read. Zero or
// negative counts still pass here, so both callers run CheckCounts before they size or index
// anything by them.
bool ReadCommonHeader(std::string_view bytes, CCommonHeader& h, CLogFile& log, CReadReport& report) {
  if (bytes.size() < kBlockSize) {
    report.Refuse("The file is too short to hold the 512-byte header of a Hioki memory-recorder file.");
    return false;
  }
  log.Printf(" %d \n", static_cast<int>(kBlockSize));
  log.Printf("Header %s \n", FieldText(bytes, 0, 12).c_str());
  log.Printf("Number of channel %s \n", FieldText(bytes, 312, 12).c_str());
  log.Printf("Number of header %s \n", FieldText(bytes, 12, 12).c_str());
  log.Printf("Data length %s \n", FieldText(bytes, 72, 12).c_str());
  // Every count of the header a whole number, the interval a number of
  // microseconds ("100us"): a field that is not is named.
  const struct {
    // A further whole-number field needs only a row in this table; the loop below reads 12
    // characters at the offset and uses the name in the refusal.
    std::size_t offset;
    const char* name;
    int* value;
  } counts[] = {{12, "number of header blocks", &h.headerBlocks}, {24, "model", &h.model}, {72, "data length", &h.samples}};
  for (const auto& c : counts) {
    const std::optional<int> v = FieldInt(bytes, c.offset, 12);
    if (!v) {
      report.Refuse(imports::FieldRefusal(bytes, c.offset, 12, c.name, platform::NumberForm<int>()));
      return false;
    }
    *c.value = *v;
  }
  std::string interval = FieldText(bytes, 144, 12);
  // Without a "u" find gives npos and substr keeps the whole text, so a bare number is accepted
  // too. "100us" becomes "100", which ends as 0.1 ms.
  interval = interval.substr(0, interval.find('u'));
  // An interval the program samples at.
  const std::optional<double> intervalUs =
      imports::FieldDouble(interval, 0, interval.size(), kMinSamplingMicroseconds, kMaxSamplingMicroseconds);
  if (!intervalUs) {
    report.Refuse(imports::FieldRefusal(
        bytes, 144, 12, "sampling interval",
        platform::NumberForm<double>(kMinSamplingMicroseconds, kMaxSamplingMicroseconds)));
    return false;
  }
  h.intervalMs = *intervalUs / 1000.0;
  h.channels = 0;
  // Sixty characters, so at most 120 channels; a character other than "1" or "3" adds none. "1301"
  // counts as 1 + 2 + 0 + 1 = 4 channels.
  for (std::size_t k = 408; k < 408 + 5 * 12; ++k) {
    if (bytes[k] == '1') h.channels += 1;
    if (bytes[k] == '3') h.channels += 2;
  }
  log.Printf(" %s %d \n", FieldText(bytes, 24, 12).c_str(), h.model);
  log.Printf(" %s Number of sample = %d \n", FieldText(bytes, 72, 12).c_str(), h.samples);
  log.Printf(" %s Sampling time = %f (msec) \n", FieldText(bytes, 144, 12).c_str(), h.intervalMs);
  log.Printf(" %s Number of trace = %d \n", FieldText(bytes, 312, 12).c_str(), h.channels);
  return true;
}

// Ranges (mV) of the channel blocks from `first` on; false when the file
// ends inside them.
bool ReadChannelRanges(std::string_view bytes, std::size_t first, int channels, const char* label,
                       std::vector<double>& ranges, CLogFile& log, CReadReport& report) {
  // The ranges are indexed by channel in the order of the blocks, which is also the order of the
  // channels within a sample frame.
  ranges.assign(static_cast<std::size_t>(channels), 0.0);
  for (int k = 0; k < channels; ++k) {
    const std::size_t at = first + static_cast<std::size_t>(k) * kBlockSize;
    // The whole block has to be there, so the ten range characters from byte 47 are certain to lie
    // inside it. With first = 512, channel index 2 needs bytes 1536 to 2047.
    if (at + kBlockSize > bytes.size()) {
      report.Refuse(Format("The file ends inside the header of channel %d.", k + 1));
      return false;
    }
    log.Printf(" %d %s= %d \n", k, label, static_cast<int>(kBlockSize));
    std::string text;
    int volts = 0;
    ranges[k] = ChannelRangeMillivolts(bytes.substr(at, kBlockSize), text, volts);
    // NaN is the only sign of an unreadable range. It has to be caught here, since it differs from
    // 0.0 and would pass the later tests for a ranged channel.
    if (std::isnan(ranges[k])) {
      report.Refuse(imports::FieldRefusal(bytes, at + 47, 10, "channel range", platform::NumberForm<float>()));
      return false;
    }
    // A range may be as large as a float allows, and converting a double beyond int's limits is
    // undefined, hence the clamp before the cast.
    log.Printf("%s %d %d \n", text.c_str(), volts, static_cast<int>(std::clamp(ranges[k], -2147483648.0, 2147483647.0)));
  }
  return true;
}

// Run before any count is cast to an unsigned size or used to allocate: a negative one would turn
// into a huge size there.
bool CheckCounts(int channels, int samples, CReadReport& report) {
  if (channels < 1 || samples < 1) {
    report.Refuse(Format("The header states %d channels of %d samples: nothing to read.", channels, samples));
    return false;
  }
  return true;
}

// Only words the report; the callers do the cutting themselves with std::min against the same
// limits.
void CutMessages(int channels, int samples, int maxTraces, int maxSamples, CReadReport& report) {
  if (channels > maxTraces) imports::ShowTracesCut(report, channels, maxTraces);
  if (samples > maxSamples) imports::ShowSamplesCut(report, samples, maxSamples);
}

// Replaces whatever rows the record held by zeroed ones of equal length, so the decoding loops can
// write by index.
void ResizeTraces(CHiokiRecord& out, int traces, int samples) {
  out.traces.rows.assign(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(samples)));
}

}  // namespace

// Cuts the text at the first unit letter and converts what stands before it: "5V" gives 5 and
// volts = 1, so 5000 is returned, while "50mV" stops at the "m" and returns 50. A block of 47
// bytes or fewer gives empty text and so a range of 0.
double ChannelRangeMillivolts(std::string_view block, std::string& text, int& volts) {
  text = block.size() > 47 ? std::string(block.substr(47, 10)) : std::string();
  for (char& c : text)
    if (c == '\n' || c == '\0') c = ' ';
  // The first letter found decides, which is why the "V" of "mV" does not count as volts. With no
  // unit letter the whole text is taken as millivolts.
  const std::size_t unit = text.find_first_of("mMvV");
  volts = unit != std::string::npos && (text[unit] == 'v' || text[unit] == 'V') ? 1 : 0;
  const std::string number = text.substr(0, unit);
  // A blank range is 0; one that is not a number of millivolts a float
  // holds is NaN (the file is then refused: its samples would have no
  // scale, or one beyond a float's).
  const bool blank = number.find_first_not_of(' ') == std::string::npos;
  // For volts the limit is a thousandth of float's largest value, so that the result still fits a
  // float after the multiplication by 1000.
  const double most = std::numeric_limits<float>::max() / (volts ? 1000.0 : 1.0);
  const double value = blank ? 0.0 : imports::FieldDouble(number, 0, number.size(), -most, most).value_or(std::nan(""));
  return volts ? value * 1000.0 : value;
}

// Decodes a file whose channels are stored one after the other. The number of channels is the
// number of "1" characters at 116, and the k-th range block belongs to the k-th of these, not to
// input k.
int Read8840Bytes(std::string_view bytes, int maxTraces, int maxSamples, CHiokiRecord& out, CLogFile& log,
                  CReadReport& report) {
  if (maxTraces < 1 || maxSamples < 1) return -1;
  log.Printf("ファイルを開きました！ \n");
  const std::size_t got = std::min(bytes.size(), k8840HeaderSize);
  log.Printf(" File header = %d \n", static_cast<int>(got));
  if (got < k8840HeaderSize) {
    report.Refuse("The file is too short to hold the header of a Hioki 8840 file.");
    return -1;
  }
  log.Printf(" %s \n", FieldText(bytes, 0, 9).c_str());
  const std::optional<int> samplesField = FieldInt(bytes, 83, 7), intervalField = FieldInt(bytes, 93, 3);
  if (!samplesField || !intervalField) {
    // When both fields are unreadable, the number of samples is the one named.
    report.Refuse(samplesField ? imports::FieldRefusal(bytes, 93, 3, "sampling interval", platform::NumberForm<int>())
                               : imports::FieldRefusal(bytes, 83, 7, "number of samples", platform::NumberForm<int>()));
    return -1;
  }
  const int samples = *samplesField;
  // The field is divided as a double, so small values keep their fraction: 100 becomes 0.001 ms.
  const double intervalMs = *intervalField / 100000.0;
  int channels = 0;
  // Sixteen characters allow at most 16 channels, so the range blocks end no later than byte 134 +
  // 16 x 28 = 582, before the samples at 2048.
  for (std::size_t k = 116; k < 116 + 16; ++k)
    if (bytes[k] == '1') ++channels;
  log.Printf(" %s Number of sample = %d \n", FieldText(bytes, 83, 7).c_str(), samples);
  log.Printf(" %s Sampling time = %f (msec) \n", FieldText(bytes, 93, 3).c_str(), intervalMs);
  log.Printf(" %s Number of trace = %d \n", FieldText(bytes, 116, 16).c_str(), channels);
  if (!CheckCounts(channels, samples, report)) return -1;

  std::vector<double> ranges(static_cast<std::size_t>(channels));
  for (int k = 0; k < channels; ++k) {
    const std::size_t at = k8840HeaderSize + static_cast<std::size_t>(k) * k8840BlockSize;
    const std::optional<int> range = FieldInt(bytes, at + 4, 3);
    if (!range) {
      report.Refuse(imports::FieldRefusal(bytes, at + 4, 3, "channel range", platform::NumberForm<int>()));
      return -1;
    }
    const double value = *range;
    const std::string unit = FieldText(bytes, at + 7, 3);
    // Only a unit that begins with a small "m" is millivolts; any other, an empty one included, is
    // taken as volts and multiplied by 1000.
    ranges[k] = !unit.empty() && unit[0] == 'm' ? value : value * 1000.0;
    log.Printf(" %f %s %f \n", value, unit.c_str(), ranges[k]);
  }
  // Covers all stated channels and samples, not just those that will be kept, so the loops below
  // stay inside the file. The factors are widened first because the product can exceed an int.
  const std::size_t need = k8840DataStart + static_cast<std::size_t>(channels) * static_cast<std::size_t>(samples) * 2;
  if (bytes.size() < need) {
    report.Refuse(Format("The file holds fewer samples than its header states (%d channels of %d samples).", channels,
                         samples));
    return -1;
  }
  CutMessages(channels, samples, maxTraces, maxSamples, report);
  const int nStore = std::min(channels, maxTraces);
  const int mStore = std::min(samples, maxSamples);
  ResizeTraces(out, nStore, mStore);
  for (int k = 0; k < nStore; ++k) {
    // The step from channel to channel is the stated sample count, not mStore; a cut to mStore
    // would otherwise make the second channel start inside the first.
    const unsigned char* p = At(bytes, k8840DataStart + static_cast<std::size_t>(k) * samples * 2);
    float* row = out.traces.rows[k].data();
    // Code 2048 is zero. With a range of 5000 mV, code 2848 gives 800 x 5000 / 80000 = 50 mV.
    for (int j = 0; j < mStore; ++j)
      row[j] = static_cast<float>((BigEndian16(p + 2 * j) - 2048.0) * ranges[k] / 80000.0);
  }
  out.samples = mStore;
  out.intervalMs = static_cast<float>(intervalMs);
  return 1;
}

// Decodes channel-interleaved samples whose start is a number of 512-byte blocks. That number is
// worked out first, then put to confirmBlocks, and the data size is checked only against the
// confirmed answer.
int Read8826Bytes(std::string_view bytes, int maxTraces, int maxSamples, const ConfirmBlocks& confirmBlocks,
                  CHiokiRecord& out, CLogFile& log, CReadReport& report) {
  if (maxTraces < 1 || maxSamples < 1) return -1;
  log.Printf("Data file has been opned ! File size = %d \n", static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
  CCommonHeader h;
  if (!ReadCommonHeader(bytes, h, log, report)) return -1;
  if (!CheckCounts(h.channels, h.samples, report)) return -1;
  std::vector<double> ranges;
  if (!ReadChannelRanges(bytes, kBlockSize, h.channels, "Trace header ", ranges, log, report)) return -1;

  // Widened to 64 bits before multiplying, as channels x samples x 2 can pass the range of an int.
  const std::int64_t dataBytes = static_cast<std::int64_t>(h.channels) * h.samples * 2;
  const std::int64_t size = static_cast<std::int64_t>(bytes.size());
  // Except for model 8861, the blocks are what the file holds beyond its samples: 2 channels of
  // 1000 samples take 4000 bytes, so a file of 5536 bytes has 1536 / 512 = 3 blocks. The division
  // drops a partial block.
  const std::int64_t blocks = h.model == 8861 ? h.headerBlocks : (size - dataBytes) / static_cast<std::int64_t>(kBlockSize);
  // A file shorter than its stated samples can give a negative count; the clamp offers 0 instead
  // of letting it wrap to a huge unsigned number.
  unsigned answer = static_cast<unsigned>(std::clamp<std::int64_t>(blocks, 0, UINT32_MAX));
  // The callback may change answer, so everything below works from answer and no longer from
  // blocks. On false the function ends without an entry in the report.
  if (!confirmBlocks(answer, static_cast<unsigned>(h.channels), h.samples)) return -1;

  const std::int64_t start = static_cast<std::int64_t>(answer) * static_cast<std::int64_t>(kBlockSize);
  // The confirmed count can put the start beyond the end of the file; the available bytes are then
  // 0 and the shortfall below refuses it.
  const std::int64_t available = std::max<std::int64_t>(0, size - start);
  const std::int64_t frame = static_cast<std::int64_t>(h.channels) * 2;
  const int nStore = std::min(h.channels, maxTraces);
  const int mStore = std::min(h.samples, maxSamples);
  const std::int64_t read = std::min(available, dataBytes);
  // Once past this test, start plus dataBytes lies within the file, which the pointer arithmetic
  // of the decoding loop relies on.
  if (read != dataBytes) {
    log.Printf(" Reading error ! ret=%d ", static_cast<int>(read));
    report.Refuse(Format("The file holds %lld of the %lld sample bytes its header states.", static_cast<long long>(read),
                         static_cast<long long>(dataBytes)));
    return -1;
  }
  // One log line per stated sample time, also for those beyond mStore; the loop is skipped when
  // the log is not open.
  for (int j = 0; j < h.samples && log.IsOpen(); ++j) log.Printf(" %d %d \n", j, static_cast<int>(frame));
  log.Printf(" Reading file was successfully completed ! ret=%d ", static_cast<int>(std::min<std::int64_t>(read, INT32_MAX)));
  CutMessages(h.channels, h.samples, maxTraces, maxSamples, report);
  ResizeTraces(out, nStore, mStore);
  const unsigned char* p = At(bytes, static_cast<std::size_t>(start));
  for (int j = 0; j < mStore; ++j) {
    // A frame spans all channels of the file, so the step stays right when only the first nStore
    // of them are kept.
    const unsigned char* row = p + static_cast<std::size_t>(j) * static_cast<std::size_t>(frame);
    for (int k = 0; k < nStore; ++k) {
      const double v = static_cast<std::int16_t>(BigEndian16(row + 2 * k));
      // A blank range is 0 and would flatten the trace, so the plain code is kept instead. With
      // 2000 mV, code -400 gives -10 mV.
      out.traces.rows[k][j] = static_cast<float>(ranges[k] != 0.0 ? ranges[k] * v / 80000.0 : v);
    }
  }
  out.samples = mStore;
  out.intervalMs = static_cast<float>(h.intervalMs);
  return 1;
}

// Decodes interleaved little-endian samples whose place is counted back from the end of the file,
// so the header block count has no effect on where they are found. The values stay in code units:
// the range only decides whether an offset is removed.
int Read8860Bytes(std::string_view bytes, int maxTraces, int maxSamples, CHiokiRecord& out, CLogFile& log,
                  CReadReport& report) {
  if (maxTraces < 1 || maxSamples < 1) return -1;
  log.Printf("Data file has been opned ! File size = %d \n", static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
  CCommonHeader h;
  if (!ReadCommonHeader(bytes, h, log, report)) return -1;
  if (!CheckCounts(h.channels, h.samples, report)) return -1;
  // Only the presence of the module block is checked; its content is not read. The channel blocks
  // follow it from byte 1024.
  if (bytes.size() < 2 * kBlockSize) {
    report.Refuse("The file ends inside the module header.");
    return -1;
  }
  log.Printf(" %d Trace header (M)= %d \n", 0, static_cast<int>(kBlockSize));
  std::vector<double> ranges;
  if (!ReadChannelRanges(bytes, 2 * kBlockSize, h.channels, "Trace header (C)", ranges, log, report)) return -1;
  report.Say(Format("Number of traces =%d : Number of samples = %d", h.channels, h.samples));

  // The information chunk at (header blocks) x 512 is only logged.
  const std::size_t size = bytes.size();
  // Reads an 8-character name and two 32-bit numbers. The test for at > size comes first because
  // size - at would wrap around; on false the outputs keep their former values.
  auto chunkAt = [&](std::size_t at, std::string& name, std::int32_t& a, std::int32_t& b) {
    if (at > size || size - at < 16) return false;
    name = FieldText(bytes, at, 8);
    a = LittleEndian32(At(bytes, at + 8));
    b = LittleEndian32(At(bytes, at + 12));
    return true;
  };
  const std::size_t afterChannels = 2 * kBlockSize + static_cast<std::size_t>(h.channels) * kBlockSize;
  std::string name;
  std::int32_t chunkSize = 0, dataStart = 0;
  const std::int64_t info = static_cast<std::int64_t>(std::max(h.headerBlocks, 0)) * static_cast<std::int64_t>(kBlockSize);
  // The second call overwrites the name and numbers of the first when there is a chunk at that
  // place. The sum is tested because a negative chunkSize could make it negative, and the cast
  // would turn that into a huge offset.
  if (chunkAt(afterChannels, name, chunkSize, dataStart) && info + chunkSize >= 0)
    chunkAt(static_cast<std::size_t>(info + chunkSize), name, chunkSize, dataStart);
  if (static_cast<std::uint64_t>(info) < size) {
    log.Printf("Should be LWBBWINF:%s\n", FieldText(bytes, static_cast<std::size_t>(info), 8).c_str());
    for (int j = 0; j < h.channels; ++j) {
      const std::uint64_t record = static_cast<std::uint64_t>(info) + 464 + 287 * static_cast<std::uint64_t>(j);
      // Records lie at rising offsets, so the first one past the end of the file ends the list.
      if (record >= size) break;
      log.Printf("%d:%s\n", j, FieldText(bytes, static_cast<std::size_t>(record), 8).c_str());
    }
  }
  log.Printf("nChankSize=%d nDataStart=%d\n", chunkSize, dataStart);

  const int times = h.samples - 1;
  const std::int64_t frame = static_cast<std::int64_t>(h.channels) * 2;
  const std::int64_t start = static_cast<std::int64_t>(size) - frame * h.samples - 6;
  // A negative start means the file is shorter than its stated samples; 0 available bytes then
  // lead to the refusal below.
  const std::int64_t available = start < 0 ? 0 : static_cast<std::int64_t>(size) - start;
  const std::int64_t need = frame * times;
  const std::int64_t read = std::min(available, need);
  // CheckCounts lets a single sample through, which leaves no sample time here; refusing it also
  // keeps offsetCount from being 0 as a divisor.
  if (times < 1 || read != need) {
    report.Refuse(Format(" Reading error ! ret=%d ", static_cast<int>(std::max<std::int64_t>(read, 0))));
    return -1;
  }
  for (int j = 0; j < times && log.IsOpen(); ++j) log.Printf(" %d %d \n", j, static_cast<int>(frame));
  report.Say(Format(" Reading file was successfully completed ! ret=%d ", static_cast<int>(std::min<std::int64_t>(read, INT32_MAX))));

  // Given times instead of the stated count, so the report compares the capacity with what can
  // really be read.
  CutMessages(h.channels, times, maxTraces, maxSamples, report);
  const int nStore = std::min(h.channels, maxTraces);
  const int mStore = std::min(times, maxSamples);
  ResizeTraces(out, nStore, mStore);
  const unsigned char* p = At(bytes, static_cast<std::size_t>(start));
  // The offset of a ranged channel: the mean of its first 100 values (of
  // all its values when it has fewer).
  const int offsetCount = std::min(times, 100);
  for (int k = 0; k < nStore; ++k) {
    double offset = 0.0;
    if (ranges[k] != 0.0) {
      // The sum is kept in a double and halves or other fractions survive: codes 32770 and 32767
      // average 32768.5 and are stored as 1.5 and -1.5.
      for (int j = 0; j < offsetCount; ++j) offset += LittleEndian16(p + static_cast<std::size_t>(j) * frame + 2 * k);
      offset /= offsetCount;
    }
    float* row = out.traces.rows[k].data();
    for (int j = 0; j < mStore; ++j)
      row[j] = static_cast<float>(LittleEndian16(p + static_cast<std::size_t>(j) * frame + 2 * k) - offset);
  }
  out.samples = mStore;
  out.intervalMs = static_cast<float>(h.intervalMs);
  return 1;
}

}  // namespace hioki

CMRRead::CMRRead() : CDialog(IDD, "Memory recorder") {}

// Moves an accepted record into the caller's rows and sets the three results last, so on -1 they
// still hold what the caller passed in.
int CMRRead::Store(const hioki::CHiokiRecord& record, int& m, float& intervalMs, int& n, float** rows,
                   CReadReport& report) {
  if (!rows) return -1;
  // An interval of nothing or of no number, or a sample that is not a
  // number, is refused before anything in memory changes.
  if (!record.traces.Admit(m_csPath, record.samples, record.intervalMs, report)) return -1;
  // Belongs between Admit and StoreInto: a refused record must not get this far, and the next call
  // overwrites the rows.
  imports::SnapshotBeforeReplacing();
  record.traces.StoreInto(rows, 0);
  m = record.samples;
  intervalMs = record.intervalMs;
  n = record.traces.Count();
  return 1;
}

int CMRRead::ReadHioki8840File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report) {
  imports::CLogFile log("mr.txt");
  // The member is replaced before the file is opened, so after a failure it holds the path just
  // asked for, not that of the last successful read.
  m_csPath = imports::AskOpenPath("日置ﾒﾓﾘｰﾚｺｰﾀﾞｰ(*.*)", "*.*");
  std::string bytes;
  if (!imports::LoadFile(m_csPath, bytes)) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return -1;
  }
  hioki::CHiokiRecord record;
  if (hioki::Read8840Bytes(bytes, imports::MaxTraces(), imports::MaxSamples(), record, log, report) != 1) return -1;
  return Store(record, m, intervalMs, n, rows, report);
}

int CMRRead::ReadHioki8826File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report) {
  m_csPath = imports::AskOpenPath("日置ﾒﾓﾘｰﾚｺｰﾀﾞｰ8826, 8841, 8842(*.*)", "*.*");
  std::string bytes;
  if (!imports::LoadFile(m_csPath, bytes)) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return -1;
  }
  imports::CLogFile log("mr.txt");
  // Bridges the reader, which knows no dialog, and the user's check of the header count. It runs
  // inside Read8826Bytes, after the channel ranges and before the first sample.
  auto confirm = [](unsigned& blocks, unsigned channels, int samples) {
    CDlgMR8826NHeader dlg;
    dlg.m_nHeaders = blocks;
    dlg.m_nChannels = channels;
    dlg.m_nSamples = samples;
    if (dlg.DoModal() != IDOK) return false;
    // Only the number of headers is taken back; edits to the channel or sample fields of the
    // dialog have no effect on the read.
    blocks = dlg.m_nHeaders;
    return true;
  };
  hioki::CHiokiRecord record;
  if (hioki::Read8826Bytes(bytes, imports::MaxTraces(), imports::MaxSamples(), confirm, record, log, report) != 1)
    return -1;
  return Store(record, m, intervalMs, n, rows, report);
}

int CMRRead::ReadHioki8860File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report) {
  m_csPath = imports::AskOpenPath("日置ﾒﾓﾘｰﾚｺｰﾀﾞｰ8826, 8841, 8842, 8860, 8861(*.*)", "*.*");
  std::string bytes;
  if (!imports::LoadFile(m_csPath, bytes)) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return -1;
  }
  imports::CLogFile log("mr.txt");
  hioki::CHiokiRecord record;
  // The result is kept rather than tested at once, so that the log is closed on success and on
  // refusal alike.
  const int result = hioki::Read8860Bytes(bytes, imports::MaxTraces(), imports::MaxSamples(), record, log, report);
  log.Close();
  if (result != 1) return -1;
  return Store(record, m, intervalMs, n, rows, report);
}

// The fields have to be set before DoModal and are read after it. The note shows the formula
// Read8826Bytes uses for models other than 8861.
CDlgMR8826NHeader::CDlgMR8826NHeader() : CDialog(IDD, "Check # of headers") {
  BindEdit(IDC_HEADERS, "# of headers =", m_nHeaders);
  AddControl(IDC_HEADER_COUNT_NOTE, platform::ControlKind::Static, "# of headers = (file size-# of channels*2*# of samples)/512");
  BindEdit(IDC_CHANNELS, "# of channels", m_nChannels);
  BindEdit(IDC_SAMPLES, "# of samples", m_nSamples);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

CDlgMRGain::CDlgMRGain() : CDialog(IDD, "Set gain") {
  AddControl(IDC_GAIN_NOTE, platform::ControlKind::Static, "Set gain for Hioki Memory-recorder");
  // Position k in kGainIds stands for channel k + 1, in the label here and in m_fGain alike.
  for (int k = 0; k < 8; ++k)
    AddControl(kGainIds[k], platform::ControlKind::Edit, Format("%d cha.", k + 1));
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

// Uses the same table as the constructor, so a reordered id would tie an edit box to another
// channel's gain.
void CDlgMRGain::DoDataExchange(platform::CDataExchange* pDX) {
  for (int k = 0; k < 8; ++k) platform::DDX_Text(pDX, kGainIds[k], m_fGain[k]);
}
