/*
 * Turns the binary records of a recorder file into scaled float samples, for one component or for
 * all three. The header is read first, because its format, gains and record count decide how the
 * data are decoded. Each read then becomes a list of channels (target, byte offset, factor), the
 * file is positioned at the start record, and blocks of whole records are converted and appended
 * to the targets. The calls that take a path do both steps; those that take an open file need a
 * header filled beforehand.
 */
#include "filelist/recorders/oska_import_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/globals.h"
#include "platform/files/file.h"
#include "platform/text.h"

namespace oska_import_file_detail {

// Where one component lies in a record and where its samples go. A null target is allowed and
// means that the component is not stored.
struct Channel {
  float* out;
  int offset;     // byte offset in the record
  double factor;  // s / g
};

// Byte order of the samples: little-endian words, taken as they are on a
// little-endian machine and turned around on any other.
void ToHostOrder(std::int32_t* words, std::size_t n) {
  // Decided at compile time, so little-endian builds do no work here. Otherwise 0x11223344 becomes
  // 0x44332211; the shifts are done unsigned so that a negative sample does not drag its sign bit
  // along.
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto u = static_cast<std::uint32_t>(words[i]);
      words[i] = static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
    }
  }
}

// One channel of `records` whole records (wordsPerRecord words each) into
// out[0 ...]: raw x factor, computed in double precision, as floats.
void ConvertChannel(const std::int32_t* words, int wordsPerRecord, int records, const Channel& c, float* out) {
  // Offsets are in bytes but the pointer steps in words: offset 8 is word 2. In a 16-byte record,
  // sample 3 of that channel is then word 2 + 4 x 3 = 14.
  const std::int32_t* w = words + c.offset / 4;
  const double f = c.factor;
  if (wordsPerRecord == 4) {
    for (int r = 0; r < records; ++r) out[r] = static_cast<float>(static_cast<double>(w[4 * r]) * f);
  } else {
    for (int r = 0; r < records; ++r) out[r] = static_cast<float>(static_cast<double>(w[2 * r]) * f);
  }
}

// X, Y and Z of `records` three-channel records in one pass (four records
// at a time with SSE2: the same double-precision products, rounded to float).
void ConvertThree(const std::int32_t* w, int records, const Channel* c, int at) {
  // The targets start after the samples stored by earlier blocks, so successive blocks join
  // without a gap.
  float* x = c[0].out + at;
  float* y = c[1].out + at;
  float* z = c[2].out + at;
  const double fx = c[0].factor, fy = c[1].factor, fz = c[2].factor;
  int r = 0;
#if defined(__SSE2__)
  const __m128d vx = _mm_set1_pd(fx), vy = _mm_set1_pd(fy), vz = _mm_set1_pd(fz);
  // Four int32 of one channel: two double halves, scaled, back as four floats.
  auto scale = [](__m128i v, __m128d f) {
    // The conversion to double takes only the lower two integers, so the upper pair is shuffled
    // down for the second half. Going through double keeps all 32 bits of the sample until the
    // single rounding to float.
    const __m128 lo = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(v), f));
    const __m128 hi = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0xEE)), f));
    return _mm_movelh_ps(lo, hi);
  };
  // The word pointer advances together with the record index, so the plain loop below picks up
  // exactly where this one stops: of 10 records, 8 are done here and 2 there.
  for (; r + 4 <= records; r += 4, w += 16) {
    // Records a, b, c, d of (x, y, z, unused): transpose to channels.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4));
    const __m128i cc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 12));
    const __m128i ab0 = _mm_unpacklo_epi32(a, b);   // xa xb ya yb
    const __m128i ab1 = _mm_unpackhi_epi32(a, b);   // za zb .. ..
    const __m128i cd0 = _mm_unpacklo_epi32(cc, d);  // xc xd yc yd
    const __m128i cd1 = _mm_unpackhi_epi32(cc, d);  // zc zd .. ..
    _mm_storeu_ps(x + r, scale(_mm_unpacklo_epi64(ab0, cd0), vx));
    _mm_storeu_ps(y + r, scale(_mm_unpackhi_epi64(ab0, cd0), vy));
    _mm_storeu_ps(z + r, scale(_mm_unpacklo_epi64(ab1, cd1), vz));
  }
#endif
  // Takes the last 0 to 3 records, or all of them in a build without SSE2.
  for (; r < records; ++r, w += 4) {
    x[r] = static_cast<float>(static_cast<double>(w[0]) * fx);
    y[r] = static_cast<float>(static_cast<double>(w[1]) * fy);
    z[r] = static_cast<float>(static_cast<double>(w[2]) * fz);
  }
}

