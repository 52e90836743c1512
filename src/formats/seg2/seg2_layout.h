#pragma once
// The SEG-2 file layout (revision 1): block identifiers, sizes, data format
// codes, byte order, and the string sub-blocks of the descriptors.
//
// A file is a file descriptor block (32-byte fixed part, the trace pointer
// sub-block, the string sub-block), then per trace a trace descriptor block
// (32-byte fixed part, strings) followed by the trace's data block. The byte
// order of the whole file is that of its first word: 0x3A55 read
// little-endian means a little-endian file, 0x553A a big-endian one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/header.h"

namespace seg2 {

inline constexpr std::uint16_t kFileBlockId = 0x3A55;
inline constexpr std::uint16_t kTraceBlockId = 0x4422;
inline constexpr int kFixedPartSize = 32;
// The pointer sub-block size is a 16-bit field of at most 65532 bytes.
inline constexpr int kMaxPointerBlock = 65532;
inline constexpr int kMaxTraces = kMaxPointerBlock / 4;  // 16383
// A descriptor block size is a 16-bit field.
inline constexpr int kMaxDescriptorSize = 65532;
// The longest string a 16-bit length word can carry (length counts the
// two length bytes, the text, the terminator and one spare zero).
inline constexpr std::size_t kMaxStringText = 65535 - 4;

enum DataFormat : int {
  kInt16 = 1,
  kInt32 = 2,
  kPacked20 = 3,
  kFloat32 = 4,
  kFloat64 = 5,
};

// Bytes that hold n samples of a format; 0 for an unknown format. The
// 20-bit format packs groups of four samples into 10 bytes; a last, partial
// group holds the exponent word and its mantissas only.
std::uint64_t BytesForSamples(int format, std::uint64_t n);
// The least bytes a writer may have stored for n samples: the size above,
// except for the 20-bit format, which some writers cut to floor(5n / 2).
std::uint64_t MinimumBytesForSamples(int format, std::uint64_t n);

inline std::uint16_t LoadU16(const unsigned char* p, bool bigEndian) {
  return bigEndian ? static_cast<std::uint16_t>((p[0] << 8) | p[1])
                   : static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t LoadU32(const unsigned char* p, bool bigEndian) {
  return bigEndian ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]
                   : std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                         (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t LoadU64(const unsigned char* p, bool bigEndian) {
  const std::uint64_t a = LoadU32(p, bigEndian), b = LoadU32(p + 4, bigEndian);
  return bigEndian ? (a << 32) | b : (b << 32) | a;
}
inline void StoreU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void StoreU32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Decodes n samples of a data block into floats. raw holds at least
// MinimumBytesForSamples(format, n) bytes (missing bytes of a cut 20-bit
// group count as zero). Keeps every step-th sample: out[i] = sample[step*i]
// for i < count. Integer samples are multiplied by scale.
void DecodeSamples(const unsigned char* raw, std::size_t rawBytes, int format, bool bigEndian, std::size_t step,
                   std::size_t count, float scale, float* out);

// Value of one 20-bit sample: the 16-bit mantissa m times 2^exponent, with
// negative mantissas in one's complement ((m + 1) x 2^exponent).
inline std::int32_t Packed20Value(std::int16_t mantissa, unsigned exponent) {
  std::int32_t m = mantissa < 0 ? std::int32_t(mantissa) + 1 : std::int32_t(mantissa);
  return m * (std::int32_t(1) << (exponent & 15u));
}

// The strings of a string sub-block, each cut at its first terminator and
// given to fn as it is found (nothing allocated). The sub-block runs from
// `begin` to `end` of the block; it stops at a zero length, at a length that
// cannot be right, or at the end of the block (a last string that runs past
// the end is kept up to the end).
template <typename Fn>
void ForEachString(const unsigned char* block, std::size_t begin, std::size_t end, bool bigEndian, Fn&& fn);

// Keyword lookup in the strings of a descriptor: the text after the keyword
// (leading blanks skipped) of the first string that begins with the
// keyword; when no string begins with it, the first place the keyword
// occurs anywhere in the block (its value then runs to the next zero).
class CSeg2Keywords {
 public:
  CSeg2Keywords() = default;
  CSeg2Keywords(const unsigned char* block, std::size_t begin, std::size_t end, bool bigEndian);
  // Takes the strings of another block, keeping the room of the last one
  // (a reader that goes through many descriptors allocates once).
  void Assign(const unsigned char* block, std::size_t begin, std::size_t end, bool bigEndian);
  std::optional<std::string_view> Find(std::string_view keyword) const;
  // The keyword's value as a whole number (KeywordInteger); nullopt when
  // the keyword is absent or its value is no such number.
  std::optional<long> Integer(std::string_view keyword) const;

 private:
  struct Entry {
    std::string_view keyword;
    std::string_view value;
  };
  const unsigned char* m_block = nullptr;
  std::size_t m_begin = 0, m_end = 0;
  std::vector<Entry> m_entries;
};

template <typename Fn>
void ForEachString(const unsigned char* block, std::size_t begin, std::size_t end, bool bigEndian, Fn&& fn) {
  std::size_t pos = begin;
  while (pos + 2 <= end) {
    const std::size_t length = LoadU16(block + pos, bigEndian);
    if (length < 3) break;  // the closing zero length, or a length that cannot be right
    const std::size_t stop = pos + length < end ? pos + length : end;
    const char* text = reinterpret_cast<const char*>(block + pos + 2);
    std::size_t n = stop - (pos + 2);
    if (const void* nul = std::memchr(text, 0, n)) n = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    fn(std::string_view(text, n));
    pos += length;
  }
}

// The number a keyword's value gives (platform/number_reader.h): the whole
// value, blanks around it aside, is one finite number; with `values` > 1
// (RECEIVER_LOCATION and SOURCE_LOCATION may give x, y and z) it is up to
// that many numbers separated by blanks, and the first is taken. An
// integer is a whole number within 32 bits. nullopt when the value is not.
std::optional<double> KeywordNumber(std::string_view value, int values = 1);
std::optional<long> KeywordInteger(std::string_view value);

// Why a file is refused whose trace idx (from 0) gives a keyword whose text
// is not a number of `unit` within [low, high] (KeywordRefusal) or not a
// whole number within [low, high] (KeywordWholeRefusal): the SEG-2 reader
// and the readers of its recorder variants say it alike.
std::string KeywordRefusal(int idx, const char* keyword, std::string_view text, const char* unit, double low,
                           double high);
std::string KeywordWholeRefusal(int idx, const char* keyword, std::string_view text, int low, int high);

// The component code of a trace: its RECEIVER_COMPONENT when that is a
// component code up to 19 (0 names none: 1), else (traceType() gives it, or
// nullopt) its TRACE_TYPE when that is a component code, else 1.
template <typename TraceType>
int TraceComponent(std::optional<long> receiverComponent, TraceType&& traceType) {
  std::optional<long> component;
  if (receiverComponent && *receiverComponent >= 0 && *receiverComponent <= 19) component = receiverComponent;
  if (!component) component = traceType();
  return component && IsComponentCode(*component) ? static_cast<int>(*component) : 1;
}

}  // namespace seg2

// Decodes n samples of data format 3 (little-endian) into integers. The
// output must hold n rounded up to a multiple of four values; packed must
// hold ceil(n / 4) groups of 10 bytes.
void DecodeSeg2Format3(const unsigned char* packed, std::int32_t* out, int n);
