/*
 * Reads block-interleaved integer recordings into trace rows and fills the trace headers to match.
 * The full read parses the 512-byte header, works out from the file length how many samples are
 * really there, then copies the data in chunks and writes the headers last. The header-only read
 * shares the parsing and the header filling but touches no sample data. Both reach the file
 * through a CSeg2FileInput wrapper, and the overloads without limits take theirs from the trace
 * store.
 */
#include "formats/recorders/data_loggers/mtd_file.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_input.h"
#include "formats/text/text_imports_support.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// One channel's block: 128 samples of 4 bytes.
constexpr std::int64_t kBlockBytes = 512;
// Bytes read at a time: whole block groups, about 4 MiB.
constexpr std::int64_t kChunkBytes = 4 << 20;

// count little-endian 32-bit integers / 1000.
void ConvertBlock(const unsigned char* src, float* dst, int count) {
  // The memcpy avoids an unaligned or wrongly typed read of the byte buffer. Dividing in double
  // rounds to float only once: a stored 1234 becomes 1.234.
  for (int k = 0; k < count; ++k) {
    std::int32_t v;
    std::memcpy(&v, src + 4 * k, 4);
    if constexpr (std::endian::native == std::endian::big) v = static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(v)));
    dst[k] = static_cast<float>(static_cast<double>(v) / 1000.0);
  }
}

// The samples per channel a block group of `bytes` bytes (the tail of the
// data) adds: the whole 4-byte words of the group's last block.
std::int64_t ValuesOfPartialGroup(std::int64_t bytes, int channels) {
  // Within a group the channels follow one another, so a sample counts only once the last channel
  // has it too. With 3 channels and 1324 bytes, 1024 bytes precede the last block and the
  // remaining 300 give 75 samples; 1024 bytes or fewer give none.
  const std::int64_t lastBlock = static_cast<std::int64_t>(channels - 1) * kBlockBytes;
  if (bytes <= lastBlock) return 0;
  return std::min<std::int64_t>(kMtdBlockSamples, (bytes - lastBlock) / 4);
}

bool ReadHeaderBlock(CSeg2Input& source, unsigned char* header, CReadReport& report) {
  if (!source.ReadAt(0, header, kMtdHeaderSize))
    return report.Refuse("The file is too short to hold the 512-byte header of a .mtd file.");
  return true;
}

// Receivers are spaced 100 apart from 0, so the third channel gets 200. The interval is stored in
// microseconds: 0.01 s becomes 10000.
void FillHeaders(CHeader* headers, int count, const CMtdHeader& h, int samples) {
  for (int c = 0; c < count; ++c) {
    CHeader& hd = headers[c];
    hd.i_channel = c + 1;
    hd.i_receiver = c * 100;
    hd.f_receiver = static_cast<float>(c * 100);
    hd.i_component = 1;
    hd.f_delay = 0.0f;
    hd.f_sampling = static_cast<float>(h.intervalS * 1000000.0);
    hd.i_samples = samples;
  }
}

