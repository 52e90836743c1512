#include "filelist/recorders/oska_import_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file.h"

namespace oska_import_file_detail {

struct Channel {
  float* out;
  int offset;     // byte offset in the record
  double factor;  // s / g
};

inline std::int32_t LoadI32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Walks the records that `read` delivers in blocks, taking one record and
// passing over `skip`, until maxSamples are stored or the records end.
// read(buffer, bytes) returns the bytes delivered. recordsLeft bounds the
// records read (the data end of the header).
template <typename Read>
int DecodeRecords(Read read, int recordSize, std::int64_t recordsLeft, int maxSamples, int skip,
                  const Channel* channels, int nChannels) {
  unsigned char block[CMTOskaInportFile::kBlockBytes];
  const int recordsPerBlock = CMTOskaInportFile::kBlockBytes / recordSize;
  if (skip < 0) skip = 0;
  int stored = 0;
  int passed = skip;  // the first record is taken
  while (stored < maxSamples && recordsLeft > 0) {
    const int want = static_cast<int>(std::min<std::int64_t>(recordsPerBlock, recordsLeft));
    const std::size_t got = read(block, static_cast<std::size_t>(want) * static_cast<std::size_t>(recordSize));
    const int records = static_cast<int>(got / static_cast<std::size_t>(recordSize));
    if (records < 1) break;
    recordsLeft -= records;
    const unsigned char* p = block;
    for (int r = 0; r < records && stored < maxSamples; ++r, p += recordSize) {
      if (passed < skip) {
        ++passed;
        continue;
      }
      passed = 0;
      for (int c = 0; c < nChannels; ++c)
        if (channels[c].out)
          channels[c].out[stored] =
              static_cast<float>(static_cast<double>(LoadI32(p + channels[c].offset)) * channels[c].factor);
      ++stored;
    }
    if (got < static_cast<std::size_t>(want) * static_cast<std::size_t>(recordSize)) break;
  }
  return stored;
}

// The channels of a three-channel read (a one-channel file: its channel, Z gain, in all three).
int ThreeChannels(const COskaInfoHeaderEx& h, float* x, float* y, float* z, Channel* out) {
  if (h.m_iDataFormat == 1) {
    const double f = CMTOskaInportFile::ChannelFactor(h, h.m_iGainZ);
    out[0] = {x, 0, f};
    out[1] = {y, 0, f};
    out[2] = {z, 0, f};
  } else {
    out[0] = {x, 0, CMTOskaInportFile::ChannelFactor(h, h.m_iGainX)};
    out[1] = {y, 4, CMTOskaInportFile::ChannelFactor(h, h.m_iGainY)};
    out[2] = {z, 8, CMTOskaInportFile::ChannelFactor(h, h.m_iGainZ)};
  }
  return 3;
}

Channel OneChannel(const COskaInfoHeaderEx& h, int component, float* out) {
  if (h.m_iDataFormat == 1) return {out, 0, CMTOskaInportFile::ChannelFactor(h, h.m_iGainZ)};
  switch (component) {
    case 1:
      return {out, 0, CMTOskaInportFile::ChannelFactor(h, h.m_iGainX)};
    case 2:
      return {out, 4, CMTOskaInportFile::ChannelFactor(h, h.m_iGainY)};
    case 3:
      return {out, 8, CMTOskaInportFile::ChannelFactor(h, h.m_iGainZ)};
    default:
      return {out, 0, CMTOskaInportFile::ChannelFactor(h, h.m_iGainZ)};
  }
}

// Reads the channels from the open file, from the start record on.
int ReadChannels(platform::CFile& file, const COskaInfoHeaderEx& h, int maxSamples, int startRecord, int skip,
                 const Channel* channels, int nChannels) {
  if (maxSamples <= 0 || startRecord < 0 || startRecord >= h.m_nDataLength) return 0;
  const int recordSize = OskaRecordSize(h.m_iDataFormat);
  try {
    file.Seek(kOskaHeaderSize + static_cast<std::int64_t>(recordSize) * startRecord, platform::CFile::begin);
    return DecodeRecords([&](unsigned char* buffer, std::size_t n) { return file.Read(buffer, n); }, recordSize,
                         h.m_nDataLength - startRecord, maxSamples, skip, channels, nChannels);
  } catch (const platform::CFileException&) {
    return 0;
  }
}

}  // namespace oska_import_file_detail

double CMTOskaInportFile::ChannelFactor(const COskaInfoHeader& h, int gain) {
  const double s = h.m_iFullScaleFlag != 0 ? 5.0 / 4294967296.0 : h.m_dAmpReciprocal * 5.0 / 4294967296.0;
  return s / (gain == 0 ? 1 : gain);
}