// Walks the records that `read` delivers in blocks of whole records, taking
// one record and passing over `skip`, until maxSamples are stored or the
// records end. read(buffer, bytes) returns the bytes delivered. recordsLeft
// bounds the records read (the data end of the header).
template <typename Read>
int DecodeRecords(Read read, int recordSize, std::int64_t recordsLeft, int maxSamples, int skip,
                  const Channel* channels, int nChannels) {
  const int wordsPerRecord = recordSize / 4;
  if (skip < 0) skip = 0;
  // A block holds no more records than the read can use.
  std::int64_t recordsPerBlock = std::min<std::int64_t>(CMTOskaInportFile::kReadBytes / recordSize, recordsLeft);
  // With a skip, more records than samples have to be read, so the sample limit bounds the block
  // only when nothing is skipped.
  if (skip == 0) recordsPerBlock = std::min<std::int64_t>(recordsPerBlock, maxSamples);
  // Leaves before the buffer is allocated when no records remain or, without a skip, no samples
  // are wanted.
  if (recordsPerBlock < 1) return 0;
  std::vector<std::int32_t> block(static_cast<std::size_t>(recordsPerBlock) * static_cast<std::size_t>(wordsPerRecord));
  int stored = 0;
  // Starting as if a full gap had just passed makes record 0 count. With skip 2 the records taken
  // are 0, 3, 6 and so on; the counter lives outside the block loop, so the spacing holds across
  // block borders.
  int passed = skip;  // the first record is taken
  while (stored < maxSamples && recordsLeft > 0) {
    std::int64_t want = std::min<std::int64_t>(recordsPerBlock, recordsLeft);
    // Without a skip, never more records than samples still wanted.
    if (skip == 0) want = std::min<std::int64_t>(want, maxSamples - stored);
    const std::size_t bytes = static_cast<std::size_t>(want) * static_cast<std::size_t>(recordSize);
    const std::size_t got = read(block.data(), bytes);
    // The division drops an incomplete record at the end: 40 bytes of 16-byte records give 2
    // records, and the last 8 bytes are ignored.
    const int records = static_cast<int>(got / static_cast<std::size_t>(recordSize));
    if (records < 1) break;
    recordsLeft -= records;
    ToHostOrder(block.data(), static_cast<std::size_t>(records) * static_cast<std::size_t>(wordsPerRecord));
    if (skip == 0) {
      const int take = std::min(records, maxSamples - stored);
      // The combined pass writes to all three targets and assumes X, Y, Z in words 0, 1, 2 of a
      // four-word record. A null target or a one-channel file therefore takes the general loop.
      if (nChannels == 3 && wordsPerRecord == 4 && channels[0].out && channels[1].out && channels[2].out &&
          channels[0].offset == 0 && channels[1].offset == 4 && channels[2].offset == 8) {
        ConvertThree(block.data(), take, channels, stored);
      } else {
        for (int c = 0; c < nChannels; ++c)
          if (channels[c].out)
            ConvertChannel(block.data(), wordsPerRecord, take, channels[c], channels[c].out + stored);
      }
      stored += take;
    } else {
      const std::int32_t* w = block.data();
      // The sample limit is tested for each record, because a block read with a skip can hold more
      // usable records than are still wanted.
      for (int r = 0; r < records && stored < maxSamples; ++r, w += wordsPerRecord) {
        if (passed < skip) {
          ++passed;
          continue;
        }
        passed = 0;
        for (int c = 0; c < nChannels; ++c)
          if (channels[c].out) ConvertChannel(w, wordsPerRecord, 1, channels[c], channels[c].out + stored);
        ++stored;
      }
    }
    // A short read means that the data have ended, so no further block is asked for.
    if (got < bytes) break;
  }
  return stored;
}

// The channels of a three-channel read (a one-channel file: its channel, Z gain, in all three).
int ThreeChannels(const COskaInfoHeaderEx& h, float* x, float* y, float* z, Channel* out) {
  // A one-channel record has its sample in word 0, so the three targets receive identical values.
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

// The component number (1 X, 2 Y, 3 Z) matters only for three-channel files; a one-channel file
// gives its single channel whatever is asked for.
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
  // The start is counted in file records, before any skip is applied. A header with a data length
  // of 0 is turned away here as well.
  if (maxSamples <= 0 || startRecord < 0 || startRecord >= h.m_nDataLength) return 0;
  const int recordSize = OskaRecordSize(h.m_iDataFormat);
  // A failing seek or read gives 0 even if earlier blocks have already been written to the
  // targets, so their contents count only up to the returned number.
  try {
    // Record 100 of a three-channel file starts at byte 512 + 16 x 100 = 2112. The product is
    // formed in 64 bits, since a large start record could overflow an int.
    file.Seek(kOskaHeaderSize + static_cast<std::int64_t>(recordSize) * startRecord, platform::CFile::begin);
    return DecodeRecords([&](void* buffer, std::size_t n) { return file.Read(buffer, n); }, recordSize,
                         h.m_nDataLength - startRecord, maxSamples, skip, channels, nChannels);
  } catch (const platform::CFileException&) {
    return 0;
  }
}

}  // namespace oska_import_file_detail