int ReadMtd(CSeg2Input& source, float** rows, CHeader* headers, int maxTraces, int maxSamples, CReadReport& report) {
  // Unusable arguments return 0 without an entry in the report.
  if (!rows || !headers || maxTraces < 1 || maxSamples < 1) return 0;
  unsigned char head[kMtdHeaderSize];
  if (!ReadHeaderBlock(source, head, report)) return 0;
  const CMtdHeader h = ParseMtdHeader(head);
  const int n = h.channels;
  if (!h.refusal.empty()) {
    report.Refuse(h.refusal);
    return 0;
  }
  if (n < 1) {
    report.Refuse("The header of the .mtd file declares no channel.");
    return 0;
  }
  // Only nStore channels are copied, but n stays the stride through the file; using nStore for the
  // group size would misplace every later block.
  const int nStore = std::min(n, maxTraces);
  // Rounds up to whole groups, at least one: 300 declared samples give 427 / 128 = 3 groups.
  const std::int64_t groups = std::max<std::int64_t>(1, (std::max(h.samples, 0) + kMtdBlockSamples - 1) / kMtdBlockSamples);
  const std::int64_t groupBytes = static_cast<std::int64_t>(n) * kBlockBytes;

  // The samples per channel the file holds, from its length: complete
  // groups, then the words of the last block of a partial group.
  const std::int64_t dataBytes = std::max<std::int64_t>(0, static_cast<std::int64_t>(source.Size()) - kMtdHeaderSize);
  // Capped at the declared groups, so bytes after them are ignored.
  const std::int64_t fullGroups = std::min(groups, dataBytes / groupBytes);
  std::int64_t present = fullGroups * kMtdBlockSamples;
  if (fullGroups < groups) present += ValuesOfPartialGroup(dataBytes - fullGroups * groupBytes, n);
  std::int64_t stored = std::min<std::int64_t>(present, maxSamples);
  if (stored < 1) {
    report.Refuse("The .mtd file holds no samples.");
    return 0;
  }
  if (n > maxTraces) imports::ShowTracesCut(report, n, maxTraces);
  // The 64-bit count is limited before it is narrowed to the int that the message takes.
  if (present > maxSamples) imports::ShowSamplesCut(report, static_cast<int>(std::min<std::int64_t>(present, INT32_MAX)), maxSamples);
  // A file shorter than its header says gives what it holds, and says so.
  if (present < h.samples)
    report.Say(Format("The .mtd file holds %lld of the %d samples per channel its header declares: the %lld are read.",
                      static_cast<long long>(present), h.samples, static_cast<long long>(present)));

  // Groups past the sample capacity are not read: 1000 stored samples need 8 groups.
  const std::int64_t groupsToRead = (stored + kMtdBlockSamples - 1) / kMtdBlockSamples;
  // Chunks hold whole groups so that no block is split between two reads. For 24 channels a group
  // is 12288 bytes and a chunk 341 groups; the minimum of 1 keeps the loop advancing.
  const std::int64_t groupsPerChunk = std::max<std::int64_t>(1, kChunkBytes / groupBytes);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(groupsToRead, groupsPerChunk) * groupBytes));
  for (std::int64_t g0 = 0; g0 < groupsToRead; g0 += groupsPerChunk) {
    const std::int64_t count = std::min(groupsPerChunk, groupsToRead - g0);
    // The last chunk may end inside a group, where the file ends.
    const std::int64_t offset = kMtdHeaderSize + g0 * groupBytes;
    // Limited to the bytes left in the file, since asking for a complete final group would fail on
    // a file ending inside it.
    const std::size_t want = static_cast<std::size_t>(std::min(count * groupBytes, dataBytes - g0 * groupBytes));
    if (!source.ReadAt(static_cast<std::uint64_t>(offset), buffer.data(), want)) {
      // The file became shorter than its length said: keep the chunks read,
      // and say so.
      stored = std::min(stored, g0 * kMtdBlockSamples);
      report.Say(Format("The .mtd file could be read to sample %lld only: it became shorter while it was read.",
                        static_cast<long long>(stored)));
      break;
    }
    for (std::int64_t g = 0; g < count; ++g) {
      const std::int64_t base = (g0 + g) * kMtdBlockSamples;
      if (base >= stored) break;
      // The last block may be taken in part: 300 stored samples are copied as 128, 128 and 44.
      // This also keeps the copy off buffer bytes that a partial group did not fill.
      const int take = static_cast<int>(std::min<std::int64_t>(kMtdBlockSamples, stored - base));
      const unsigned char* group = buffer.data() + g * groupBytes;
      for (int c = 0; c < nStore; ++c) ConvertBlock(group + c * kBlockBytes, rows[c] + base, take);
    }
  }
  if (stored < 1) return 0;
  // Filled after the loop because a failed read may have lowered the stored count.
  FillHeaders(headers, nStore, h, static_cast<int>(stored));
  return nStore;
}

