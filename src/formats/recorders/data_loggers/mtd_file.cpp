#include "formats/recorders/data_loggers/mtd_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/header.h"
#include "core/trace_store.h"
#include "formats/text/text_imports_support.h"
#include "platform/file.h"
#include "platform/ui.h"

using namespace platform;

namespace {

constexpr std::int64_t kBlockBytes = 512;
// Bytes read at a time: whole block groups, about 4 MiB.
constexpr std::int64_t kChunkBytes = 4 << 20;

// Where the bytes come from: an open file or memory.
class CMtdSource {
 public:
  virtual ~CMtdSource() = default;
  virtual bool Seek(std::int64_t offset) = 0;
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::int64_t Length() = 0;
};

class CFileSource : public CMtdSource {
 public:
  explicit CFileSource(CFile& file) : m_file(file) {}
  bool Seek(std::int64_t offset) override {
    try {
      m_file.Seek(offset, CFile::begin);
      return true;
    } catch (const CFileException&) {
      return false;
    }
  }
  std::size_t Read(void* buffer, std::size_t count) override { return m_file.Read(buffer, count); }
  std::int64_t Length() override {
    try {
      return m_file.GetLength();
    } catch (const CFileException&) {
      return 0;
    }
  }

 private:
  CFile& m_file;
};

class CMemorySource : public CMtdSource {
 public:
  CMemorySource(const void* data, std::size_t size) : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}
  bool Seek(std::int64_t offset) override {
    if (offset < 0 || static_cast<std::uint64_t>(offset) > m_size) return false;
    m_pos = static_cast<std::size_t>(offset);
    return true;
  }
  std::size_t Read(void* buffer, std::size_t count) override {
    const std::size_t n = std::min(count, m_size - m_pos);
    if (n) std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return n;
  }
  std::int64_t Length() override { return static_cast<std::int64_t>(m_size); }

 private:
  const unsigned char* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// count little-endian 32-bit integers / 1000.
void ConvertBlock(const unsigned char* src, float* dst, int count) {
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
  const std::int64_t lastBlock = static_cast<std::int64_t>(channels - 1) * kBlockBytes;
  if (bytes <= lastBlock) return 0;
  return std::min<std::int64_t>(kMtdBlockSamples, (bytes - lastBlock) / 4);
}

bool ReadHeaderBlock(CMtdSource& source, unsigned char* header) {
  if (!source.Seek(0) || source.Read(header, kMtdHeaderSize) != static_cast<std::size_t>(kMtdHeaderSize)) {
    AfxMessageBox("The file is too short to hold the 512-byte header of a .mtd file.");
    return false;
  }
  return true;
}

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

int ReadMtd(CMtdSource& source, float** rows, CHeader* headers, int maxTraces, int maxSamples) {
  if (!rows || !headers || maxTraces < 1 || maxSamples < 1) return 0;
  unsigned char head[kMtdHeaderSize];
  if (!ReadHeaderBlock(source, head)) return 0;
  const CMtdHeader h = ParseMtdHeader(head);
  const int n = h.channels;
  if (n < 1) {
    AfxMessageBox("The header of the .mtd file declares no channel.");
    return 0;
  }
  const int nStore = std::min(n, maxTraces);
  const std::int64_t groups = std::max<std::int64_t>(1, (std::max(h.samples, 0) + kMtdBlockSamples - 1) / kMtdBlockSamples);
  const std::int64_t groupBytes = static_cast<std::int64_t>(n) * kBlockBytes;

  // The samples per channel the file holds, from its length: complete
  // groups, then the words of the last block of a partial group.
  const std::int64_t dataBytes = std::max<std::int64_t>(0, source.Length() - kMtdHeaderSize);
  const std::int64_t fullGroups = std::min(groups, dataBytes / groupBytes);
  std::int64_t present = fullGroups * kMtdBlockSamples;
  if (fullGroups < groups) present += ValuesOfPartialGroup(dataBytes - fullGroups * groupBytes, n);
  std::int64_t stored = std::min<std::int64_t>(present, maxSamples);
  if (stored < 1) {
    AfxMessageBox("The .mtd file holds no samples.");
    return 0;
  }
  if (n > maxTraces) imports::ShowTracesCut(n, maxTraces);
  if (present > maxSamples) imports::ShowSamplesCut(static_cast<int>(std::min<std::int64_t>(present, INT32_MAX)), maxSamples);

  const std::int64_t groupsToRead = (stored + kMtdBlockSamples - 1) / kMtdBlockSamples;
  const std::int64_t groupsPerChunk = std::max<std::int64_t>(1, kChunkBytes / groupBytes);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(groupsToRead, groupsPerChunk) * groupBytes));
  if (!source.Seek(kMtdHeaderSize)) return 0;
  for (std::int64_t g0 = 0; g0 < groupsToRead; g0 += groupsPerChunk) {
    const std::int64_t count = std::min(groupsPerChunk, groupsToRead - g0);
    const std::size_t want = static_cast<std::size_t>(count * groupBytes);
    const std::size_t got = source.Read(buffer.data(), want);
    if (got < want) {
      // The file ended before its length said: keep what arrived.
      const std::int64_t whole = static_cast<std::int64_t>(got) / groupBytes;
      std::int64_t end = (g0 + whole) * kMtdBlockSamples;
      if (whole < count) end += ValuesOfPartialGroup(static_cast<std::int64_t>(got) - whole * groupBytes, n);
      stored = std::min(stored, end);
    }
    for (std::int64_t g = 0; g < count; ++g) {
      const std::int64_t base = (g0 + g) * kMtdBlockSamples;
      if (base >= stored) break;
      const int take = static_cast<int>(std::min<std::int64_t>(kMtdBlockSamples, stored - base));
      const unsigned char* group = buffer.data() + g * groupBytes;
      for (int c = 0; c < nStore; ++c) ConvertBlock(group + c * kBlockBytes, rows[c] + base, take);
    }
    if (got < want) break;
  }
  if (stored < 1) return 0;
  FillHeaders(headers, nStore, h, static_cast<int>(stored));
  return nStore;
}