double CMTOskaInportFile::ChannelFactor(const COskaInfoHeader& h, int gain) {
  // 4294967296 is 2^32, so the 32-bit range spans 5 units. A raw value of 2^30 gives 1.25 with the
  // full-scale flag set and gain 1, and 0.15625 with an amplifier reciprocal of 0.125.
  const double s = h.m_iFullScaleFlag != 0 ? 5.0 / 4294967296.0 : h.m_dAmpReciprocal * 5.0 / 4294967296.0;
  // A gain of 0 would divide by zero and is taken as 1.
  return s / (gain == 0 ? 1 : gain);
}

// Expects the file positioned at its beginning and leaves it at its end after a successful read. A
// result of 0 covers both a failure and a valid header with no whole record behind it; in the
// second case the header is filled.
int CMTOskaInportFile::ReadOskaHeader(platform::CFile& file, COskaInfoHeaderEx& header, std::string* problem) {
  unsigned char bytes[kOskaHeaderSize];
  std::int64_t length = 0;
  std::size_t got = 0;
  try {
    got = file.Read(bytes, sizeof bytes);
    // Seeking to the end yields the file length, from which the number of records is worked out
    // below.
    length = file.Seek(0, platform::CFile::end);
  } catch (const platform::CFileException& e) {
    if (problem) *problem = e.what();
    return 0;
  }
  if (got != sizeof bytes) {
    if (problem)
      *problem = got == 0 ? Tr("The file is empty.", "ファイルが空です。")
                          : platform::Format(Tr("The file holds %d bytes, fewer than the %d bytes of a recorder "
                                                "file's header.",
                                                "ファイルは %d バイトで、記録ファイルのヘッダー (%d バイト) より短いです。"),
                                             static_cast<int>(got), kOskaHeaderSize);
    return 0;
  }
  if (!ParseOskaHeaderBytes(bytes, header)) {
    if (problem)
      *problem = std::all_of(bytes, bytes + sizeof bytes, [](unsigned char b) { return b == 0; })
                     ? Tr("The header of the file holds only zero bytes: it is not a recorder file.",
                          "ファイルのヘッダーがすべて 0 で、記録ファイルではありません。")
                     : platform::Format(Tr("The file does not begin with \"%s\": it is not a recorder file.",
                                           "ファイルが \"%s\" で始まらず、記録ファイルではありません。"),
                                        kOskaMagic);
    return 0;
  }
  // Has to follow the parsing, because the count depends on the record size and the sampling code
  // just read.
  header.m_nDataLength = OskaSampleCount(header, length);
  return header.m_nDataLength;
}

int CMTOskaInportFile::ReadHeader(const std::string& path, COskaInfoHeaderEx& header, std::string* problem) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead, problem)) return 0;
  return ReadOskaHeader(file, header, problem);
}

// Each non-null target needs room for maxSamples floats. The file position on entry does not
// matter, as the read seeks to its own start; the header must belong to this file, since its
// length, format and gains steer the decoding.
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
  // The single channel passes through the same reading path as three, with a count of 1.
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
  // The format starts at 0 and parsing sets it to 1 or 3 only once the magic matches, so it tells
  // a recorder file without samples from a foreign one. It is handed out before the test so that
  // the caller sees the 0 too.
  if (format) *format = header.m_iDataFormat;
  if (header.m_iDataFormat == 0) return 0;
  const COskaInfoHeader& base = header;
  // Each component gets the common part of the header and differs only in the gain set below.
  hx = base;
  hy = base;
  hz = base;
  // A one-channel file is scaled with the Z gain for all targets, so the X and Y headers must
  // report that gain as well.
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
  // Parsing into a local header keeps the caller's one unchanged when the file cannot be used.
  // Once the header is good it is copied out, even if the sample read then gives 0.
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
  // A file with no whole records stops here, before the caller's header is touched.
  if (ReadOskaHeader(file, parsed) == 0) return 0;
  const int n = ReadSamples1(file, component, parsed, out, maxSamples, startRecord, skip);
  header = parsed;
  return n;
}