int CMTOskaInportFile::ReadOskaHeader(platform::CFile& file, COskaInfoHeaderEx& header) {
  unsigned char bytes[kOskaHeaderSize];
  std::int64_t length = 0;
  try {
    if (file.Read(bytes, sizeof bytes) != sizeof bytes) return 0;
    length = file.Seek(0, platform::CFile::end);
  } catch (const platform::CFileException&) {
    return 0;
  }
  if (!ParseOskaHeaderBytes(bytes, header)) return 0;
  header.m_nDataLength = OskaSampleCount(header, length);
  return header.m_nDataLength;
}

int CMTOskaInportFile::ReadHeader(const std::string& path, COskaInfoHeaderEx& header) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return 0;
  return ReadOskaHeader(file, header);
}

int CMTOskaInportFile::ReadSamples3(platform::CFile& file, const COskaInfoHeaderEx& header, float* x, float* y,
                                    float* z, int maxSamples, int startRecord, int skip) {
  namespace d = oska_import_file_detail;
  d::Channel channels[3];
  const int n = d::ThreeChannels(header, x, y, z, channels);
  return d::ReadChannels(file, header, maxSamples, startRecord, skip, channels, n);
}

int CMTOskaInportFile::ReadSamples1(platform::CFile& file, int component, const COskaInfoHeaderEx& header, float* out,
                                    int maxSamples, int startRecord, int skip) {
  namespace d = oska_import_file_detail;
  const d::Channel channel = d::OneChannel(header, component, out);
  return d::ReadChannels(file, header, maxSamples, startRecord, skip, &channel, 1);
}

int CMTOskaInportFile::ReadFileAsChannels(const std::string& path, COskaInfoHeader& hx, float* x, COskaInfoHeader& hy,
                                          float* y, COskaInfoHeader& hz, float* z, int maxSamples, int startRecord,
                                          int skip, int* format) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return 0;
  COskaInfoHeaderEx header;
  // A recorder file without whole records still has its format; any other
  // file leaves the format 0.
  ReadOskaHeader(file, header);
  if (format) *format = header.m_iDataFormat;
  if (header.m_iDataFormat == 0) return 0;
  const COskaInfoHeader& base = header;
  hx = base;
  hy = base;
  hz = base;
  const bool one = header.m_iDataFormat == 1;
  hx.m_iADGain = one ? header.m_iGainZ : header.m_iGainX;
  hy.m_iADGain = one ? header.m_iGainZ : header.m_iGainY;
  hz.m_iADGain = header.m_iGainZ;
  return ReadSamples3(file, header, x, y, z, maxSamples, startRecord, skip);
}

int CMTOskaInportFile::ReadPath3(const std::string& path, COskaInfoHeaderEx& header, float* x, float* y, float* z,
                                 int maxSamples, int startRecord, int skip) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return 0;
  COskaInfoHeaderEx parsed;
  if (ReadOskaHeader(file, parsed) == 0) return 0;
  const int n = ReadSamples3(file, parsed, x, y, z, maxSamples, startRecord, skip);
  header = parsed;
  return n;
}

int CMTOskaInportFile::ReadPath1(const std::string& path, int component, COskaInfoHeaderEx& header, float* out,
                                 int maxSamples, int startRecord, int skip) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return 0;
  COskaInfoHeaderEx parsed;
  if (ReadOskaHeader(file, parsed) == 0) return 0;
  const int n = ReadSamples1(file, component, parsed, out, maxSamples, startRecord, skip);
  header = parsed;
  return n;
}

int CMTOskaInportFile::ReadFromMemory(const void* data, std::size_t size, COskaInfoHeaderEx& header, float* x, float* y,
                                      float* z, int maxSamples, int startRecord, int skip) {
  namespace d = oska_import_file_detail;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!bytes || size < static_cast<std::size_t>(kOskaHeaderSize)) return 0;
  COskaInfoHeaderEx parsed;
  if (!ParseOskaHeaderBytes(bytes, parsed)) return 0;
  parsed.m_nDataLength = OskaSampleCount(parsed, static_cast<std::int64_t>(size));
  header = parsed;
  if (maxSamples <= 0 || startRecord < 0 || startRecord >= parsed.m_nDataLength) return 0;
  const int recordSize = OskaRecordSize(parsed.m_iDataFormat);
  std::size_t position = kOskaHeaderSize + static_cast<std::size_t>(recordSize) * static_cast<std::size_t>(startRecord);
  d::Channel channels[3];
  const int n = d::ThreeChannels(parsed, x, y, z, channels);
  return d::DecodeRecords(
      [&](unsigned char* buffer, std::size_t want) {
        const std::size_t got = position < size ? std::min(want, size - position) : 0;
        std::memcpy(buffer, bytes + position, got);
        position += got;
        return got;
      },
      recordSize, parsed.m_nDataLength - startRecord, maxSamples, skip, channels, n);
}