int ReadMtdHeaderOnly(CMtdSource& source, CHeader* headers, int maxTraces, int maxSamples) {
  if (!headers || maxTraces < 1) return 0;
  unsigned char head[kMtdHeaderSize];
  if (!ReadHeaderBlock(source, head)) return 0;
  const CMtdHeader h = ParseMtdHeader(head);
  if (h.channels < 1) {
    AfxMessageBox("The header of the .mtd file declares no channel.");
    return 0;
  }
  const int nStore = std::min(h.channels, maxTraces);
  if (h.channels > maxTraces) imports::ShowTracesCut(h.channels, maxTraces);
  int m = std::max(h.samples, 0);
  if (maxSamples > 0) m = std::min(m, maxSamples);
  FillHeaders(headers, nStore, h, m);
  return nStore;
}

}  // namespace

CMtdHeader ParseMtdHeader(const unsigned char* header) {
  const std::string_view text(reinterpret_cast<const char*>(header), kMtdHeaderSize);
  CMtdHeader h;
  h.channels = imports::FieldInt(text, 28, 2);
  h.samples = imports::FieldInt(text, 33, 7);
  const std::string rate = imports::FieldText(text, 67, 5);
  imports::CTextScanner scan(rate);
  int value = 0;
  h.rate = scan.Int(value) ? value : 100;
  h.intervalS = h.rate > 0 ? 1.0 / h.rate : 0.1;
  return h;
}

int ReadMtdFile(CFile& file, float** rows, CHeader* headers) {
  return ReadMtdFile(file, rows, headers, g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples);
}

int ReadMtdFile(CFile& file, float** rows, CHeader* headers, int maxTraces, int maxSamples) {
  CFileSource source(file);
  return ReadMtd(source, rows, headers, maxTraces, maxSamples);
}

int ReadMtdFromMemory(const void* data, std::size_t size, float** rows, CHeader* headers, int maxTraces,
                      int maxSamples) {
  CMemorySource source(data, data ? size : 0);
  return ReadMtd(source, rows, headers, maxTraces, maxSamples);
}

int ReadMtdHeaders(CFile& file, CHeader* headers) {
  return ReadMtdHeaders(file, headers, g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples);
}

int ReadMtdHeaders(CFile& file, CHeader* headers, int maxTraces, int maxSamples) {
  CFileSource source(file);
  return ReadMtdHeaderOnly(source, headers, maxTraces, maxSamples);
}

int OpenMtdFile(const std::string& name, float** rows, CHeader* headers) {
  CFile file;
  if (!file.Open(name, CFile::modeRead)) return 0;
  return ReadMtdFile(file, rows, headers);
}

int OpenMtdHeaders(const std::string& name, CHeader* headers) {
  CFile file;
  if (!file.Open(name, CFile::modeRead)) return 0;
  return ReadMtdHeaders(file, headers);
}