int ReadMtdHeaderOnly(CSeg2Input& source, CHeader* headers, int maxTraces, int maxSamples, CReadReport& report) {
  if (!headers || maxTraces < 1) return 0;
  unsigned char head[kMtdHeaderSize];
  if (!ReadHeaderBlock(source, head, report)) return 0;
  const CMtdHeader h = ParseMtdHeader(head);
  if (!h.refusal.empty()) {
    report.Refuse(h.refusal);
    return 0;
  }
  if (h.channels < 1) {
    report.Refuse("The header of the .mtd file declares no channel.");
    return 0;
  }
  const int nStore = std::min(h.channels, maxTraces);
  if (h.channels > maxTraces) imports::ShowTracesCut(report, h.channels, maxTraces);
  // This is the declared count, not compared with the file length, so it can differ from what the
  // full read stores. A maxSamples of 0 or less sets no limit.
  int m = std::max(h.samples, 0);
  if (maxSamples > 0) m = std::min(m, maxSamples);
  FillHeaders(headers, nStore, h, m);
  return nStore;
}

}  // namespace

CMtdHeader ParseMtdHeader(const unsigned char* header) {
  const std::string_view text(reinterpret_cast<const char*>(header), kMtdHeaderSize);
  CMtdHeader h;
  // The channels (0 to 99), the samples and the rate (Hz) are whole
  // numbers; a blank rate field is the logger's 100 Hz, a rate of 0 or
  // less an interval of 0.1 s.
  const std::optional<int> channels = imports::FieldInt(text, 28, 2), samples = imports::FieldInt(text, 33, 7);
  const std::string rate = imports::FieldText(text, 67, 5);
  // Only a blank field gets the default rate; other text that is not a whole number refuses the
  // header.
  const bool rateBlank = rate.find_first_not_of(" \t\r\n") == std::string::npos;
  const std::optional<int> rateValue = rateBlank ? std::optional<int>(100) : platform::NumberOf<int>(rate);
  if (!channels || *channels < 0)
    h.refusal = imports::FieldRefusal(text, 28, 2, "number of channels", platform::NumberForm<int>(0, 99));
  else if (!samples || *samples < 0)
    h.refusal = imports::FieldRefusal(text, 33, 7, "number of samples", platform::NumberForm<int>(0, INT_MAX));
  else if (!rateValue)
    h.refusal = imports::FieldRefusal(text, 67, 5, "sampling rate", platform::NumberForm<int>());
  // A refused header keeps the default counts, so callers test the refusal before using any field.
  if (!h.refusal.empty()) return h;
  h.channels = *channels;
  h.samples = *samples;
  h.rate = *rateValue;
  // A rate of 200 gives 0.005 s; the test also prevents a division by zero.
  h.intervalS = h.rate > 0 ? 1.0 / h.rate : 0.1;
  return h;
}

int ReadMtdFile(CFile& file, float** rows, CHeader* headers, CReadReport& report) {
  return ReadMtdFile(file, rows, headers, g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, report);
}

int ReadMtdFile(CFile& file, float** rows, CHeader* headers, int maxTraces, int maxSamples, CReadReport& report) {
  CSeg2FileInput source(file);
  return ReadMtd(source, rows, headers, maxTraces, maxSamples, report);
}

int ReadMtdHeaders(CFile& file, CHeader* headers, CReadReport& report) {
  return ReadMtdHeaders(file, headers, g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples, report);
}

int ReadMtdHeaders(CFile& file, CHeader* headers, int maxTraces, int maxSamples, CReadReport& report) {
  CSeg2FileInput source(file);
  return ReadMtdHeaderOnly(source, headers, maxTraces, maxSamples, report);
}

int OpenMtdHeaders(const std::string& name, CHeader* headers, CReadReport& report) {
  CFile file;
  // A failed open returns 0 without adding anything to the report.
  if (!file.Open(name, CFile::modeRead)) return 0;
  return ReadMtdHeaders(file, headers, report);
}
